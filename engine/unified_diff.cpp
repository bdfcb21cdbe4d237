#include "engine/unified_diff.h"

#include "engine/line_diff.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace cotejo {

namespace {

// Each line with its LF; the last one may have none.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        const std::size_t length = lf == std::string_view::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// A stretch of changed lines: a[i1, i1 + n1) went, b[i2, i2 + n2) came.
struct Change {
    std::size_t i1, n1, i2, n2;
};

// A side's changed lines, with an unchanged line before the first and after the last, so that
// a group's neighbours can always be looked at.
class Marks {
public:
    explicit Marks(const std::vector<bool>& changed) : m_marks(changed.size() + 2, 0) {
        for (std::size_t i = 0; i < changed.size(); ++i)
            m_marks[i + 1] = changed[i] ? 1 : 0;
    }
    bool operator[](std::ptrdiff_t i) const { return m_marks[static_cast<std::size_t>(i + 1)]; }
    void set(std::ptrdiff_t i, bool changed) { m_marks[static_cast<std::size_t>(i + 1)] = changed; }
    std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(m_marks.size()) - 2; }

private:
    std::vector<char> m_marks;
};

// A run of changed lines [start, end); every unchanged line of a side has one such run, maybe
// empty, before it, and the runs of the two sides pair up in order.
struct Group {
    std::ptrdiff_t start = 0, end = 0;
};

void first_group(const Marks& marks, Group& g) {
    g.start = g.end = 0;
    while (marks[g.end])
        ++g.end;
}
bool next_group(const Marks& marks, Group& g) {
    if (g.end == marks.size())
        return false;
    g.start = g.end + 1;
    for (g.end = g.start; marks[g.end]; ++g.end) {
    }
    return true;
}
bool previous_group(const Marks& marks, Group& g) {
    if (g.start == 0)
        return false;
    g.end = g.start - 1;
    for (g.start = g.end; marks[g.start - 1]; --g.start) {
    }
    return true;
}

using Lines = std::vector<std::string_view>;

bool slide_down(const Lines& lines, Marks& marks, Group& g) {
    if (g.end >= marks.size() || lines[g.start] != lines[g.end])
        return false;
    marks.set(g.start++, false);
    marks.set(g.end++, true);
    while (marks[g.end])
        ++g.end;
    return true;
}
bool slide_up(const Lines& lines, Marks& marks, Group& g) {
    if (g.start <= 0 || lines[g.start - 1] != lines[g.end - 1])
        return false;
    marks.set(--g.start, true);
    marks.set(--g.end, false);
    while (marks[g.start - 1])
        --g.start;
    return true;
}

// git's measure of where a group of added or deleted lines may start or end: the indent of the
// line at the split and of the nearest non-blank lines around it, and the blank lines between.
constexpr int kMaxIndent = 200;
constexpr int kMaxBlanks = 20;

int indent_of(std::string_view line) { // -1 for a line of blanks alone
    int indent = 0;
    for (const char c : line) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return indent;
        if (c == ' ')
            indent += 1;
        else if (c == '\t')
            indent += 8 - indent % 8;
        if (indent >= kMaxIndent)
            return kMaxIndent;
    }
    return -1;
}

struct Split {
    bool end_of_file = false;
    int indent = -1, pre_blank = 0, pre_indent = -1, post_blank = 0, post_indent = -1;
};

Split measure(const Lines& lines, std::ptrdiff_t at) {
    Split m;
    const auto n = static_cast<std::ptrdiff_t>(lines.size());
    if (at >= n)
        m.end_of_file = true;
    else
        m.indent = indent_of(lines[at]);
    for (std::ptrdiff_t i = at - 1; i >= 0; --i) {
        m.pre_indent = indent_of(lines[i]);
        if (m.pre_indent != -1)
            break;
        if (++m.pre_blank == kMaxBlanks) {
            m.pre_indent = 0;
            break;
        }
    }
    for (std::ptrdiff_t i = at + 1; i < n; ++i) {
        m.post_indent = indent_of(lines[i]);
        if (m.post_indent != -1)
            break;
        if (++m.post_blank == kMaxBlanks) {
            m.post_indent = 0;
            break;
        }
    }
    return m;
}

struct Score {
    int effective_indent = 0;
    int penalty = 0;
};

void add_split(const Split& m, Score& s) {
    if (m.pre_indent == -1 && m.pre_blank == 0)
        s.penalty += 1; // start of the file
    if (m.end_of_file)
        s.penalty += 21;
    const int post_blank = m.indent == -1 ? 1 + m.post_blank : 0;
    const int total_blank = m.pre_blank + post_blank;
    s.penalty += -30 * total_blank + 6 * post_blank;
    const int indent = m.indent != -1 ? m.indent : m.post_indent;
    const bool blanks = total_blank != 0;
    s.effective_indent += indent;
    if (indent == -1 || m.pre_indent == -1 || indent == m.pre_indent)
        return;
    if (indent > m.pre_indent)
        s.penalty += blanks ? 10 : -4;
    else if (m.post_indent != -1 && m.post_indent > indent)
        s.penalty += blanks ? 17 : 24;
    else
        s.penalty += blanks ? 17 : 23;
}

int compare(const Score& a, const Score& b) {
    const int indents =
        (a.effective_indent > b.effective_indent) - (a.effective_indent < b.effective_indent);
    return 60 * indents + (a.penalty - b.penalty);
}

// Where a group of changes could as well stand a few lines higher or lower (the lines it would
// pass are equal), it goes where git puts it: against a change of the other side if it can,
// otherwise where its edges fall best by the indentation around them.
void compact(const Lines& lines, Marks& marks, Marks& other) {
    constexpr std::ptrdiff_t kMaxSliding = 100;
    Group g, go;
    first_group(marks, g);
    first_group(other, go);
    for (;;) {
        if (g.end != g.start) {
            std::ptrdiff_t size = 0, earliest_end = 0, end_matching_other = -1;
            do {
                size = g.end - g.start;
                end_matching_other = -1;
                while (slide_up(lines, marks, g))
                    previous_group(other, go);
                earliest_end = g.end;
                if (go.end > go.start)
                    end_matching_other = g.end;
                while (slide_down(lines, marks, g)) {
                    next_group(other, go);
                    if (go.end > go.start)
                        end_matching_other = g.end;
                }
            } while (size != g.end - g.start);

            if (g.end == earliest_end) {
                // it cannot move
            } else if (end_matching_other != -1) {
                while (go.end == go.start) {
                    slide_up(lines, marks, g);
                    previous_group(other, go);
                }
            } else {
                std::ptrdiff_t shift =
                    std::max({earliest_end, g.end - size - 1, g.end - kMaxSliding});
                std::ptrdiff_t best_shift = -1;
                Score best;
                for (; shift <= g.end; ++shift) {
                    Score score;
                    add_split(measure(lines, shift), score);
                    add_split(measure(lines, shift - size), score);
                    if (best_shift == -1 || compare(score, best) <= 0) {
                        best = score;
                        best_shift = shift;
                    }
                }
                while (g.end > best_shift) {
                    slide_up(lines, marks, g);
                    previous_group(other, go);
                }
            }
        }
        if (!next_group(marks, g))
            break;
        next_group(other, go);
    }
}

std::vector<Change> changes_of(const Marks& a, const Marks& b) {
    std::vector<Change> changes;
    const auto n = static_cast<std::size_t>(a.size()), m = static_cast<std::size_t>(b.size());
    const auto changed_a = [&](std::size_t i) { return a[static_cast<std::ptrdiff_t>(i)]; };
    const auto changed_b = [&](std::size_t j) { return b[static_cast<std::ptrdiff_t>(j)]; };
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && !changed_a(i) && !changed_b(j)) {
            ++i;
            ++j;
            continue;
        }
        Change c{i, 0, j, 0};
        while (i < n && changed_a(i))
            ++i;
        while (j < m && changed_b(j))
            ++j;
        if (i == c.i1 && j == c.i2) { // only one side left: the rest differs
            i = n;
            j = m;
        }
        c.n1 = i - c.i1;
        c.n2 = j - c.i2;
        changes.push_back(c);
    }
    return changes;
}

bool is_function_line(std::string_view line) {
    if (line.empty())
        return false;
    const char c = line[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$';
}

std::string function_text(std::string_view line) {
    line = line.substr(0, 80);
    // git's blanks: space, TAB, LF and CR.
    while (!line.empty() && std::string_view(" \t\n\r").find(line.back()) != std::string_view::npos)
        line.remove_suffix(1);
    return std::string(line);
}

void append_number(std::string& out, std::size_t start, std::size_t count) {
    // An empty side names the line before it.
    out += std::to_string(count == 0 ? start : start + 1);
    if (count != 1)
        out += ',' + std::to_string(count);
}

void append_line(std::string& out, char sign, std::string_view line) {
    out += sign;
    out.append(line);
    if (line.empty() || line.back() != '\n')
        out += "\n\\ No newline at end of file\n";
}

} // namespace

std::string unified_hunks(std::string_view a, std::string_view b, std::size_t context) {
    const std::vector<std::string_view> la = split_lines(a), lb = split_lines(b);
    const LineDiff diff = diff_lines(la, lb);
    Marks marks_a(diff.changed_a), marks_b(diff.changed_b);
    compact(la, marks_a, marks_b);
    compact(lb, marks_b, marks_a);
    const std::vector<Change> changes = changes_of(marks_a, marks_b);
    std::string out;
    std::string function;
    std::size_t searched_to = 0; // lines of a below this were looked at for a function line
    for (std::size_t first = 0; first < changes.size();) {
        std::size_t last = first;
        while (last + 1 < changes.size() &&
               changes[last + 1].i1 - (changes[last].i1 + changes[last].n1) <= 2 * context)
            ++last;
        const Change& f = changes[first];
        const Change& l = changes[last];
        const std::size_t s1 = f.i1 > context ? f.i1 - context : 0;
        const std::size_t s2 = f.i2 > context ? f.i2 - context : 0;
        const std::size_t after =
            std::min({context, la.size() - (l.i1 + l.n1), lb.size() - (l.i2 + l.n2)});
        const std::size_t e1 = l.i1 + l.n1 + after;
        const std::size_t e2 = l.i2 + l.n2 + after;

        // git keeps the last function line found when none lies between two hunks.
        for (std::size_t k = s1; k > searched_to; --k)
            if (is_function_line(la[k - 1])) {
                function = function_text(la[k - 1]);
                break;
            }
        searched_to = s1;

        out += "@@ -";
        append_number(out, s1, e1 - s1);
        out += " +";
        append_number(out, s2, e2 - s2);
        out += " @@";
        if (!function.empty())
            out += ' ' + function;
        out += '\n';
        std::size_t at = s1;
        for (std::size_t k = first; k <= last; ++k) {
            const Change& c = changes[k];
            for (; at < c.i1; ++at)
                append_line(out, ' ', la[at]);
            for (std::size_t i = c.i1; i < c.i1 + c.n1; ++i)
                append_line(out, '-', la[i]);
            for (std::size_t j = c.i2; j < c.i2 + c.n2; ++j)
                append_line(out, '+', lb[j]);
            at = c.i1 + c.n1;
        }
        for (; at < e1; ++at)
            append_line(out, ' ', la[at]);
        first = last + 1;
    }
    return out;
}

} // namespace cotejo
