/*
 * Reads and edits an INI file held as one string, with a list of line offsets and a map of
 * sections that refer to that string. get(), put_all() and remove() work on the copy that
 * refresh() brings up to date. Edits splice the old text instead of rebuilding it, so comments,
 * order and unrecognised lines stay as they were. write() puts the result on disk and then adopts
 * it as the new copy, or drops the copy so that the next refresh() reads the file.
 */
#include "platform/ini_file.h"

#include "platform/native_path.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace cotejo::platform {

namespace {

namespace fs = std::filesystem;

// Blank in the file: space, tab and vertical tab, wherever the file is read.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\v';
}

std::string_view trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_blank(text[begin]))
        ++begin;
    while (end > begin && is_blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Names the program passes in lose only spaces at their ends, never tabs.
std::string_view trim_spaces(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    const std::size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

// Only A to Z change, whatever the locale, so names that differ in the case of an accented letter
// stay different.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool ends_with_line_end(std::string_view text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// The flush hands the buffered bytes to the system here, so that a failed write is seen before the
// file is closed.
bool write_to(std::FILE* file, std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return written && std::fflush(file) == 0;
}

// Where the folder takes no temporary file: the file is rewritten where it stands.
bool write_in_place(const std::string& path, std::string_view text) {
    std::error_code ec;
    const fs::path target = native_path(path);
    // Mode r+b opens the file without emptying it; wb, which would empty it, is tried only when no
    // file exists.
    std::FILE* file = open_stdio(path, "r+b");
    if (file == nullptr && !fs::exists(target, ec))
        file = open_stdio(path, "wb");
    if (file == nullptr)
        return false;
    bool ok = write_to(file, text);
    ok = std::fclose(file) == 0 && ok;
    // A shorter text leaves the old tail behind it: with 100 bytes before and 80 now, the last 20
    // are cut off.
    if (ok && fs::file_size(target, ec) > text.size())
        fs::resize_file(target, text.size(), ec);
    return ok && !ec;
}

struct Edit {
    std::size_t from;
    std::size_t to; // [from, to) of the old text gives way to text
    std::string text;
};

// The edits must not overlap. Replacing [2, 5) of "a=1\r\n" with "2\r\n" gives "a=2\r\n".
std::string edited_text(const std::string& old, std::vector<Edit>& edits) {
    // The sort has to be stable: when the file ends right after "=", the new value and the keys
    // added behind it have the same offset, and the value was pushed first.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.from < b.from; });
    std::string out;
    std::size_t size = old.size();
    for (const Edit& e : edits)
        size += e.text.size();
    out.reserve(size);
    std::size_t at = 0;
    for (const Edit& e : edits) {
        out.append(old, at, e.from - at);
        out.append(e.text);
        at = e.to;
    }
    out.append(old, at, std::string::npos);
    return out;
}

} // namespace

// Read again only when the file's stamp has changed since the copy was taken.
FileKind IniFile::refresh() {
    // While m_held is above 0 the stamp is checked once, and later calls answer from the copy for
    // as long as it is known.
    if (m_held > 0 && m_known && m_checked)
        return m_kind;
    m_checked = m_held > 0;
    FileStamp now;
    const FileKind kind = stamp_of(m_path, now);
    if (m_known && kind == m_kind && (kind != FileKind::Regular || now == m_stamp))
        return m_kind;
    m_kind = kind == FileKind::Regular ? read_regular_file(m_path, m_text, m_stamp) : kind;
    // With no text left, parse() clears the lines and sections, and put_all() can build a missing
    // file up from nothing.
    if (m_kind != FileKind::Regular)
        m_text.clear();
    m_known = true;
    ++m_reads;
    parse();
    return m_kind;
}

void IniFile::parse() {
    m_lines.clear();
    m_sections.clear();
    const std::string_view text = m_text;
    // Null before the first header and under a repeated one, so keys found there are not recorded.
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        Line line;
        line.start = pos;
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        line.end = end;
        line.next = end;
        if (line.next < text.size()) {
            // CR LF counts as one line end, and so does a CR or an LF alone. On a last line
            // without one, next stays equal to end, which put_all() tests.
            if (text[line.next] == '\r' && line.next + 1 < text.size() &&
                text[line.next + 1] == '\n')
                line.next += 2;
            else
                line.next += 1;
        }
        const std::size_t index = m_lines.size();
        const std::string_view content = text.substr(line.start, line.end - line.start);
        std::size_t first = 0;
        while (first < content.size() && is_blank(content[first]))
            ++first;
        if (first < content.size() && content[first] == '[') {
            // A header without "]" takes the rest of its line as the name.
            std::size_t close = content.find(']', first + 1);
            if (close == std::string_view::npos)
                close = content.size();
            const std::string name = lowered(trim(content.substr(first + 1, close - first - 1)));
            // Only the first section of a name counts.
            const auto [it, fresh] = m_sections.try_emplace(name);
            current = fresh ? &it->second : nullptr;
            if (current != nullptr)
                current->header = current->last_key = index;
        } else if (first < content.size() && content[first] != ';') {
            const std::size_t equals = content.find('=');
            if (equals != std::string_view::npos) {
                line.equals = line.start + equals;
                if (current != nullptr) {
                    // last_key moves on for a repeated key too, while try_emplace keeps the first
                    // line, the one get() reads.
                    current->last_key = index;
                    current->keys.try_emplace(lowered(trim(content.substr(0, equals))), index);
                }
            }
        }
        m_lines.push_back(line);
        pos = line.next;
    }
}

const IniFile::Section* IniFile::find_section(std::string_view name) const {
    const auto it = m_sections.find(lowered(name));
    return it == m_sections.end() ? nullptr : &it->second;
}

std::optional<std::string> IniFile::get(std::string_view section, std::string_view key) {
    if (refresh() != FileKind::Regular)
        return std::nullopt;
    const Section* place = find_section(trim_spaces(section));
    if (place == nullptr)
        return std::nullopt;
    const auto found = place->keys.find(lowered(trim_spaces(key)));
    if (found == place->keys.end())
        return std::nullopt;
    const Line& line = m_lines[found->second];
    std::string_view value =
        trim(std::string_view(m_text).substr(line.equals + 1, line.end - line.equals - 1));
    // One pair of matching quotes comes off after trimming, so blanks inside them survive. The
    // size test keeps a lone quote from being taken as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

bool IniFile::put(std::string_view section, std::string_view key, std::string_view value) {
    return put_all(section, {{std::string(key), std::string(value)}});
}

bool IniFile::put_all(std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& entries) {
    if (entries.empty())
        return true;
    const FileKind kind = refresh();
    if (kind != FileKind::Regular && kind != FileKind::Missing)
        return false;
    const std::string_view section_name = trim_spaces(section);
    // This points into the parsed copy, so nothing may refresh or parse again until the edits are
    // built.
    const Section* place = find_section(section_name);

    std::vector<Edit> edits;
    std::unordered_map<std::string, std::size_t> edit_of;   // a key already in the file
    std::vector<std::pair<std::string, std::string>> added; // new keys, in the order first put
    std::unordered_map<std::string, std::size_t> added_at;
    for (const auto& [raw_key, value] : entries) {
        const std::string_view key = trim_spaces(raw_key);
        const std::string name = lowered(key);
        const auto found =
            place != nullptr ? place->keys.find(name) : decltype(place->keys.end()){};
        // Without a section, found is only a placeholder, so place must be tested first.
        if (place != nullptr && found != place->keys.end()) {
            const Line& line = m_lines[found->second];
            // A key given twice gets a single edit, and its last value wins; two edits of one line
            // would overlap.
            const auto [it, fresh] = edit_of.try_emplace(name, edits.size());
            if (fresh)
                edits.push_back({line.equals + 1, line.next, {}});
            // Only what follows "=" is replaced: the key keeps its spelling and the blanks around
            // it, and the line now ends in CR LF whatever it had before.
            edits[it->second].text = value + "\r\n";
        } else {
            const auto [it, fresh] = added_at.try_emplace(name, added.size());
            if (fresh)
                added.emplace_back(std::string(key), value);
            else
                added[it->second].second = value;
        }
    }
    if (!added.empty()) {
        std::string lines;
        for (const auto& [key, value] : added)
            lines.append(key).append("=").append(value).append("\r\n");
        if (place != nullptr) {
            // Right after the section's last key, or its header when it has none.
            const std::size_t after_index = place->last_key;
            // In a section with the lines "[s]", "a=1" and ";x", a new key goes between the last
            // two.
            const Line& after = m_lines[after_index];
            // The file ends on this line without a line end, unless its new value brings one.
            const bool rewritten = std::any_of(edits.begin(), edits.end(), [&](const Edit& e) {
                return e.to == after.next && e.from > after.start;
            });
            // Putting b=3 into "[s]\r\na=1" needs a line end first, or the result would be
            // "a=1b=3". If a is also being changed, its edit already ends in CR LF and a second
            // one would leave a blank line.
            if (after.next == after.end && !rewritten)
                lines.insert(0, "\r\n");
            edits.push_back({after.next, after.next, std::move(lines)});
        } else {
            // A new section goes at the end of the file, with its name in the case it was passed
            // in.
            std::string fresh;
            if (!m_text.empty() && !ends_with_line_end(m_text))
                fresh.append("\r\n");
            fresh.append("[").append(section_name).append("]\r\n").append(lines);
            edits.push_back({m_text.size(), m_text.size(), std::move(fresh)});
        }
    }
    std::string edited = edited_text(m_text, edits);
    // A value line that ended in LF alone differs here even when its value is the same, since its
    // edit brought CR LF, and the file is then written.
    if (kind == FileKind::Regular && edited == m_text)
        return true;
    return write(std::move(edited));
}

// A missing file, section or key counts as success, for there is nothing to remove.
bool IniFile::remove(std::string_view section, std::string_view key) {
    const FileKind kind = refresh();
    if (kind == FileKind::Missing)
        return true;
    if (kind != FileKind::Regular)
        return false;
    const Section* place = find_section(trim_spaces(section));
    if (place == nullptr)
        return true;
    const auto found = place->keys.find(lowered(trim_spaces(key)));
    if (found == place->keys.end())
        return true;
    const Line& line = m_lines[found->second];
    std::string edited = m_text;
    // The line goes together with its line end, so no blank line stays behind.
    edited.erase(line.start, line.next - line.start);
    return write(std::move(edited));
}

// A write never leaves a half-written file where the folder lets us put a temporary file
// beside it; elsewhere the file is rewritten in place. The copy is then read afresh next time.
bool IniFile::write(std::string text) {
    // Counts attempts, failed ones included.
    ++m_writes;
    ReplaceResult result = replace_file(m_path, text);
    if (result == ReplaceResult::NoTemporary || result == ReplaceResult::NotRenamed)
        result = write_in_place(m_path, text) ? ReplaceResult::Replaced : ReplaceResult::Failed;
    // Dropped before the result is looked at: after a failure the file's content is uncertain, and
    // refresh() then reads it even while m_held is above 0.
    m_known = false;
    if (result != ReplaceResult::Replaced)
        return false;
    // Our own write need not be read back: take the new stamp with the text we wrote.
    FileStamp now;
    // If the size differs, the file does not hold just what was written, so the copy stays unknown
    // and is read next time.
    if (stamp_of(m_path, now) == FileKind::Regular && now.size == text.size()) {
        m_text = std::move(text);
        m_stamp = now;
        m_kind = FileKind::Regular;
        m_known = true;
        // The old offsets belong to the previous text and must be rebuilt along with it.
        parse();
    }
    return true;
}

} // namespace cotejo::platform
