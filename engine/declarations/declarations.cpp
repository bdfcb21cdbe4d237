#include "engine/declarations/declarations.h"

#include "engine/declarations/source_lines.h"

#include <unordered_map>

namespace cotejo::decl {

namespace {

char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string upper_ascii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = upper_ascii(c);
    return out;
}

bool is_label_char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':';
}

bool valid_label(std::string_view label)
{
    if (label.empty() || (label[0] >= '0' && label[0] <= '9') || label[0] == ':')
        return false;
    for (const char c : label)
        if (!is_label_char(c))
            return false;
    return true;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && is_space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_space(s.back()))
        s.remove_suffix(1);
    return s;
}

// Counts the structure ends the text is made of: "END", or one or more ".", else 0.
int terminators(std::string_view text)
{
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

class StatementParser {
public:
    explicit StatementParser(std::string_view text) : m_text(text) {}

    // keyword[(args)] {, attribute[(args)]} [. ...]; false when the text is not of that form.
    bool parse(Declaration& d, int& closers)
    {
        skip_blanks();
        std::string_view word, args;
        bool has_args = false;
        if (!item(word, args, has_args, true))
            return false;
        d.keyword = upper_ascii(word);
        d.type = d.keyword;
        if (has_args)
            d.type += "(" + canonical_code(args) + ")";
        for (;;) {
            skip_blanks();
            if (m_at == m_text.size())
                break;
            if (m_text[m_at] == '.') {
                closers = terminators(m_text.substr(m_at));
                return closers > 0;
            }
            if (m_text[m_at] != ',')
                return false;
            const std::size_t from = ++m_at;
            skip_blanks();
            if (m_at == m_text.size())
                break; // a comma at the end, as in "T FILE,": nothing follows it
            if (!item(word, args, has_args, false))
                return false;
            Attribute a;
            a.name = upper_ascii(word);
            const std::string_view whole = m_text.substr(from, m_at - from);
            a.canonical = canonical_code(whole);
            a.text = collapse_blanks(whole);
            d.attributes.push_back(std::move(a));
        }
        return true;
    }

private:
    void skip_blanks()
    {
        while (m_at < m_text.size() && is_space(m_text[m_at]))
            ++m_at;
    }

    bool item(std::string_view& word, std::string_view& args, bool& has_args, bool keyword)
    {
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
            m_at = before_blanks;
            return true;
        }
        const std::size_t open = m_at;
        int depth = 0;
        bool quoted = false;
        for (; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            if (c == '\'')
                quoted = !quoted;
            else if (quoted)
                continue;
            else if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0)
                break;
        }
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
std::vector<std::string_view> split_arguments(std::string_view args)
{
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
    parts.push_back(args.substr(from));
    return parts;
}

bool is_key_keyword(std::string_view k) { return k == "KEY" || k == "INDEX"; }
bool is_member_keyword(std::string_view k)
{
    return is_key_keyword(k) || k == "MEMO" || k == "BLOB";
}

// The k-th declaration of a name within its scope gets "#k" from the second one on.
class Occurrences {
public:
    std::string unique(const std::string& key)
    {
        const int n = ++m_seen[key];
        return n == 1 ? key : key + "#" + std::to_string(n);
    }
    void clear() { m_seen.clear(); }

private:
    std::unordered_map<std::string, int> m_seen;
};

class Builder {
public:
    explicit Builder(Module& module) : m_module(module) {}

    void take(const LogicalLine& line)
    {
        std::string_view code = line.code;
        std::string_view label;
        if (line.labelled) {
            std::size_t end = 0;
            while (end < code.size() && !is_space(code[end]))
                ++end;
            label = code.substr(0, end);
            code = code.substr(end);
        }
        code = trim(code);
        if (label.empty() && code.empty()) {
            if (!line.comment.empty())
                comments().push_back({line.comment, line.line});
            return;
        }
        // A structure's end in column 1 is still an end: END and "." are no labels.
        if (!label.empty() && code.empty()) {
            if (const int n = terminators(label); n > 0) {
                close(n, line);
                return;
            }
        }
        if (label.empty()) {
            if (const int n = terminators(code); n > 0) {
                close(n, line);
                return;
            }
        }

        Declaration d;
        int closers = 0;
        StatementParser parser(code);
        if ((!label.empty() && !valid_label(label)) || !parser.parse(d, closers)) {
            other(line);
            return;
        }
        d.label = std::string(label);
        d.key = upper_ascii(label);
        d.text = collapse_blanks(code);
        d.comment = line.comment;
        d.line = line.line;
        if (is_key_keyword(d.keyword))
            key_type(d);
        place(std::move(d));
        if (closers > 0)
            close(closers, line);
    }

    void finish()
    {
        if (m_table != nullptr)
            close_table();
    }

private:
    enum class Level { File, Record, Group };

    std::vector<Note>& comments() { return m_table ? m_table->comments : m_module.comments; }

    void other(const LogicalLine& line)
    {
        std::string text = collapse_blanks(line.code);
        if (!line.comment.empty())
            text += (text.empty() ? "!" : " !") + line.comment;
        (m_table ? m_table->others : m_module.others).push_back({std::move(text), line.line});
        if (m_table)
            m_table->last_line = line.line;
    }

    static void key_type(Declaration& d)
    {
        const std::size_t open = d.type.find('(');
        if (open == std::string::npos)
            return;
        std::string type = d.keyword + "(";
        const std::string args = d.type.substr(open + 1, d.type.size() - open - 2);
        bool first = true;
        for (std::string_view part : split_arguments(args)) {
            if (!first)
                type += ',';
            first = false;
            if (!part.empty() && (part[0] == '+' || part[0] == '-')) {
                type += part;
            } else if (!part.empty()) {
                type += '+';
                type += part;
            }
        }
        d.type = type + ")";
    }

    void place(Declaration&& d)
    {
        if (d.keyword == "FILE") {
            if (m_table != nullptr)
                close_table();
            m_module.tables.emplace_back();
            m_table = &m_module.tables.back();
            m_table->key = m_tables.unique(d.key);
            m_table->last_line = d.line;
            m_table->head = std::move(d);
            m_levels.assign(1, Level::File);
            m_paths.clear();
            return;
        }
        if (m_table == nullptr) {
            std::string text = d.label.empty() ? d.text : d.label + " " + d.text;
            if (!d.comment.empty())
                text += " !" + d.comment;
            m_module.others.push_back({std::move(text), d.line});
            return;
        }
        m_table->last_line = d.line;
        if (m_levels.back() == Level::File) {
            if (d.keyword == "RECORD" && !m_table->has_record) {
                m_table->has_record = true;
                m_table->record = std::move(d);
                m_levels.push_back(Level::Record);
                m_prefixes.assign(1, std::string());
                m_unlabelled.assign(1, 0);
            } else if (is_member_keyword(d.keyword)) {
                d.key = m_members.unique(d.key);
                m_table->members.push_back(std::move(d));
            } else {
                std::string text = d.label.empty() ? d.text : d.label + " " + d.text;
                if (!d.comment.empty())
                    text += " !" + d.comment;
                m_table->others.push_back({std::move(text), d.line});
            }
            return;
        }
        Field f;
        const std::string name =
            d.key.empty() ? "(" + std::to_string(++m_unlabelled.back()) + ")" : d.key;
        f.path = m_paths.unique(m_table->key.substr(0, m_table->key.find('#')) +
                                m_prefixes.back() + "." + name);
        f.depth = m_levels.size() - 2;
        f.group = d.keyword == "GROUP";
        f.decl = std::move(d);
        if (f.group) {
            m_levels.push_back(Level::Group);
            m_prefixes.push_back(f.path.substr(f.path.find('.')));
            m_unlabelled.push_back(0);
        }
        m_table->fields.push_back(std::move(f));
    }

    void close(int n, const LogicalLine& line)
    {
        for (; n > 0; --n) {
            if (m_table == nullptr) {
                m_module.others.push_back({collapse_blanks(line.code), line.line});
                return;
            }
            m_table->last_line = line.line;
            const Level level = m_levels.back();
            m_levels.pop_back();
            if (level != Level::File) {
                m_prefixes.pop_back();
                m_unlabelled.pop_back();
            }
            if (m_levels.empty())
                close_table();
        }
    }

    void close_table()
    {
        m_table = nullptr;
        m_levels.clear();
        m_members.clear();
        m_paths.clear();
    }

    Module& m_module;
    Table* m_table = nullptr; // stays valid: no table is added while one is open
    std::vector<Level> m_levels;
    std::vector<std::string> m_prefixes; // ".GROUP.INNER" of each open level of the record
    std::vector<int> m_unlabelled;
    Occurrences m_tables;
    Occurrences m_members;
    Occurrences m_paths;
};

} // namespace

const Attribute* Declaration::attribute(std::string_view name) const
{
    for (const Attribute& a : attributes)
        if (a.name == name)
            return &a;
    return nullptr;
}

std::vector<KeyComponent> key_components(const Declaration& key)
{
    std::vector<KeyComponent> out;
    const std::size_t open = key.type.find('(');
    if (open == std::string::npos)
        return out;
    for (std::string_view part : split_arguments(
             std::string_view(key.type).substr(open + 1, key.type.size() - open - 2))) {
        if (part.empty())
            continue;
        KeyComponent c;
        c.descending = part[0] == '-';
        c.key = std::string(part.substr(1));
        out.push_back(std::move(c));
    }
    return out;
}

Module parse_module(ByteSource& source, const ParseOptions& options)
{
    Module module;
    RegionLines lines(source, options.lf_ends);
    Builder builder(module);
    LogicalLine line;
    while (lines.next(line))
        builder.take(line);
    builder.finish();
    module.has_region = lines.found_region();
    return module;
}

Module parse_text(std::string_view text, const ParseOptions& options)
{
    MemoryByteSource source{std::string(text)};
    return parse_module(source, options);
}

} // namespace cotejo::decl
