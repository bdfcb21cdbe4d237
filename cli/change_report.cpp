/*
 * Compares the file declarations of two modules and writes the differences as text, tab-separated
 * values, json or markdown. Both run_changes overloads go through changes_of, which opens the
 * modules, has them compared and fills a ChangeReport; write_changes then hands that report to the
 * writer for the chosen format. The report keeps module text in its own bytes, and the text, json
 * and markdown writers convert it to UTF-8 as they write. Comment-only changes sit in a list of
 * their own for each table and are written only when the options ask for them; the text and
 * markdown reports otherwise say how many were left out.
 */
#include "cli/change_report.h"

#include "cli/module_file.h"
#include "engine/cp1252.h"

#include <algorithm>

namespace cotejo::cli {

namespace {

using decl::Change;
using decl::ChangeKind;
using decl::ChangeReport;
using decl::TableChanges;

// Module text for a terminal or a page: Windows-1252 as UTF-8, control bytes made visible.
std::string shown(std::string_view bytes) {
    // Conversion comes first, so that terminal_text works on UTF-8 and not on single Windows-1252
    // bytes.
    return terminal_text(cp1252_to_utf8(bytes));
}

bool is_comment(ChangeKind k) {
    return k == ChangeKind::CommentChanged || k == ChangeKind::CommentAdded ||
           k == ChangeKind::CommentRemoved;
}

// Puts back the "!" that the stored comment text lacks: "old key" becomes "!old key". An empty
// text stays empty, which change_texts and md_code rely on to see that a side is missing.
std::string comment_text(const std::string& text) {
    return text.empty() ? "" : "!" + text;
}

// What one change says after its subject: "BEFORE -> AFTER", or the one side there is.
std::string change_texts(const Change& c) {
    const bool comment = is_comment(c.kind);
    const std::string before = comment ? comment_text(c.before) : c.before;
    const std::string after = comment ? comment_text(c.after) : c.after;
    // For a moved field only the text is given here; write_text_changes adds the new place from
    // detail at the end of the line.
    if (c.kind == ChangeKind::FieldMoved)
        return shown(after);
    // A changed comment may have one empty side. Spelling it as "(none)" keeps the arrow, so the
    // line does not read like a plain addition or removal.
    if (c.kind == ChangeKind::CommentChanged && before.empty())
        return "(none) -> " + shown(after);
    if (c.kind == ChangeKind::CommentChanged && after.empty())
        return shown(before) + " -> (none)";
    if (!before.empty() && !after.empty())
        return shown(before) + " -> " + shown(after);
    // One side at most is left by now: an added field has only its after text, a removed one only
    // its before text. If both are empty the result is empty.
    return shown(before.empty() ? after : before);
}

// The detail of a moved field is left out here because write_text_changes puts it last, as "(now
// ...)"; adding it here too would show it twice.
std::string change_words(const Change& c) {
    std::string words = decl::kind_words(c.kind);
    if (!c.detail.empty() && c.kind != ChangeKind::FieldMoved)
        words += " (" + shown(c.detail) + ")";
    return words;
}

// An empty label marks changes that belong to no table.
std::string table_title(const TableChanges& t) {
    return t.label.empty() ? "(outside the tables)" : shown(t.label);
}

// Changes outside the tables are written in the report but not counted, as the figure is a number
// of tables. A table with no changes and two comment changes counts as 0 without comments and as 1
// with them.
std::size_t count_changed(const ChangeReport& r, bool with_comments) {
    std::size_t n = 0;
    for (const TableChanges& t : r.tables)
        if (!t.label.empty() && (!t.changes.empty() || (with_comments && !t.comments.empty())))
            ++n;
    return n;
}

// Counts single comment changes, not tables, and includes those outside the tables. It is 0 when
// comments are listed, which suppresses the note in the reports.
std::size_t hidden_comments(const ChangeReport& r, bool with_comments) {
    std::size_t n = 0;
    for (const TableChanges& t : r.tables)
        n += with_comments ? 0 : t.comments.size();
    return n;
}

// Only the changed figure depends on with_comments; the other three come straight from the report.
std::string totals(const ChangeReport& r, bool with_comments) {
    return "Tables compared: " + std::to_string(r.compared) +
           "   changed: " + std::to_string(count_changed(r, with_comments)) +
           "   dropped: " + std::to_string(r.dropped.size()) +
           "   added: " + std::to_string(r.added.size());
}

// What only module 1 has in red, what only module 2 has in green, the rest in yellow.
const char* change_colour(ChangeKind k) {
    // Kinds not named here, such as a changed comment or a moved field, take the third colour. A
    // new kind that adds or removes something has to be listed, or it falls among them.
    switch (k) {
    case ChangeKind::TableAttributeAdded:
    case ChangeKind::KeyAdded:
    case ChangeKind::MemoAdded:
    case ChangeKind::FieldAdded:
    case ChangeKind::OtherAdded:
    case ChangeKind::CommentAdded:
        return kAdded;
    case ChangeKind::TableAttributeRemoved:
    case ChangeKind::KeyRemoved:
    case ChangeKind::MemoRemoved:
    case ChangeKind::FieldRemoved:
    case ChangeKind::OtherRemoved:
    case ChangeKind::CommentRemoved:
        return kRemoved;
    default:
        return kOther;
    }
}

void write_text_changes(std::ostream& out, const std::vector<Change>& changes, bool color) {
    // The first pass finds the longest wording so that what follows lines up: with wordings of 5
    // and 9 characters, both are filled out to 11, the longest plus two blanks.
    std::size_t width = 0;
    for (const Change& c : changes)
        width = std::max(width, change_words(c).size());
    for (const Change& c : changes) {
        const std::string words = change_words(c);
        std::string line = words + std::string(width - words.size() + 2, ' ');
        if (!c.subject.empty())
            line += shown(c.subject) + ' ';
        line += change_texts(c);
        if (c.kind == ChangeKind::FieldMoved)
            line += "   (now " + shown(c.detail) + ")";
        // The indent is written outside painted, so the colour starts at the words.
        out << "  " << painted(line, change_colour(c.kind), color) << '\n';
    }
}

void write_text(std::ostream& out, const ChangeReport& r, const ChangeReportOptions& o,
                const Report& head) {
    // The path is not module text, so it is not converted from Windows-1252; only its control
    // characters are dealt with.
    if (head.git)
        out << "Archivo: " << terminal_text(head.git->path) << "\n\n";
    // With both regions missing the line reads "in module 1 nor in module 2"; with one missing it
    // names that module alone.
    if (!r.region1 || !r.region2) {
        out << "No \"!region File Declaration\" in module " << (!r.region1 ? "1" : "2")
            << (!r.region1 && !r.region2 ? " nor in module 2" : "") << "\n\n";
    }
    const auto tables = [&](const char* title, const std::vector<decl::TableRef>& list,
                            const char* colour) {
        // An empty list writes nothing, not even its title.
        if (list.empty())
            return;
        out << title << '\n';
        for (const auto& t : list)
            out << "  " << painted(shown(t.label), colour, head.color) << '\n';
        out << '\n';
    };
    tables("Tables dropped (only in module 1):", r.dropped, kRemoved);
    tables("Tables added (only in module 2):", r.added, kAdded);

    // Comment changes wait for the section below, so a table with both sorts has its title written
    // in each.
    for (const TableChanges& t : r.tables) {
        if (t.changes.empty())
            continue;
        out << table_title(t) << '\n';
        write_text_changes(out, t.changes, head.color);
        out << '\n';
    }
    if (o.comments) {
        // The heading is held back until the first table with comment changes turns up, so it does
        // not stand over an empty section.
        bool any = false;
        for (const TableChanges& t : r.tables) {
            if (t.comments.empty())
                continue;
            if (!any)
                out << "Comment-only changes:\n\n";
            any = true;
            out << table_title(t) << '\n';
            write_text_changes(out, t.comments, head.color);
            out << '\n';
        }
    }
    // Without the comments option this can be written although comments differ; the note that
    // follows then tells how many such changes there are.
    if (!r.any(o.comments))
        out << "No changes in the file declarations.\n";
    if (const std::size_t n = hidden_comments(r, o.comments); n > 0)
        out << "Comment-only changes not listed: " << n << " (--comments lists them)\n";
    out << totals(r, o.comments) << '\n';
}

// The texts are converted to UTF-8, which json strings must be, but otherwise left as they are:
// comments get no "!" and control bytes are not made visible as in the text report. Starting from
// array() makes an empty list [] and not null.
nlohmann::ordered_json json_changes(const std::vector<Change>& list) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const Change& c : list)
        array.push_back({{"kind", decl::kind_token(c.kind)},
                         {"subject", cp1252_to_utf8(c.subject)},
                         {"before", cp1252_to_utf8(c.before)},
                         {"after", cp1252_to_utf8(c.after)},
                         {"detail", cp1252_to_utf8(c.detail)},
                         {"line1", c.line1},
                         {"line2", c.line2}});
    return array;
}

void write_json_report(std::ostream& out, const ChangeReport& r, const ChangeReportOptions& o,
                       const Report& head) {
    nlohmann::ordered_json doc = json_head("changes", head);
    doc["changed"] = r.any(o.comments);
    // A json array of two booleans, module 1 first, telling whether each module's region was
    // found.
    doc["regions"] = {r.region1, r.region2};
    doc["tables_compared"] = r.compared;
    // normalise_label is given the label in the module's own bytes, and its result is converted
    // afterwards; the order matters to anything that compares labels with the table list.
    const auto refs = [](const std::vector<decl::TableRef>& list) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const auto& t : list)
            array.push_back({{"table", cp1252_to_utf8(t.label)},
                             {"label", cp1252_to_utf8(normalise_label(t.label))},
                             {"declaration", cp1252_to_utf8(t.text)},
                             {"line", t.line}});
        return array;
    };
    doc["tables_dropped"] = refs(r.dropped);
    doc["tables_added"] = refs(r.added);
    nlohmann::ordered_json tables = nlohmann::ordered_json::array();
    for (const TableChanges& t : r.tables) {
        // A table with comment changes alone is kept when comments are asked for, with an empty
        // "changes" array, and skipped otherwise.
        if (t.changes.empty() && !(o.comments && !t.comments.empty()))
            continue;
        nlohmann::ordered_json table = {{"table", cp1252_to_utf8(t.label)},
                                        {"label", cp1252_to_utf8(normalise_label(t.label))},
                                        {"line1", t.line1},
                                        {"line2", t.line2},
                                        {"changes", json_changes(t.changes)}};
        // The key is absent, not empty, when comments were not asked for, so a reader can tell
        // that from a table that has none.
        if (o.comments)
            table["comments"] = json_changes(t.comments);
        tables.push_back(std::move(table));
    }
    doc["tables"] = std::move(tables);
    doc["exit_status"] = head.exit_status;
    write_json(out, doc);
}

// One change a row, comments included only with --comments (their "kind" says so). The label
// as the table list forms it comes last, so that the earlier columns keep their places.
void write_tsv(std::ostream& out, const ChangeReport& r, const ChangeReportOptions& o) {
    out << "kind\ttable\tsubject\tbefore\tafter\tdetail\tline1\tline2\tlabel\n";
    // Writes one row in the order of the header above: nine columns, the last worked out from the
    // table's label. The two must be changed together. A line number of 0 means no line on that
    // side and leaves the cell empty.
    const auto row = [&](const char* kind, const std::string& table, const std::string& subject,
                         const std::string& before, const std::string& after,
                         const std::string& detail, std::uint32_t line1, std::uint32_t line2) {
        out << kind << '\t' << tsv_escape(table) << '\t' << tsv_escape(subject) << '\t'
            << tsv_escape(before) << '\t' << tsv_escape(after) << '\t' << tsv_escape(detail) << '\t'
            << (line1 ? std::to_string(line1) : "") << '\t' << (line2 ? std::to_string(line2) : "")
            << '\t' << tsv_escape(normalise_label(table)) << '\n';
    };
    // A dropped table has its declaration under before and its line under line1; an added one uses
    // after and line2. The label fills both table and subject.
    for (const auto& t : r.dropped)
        row("table_dropped", t.label, t.label, t.text, {}, {}, t.line, 0);
    for (const auto& t : r.added)
        row("table_added", t.label, t.label, {}, t.text, {}, 0, t.line);
    for (const TableChanges& t : r.tables) {
        for (const Change& c : t.changes)
            row(decl::kind_token(c.kind), t.label, c.subject, c.before, c.after, c.detail, c.line1,
                c.line2);
        if (o.comments)
            for (const Change& c : t.comments)
                row(decl::kind_token(c.kind), t.label, c.subject, c.before, c.after, c.detail,
                    c.line1, c.line2);
    }
}

// Inline code that survives a table cell: pipes escaped, a fence longer than any backtick run.
std::string md_code(const std::string& text) {
    // An empty text gives an empty cell instead of a bare pair of fences, and keeps front() and
    // back() below from being called on an empty body.
    if (text.empty())
        return "";
    std::string body;
    // run is the length of the current row of backticks and falls back to 0 at any other
    // character. A text whose longest row is 2 gets a fence of 3, and a text without backticks
    // gets a fence of 1.
    std::size_t run = 0, longest = 0;
    for (const char c : shown(text)) {
        run = c == '`' ? run + 1 : 0;
        longest = std::max(longest, run);
        // A table cell ends at a bare pipe even within inline code, so a|b is written as a\|b.
        if (c == '|')
            body += "\\|";
        else
            body += c;
    }
    const std::string fence(longest + 1, '`');
    // A backtick at either end would run into the fence and lengthen it. Markdown drops one blank
    // from each side of the code, so the padding does not show.
    const bool pad = body.front() == '`' || body.back() == '`';
    return fence + (pad ? " " : "") + body + (pad ? " " : "") + fence;
}

// The cell for one side of a change. A side that has no text stays blank, for comments as well,
// since comment_text adds no "!" to nothing.
std::string md_side(const Change& c, bool before) {
    const std::string& text = before ? c.before : c.after;
    if (is_comment(c.kind))
        return md_code(comment_text(text));
    return md_code(text);
}

void write_md_changes(std::ostream& out, const std::vector<Change>& changes,
                      const char* side1 = "Module 1", const char* side2 = "Module 2") {
    out << "| Change | Where | " << side1 << " | " << side2 << " |\n|---|---|---|---|\n";
    for (const Change& c : changes) {
        std::string words = decl::kind_words(c.kind);
        // The new place of a moved field is set as code, while other details go in as plain shown
        // text.
        if (c.kind == ChangeKind::FieldMoved)
            words += " (now " + md_code(c.detail) + ")";
        else if (!c.detail.empty())
            words += " (" + shown(c.detail) + ")";
        out << "| " << words << " | " << md_code(c.subject) << " | " << md_side(c, true) << " | "
            << md_side(c, false) << " |\n";
    }
}

void write_markdown(std::ostream& out, const ChangeReport& r, const ChangeReportOptions& o) {
    out << "### Changes in the file declarations\n\n";
    if (!r.region1 || !r.region2)
        out << "No `!region File Declaration` in module " << (!r.region1 ? "1" : "2")
            << (!r.region1 && !r.region2 ? " nor in module 2" : "") << ".\n\n";
    const auto tables = [&](const char* title, const std::vector<decl::TableRef>& list) {
        if (list.empty())
            return;
        out << title;
        // The first label follows the title after a blank, the later ones after a comma, so the
        // list reads as one sentence line.
        const char* sep = " ";
        for (const auto& t : list) {
            out << sep << md_code(t.label);
            sep = ", ";
        }
        out << "\n\n";
    };
    tables("**Dropped** (only in module 1):", r.dropped);
    tables("**Added** (only in module 2):", r.added);
    for (const TableChanges& t : r.tables) {
        if (t.changes.empty())
            continue;
        out << "#### " << (t.label.empty() ? "Outside the tables" : md_code(t.label)) << "\n\n";
        write_md_changes(out, t.changes);
        out << '\n';
    }
    // Comments follow all the real changes, each table under a heading of its own that begins with
    // "Comments:", so it is not mixed up with the table's section above.
    if (o.comments) {
        for (const TableChanges& t : r.tables) {
            if (t.comments.empty())
                continue;
            out << "#### Comments: " << (t.label.empty() ? "outside the tables" : md_code(t.label))
                << "\n\n";
            write_md_changes(out, t.comments);
            out << '\n';
        }
    }
    if (!r.any(o.comments))
        out << "No changes in the file declarations.\n\n";
    if (const std::size_t n = hidden_comments(r, o.comments); n > 0)
        out << "Comment-only changes not listed: " << n << ".\n\n";
    out << r.compared << " tables compared, " << count_changed(r, o.comments) << " changed, "
        << r.dropped.size() << " dropped, " << r.added.size() << " added.\n";
}

} // namespace

void write_change_lines(std::ostream& out, const std::vector<decl::Change>& changes, bool color) {
    write_text_changes(out, changes, color);
}

nlohmann::ordered_json change_list_json(const std::vector<decl::Change>& changes) {
    return json_changes(changes);
}

// Passes the caller's headings for the two text columns in place of the defaults "Module 1" and
// "Module 2".
void write_change_table(std::ostream& out, const std::vector<decl::Change>& changes,
                        const char* side1, const char* side2) {
    write_md_changes(out, changes, side1, side2);
}

namespace {

// The modules by name, or by the bytes held for them.
Trouble changes_of(const std::string& module1, const std::string& module2, const std::string* held1,
                   const std::string* held2, const ChangeReportOptions& options,
                   decl::ChangeReport& report, std::string* error) {
    const RunSettings settings{options.lf_ends ? LineEnds::crlf_or_lf : LineEnds::crlf,
                               options.region};
    ModuleFile one;
    ModuleFile two;
    // Held bytes are handed over before open_module is called on the same ModuleFile. A null
    // pointer means the module is opened by its name alone.
    if (held1)
        one.hold(*held1);
    if (held2)
        two.hold(*held2);
    // Module 1 is opened first, so when neither module can be opened the trouble and the message
    // are those of module 1.
    if (const Trouble t = open_module(one, module1, settings, error); t != Trouble::None)
        return t;
    if (const Trouble t = open_module(two, module2, settings, error); t != Trouble::None)
        return t;
    // Line ends and region rule are passed here as well as in settings, both from the same
    // options, so that opening and comparing follow the same rules.
    report = decl::compare_sources(one, two, {options.lf_ends, options.region});
    // These checks run after the comparison, so report is already filled when they find trouble. A
    // caller may use it only when the result is Trouble::None.
    if (const Trouble t = module_read_whole(one, module1, error); t != Trouble::None)
        return t;
    return module_read_whole(two, module2, error);
}

} // namespace

Trouble run_changes(const std::string& module1, const std::string& module2,
                    const ChangeReportOptions& options, decl::ChangeReport& report,
                    std::string* error) {
    return changes_of(module1, module2, nullptr, nullptr, options, report, error);
}

// The names still go to open_module and module_read_whole along with the held bytes.
Trouble run_changes(const HeldModule& one, const HeldModule& two,
                    const ChangeReportOptions& options, decl::ChangeReport& report,
                    std::string* error) {
    return changes_of(one.name, two.name, &one.bytes, &two.bytes, options, report, error);
}

void write_changes(std::ostream& out, ChangeFormat format, const decl::ChangeReport& report,
                   const ChangeReportOptions& options, const Report& head) {
    // There is no default case: a format added to ChangeFormat writes nothing until it has a case
    // here. The tsv and markdown writers take no head, so the modules' names and the exit status
    // do not appear in them.
    switch (format) {
    case ChangeFormat::Text:
        write_text(out, report, options, head);
        break;
    case ChangeFormat::Tsv:
        write_tsv(out, report, options);
        break;
    case ChangeFormat::Json:
        write_json_report(out, report, options, head);
        break;
    case ChangeFormat::Markdown:
        write_markdown(out, report, options);
        break;
    }
}

} // namespace cotejo::cli
