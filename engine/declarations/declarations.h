#pragma once

#include "engine/line_reader.h"
#include "engine/region_rule.h"

#include <cstdint>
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

// One statement of the region: a label, a keyword with its arguments, the attributes.
struct Declaration {
    std::string label;   // as written
    std::string key;     // the label upper-cased: labels match without regard to case
    std::string keyword; // upper-cased: FILE, KEY, INDEX, MEMO, BLOB, RECORD, GROUP, STRING ...
    std::string type;    // the keyword with its arguments, canonical: STRING(100), KEY(+A:X,-A:Y)
    std::vector<Attribute> attributes;
    std::string text;       // everything after the label as written, blanks collapsed
    std::string comment;    // the trailing comment after its "!", blanks trimmed
    std::uint32_t line = 0; // first line of the statement in the module, from 1

    const Attribute* attribute(std::string_view name) const;
};

// A component of a key: its label and its order.
struct KeyComponent {
    bool descending = false;
    std::string key; // upper-cased label
};

std::vector<KeyComponent> key_components(const Declaration& key);

struct Field {
    Declaration decl;
    std::string path;  // upper-cased labels through the groups, joined by "."
    std::size_t depth; // 0 for the record's own fields
    bool group = false;
};

// A comment line of its own, or a line the parser did not understand (compared as text).
struct Note {
    std::string text; // as written, blanks collapsed
    std::string key;  // what is compared: for code, canonical, then its comment
    std::uint32_t line = 0;
};

struct Table {
    Declaration head; // the FILE statement: DRIVER, PRE, NAME, OWNER, CREATE ... as attributes
    std::string key;  // upper-cased label, with "#2", "#3" ... for later declarations of it
    std::vector<Declaration> members; // keys, indexes, memos and blobs in their order
    bool has_record = false;
    Declaration record;
    std::vector<Field> fields; // the record's fields and groups, depth first in their order
    std::vector<Note> others;
    std::vector<Note> comments;
    std::uint32_t last_line = 0;
};

struct Module {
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
    std::string signature;    // its lines, canonical, with their comments
};

struct ModuleSketch {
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
