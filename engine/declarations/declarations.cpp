/*
 * Turns a module's declaration lines into tables with their fields, keys and notes, or into one
 * hash per table. classify() sorts a logical line into blank, comment, end, statement or other,
 * and Nesting decides from the keyword where a statement belongs. Builder keeps the full result in
 * a Module; Sketcher takes the same decisions but hands its sink one TableSketch as each table
 * ends. parse_table() later reads a single table in full from its sketch's offset. What is kept is
 * copied out of the LogicalLine, which the reading loops reuse, and finish() must follow the last
 * line so that an open table is ended.
 */
#include "engine/declarations/declarations.h"

#include "engine/declarations/source_lines.h"
#include "engine/declarations/stream_hash.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <unordered_map>

namespace cotejo::decl {

namespace {

char upper_ascii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = upper_ascii(c);
    return out;
}

bool is_label_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':';
}

// A digit or ':' may not come first, so "2ND" and ":A" are refused while "PRE:NAME" passes. '#' is
// no label character, which keeps the "#k" suffix of Occurrences apart from real labels.
bool valid_label(std::string_view label) {
    if (label.empty() || (label[0] >= '0' && label[0] <= '9') || label[0] == ':')
        return false;
    for (const char c : label)
        if (!is_label_char(c))
            return false;
    return true;
}

// Counts the structure ends the text is made of: "END", or one or more ".", else 0.
int terminators(std::string_view text) {
    // Blanks between dots are skipped, so ". ." counts 2, while ".x" and an empty text count 0.
    text = trim(text);
    if (text.size() == 3 && upper_ascii(text[0]) == 'E' && upper_ascii(text[1]) == 'N' &&
        upper_ascii(text[2]) == 'D')
        return 1;
    int dots = 0;
    for (const char c : text) {
        if (c == '.')
            ++dots;
        else if (!is_space(c))
            return 0;
    }
    return dots;
}

// Only a is folded, so upper_b must be upper-case already: ("End", "END") matches, ("END", "End")
// does not.
bool iequals(std::string_view a, std::string_view upper_b) {
    if (a.size() != upper_b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper_ascii(a[i]) != upper_b[i])
            return false;
    return true;
}

// Reads one statement from left to right with the cursor m_at, which is not rewound, so an object
// serves for one parse() call. It only views the text, and the keyword it hands back is a view
// into that same text.
class StatementParser {
public:
    explicit StatementParser(std::string_view text) : m_text(text) {}

    // keyword[(args)] {, attribute[(args)]} [. ...]; false when the text is not of that form.
    // Without d it only checks the form and finds the keyword and the trailing ends.
    bool parse(Statement* d, std::string_view& keyword, int& closers) {
        skip_blanks();
        std::string_view word, args;
        bool has_args = false;
        if (!item(word, args, has_args, true))
            return false;
        keyword = word;
        if (d != nullptr) {
            d->keyword = upper_ascii(word);
            d->type = d->keyword;
            if (has_args) {
                d->type += '(';
                append_canonical(d->type, args);
                d->type += ')';
            }
        }
        for (;;) {
            skip_blanks();
            if (m_at == m_text.size())
                break;
            // item() swallows an argument list whole, so a '.' seen here lies outside quotes and
            // parentheses. In "STRING('a.b')." only the last dot reaches this test. Nothing but
            // dots and blanks may follow it.
            if (m_text[m_at] == '.') {
                closers = terminators(m_text.substr(m_at));
                return closers > 0;
            }
            if (m_text[m_at] != ',')
                return false;
            // from starts just past the comma and item() stops at the end of the word or its ')',
            // so the slice between them is the attribute with its arguments.
            const std::size_t from = ++m_at;
            skip_blanks();
            if (m_at == m_text.size())
                break; // a comma at the end, as in "T FILE,": nothing follows it
            if (!item(word, args, has_args, false))
                return false;
            if (d != nullptr) {
                Attribute a;
                a.name = upper_ascii(word);
                const std::string_view whole = m_text.substr(from, m_at - from);
                a.canonical = canonical_code(whole);
                a.text = collapse_blanks(whole);
                d->attributes.push_back(std::move(a));
            }
        }
        return true;
    }

private:
    void skip_blanks() {
        while (m_at < m_text.size() && is_space(m_text[m_at]))
            ++m_at;
    }

    // Reads a word and, if a '(' follows, its balanced argument list. args is set only when
    // has_args comes back true; otherwise it keeps the value of an earlier call.
    bool item(std::string_view& word, std::string_view& args, bool& has_args, bool keyword) {
        const std::size_t from = m_at;
        // A keyword may be a reference (&STRING) or a typed pointer; attributes are plain words.
        if (keyword && m_at < m_text.size() && (m_text[m_at] == '&' || m_text[m_at] == '*'))
            ++m_at;
        while (m_at < m_text.size() && is_label_char(m_text[m_at]))
            ++m_at;
        word = m_text.substr(from, m_at - from);
        if (word.empty() || word == "&" || word == "*")
            return false;
        const std::size_t before_blanks = m_at;
        skip_blanks();
        has_args = m_at < m_text.size() && m_text[m_at] == '(';
        if (!has_args) {
            // Blanks passed while looking for '(' are given back, so an attribute's slice ends at
            // its word.
            m_at = before_blanks;
            return true;
        }
        const std::size_t open = m_at;
        int depth = 0;
        bool quoted = false;
        for (; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            // A doubled quote inside a string flips the state twice and so changes nothing.
            // Parentheses within quotes are not counted: in "NAME('a)b')" the list ends at the
            // last ')'.
            if (c == '\'')
                quoted = !quoted;
            else if (quoted)
                continue;
            else if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0)
                break;
        }
        // The closing ')' was never found, either for lack of one or because a quote stayed open.
        // The statement fails and classify() makes the line Other.
        if (m_at == m_text.size())
            return false; // unbalanced
        args = m_text.substr(open + 1, m_at - open - 1);
        ++m_at;
        return true;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

// Splits a key's argument list at the commas outside quotes and parentheses.
std::vector<std::string_view> split_arguments(std::string_view args) {
    std::vector<std::string_view> parts;
    int depth = 0;
    bool quoted = false;
    std::size_t from = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const char c = args[i];
        if (c == '\'')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == ',' && depth == 0) {
            parts.push_back(args.substr(from, i - from));
            from = i + 1;
        }
    }
    // The last part has no comma after it. Empty input therefore yields one empty part rather than
    // none, which callers must expect.
    parts.push_back(args.substr(from));
    return parts;
}

bool is_member_keyword(std::string_view k) {
    return iequals(k, "KEY") || iequals(k, "INDEX") || iequals(k, "MEMO") || iequals(k, "BLOB");
}

// What a logical line is, as both readings see it.
struct Classified {
    // label, code and keyword below are views into the LogicalLine given to classify(), so they
    // hold only until the next line is read into it.
    enum class Kind { Blank, CommentLine, Close, Statement, Other };
    Kind kind = Kind::Blank;
    std::string_view label;
    std::string_view code; // after the label, trimmed
    std::string_view keyword;
    int closers = 0; // the ends it makes (after its statement, if it has one)
};

Classified classify(const LogicalLine& line) {
    Classified c;
    std::string_view code = line.code;
    if (line.labelled) {
        // On a labelled line the label is everything up to the first blank, whatever its
        // characters; whether it is a proper one is checked further down.
        std::size_t end = 0;
        while (end < code.size() && !is_space(code[end]))
            ++end;
        c.label = code.substr(0, end);
        code = code.substr(end);
    }
    c.code = code = trim(code);
    // Tested before ends and statements, so a cut line never opens or closes a structure, even if
    // its first part looks like one that would.
    if (line.was_cut()) { // what its statement says past the cut is not known
        c.kind = Classified::Kind::Other;
        return c;
    }
    if (c.label.empty() && code.empty()) {
        c.kind = line.comment.empty() ? Classified::Kind::Blank : Classified::Kind::CommentLine;
        return c;
    }
    // A structure's end in column 1 is still an end: END and "." are no labels.
    const std::string_view alone = code.empty()      ? c.label
                                   : c.label.empty() ? code
                                                     : std::string_view();
    // alone is set when the line has just a label or just code. With both, as in "A END", it is
    // empty and the line goes on to be tried as a statement.
    if (const int n = alone.empty() ? 0 : terminators(alone); n > 0) {
        c.kind = Classified::Kind::Close;
        c.closers = n;
        return c;
    }
    StatementParser parser(code);
    // A null Statement makes this a check of form only, with no strings built. A label with
    // nothing after it fails here too, since the parser needs a keyword.
    if ((!c.label.empty() && !valid_label(c.label)) ||
        !parser.parse(nullptr, c.keyword, c.closers)) {
        c.kind = Classified::Kind::Other;
        c.closers = 0;
        return c;
    }
    c.kind = Classified::Kind::Statement;
    return c;
}

// Where the structures stand: which statement opens what, which end closes what.
class Nesting {
public:
    enum class Level { File, Record, Group, TooDeep };
    // TooDeep: inside a group past the depth limit, a line not understood.
    enum class Place { TableStart, Outside, Record, Member, TableOther, Field, Group, TooDeep };

    // Decides where a statement goes and, for FILE, RECORD and GROUP, opens the level it begins.
    // It changes the state, so it must be called exactly once for each statement, in line order.
    Place place(std::string_view keyword) {
        if (iequals(keyword, "FILE")) {
            // A FILE drops whatever levels were still open, so a table missing its ends cannot
            // swallow the next one.
            m_levels.assign(1, Level::File);
            m_has_record = false;
            m_too_deep = 0;
            return Place::TableStart;
        }
        if (m_levels.empty())
            return Place::Outside;
        const bool group = iequals(keyword, "GROUP");
        // The stack holds File, Record and then the groups, so its size is kMaxGroupDepth + 2 when
        // the limit is reached. The next GROUP is counted instead of pushed, and every statement
        // up to its matching end is TooDeep as well.
        if (m_too_deep > 0 || (group && m_levels.size() >= kMaxGroupDepth + 2)) {
            m_too_deep += group ? 1 : 0;
            return Place::TooDeep;
        }
        if (m_levels.back() == Level::File) {
            // Directly under FILE only the first RECORD opens a level; keys, indexes, memos and
            // blobs are members and open none.
            if (iequals(keyword, "RECORD") && !m_has_record) {
                m_has_record = true;
                m_levels.push_back(Level::Record);
                return Place::Record;
            }
            return is_member_keyword(keyword) ? Place::Member : Place::TableOther;
        }
        if (group) {
            m_levels.push_back(Level::Group);
            return Place::Group;
        }
        return Place::Field;
    }

    bool in_table() const { return !m_levels.empty(); }
    std::size_t depth() const { return m_levels.size(); }
    Level close_one() // only in a table
    {
        // Groups past the limit are the innermost, so their ends are used up first. Without the
        // count, those ends would close groups that are still open on the stack.
        if (m_too_deep > 0) {
            --m_too_deep;
            return Level::TooDeep;
        }
        const Level level = m_levels.back();
        m_levels.pop_back();
        return level;
    }
    void reset() {
        m_levels.clear();
        m_too_deep = 0;
    }

private:
    std::vector<Level> m_levels;
    std::size_t m_too_deep = 0; // groups open past the depth limit
    bool m_has_record = false;
};

// The k-th declaration of a name within its scope gets "#k" from the second one on.
class Occurrences {
public:
    // The first "CUS" stays "CUS" and the next becomes "CUS#2". Keys must come in already
    // upper-cased for labels to match without regard to case.
    std::string unique(const std::string& key) {
        const int n = ++m_seen[key];
        return n == 1 ? key : key + "#" + std::to_string(n);
    }
    void clear() { m_seen.clear(); }

private:
    std::unordered_map<std::string, int> m_seen;
};

Note other_note(const LogicalLine& line, TextArena& arena) {
    std::string text = collapse_blanks(line.code);
    std::string key = canonical_code(line.code);
    if (!line.comment.empty()) {
        text += (text.empty() ? "!" : " !") + line.comment;
        // The control characters mark off comment and cut data, so code and comment cannot run
        // together into the key of another line.
        key += '\x01' + line.comment;
    }
    if (line.was_cut()) {
        // Shown by its first part; compared by its whole, through its length and hash.
        text += "... [line cut after " + std::to_string(RawLines::kKeep) + " of " +
                std::to_string(line.cut.length) + " bytes]";
        // Two long lines with the same kept part still differ in the key when their length or hash
        // differs, though the shown text may look alike.
        key += '\x02' + std::to_string(line.cut.length) + ':' + std::to_string(line.cut.hash.a) +
               ':' + std::to_string(line.cut.hash.b);
    }
    return Note(text, key, line.line, arena);
}

// Text and key are the same here, so Note stores the bytes once.
Note comment_note(const LogicalLine& line, TextArena& arena) {
    return Note(line.comment, line.comment, line.line, arena);
}

// A statement read, before it is known where it goes and so in which arena it lies.
struct Pending {
    // label and comment are views into the current LogicalLine; in() has to copy them into an
    // arena before the next line is read.
    std::string_view label;
    std::string key;     // the label upper-cased
    std::string keyword; // upper-cased
    std::string text;    // after the label, blanks collapsed
    std::string_view comment;
    std::uint32_t line = 0;

    Declaration in(TextArena& arena) const {
        return Declaration(label, text, comment, line, arena);
    }
};

// The same hash for a label and for its upper-cased key.
std::uint64_t step_hash(std::uint32_t parent, std::string_view label, std::uint32_t unlabelled) {
    // parent and the unlabelled number fill separate halves of the seed, so one label under two
    // groups, or two unlabelled fields of one group, start from different values.
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ (std::uint64_t{parent} << 32 | unlabelled);
    for (const char c : label)
        h = (h ^ static_cast<unsigned char>(upper_ascii(c))) * 0x100000001b3ull;
    // Folds high bits into the low ones, since the index masks off all but the low bits.
    return h ^ (h >> 29);
}

// Fills a Module line by line through take(), then finish(). m_nesting holds the open levels,
// while m_groups and m_unlabelled run beside it with one entry for the record and each open group,
// so they must be pushed and popped together.
class Builder {
public:
    explicit Builder(Module& module) : m_module(module) {}

    bool in_table() const { return m_table != nullptr; }

    void take(const LogicalLine& line) {
        const Classified c = classify(line);
        switch (c.kind) {
        case Classified::Kind::Blank:
            return;
        case Classified::Kind::CommentLine:
            if (m_table != nullptr) {
                m_table->last_line = line.line;
                m_table->comments.push_back(comment_note(line, *m_table->arena));
            } else {
                m_module.comments.push_back(comment_note(line, *m_module.arena));
            }
            return;
        case Classified::Kind::Close:
            // Passing false says the line has not been kept yet, so an end that belongs to a too
            // deep group gets noted.
            close(c.closers, line, false);
            return;
        case Classified::Kind::Other:
            if (m_table != nullptr) {
                m_table->last_line = line.line;
                m_table->others.push_back(other_note(line, *m_table->arena));
            } else {
                m_module.others.push_back(other_note(line, *m_module.arena));
            }
            return;
        case Classified::Kind::Statement:
            break;
        }
        Pending d;
        d.label = c.label;
        d.key = upper_ascii(c.label);
        d.keyword = upper_ascii(c.keyword);
        d.text = collapse_blanks(c.code);
        d.comment = line.comment;
        d.line = line.line;
        // A statement outside any table is one line of text, its ends included.
        if (place(d, line) && c.closers > 0)
            close(c.closers, line, true);
    }

    void finish() {
        if (m_table != nullptr)
            close_table();
    }

private:
    // Stores the statement where Nesting puts it. The result is true when it landed in a table,
    // and only then does take() act on the ends that follow it. In "A LONG." the field therefore
    // joins the open record before that record is closed.
    bool place(const Pending& d, const LogicalLine& line) {
        const bool was_in_table = m_table != nullptr;
        // Must come before m_nesting.place(): close_table() resets the nesting and would wipe the
        // level the new FILE opens.
        if (was_in_table && d.keyword == "FILE")
            close_table();
        switch (m_nesting.place(d.keyword)) {
        case Nesting::Place::TableStart:
            m_module.tables.emplace_back();
            m_table = &m_module.tables.back();
            // Counted over the whole module: a second CUSTOMER table gets the key "CUSTOMER#2".
            m_table->key = m_tables.unique(d.key);
            m_table->last_line = d.line;
            m_table->head = d.in(*m_table->arena);
            return true;
        case Nesting::Place::Outside:
            // The whole line is kept as one note, with its ends. Returning false stops take() from
            // closing anything for it.
            m_module.others.push_back(other_note(line, *m_module.arena));
            return false;
        case Nesting::Place::Record:
            m_table->last_line = d.line;
            m_table->has_record = true;
            m_table->record = d.in(*m_table->arena);
            // Fields directly in the record have no parent step, which PathStep::none stands for.
            m_groups.assign(1, PathStep::none);
            m_unlabelled.assign(1, 0);
            return true;
        case Nesting::Place::Member:
            m_table->last_line = d.line;
            // member_keys and members are filled in step, so one index serves both.
            m_table->member_keys.push_back(m_members.unique(d.key));
            m_table->members.push_back(d.in(*m_table->arena));
            return true;
        case Nesting::Place::TableOther:
        case Nesting::Place::TooDeep:
            m_table->last_line = d.line;
            m_table->others.push_back(other_note(line, *m_table->arena));
            return true;
        case Nesting::Place::Field:
        case Nesting::Place::Group:
            break;
        }
        m_table->last_line = d.line;
        Field f;
        // The index passed is the one f will have after the push_back below. A new step remembers
        // it to find its label later, so no other field may be added in between.
        f.step =
            path_step(m_groups.back(), d.key, static_cast<std::uint32_t>(m_table->fields.size()));
        // The step's counter starts at 0, so the first field on a path gets 1 and a repeated one
        // gets 2.
        f.occurrence = ++m_occurrences[f.step];
        f.group = d.keyword == "GROUP";
        f.decl = d.in(*m_table->arena);
        if (f.group) {
            // A group declared again shares its path: its members are numbered, not it alone.
            m_groups.push_back(f.step);
            // The unlabelled count restarts in each declaration of a group, so its members find
            // the steps of the earlier one. With ADDR declared twice and CITY in each, the second
            // CITY has the same step and occurrence 2.
            m_unlabelled.push_back(0);
        }
        m_table->fields.push_back(f);
        return true;
    }

    // The step of key under parent, one for each distinct path of the table; field: the index
    // the field asking will have.
    std::uint32_t path_step(std::uint32_t parent, std::string_view key, std::uint32_t field) {
        // Unlabelled fields are numbered from 1 within their open level, and that number stands in
        // for the name they lack.
        const std::uint32_t unlabelled = key.empty() ? ++m_unlabelled.back() : 0;
        std::deque<PathStep>& steps = m_table->steps;
        // Keeps the index at most half full, so probing always meets a free slot. With 64 slots
        // and 32 steps, 33 * 2 = 66 is over 64 and the index grows. It also creates the index for
        // a table's first field, before the mask is taken.
        if ((steps.size() + 1) * 2 > m_index.size())
            grow_index();
        const std::size_t mask = m_index.size() - 1;
        for (std::size_t i = step_hash(parent, key, unlabelled) & mask;; i = (i + 1) & mask) {
            const std::uint32_t s = m_index[i];
            if (s == PathStep::none) {
                m_index[i] = static_cast<std::uint32_t>(steps.size());
                PathStep step;
                step.parent = parent;
                // A labelled step stores the index of its first field instead of the label itself.
                step.number = unlabelled != 0 ? unlabelled : field;
                step.unlabelled = unlabelled != 0;
                steps.push_back(step);
                m_occurrences.push_back(0);
                return m_index[i];
            }
            // Equal hashes prove nothing, so parent, kind and number or label are compared before
            // a step is shared.
            const PathStep& step = steps[s];
            if (step.parent == parent && step.unlabelled == (unlabelled != 0) &&
                (unlabelled != 0 ? step.number == unlabelled
                                 : iequals(m_table->fields[step.number].decl.label(), key)))
                return s;
        }
    }

    // Called before the new step is appended, so the first field of every labelled step is already
    // in fields and its label can be read. Sizes go 64, 128, 256: the mask works only with powers
    // of two.
    void grow_index() {
        const std::deque<PathStep>& steps = m_table->steps;
        m_index.assign(std::max<std::size_t>(64, m_index.size() * 2), PathStep::none);
        const std::size_t mask = m_index.size() - 1;
        for (std::uint32_t s = 0; s < steps.size(); ++s) {
            const PathStep& step = steps[s];
            const std::string_view label = step.unlabelled != 0
                                               ? std::string_view()
                                               : m_table->fields[step.number].decl.label();
            std::size_t i =
                step_hash(step.parent, label, step.unlabelled != 0 ? step.number : 0) & mask;
            // The steps are distinct already, so each one takes the first free slot without a
            // comparison.
            while (m_index[i] != PathStep::none)
                i = (i + 1) & mask;
            m_index[i] = s;
        }
    }

    // too_deep_noted: the line is already kept as a line not understood.
    void close(int n, const LogicalLine& line, bool too_deep_noted) {
        // Closes one level per end. A line making 3 ends directly in a record closes the record,
        // then the table, and the third finds no table, so the line is noted once in the module
        // and the rest is dropped.
        for (; n > 0; --n) {
            if (m_table == nullptr) {
                m_module.others.push_back(other_note(line, *m_module.arena));
                return;
            }
            m_table->last_line = line.line;
            const Nesting::Level level = m_nesting.close_one();
            if (level == Nesting::Level::TooDeep) {
                if (!too_deep_noted)
                    m_table->others.push_back(other_note(line, *m_table->arena));
                // Set after the first one so that a line closing several too deep groups is noted
                // once.
                too_deep_noted = true;
                continue;
            }
            // The File level has no entry in m_groups or m_unlabelled; popping for it would take
            // from empty vectors.
            if (level != Nesting::Level::File) {
                m_groups.pop_back();
                m_unlabelled.pop_back();
            }
            if (!m_nesting.in_table())
                close_table();
        }
    }

    // Ends the table's working state, while the table itself stays in the module. Steps are
    // numbered per table, so m_index and m_occurrences must start anew; the swaps also release
    // their memory. m_tables is kept, as it counts labels across the module.
    void close_table() {
        m_table = nullptr;
        m_nesting.reset();
        m_members.clear();
        std::vector<std::uint32_t>().swap(m_index);
        std::vector<std::uint32_t>().swap(m_occurrences);
    }

    Module& m_module;
    Table* m_table = nullptr; // stays valid: no table is added while one is open
    Nesting m_nesting;
    std::vector<std::uint32_t> m_groups; // the step of each open level of the record
    std::vector<int> m_unlabelled;
    std::vector<std::uint32_t> m_index;       // the table's steps by hash, open addressing
    std::vector<std::uint32_t> m_occurrences; // fields of each step so far
    Occurrences m_tables;
    Occurrences m_members;
};

// The quick reading: the same decisions on the same lines, but of each table only its
// signature is kept.
class Sketcher {
public:
    // rest receives what lies outside tables and sink receives each table as it ends. Both are
    // held by reference and must outlive this object.
    Sketcher(ModuleSketch& rest, detail::SketchSink& sink) : m_rest(rest), m_sink(sink) {}

    void take(const LogicalLine& line) {
        // Fast path for the bulk of an open table. Outside a table each line must be classified,
        // since it may start a table or have to be kept.
        if (m_open && leaves_nesting_alone(line)) {
            sign(line);
            return;
        }
        const Classified c = classify(line);
        switch (c.kind) {
        case Classified::Kind::Blank:
            // Blank lines are not signed, so adding or removing one leaves the signature as it
            // was.
            return;
        case Classified::Kind::CommentLine:
            if (m_open)
                sign(line);
            else
                m_rest.comments.push_back(comment_note(line, *m_rest.arena));
            return;
        case Classified::Kind::Close:
            close(c.closers, line);
            return;
        case Classified::Kind::Other:
            if (m_open)
                sign(line);
            else
                m_rest.others.push_back(other_note(line, *m_rest.arena));
            return;
        case Classified::Kind::Statement:
            break;
        }
        if (m_open && iequals(c.keyword, "FILE"))
            end_table();
        const Nesting::Place place = m_nesting.place(c.keyword);
        if (place == Nesting::Place::Outside) {
            m_rest.others.push_back(other_note(line, *m_rest.arena));
            return;
        }
        if (place == Nesting::Place::TableStart) {
            m_open = true;
            m_table.key = m_tables.unique(upper_ascii(c.label));
            m_table.label = std::string(c.label);
            m_table.text = collapse_blanks(c.code);
            m_table.line = line.line;
            m_table.offset = line.offset;
            // Begins the hash anew before the FILE line is signed below, so that line is part of
            // its own table's signature.
            m_signature = StreamHash{};
        }
        sign(line);
        // The line was signed just above, and false keeps close() from adding it a second time.
        // Signing has to come first, because closing the last level takes the signature's value.
        if (c.closers > 0)
            close(c.closers, line, false);
    }

    void finish() {
        if (m_open)
            end_table();
    }

private:
    // Most lines of a table are fields and keys: whatever the full reading makes of them, they
    // open and close nothing, and their signature is all they need. A line may open or close
    // something only when it ends in "." or its first word after the label is END, FILE,
    // RECORD or GROUP (or it is a label alone, or no word at all).
    static bool leaves_nesting_alone(const LogicalLine& line) {
        std::string_view code = line.code;
        if (code.empty() || code.back() == '.')
            return false;
        std::size_t at = 0;
        if (line.labelled)
            while (at < code.size() && !is_space(code[at]))
                ++at;
        while (at < code.size() && is_space(code[at]))
            ++at;
        if (at < code.size() && (code[at] == '&' || code[at] == '*'))
            ++at;
        const std::size_t from = at;
        while (at < code.size() && is_label_char(code[at]))
            ++at;
        const std::string_view word = code.substr(from, at - from);
        if (word.empty())
            return false;
        return !(iequals(word, "END") || iequals(word, "FILE") || iequals(word, "RECORD") ||
                 iequals(word, "GROUP"));
    }

    // The line as read, but for its indentation: a table whose lines are all the same reads
    // the same; any other difference, even one that changes nothing, is for the full reading.
    void sign(const LogicalLine& line) {
        // A name in the label column and the same name written as code give different signatures,
        // though trimming makes their text alike.
        m_signature.add(line.labelled ? 'L' : ' ');
        m_signature.add(trim(line.code));
        m_signature.add('\x01');
        m_signature.add(line.comment);
        if (line.was_cut())
            m_signature.add('\x02' + std::to_string(line.cut.length) + ':' +
                            std::to_string(line.cut.hash.a) + ':' +
                            std::to_string(line.cut.hash.b));
        m_signature.add('\n');
    }

    // With signed_yet true the line is still to be signed, which happens before any level closes;
    // a caller that has signed it passes false.
    void close(int n, const LogicalLine& line, bool signed_yet = true) {
        if (signed_yet && m_open)
            sign(line);
        for (; n > 0; --n) {
            if (!m_open) {
                m_rest.others.push_back(other_note(line, *m_rest.arena));
                return;
            }
            // The level returned is of no use here: ends of too deep groups are covered by the
            // signature, so no note is needed.
            m_nesting.close_one();
            if (!m_nesting.in_table())
                end_table();
        }
    }

    void end_table() {
        m_open = false;
        m_nesting.reset();
        m_table.signature = m_signature.value();
        m_sink.table(std::move(m_table));
        // The sketch was moved from, so a fresh one replaces it before the next table fills it.
        m_table = TableSketch{};
    }

    ModuleSketch& m_rest;
    detail::SketchSink& m_sink;
    Nesting m_nesting;
    bool m_open = false;
    TableSketch m_table;
    StreamHash m_signature;
    Occurrences m_tables;
};

} // namespace

const StreamHash::Bases& StreamHash::bases() {
    // Drawn once, at first use, and shared by every hash in the process, so both modules are
    // hashed alike. Values that depend on these bases compare only within one run and should not
    // be stored.
    static const Bases drawn = [] {
        std::random_device random;
        return Bases{cotejo::detail::LineHash::draw(random),
                     cotejo::detail::LineHash::draw(random)};
    }();
    return drawn;
}

Declaration::Declaration(std::string_view label, std::string_view text, std::string_view comment,
                         std::uint32_t line, TextArena& arena)
    : line(line), m_label(static_cast<std::uint32_t>(label.size())),
      m_text(static_cast<std::uint32_t>(text.size())),
      m_comment(static_cast<std::uint32_t>(comment.size())) {
    // Label, text and comment lie back to back in one block, and only their sizes are stored
    // beside it. The declaration owns no memory, so the arena must outlive it and its copies.
    char* at = arena.allocate(label.size() + text.size() + comment.size());
    m_data = at;
    for (const std::string_view part : {label, text, comment}) {
        if (!part.empty())
            std::memcpy(at, part.data(), part.size());
        at += part.size();
    }
}

std::string Declaration::key() const {
    return upper_ascii(label());
}

// Parses the stored text again on each call instead of keeping the parts in memory; callers that
// need several parts should hold on to the result.
Statement Declaration::statement() const {
    Statement st;
    std::string_view keyword;
    int closers = 0;
    StatementParser(text()).parse(&st, keyword, closers);
    if (st.keyword != "KEY" && st.keyword != "INDEX")
        return st;
    // A key's components are ascending unless marked: KEY(A) is KEY(+A).
    const std::size_t open = st.type.find('(');
    if (open == std::string::npos)
        return st;
    std::string type = st.keyword + "(";
    // Takes what lies between the outer parentheses: "KEY(A)" has size 6 and open 3, which leaves
    // 6 - 3 - 2 = 1 character.
    const std::string args = st.type.substr(open + 1, st.type.size() - open - 2);
    bool first = true;
    for (std::string_view part : split_arguments(args)) {
        if (!first)
            type += ',';
        first = false;
        // KEY(A,-B) becomes KEY(+A,-B). An empty part stays empty, so KEY() is unchanged.
        if (!part.empty() && part[0] != '+' && part[0] != '-')
            type += '+';
        type += part;
    }
    st.type = type + ")";
    return st;
}

Note::Note(std::string_view text, std::string_view key, std::uint32_t line, TextArena& arena)
    : line(line), m_text(static_cast<std::uint32_t>(text.size())),
      m_key(static_cast<std::uint32_t>(text == key ? 0 : key.size())), m_same(text == key) {
    // When text and key are equal the bytes are stored once and m_same records it; otherwise the
    // key follows the text in the same block.
    char* at = arena.allocate(text.size() + (m_same ? 0 : key.size()));
    m_data = at;
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    if (!m_same && !key.empty())
        std::memcpy(at + text.size(), key.data(), key.size());
}

// An unlabelled step shows as its number, such as "(2)". A labelled one takes its name from the
// first field declared on that path, upper-cased, so spelling by case does not alter the name.
std::string Table::step_name(std::uint32_t step) const {
    const PathStep& s = steps[step];
    if (s.unlabelled != 0)
        return "(" + std::to_string(s.number) + ")";
    return upper_ascii(fields[s.number].decl.label());
}

// Counts the groups around the field: 0 for one directly in the record.
std::size_t Table::depth(const Field& field) const {
    std::size_t depth = 0;
    for (std::uint32_t s = steps[field.step].parent; s != PathStep::none; s = steps[s].parent)
        ++depth;
    return depth;
}

// Follows the parents from the field outwards, so chain holds the innermost step first and is read
// backwards below.
std::string Table::path(const Field& field) const {
    std::vector<std::uint32_t> chain;
    for (std::uint32_t s = field.step; s != PathStep::none; s = steps[s].parent)
        chain.push_back(s);
    // Labels hold no '#', so cutting there takes off the table's own number: fields of
    // "CUSTOMER#2" have paths starting with "CUSTOMER".
    const std::string_view base(key.data(), std::min(key.find('#'), key.size()));
    std::string out(base);
    // A deep path keeps its ends only, so that a report's size stays linear in the module's.
    const std::size_t n = chain.size();
    const bool bounded = n > kPathLevelsInFull;
    for (std::size_t i = 0; i < n; ++i) {
        // The dots are written once, at the first step left out. If kPathEndLevels were 2, a path
        // of 40 levels would read "T.A.B...Y.Z (level 40)".
        if (bounded && i == kPathEndLevels)
            out.append("..");
        if (bounded && i >= kPathEndLevels && i < n - kPathEndLevels)
            continue;
        out.append(1, '.').append(step_name(chain[n - 1 - i]));
    }
    if (field.occurrence > 1)
        out.append("#").append(std::to_string(field.occurrence));
    if (bounded)
        out.append(" (level ").append(std::to_string(n)).append(")");
    return out;
}

// Names are stored upper-cased and compared exactly, so name must be upper-case. The first match
// wins, and the pointer lasts only as long as the attributes vector is left unchanged.
const Attribute* Statement::attribute(std::string_view name) const {
    for (const Attribute& a : attributes)
        if (a.name == name)
            return &a;
    return nullptr;
}

// Expects a statement from Declaration::statement(), which gives every component a sign.
// KEY(+A,-B) yields A ascending and B descending; without the signs, the first letter of a name
// would be cut off instead.
std::vector<KeyComponent> key_components(const Statement& key) {
    std::vector<KeyComponent> out;
    const std::size_t open = key.type.find('(');
    if (open == std::string::npos)
        return out;
    for (std::string_view part :
         split_arguments(std::string_view(key.type).substr(open + 1, key.type.size() - open - 2))) {
        if (part.empty())
            continue;
        KeyComponent c;
        c.descending = part[0] == '-';
        c.key = std::string(part.substr(1));
        out.push_back(std::move(c));
    }
    return out;
}

Module parse_module(ByteSource& source, const ParseOptions& options) {
    Module module;
    RegionLines lines(source, options.lf_ends, options.region);
    Builder builder(module);
    LogicalLine line;
    while (lines.next(line))
        builder.take(line);
    // Closes a table that is still open at the end of the lines, which otherwise would keep its
    // working state.
    builder.finish();
    module.has_region = lines.found_region();
    return module;
}

Module parse_text(std::string_view text, const ParseOptions& options) {
    MemoryByteSource source{std::string(text)};
    return parse_module(source, options);
}

// Holds one table sketch at a time and passes it on, so memory does not grow here with the tables'
// contents. Only lines outside tables gather in rest.
void detail::sketch_module(ByteSource& source, const ParseOptions& options, ModuleSketch& rest,
                           SketchSink& sink) {
    RegionLines lines(source, options.lf_ends, options.region);
    Sketcher sketcher(rest, sink);
    LogicalLine line;
    while (lines.next(line))
        sketcher.take(line);
    sketcher.finish();
    rest.has_region = lines.found_region();
}

// The source must still hold the bytes the sketch was made from, since reading starts straight at
// its offset. The sketch's line number goes along so that the declarations carry the module's line
// numbers.
Table parse_table(ByteSource& source, const ParseOptions& options, const TableSketch& sketch) {
    Module module;
    Builder builder(module);
    RegionLines lines(source, options.lf_ends, sketch.offset, sketch.line, options.region);
    LogicalLine line;
    while (lines.next(line)) {
        builder.take(line);
        // Stops once the table has closed, or when a second FILE shows that the first was never
        // closed. That second table is dropped, as only the front one is returned.
        if (module.tables.size() > 1 || (!module.tables.empty() && !builder.in_table()))
            break;
    }
    builder.finish();
    Table table = module.tables.empty() ? Table{} : std::move(module.tables.front());
    // This Builder saw one table and would name a second CUSTOMER plain "CUSTOMER"; the sketch's
    // key brings back its "#2".
    table.key = sketch.key;
    return table;
}

} // namespace cotejo::decl
