#include "engine/unified_diff.h"

#include "engine/line_diff.h"

#include <algorithm>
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

std::vector<Change> changes_of(const LineDiff& diff) {
    std::vector<Change> changes;
    const std::size_t n = diff.changed_a.size(), m = diff.changed_b.size();
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && !diff.changed_a[i] && !diff.changed_b[j]) {
            ++i;
            ++j;
            continue;
        }
        Change c{i, 0, j, 0};
        while (i < n && diff.changed_a[i])
            ++i;
        while (j < m && diff.changed_b[j])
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
    const std::vector<Change> changes = changes_of(diff_lines(la, lb));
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
