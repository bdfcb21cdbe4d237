#pragma once

#include "engine/declarations/declarations.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cotejo::decl {

enum class ChangeKind {
    TableAttributeAdded,
    TableAttributeRemoved,
    TableAttributeChanged,
    KeyAdded,
    KeyRemoved,
    KeyChanged,
    MemoAdded, // memos and blobs
    MemoRemoved,
    MemoChanged,
    RecordChanged,
    FieldAdded,
    FieldRemoved,
    FieldRetyped,
    FieldAttributesChanged,
    FieldMoved,
    OtherAdded, // lines the parser did not understand, compared as text
    OtherRemoved,
    CommentChanged, // the trailing comment of a declaration present in both
    CommentAdded,   // comment lines of their own
    CommentRemoved,
};

// The token the json output uses, and the words of the text output.
const char* kind_token(ChangeKind kind);
const char* kind_words(ChangeKind kind);

struct Change {
    ChangeKind kind;
    std::string subject; // TABLE.GROUP.FIELD, TABLE.KEYLABEL, TABLE.DRIVER, or the table's label
    std::string before;  // module 1's text; empty for an addition
    std::string after;   // module 2's text; empty for a removal
    std::string detail;  // key: what changed ("components", "order", "attributes", "kind");
                         // moved field: where it lies now
    std::uint32_t line1 = 0; // 0: not in that module
    std::uint32_t line2 = 0;
};

struct TableRef {
    std::string label; // as written in its module
    std::string text;  // the FILE statement after the label
    std::uint32_t line = 0;
};

struct TableChanges {
    std::string label; // as module 1 writes it
    std::uint32_t line1 = 0;
    std::uint32_t line2 = 0;
    std::vector<Change> changes;
    std::vector<Change> comments; // comment-only changes, listed apart
};

struct ChangeReport {
    bool region1 = false; // each module has a file-declaration region
    bool region2 = false;
    std::size_t compared = 0;         // tables in both modules
    std::vector<TableRef> dropped;    // only in module 1, in its order
    std::vector<TableRef> added;      // only in module 2, in its order
    std::vector<TableChanges> tables; // tables in both with some change, in module 1's order;
                                      // the label "" gathers what lies outside any table
    bool any(bool with_comments) const;
};

// Matches tables by label (without regard to case; a label's second declaration is matched
// with the other module's second), keys and memos by label, fields by their label path.
ChangeReport compare_modules(const Module& one, const Module& two);

// The same report, reading each module once quickly and again only the tables whose
// signatures differ; memory holds module 1's signatures, not both modules' declarations.
ChangeReport compare_sources(ByteSource& one, ByteSource& two, const ParseOptions& options = {});

} // namespace cotejo::decl
