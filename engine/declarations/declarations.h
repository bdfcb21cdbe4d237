#pragma once

#include "engine/declarations/stream_hash.h"
#include "engine/declarations/text_arena.h"
#include "engine/line_reader.h"
#include "engine/region_rule.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cotejo::decl {

// One attribute of a declaration: NAME('x'), DUP, DRIVER('TOPSPEED','/A'), DIM(10).
struct Attribute {
    std::string name;      // upper-cased
    std::string canonical; // upper-cased and without blanks outside quotes: what is compared
    std::string text;      // as written, blanks outside quotes collapsed
};

// What a declaration's text says: read again from it whenever asked, so that a table holds
// only its text.
struct Statement {
    std::string keyword; // upper-cased: FILE, KEY, INDEX, MEMO, BLOB, RECORD, GROUP, STRING ...
    std::string type;    // the keyword with its arguments, canonical: STRING(100), KEY(+A:X,-A:Y)
    std::vector<Attribute> attributes;

    const Attribute* attribute(std::string_view name) const;
};

// One statement of the region: a label, a keyword with its arguments, the attributes. Its
// texts lie in its table's arena.
class Declaration {
public:
    Declaration() = default;
    Declaration(std::string_view label, std::string_view text, std::string_view comment,
                std::uint32_t line, TextArena& arena);

    std::string_view label() const { return {m_data, m_label}; } // as written
    // Everything after the label as written, blanks collapsed.
    std::string_view text() const { return {m_data + m_label, m_text}; }
    // The trailing comment after its "!", blanks trimmed.
    std::string_view comment() const { return {m_data + m_label + m_text, m_comment}; }
    std::string key() const; // the label upper-cased: labels match without regard to case
    Statement statement() const;

    std::uint32_t line = 0; // first line of the statement in the module, from 1

private:
    const char* m_data = nullptr;
    std::uint32_t m_label = 0;
    std::uint32_t m_text = 0;
    std::uint32_t m_comment = 0;
};

// A component of a key: its label and its order.
struct KeyComponent {
    bool descending = false;
    std::string key; // upper-cased label
};

std::vector<KeyComponent> key_components(const Statement& key);

// Groups nest deeper than any real module would; a GROUP past this depth, with everything up
// to its END, reads as lines not understood, so a crafted module cannot make paths quadratic.
inline constexpr std::size_t kMaxGroupDepth = 1000;

// One step of a field's path: its group's step and a name, the upper-cased label of the step's
// first field, or "(n)" for the n-th unlabelled field of its group. A path is never held as
// text, so depth costs nothing.
struct PathStep {
    static constexpr std::uint32_t none = static_cast<std::uint32_t>(-1);
    std::uint32_t parent = none;   // the record's own fields have none
    std::uint32_t number : 31 = 0; // labelled: the first field of this path; else n of "(n)"
    std::uint32_t unlabelled : 1 = 0;
};

struct Field {
    Declaration decl;
    std::uint32_t step : 31 = 0;  // its path: Table::steps[step] and its parents
    std::uint32_t group : 1 = 0;  // a GROUP
    std::uint32_t occurrence = 1; // k for the k-th field of one path: "#k" from the second on
};

// A comment line of its own, or a line the parser did not understand (compared as text).
class Note {
public:
    Note(std::string_view text, std::string_view key, std::uint32_t line, TextArena& arena);

    std::string_view text() const { return {m_data, m_text}; } // as written, blanks collapsed
    // What is compared: for code, canonical, then its comment.
    std::string_view key() const {
        return m_same ? text() : std::string_view(m_data + m_text, m_key);
    }

    std::uint32_t line = 0;

private:
    const char* m_data = nullptr;
    std::uint32_t m_text = 0;
    std::uint32_t m_key : 31 = 0;
    std::uint32_t m_same : 1 = 0; // the key is the text
};

struct Table {
    std::unique_ptr<TextArena> arena = std::make_unique<TextArena>();
    Declaration head; // the FILE statement: DRIVER, PRE, NAME, OWNER, CREATE ... as attributes
    std::string key;  // upper-cased label, with "#2", "#3" ... for later declarations of it
    std::vector<Declaration> members;     // keys, indexes, memos and blobs in their order
    std::vector<std::string> member_keys; // upper-cased labels, "#2" ... for repeats
    bool has_record = false;
    Declaration record;
    // In blocks, not one array: a table of a million fields needs no room for two million.
    std::deque<Field> fields;   // the record's fields and groups, depth first in their order
    std::deque<PathStep> steps; // a step's parent comes before it
    std::deque<Note> others;
    std::deque<Note> comments;
    std::uint32_t last_line = 0;

    // Upper-cased labels through the groups, joined by ".": TABLE.GROUP.FIELD, "#k" added for
    // the k-th declaration of one path. Past kPathLevelsInFull labels after the table's, only
    // the first and last kPathEndLevels are kept, with "..." between them and the field's level
    // after them: T.G1.G2...G8.F (level 10).
    static constexpr std::size_t kPathLevelsInFull = 6;
    static constexpr std::size_t kPathEndLevels = 2;
    std::string path(const Field& field) const;
    std::string step_name(std::uint32_t step) const;
    std::size_t depth(const Field& field) const; // 0 for the record's own fields
};

struct Module {
    std::unique_ptr<TextArena> arena = std::make_unique<TextArena>(); // for the lines below
    bool has_region = false;
    std::vector<Table> tables;
    std::vector<Note> others;   // statements of the region outside any FILE structure
    std::vector<Note> comments; // comment lines outside any FILE structure
};

struct ParseOptions {
    bool lf_ends = false; // a lone LF ends a line too (otherwise only CR LF does)
    RegionRule region = RegionRule::Marked;
};

// Reads the declarations between the first "!region File Declaration" line and the next line
// beginning with "!endregion" (or the end of the module), or those of the data section by its
// rule. A read error reads as the end of the module: the caller checks its source.
Module parse_module(ByteSource& source, const ParseOptions& options = {});
Module parse_text(std::string_view text, const ParseOptions& options = {});

// The quick reading of a table: enough to tell that two declarations are the same, and to read
// it in full later. Two tables with the same signature have no change, comments included.
struct TableSketch {
    std::string key;   // as Table::key
    std::string label; // as written
    std::string text;  // the FILE statement after the label
    std::uint32_t line = 0;
    std::uint64_t offset = 0; // where its FILE line begins
    // Its lines as read but for their indentation, with their comments, hashed: equal
    // signatures are equal lines (see StreamHash), whatever their length.
    StreamHash::Value signature;
};

struct ModuleSketch {
    std::unique_ptr<TextArena> arena = std::make_unique<TextArena>();
    bool has_region = false;
    std::vector<Note> others; // as Module's
    std::vector<Note> comments;
};

// Reads the region as parse_module does, handing over each table's sketch as it ends.
template <class OnTable>
void sketch_module(ByteSource& source, const ParseOptions& options, ModuleSketch& rest,
                   OnTable&& on_table);

// The one table whose FILE line begins at offset, read in full (its key as the sketch gave it).
Table parse_table(ByteSource& source, const ParseOptions& options, const TableSketch& sketch);

namespace detail {
class SketchSink {
public:
    virtual ~SketchSink() = default;
    virtual void table(TableSketch&& sketch) = 0;
};
void sketch_module(ByteSource& source, const ParseOptions& options, ModuleSketch& rest,
                   SketchSink& sink);
} // namespace detail

template <class OnTable>
void sketch_module(ByteSource& source, const ParseOptions& options, ModuleSketch& rest,
                   OnTable&& on_table) {
    struct Sink : detail::SketchSink {
        OnTable& f;
        explicit Sink(OnTable& f) : f(f) {}
        void table(TableSketch&& sketch) override { f(std::move(sketch)); }
    } sink(on_table);
    detail::sketch_module(source, options, rest, sink);
}

} // namespace cotejo::decl
