/*
 * Checks that the modules which declare the same table agree on its layout, measuring each
 * declaration against that of the owner, the first module to declare it without EXTERNAL.
 * run_solution turns the options into paths and display names, and check_solution parses the
 * modules, groups their tables by key and has compare_with_owner sort every difference into those
 * that count and those that do not. write_solution then renders the outcome as text, JSON or
 * Markdown. Modules are named everywhere by their index in SolutionCheck::modules, so that list
 * must keep its order once it is filled.
 */
#include "cli/solution.h"

#include "cli/change_report.h"
#include "cli/git_driver.h"
#include "cli/module_file.h"
#include "cli/module_folder.h"
#include "cli/output.h"
#include "engine/cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <unordered_map>

namespace cotejo::cli {

namespace {

using decl::Change;
using decl::ChangeKind;
using decl::Declaration;
using decl::Table;

// Only the presence of the attribute counts. A declaration without it makes its module an owner of
// the table.
bool is_external(const Table& t) {
    return t.head.statement().attribute("EXTERNAL") != nullptr;
}

// The first argument of DRIVER('NAME','options'), upper-cased: the driver's name, without
// the options that only the owner passes.
std::string driver_name(const decl::Attribute* driver) {
    // No attribute, or one without a bracket, gives an empty name, so two tables that both lack a
    // driver are equal in this.
    if (!driver)
        return {};
    const std::string& c = driver->canonical;
    const std::size_t open = c.find('(');
    if (open == std::string::npos)
        return {};
    std::string name;
    // A comma or bracket inside quotes is part of the name, and only one outside them ends it. The
    // quotes stay in the result: DRIVER('dos','/a') gives 'DOS' with both quotes.
    bool quoted = false;
    for (std::size_t i = open + 1; i < c.size(); ++i) {
        if (c[i] == '\'')
            quoted = !quoted;
        else if (!quoted && (c[i] == ',' || c[i] == ')'))
            break;
        // Changes a to z only, whatever the locale; other bytes stay as they are.
        name += c[i] >= 'a' && c[i] <= 'z' ? char(c[i] - 'a' + 'A') : c[i];
    }
    return name;
}

// The "-" stands for a missing attribute, so that one present on a single side compares as a
// difference.
std::string attribute_value(const decl::Statement& s, const char* name) {
    const decl::Attribute* a = s.attribute(name);
    return a ? a->canonical : std::string("-");
}

// A key, memo or blob of the table by its upper-cased label (as the change's subject has it).
const Declaration* member(const Table& t, const std::string& key) {
    // members and member_keys run in parallel, and the loop stops at the end of the shorter one.
    // The first match wins; no match gives null.
    for (std::size_t i = 0; i < t.members.size() && i < t.member_keys.size(); ++i)
        if (t.member_keys[i] == key)
            return &t.members[i];
    return nullptr;
}

// Compares full paths as the table builds them and not bare labels, since the subject of a field's
// change holds the whole path.
const decl::Field* field_at(const Table& t, const std::string& path) {
    for (const decl::Field& f : t.fields)
        if (t.path(f) == path)
            return &f;
    return nullptr;
}

bool is_key(const decl::Statement& s) {
    return s.keyword == "KEY" || s.keyword == "INDEX";
}

// Kind, components with their order, and the flags that change what the key holds.
bool key_layout_differs(const decl::Statement& a, const decl::Statement& b) {
    // A KEY against an INDEX differs at once, whatever their components.
    if (a.keyword != b.keyword)
        return true;
    const auto ca = decl::key_components(a);
    const auto cb = decl::key_components(b);
    if (ca.size() != cb.size())
        return true;
    // Compared position by position, so the same components in another order are a difference, and
    // so is one that turns from ascending to descending.
    for (std::size_t i = 0; i < ca.size(); ++i)
        if (ca[i].key != cb[i].key || ca[i].descending != cb[i].descending)
            return true;
    // Each flag is only present or absent. An attribute not in this list does not make the layouts
    // differ.
    for (const char* flag : {"PRIMARY", "DUP", "NOCASE", "OPT"})
        if ((a.attribute(flag) != nullptr) != (b.attribute(flag) != nullptr))
            return true;
    return false;
}

// A memo's or blob's size and attributes; its NAME is the owner's business.
bool memo_layout_differs(const decl::Statement& a, const decl::Statement& b) {
    if (a.keyword != b.keyword || a.type != b.type)
        return true;
    // Sorted, so that the order in which the attributes are written makes no difference.
    const auto kept = [](const decl::Statement& s) {
        std::vector<std::string> set;
        for (const decl::Attribute& at : s.attributes)
            if (at.name != "NAME")
                set.push_back(at.canonical);
        std::sort(set.begin(), set.end());
        return set;
    };
    return kept(a) != kept(b);
}

// Whether a change of owner against other makes their layouts differ: the driver's name, PRE,
// the fields (path, type, size, DIM, OVER, order), the keys, the memos and blobs, and lines
// the parser does not understand (they may hold anything). The rest only the owner needs.
bool counts_for_layout(const Change& c, const Table& owner, const Table& other) {
    // For changes inside a table the subject is the table's key, one separator and the name. With
    // the key CUS and a subject of 7 characters ending in PRE, substr(4) gives PRE. A subject with
    // nothing after the separator gives an empty name.
    const std::string name = c.subject.size() > owner.key.size() + 1
                                 ? c.subject.substr(owner.key.size() + 1)
                                 : std::string();
    switch (c.kind) {
    case ChangeKind::TableAttributeAdded:
    case ChangeKind::TableAttributeRemoved:
    case ChangeKind::TableAttributeChanged:
        if (name == "PRE")
            return true;
        // The change tells only that the attribute is not the same, which may lie in the options,
        // so the names are taken from both tables and compared again.
        if (name == "DRIVER")
            return driver_name(owner.head.statement().attribute("DRIVER")) !=
                   driver_name(other.head.statement().attribute("DRIVER"));
        return false;
    case ChangeKind::KeyChanged:
    case ChangeKind::MemoChanged: {
        const Declaration* a = member(owner, name);
        const Declaration* b = member(other, name);
        // When either side cannot be found the change counts, so that it is reported and not
        // passed over. The field case below keeps the same rule.
        if (!a || !b)
            return true;
        const decl::Statement sa = a->statement(), sb = b->statement();
        // One key among the two is enough to compare them as keys; if the other is a memo, the
        // keywords differ and that settles it.
        return is_key(sa) || is_key(sb) ? key_layout_differs(sa, sb) : memo_layout_differs(sa, sb);
    }
    case ChangeKind::RecordChanged:
        // Only a record that one side has and the other lacks counts.
        return owner.has_record != other.has_record;
    case ChangeKind::FieldAttributesChanged: {
        const decl::Field* a = field_at(owner, c.subject);
        const decl::Field* b = field_at(other, c.subject);
        if (!a || !b)
            return true;
        const decl::Statement sa = a->decl.statement(), sb = b->decl.statement();
        // Of a field's attributes only these two count; a change in any other goes to the list
        // that does not affect agreement.
        return attribute_value(sa, "DIM") != attribute_value(sb, "DIM") ||
               attribute_value(sa, "OVER") != attribute_value(sb, "OVER");
    }
    case ChangeKind::CommentChanged:
    case ChangeKind::CommentAdded:
    case ChangeKind::CommentRemoved:
        return false;
    // Whatever is not named above counts, and so will a new kind of change until it gets a case of
    // its own.
    default:
        return true;
    }
}

// The change report of two one-table modules. Tables are not copied: each is lent to its
// module for the comparison and taken back, its arena (and so every text) staying where it is.
SolutionDeclaration compare_with_owner(Table& owner, Table& other) {
    decl::Module one, two;
    one.has_region = two.has_region = true;
    one.tables.push_back(std::move(owner));
    two.tables.push_back(std::move(other));
    const decl::ChangeReport report = decl::compare_modules(one, two);
    // Both tables must be back before the loop below, because counts_for_layout looks up fields,
    // keys and drivers in them. Until these two lines run, owner and other are moved-from.
    owner = std::move(one.tables.front());
    other = std::move(two.tables.front());
    SolutionDeclaration out;
    for (const decl::TableChanges& t : report.tables) {
        // The condition picks the list that receives the change, so each change lands in exactly
        // one of them, in the report's order.
        for (const Change& c : t.changes)
            (counts_for_layout(c, owner, other) ? out.layout : out.apart).push_back(c);
        // Comment changes never count, so they skip the test.
        out.apart.insert(out.apart.end(), t.comments.begin(), t.comments.end());
    }
    return out;
}

} // namespace

// Needs exactly one owner: a table with none or with several does not agree, even when all its
// layouts are the same. Differences in the apart list are not looked at.
bool SharedTable::agrees() const {
    if (owners.size() != 1)
        return false;
    return std::all_of(compared.begin(), compared.end(),
                       [](const SolutionDeclaration& d) { return d.layout.empty(); });
}

// One module that could not be read is enough.
bool SolutionCheck::trouble() const {
    return std::any_of(modules.begin(), modules.end(),
                       [](const SolutionModule& m) { return !m.error.empty(); });
}

bool SolutionCheck::agrees() const {
    // True as well when no table is shared, so a run with nothing to compare is not a
    // disagreement.
    return std::all_of(tables.begin(), tables.end(),
                       [](const SharedTable& t) { return t.agrees(); });
}

SolutionCheck check_solution(const std::vector<std::string>& paths,
                             const std::vector<std::string>& names,
                             const SolutionOptions& options) {
    SolutionCheck check;
    // Sized once and never grown, since the grouping below keeps pointers to the tables inside it.
    std::vector<decl::Module> parsed(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SolutionModule m;
        // paths[i] is the name to open and names[i] the one to show, so the two lists must have
        // the same length and order.
        m.path = names[i];
        ModuleFile file;
        Trouble t = open_module(file, paths[i], options.settings, &m.error);
        if (t == Trouble::None) {
            parsed[i] = decl::parse_module(
                file, {options.settings.ends == LineEnds::crlf_or_lf, options.settings.region});
            // Asked after the parse, as trouble while reading may come at any point of the file. A
            // module cut short would otherwise show tables and fields as missing.
            t = module_read_whole(file, paths[i], &m.error);
        }
        // The tables go but the module keeps its entry and its error, so that index i means the
        // same module in parsed and in check.modules.
        if (t != Trouble::None)
            parsed[i] = {};
        check.modules.push_back(std::move(m));
    }

    // Each table's declarations by label (a label's second declaration in a module goes with
    // the others' second), in the order the modules first declare them.
    struct Declared {
        std::vector<std::pair<std::size_t, Table*>> where;
    };
    std::unordered_map<std::string, std::size_t> index;
    std::vector<Declared> labels;
    for (std::size_t i = 0; i < parsed.size(); ++i)
        for (Table& t : parsed[i].tables) {
            // A new key is given the position that emplace_back fills right after; a known key
            // leads to the entry made at its first declaration.
            const auto [it, fresh] = index.try_emplace(t.key, labels.size());
            if (fresh)
                labels.emplace_back();
            // The outer loop goes by module, so each list is in module order, and the first owner
            // found in it is the one with the lowest index.
            labels[it->second].where.emplace_back(i, &t);
        }

    for (const Declared& d : labels) {
        // Declared only once, the table has nothing to be compared with.
        if (d.where.size() < 2)
            continue;
        SharedTable shared;
        // Shown as the first module that declares it writes it.
        shared.label = std::string(d.where.front().second->head.label());
        for (const auto& [module, table] : d.where) {
            shared.declared.push_back(module);
            if (!is_external(*table))
                shared.owners.push_back(module);
        }
        // Without an owner there is no reference: compared stays empty and only the list of
        // declaring modules is reported.
        if (!shared.owners.empty()) {
            // With several owners the first serves as the reference, and the others are compared
            // with it like any other module.
            const std::size_t owner = shared.owners.front();
            // The loop always sets it, because the owner's index was taken from this same list.
            Table* reference = nullptr;
            for (const auto& [module, table] : d.where)
                if (module == owner)
                    reference = table;
            shared.owner_line = reference->head.line;
            // Only the owner used as the reference gets the table counted as its own.
            ++check.modules[owner].owned;
            for (const auto& [module, table] : d.where) {
                if (module == owner)
                    continue;
                // The reference is lent to each comparison and given back by it, so these calls
                // have to run one after another.
                SolutionDeclaration compared = compare_with_owner(*reference, *table);
                compared.module = module;
                compared.line = table->head.line;
                // Counts tables, not changes: ten differences in one declaration add 1.
                if (!compared.layout.empty())
                    ++check.modules[module].out_of_step;
                shared.compared.push_back(std::move(compared));
            }
        }
        check.tables.push_back(std::move(shared));
    }
    // In the owner's order, as the data DLL lists them; tables without an owner last.
    std::stable_sort(check.tables.begin(), check.tables.end(),
                     [](const SharedTable& a, const SharedTable& b) {
                         const auto place = [](const SharedTable& t) {
                             return t.owners.empty() ? std::pair{SIZE_MAX, std::uint32_t(0)}
                                                     : std::pair{t.owners.front(), t.owner_line};
                         };
                         return place(a) < place(b);
                     });
    return check;
}

namespace {

// Decoded first, because the label still has the module's Windows-1252 bytes and terminal_text is
// given UTF-8.
std::string shown_label(const std::string& label) {
    return terminal_text(cp1252_to_utf8(label));
}

// Zero takes the plural, as in "0 tables".
std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Shared by the text and Markdown reports. A module with an error shows only that, as its tables
// were dropped and its counts of 0 would look like agreement.
std::string module_line(const SolutionModule& m) {
    if (!m.error.empty())
        return "not checked: " + m.error;
    std::string line = plural(m.out_of_step, "table", "tables") + " out of step with the owner";
    if (m.owned > 0)
        line += " (owner of " + std::to_string(m.owned) + ")";
    return line;
}

// Agreeing declarations before those that differ, each group in module order.
std::vector<const SolutionDeclaration*> in_report_order(const SharedTable& t) {
    // The pointers lead into t.compared and hold only while the table stays in place and its list
    // does not change.
    std::vector<const SolutionDeclaration*> list;
    for (const bool agreeing : {true, false})
        for (const SolutionDeclaration& d : t.compared)
            if (d.layout.empty() == agreeing)
                list.push_back(&d);
    return list;
}

// Each shared table falls into exactly one of the three, so together they make the number of
// shared tables.
struct Totals {
    std::size_t agree = 0, out_of_step = 0, owners_not_one = 0;
};

Totals totals(const SolutionCheck& check) {
    Totals n;
    for (const SharedTable& t : check.tables) {
        // Asked first, because agrees() is false for these tables too and they would be counted as
        // out of step.
        if (t.owners.size() != 1)
            ++n.owners_not_one;
        else if (t.agrees())
            ++n.agree;
        else
            ++n.out_of_step;
    }
    return n;
}

// Puts the prefix before each line and keeps the line's own newline; an empty text stays empty.
std::string indented(const std::string& text, const std::string& by) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        out += by + text.substr(at, end - at + 1);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// Collects in a string what write_change_lines sends to a stream, so that the lines can be
// indented afterwards.
std::string change_lines(const std::vector<Change>& changes, bool color) {
    std::ostringstream lines;
    write_change_lines(lines, changes, color);
    return lines.str();
}

void write_text(std::ostream& out, const SolutionCheck& check, bool verbose, bool color) {
    const auto path = [&](std::size_t m) { return terminal_text(check.modules[m].path); };
    const auto paths = [&](const std::vector<std::size_t>& list) {
        std::string text;
        for (const std::size_t m : list)
            text += (text.empty() ? "" : ", ") + path(m);
        return text;
    };
    for (const SharedTable& t : check.tables) {
        out << shown_label(t.label) << '\n';
        // With no owner nothing was compared, so the loop over declarations below adds no line
        // under this heading.
        if (t.owners.empty()) {
            out << "  " << painted("no owner: every module declares it EXTERNAL", kMarked, color)
                << ": " << paths(t.declared) << '\n';
        } else if (t.owners.size() > 1) {
            out << "  "
                << painted("more than one owner (declared without EXTERNAL)", kMarked, color)
                << ": " << paths(t.owners) << "; the others compared with the first\n";
        } else {
            out << "  owner: " << path(t.owners.front()) << ", line " << t.owner_line << '\n';
        }
        for (const SolutionDeclaration* d : in_report_order(t)) {
            const bool agrees = d->layout.empty();
            // "owner first" tells how to read the lines that follow: the owner's side comes before
            // this module's.
            out << "  "
                << (agrees ? std::string("agrees")
                           : painted("out of step", kMarked, color) + " (owner first)")
                << ": " << path(d->module) << ", line " << d->line << '\n';
            out << indented(change_lines(d->layout, color), "  ");
            // What does not count is printed only when asked for, and never alters the verdict or
            // the exit status.
            if (verbose && !d->apart.empty())
                out << "    not counted:\n" << indented(change_lines(d->apart, color), "    ");
        }
        out << '\n';
    }
    if (check.tables.empty())
        out << "No table is declared by more than one module.\n\n";
    out << "Modules:\n";
    for (const SolutionModule& m : check.modules)
        out << "  " << terminal_text(m.path) << ": " << module_line(m) << '\n';
    const Totals n = totals(check);
    out << "Shared tables: " << check.tables.size() << "   agree: " << n.agree
        << "   out of step: " << n.out_of_step << "   without one owner: " << n.owners_not_one
        << '\n';
}

void write_json_check(std::ostream& out, const SolutionCheck& check, bool verbose,
                      int exit_status) {
    // Sets its own head, since json_head is made for two modules and this document has a list of
    // them.
    nlohmann::ordered_json doc;
    doc["format_version"] = kJsonFormatVersion;
    doc["kind"] = "solution";
    doc["program"] = "cotejotabs-cli";
    doc["version"] = COTEJO_VERSION;
    nlohmann::ordered_json modules = nlohmann::ordered_json::array();
    for (const SolutionModule& m : check.modules) {
        // The path goes in as it came; if it is not UTF-8, write_json puts replacement marks in
        // it.
        nlohmann::ordered_json module = {
            {"module", m.path}, {"owner_of", m.owned}, {"out_of_step", m.out_of_step}};
        if (!m.error.empty())
            module["error"] = m.error;
        modules.push_back(std::move(module));
    }
    doc["modules"] = std::move(modules);
    // Turns module indices into the paths the reader knows.
    const auto names = [&](const std::vector<std::size_t>& list) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const std::size_t m : list)
            array.push_back(check.modules[m].path);
        return array;
    };
    nlohmann::ordered_json tables = nlohmann::ordered_json::array();
    for (const SharedTable& t : check.tables) {
        // "table" keeps the label as it was written, while "label" has the normalised form.
        nlohmann::ordered_json table = {{"table", cp1252_to_utf8(t.label)},
                                        {"label", cp1252_to_utf8(normalise_label(t.label))},
                                        {"owners", names(t.owners)},
                                        {"declared_by", names(t.declared)},
                                        {"agrees", t.agrees()}};
        // Left out when there is no owner, so that a reader does not take a 0 for a line number.
        if (t.owners.size() >= 1)
            table["owner_line"] = t.owner_line;
        nlohmann::ordered_json compared = nlohmann::ordered_json::array();
        for (const SolutionDeclaration* d : in_report_order(t)) {
            nlohmann::ordered_json entry = {{"module", check.modules[d->module].path},
                                            {"line", d->line},
                                            {"agrees", d->layout.empty()},
                                            {"changes", change_list_json(d->layout)}};
            // When verbose is on the key is there even with an empty list; otherwise it is absent.
            if (verbose)
                entry["not_counted"] = change_list_json(d->apart);
            compared.push_back(std::move(entry));
        }
        table["compared"] = std::move(compared);
        tables.push_back(std::move(table));
    }
    doc["tables"] = std::move(tables);
    const Totals n = totals(check);
    doc["totals"] = {{"shared", check.tables.size()},
                     {"agree", n.agree},
                     {"out_of_step", n.out_of_step},
                     {"without_one_owner", n.owners_not_one}};
    doc["exit_status"] = exit_status;
    write_json(out, doc);
}

std::string md_path(const std::string& path) {
    return markdown_path(path);
}

std::string md_label(const std::string& label) {
    return md_path(cp1252_to_utf8(label));
}

void write_markdown(std::ostream& out, const SolutionCheck& check, bool verbose) {
    const auto paths = [&](const std::vector<std::size_t>& list) {
        std::string text;
        for (const std::size_t m : list)
            text += (text.empty() ? "" : ", ") + md_path(check.modules[m].path);
        return text;
    };
    out << "### Shared tables against their owners\n\n";
    if (check.tables.empty()) {
        out << "No table is declared by more than one module.\n\n";
    } else {
        out << "| Table | Owner | Agrees | Out of step |\n|---|---|---|---|\n";
        for (const SharedTable& t : check.tables) {
            // The same verdict as in the other reports: a module goes under "Agrees" when its
            // layout list is empty, whatever its apart list holds.
            std::vector<std::size_t> agree, differ;
            for (const SolutionDeclaration* d : in_report_order(t))
                (d->layout.empty() ? agree : differ).push_back(d->module);
            // Bold marks the tables without exactly one owner: either "none" or all the owners
            // found.
            const std::string owner = t.owners.empty()       ? "**none**"
                                      : t.owners.size() == 1 ? paths(t.owners)
                                                             : "**" + paths(t.owners) + "**";
            out << "| " << md_label(t.label) << " | " << owner << " | " << paths(agree) << " | "
                << paths(differ) << " |\n";
        }
        out << '\n';
    }
    for (const SharedTable& t : check.tables)
        for (const SolutionDeclaration* d : in_report_order(t)) {
            // A declaration gets a section only when there is something to put in it; one that
            // agrees gets it only in verbose mode, for changes that do not count.
            const bool any = !d->layout.empty() || (verbose && !d->apart.empty());
            if (!any)
                continue;
            out << "#### " << md_label(t.label) << " in " << md_path(check.modules[d->module].path)
                << "\n\n";
            if (!d->layout.empty()) {
                write_change_table(out, d->layout, "Owner", "This module");
                out << '\n';
            }
            if (verbose && !d->apart.empty()) {
                out << "Not counted:\n\n";
                write_change_table(out, d->apart, "Owner", "This module");
                out << '\n';
            }
        }
    out << "Modules:\n\n";
    for (const SolutionModule& m : check.modules)
        out << "- " << md_path(m.path) << ": " << module_line(m) << '\n';
    const Totals n = totals(check);
    out << "\n"
        << check.tables.size() << " shared tables, " << n.agree << " agree, " << n.out_of_step
        << " out of step, " << n.owners_not_one << " without one owner.\n";
}

} // namespace

// The exit status reaches only the JSON document, and the colour only the text.
void write_solution(std::ostream& out, SolutionFormat format, const SolutionCheck& check,
                    bool verbose, int exit_status, bool color) {
    switch (format) {
    case SolutionFormat::Text:
        write_text(out, check, verbose, color);
        break;
    case SolutionFormat::Json:
        write_json_check(out, check, verbose, exit_status);
        break;
    case SolutionFormat::Markdown:
        write_markdown(out, check, verbose);
        break;
    }
}

// Answers 0 when every shared table agrees, 1 when some table does not and 2 on trouble. The
// report goes to out and messages to err, so one can be redirected without the other.
int run_solution(const Options& o, std::ostream& out, std::ostream& err, bool color) {
    constexpr const char* kProgram = "cotejotabs-cli: ";
    std::vector<std::string> paths, names;
    // A folder is opened up only when it is the single argument; in a longer list each name is
    // taken for a module.
    if (o.modules.size() == 1 && is_folder(o.modules.front())) {
        std::vector<FolderModule> found;
        std::string error;
        if (!list_modules(o.modules.front(), o.recursive, found, &error)) {
            err << kProgram << error << '\n';
            return 2;
        }
        // A folder without modules is trouble and not agreement, since nothing was checked.
        if (found.empty()) {
            err << kProgram << "no .clw module in folder '" << terminal_text(o.modules.front())
                << "'" << (o.recursive ? "" : " (--recursive looks below it too)") << '\n';
            return 2;
        }
        for (const FolderModule& m : found) {
            // A folder holds procedure modules too: they declare no tables.
            if (!o.whole_module && lacks_region(m.path)) {
                err << kProgram << "'" << terminal_text(m.relative)
                    << "' has no \"!region File Declaration\" line: not checked\n";
                // Skipped before the lists are filled, so the module does not appear in the report
                // and this notice alone does not make the status 2.
                continue;
            }
            // The full path is for opening and the one relative to the folder for showing; both
            // lists grow together to stay in step.
            paths.push_back(m.path);
            names.push_back(m.relative);
        }
    } else {
        if (o.recursive) {
            err << kProgram << "--recursive goes with a folder, not with a list of modules\n";
            return 2;
        }
        paths = names = o.modules;
    }
    // With whole_module the tables are sought by the data section rule, otherwise in the marked
    // region, the one whose absence made a module of a folder be skipped above.
    const SolutionCheck check = check_solution(
        paths, names,
        {RunSettings{o.ends, o.whole_module ? RegionRule::DataSection : RegionRule::Marked}});
    // Told even with --quiet, which silences only the report.
    for (const SolutionModule& m : check.modules)
        if (!m.error.empty())
            err << kProgram << m.error << '\n';
    // Trouble goes before disagreement: if one module cannot be read the answer is 2, even when
    // others are out of step.
    const int status = check.trouble() ? 2 : check.agrees() ? 0 : 1;
    // Formats other than JSON and Markdown, TSV among them, give the text report.
    const SolutionFormat format = o.format == Format::Json       ? SolutionFormat::Json
                                  : o.format == Format::Markdown ? SolutionFormat::Markdown
                                                                 : SolutionFormat::Text;
    if (!o.quiet)
        write_solution(out, format, check, o.verbose, status, color);
    return status;
}

} // namespace cotejo::cli
