#include "platform/ini_file.h"

#include "platform/native_path.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace cotejo::platform {

namespace {

namespace fs = std::filesystem;

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_blank(text[begin]))
        ++begin;
    while (end > begin && is_blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

enum class Kind { Other, Section, Key };

// One line of the file: its bytes run from start to end, its line end from end to next.
struct Line {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t next = 0;
    Kind kind = Kind::Other;
    std::string_view name; // section or key name, trimmed
    std::size_t equals = 0; // position of the key's "="
};

std::vector<Line> split(std::string_view text)
{
    std::vector<Line> lines;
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
            if (text[line.next] == '\r' && line.next + 1 < text.size() && text[line.next + 1] == '\n')
                line.next += 2;
            else
                line.next += 1;
        }
        const std::string_view content = text.substr(line.start, line.end - line.start);
        std::size_t first = 0;
        while (first < content.size() && is_blank(content[first]))
            ++first;
        if (first < content.size() && content[first] == '[') {
            std::size_t close = content.find(']', first + 1);
            if (close == std::string_view::npos)
                close = content.size();
            line.kind = Kind::Section;
            line.name = trim(content.substr(first + 1, close - first - 1));
        } else if (first < content.size() && content[first] != ';') {
            const std::size_t equals = content.find('=');
            if (equals != std::string_view::npos) {
                line.kind = Kind::Key;
                line.name = trim(content.substr(0, equals));
                line.equals = line.start + equals;
            }
        }
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

// Where a key stands in the file: only the first section of a name counts, and in it the
// first line of the key.
struct Place {
    const Line* header = nullptr;
    const Line* key = nullptr;
    const Line* last_key = nullptr;
};

Place locate(const std::vector<Line>& lines, std::string_view section, std::string_view key)
{
    Place place;
    for (const Line& line : lines) {
        if (line.kind == Kind::Section) {
            if (place.header != nullptr)
                break;
            if (same_name(line.name, section))
                place.header = &line;
        } else if (place.header != nullptr && line.kind == Kind::Key) {
            place.last_key = &line;
            if (place.key == nullptr && same_name(line.name, key))
                place.key = &line;
        }
    }
    return place;
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult read_all(const std::string& path, std::string& text)
{
    text.clear();
    std::error_code ec;
    const fs::path native = native_path(path);
    const fs::file_status status = fs::status(native, ec);
    if (status.type() == fs::file_type::not_found)
        return ReadResult::Missing;
    if (ec || status.type() == fs::file_type::directory)
        return ReadResult::Failed;
    std::FILE* file = open_stdio(path, "rb");
    if (file == nullptr)
        return fs::exists(native, ec) ? ReadResult::Failed : ReadResult::Missing;
    char buffer[16384];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? ReadResult::Failed : ReadResult::Ok;
}

bool write_to(std::FILE* file, std::string_view text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return written && std::fflush(file) == 0;
}

std::string temp_name_beside(const fs::path& target)
{
    thread_local std::mt19937_64 random(std::random_device{}() ^
                                  static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random()));
    fs::path temp = target;
    temp += suffix;
    return path_bytes(temp);
}

bool write_in_place(const fs::path& target, std::string_view text)
{
    std::error_code ec;
    std::FILE* file = open_stdio(path_bytes(target), "r+b");
    if (file == nullptr && !fs::exists(target, ec))
        file = open_stdio(path_bytes(target), "wb");
    if (file == nullptr)
        return false;
    bool ok = write_to(file, text);
    ok = std::fclose(file) == 0 && ok;
    if (ok && fs::file_size(target, ec) > text.size())
        fs::resize_file(target, text.size(), ec);
    return ok && !ec;
}

// A write never leaves a half-written file where the folder lets us put a temporary file
// beside it; elsewhere the file is rewritten in place.
bool write_all(const std::string& path, std::string_view text)
{
    std::error_code ec;
    fs::path target = native_path(path);
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    const bool existed = fs::exists(target, ec);
#ifndef _WIN32
    // The rename below would replace a read-only file too; Windows refuses to write it.
    if (existed && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
#endif
    const std::string temp = temp_name_beside(target);
    const fs::path temp_path = native_path(temp);
    std::FILE* file = create_new_stdio(temp);
    if (file == nullptr)
        return write_in_place(target, text);
    bool ok = write_to(file, text);
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        fs::remove(temp_path, ec);
        return false; // the old file stays whole
    }
    if (existed) {
        const fs::perms permissions = fs::status(target, ec).permissions();
        if (!ec)
            fs::permissions(temp_path, permissions, ec);
    }
    fs::rename(temp_path, target, ec);
    if (!ec)
        return true;
    // A read-only copy (of a read-only file) cannot be deleted on Windows.
    fs::permissions(temp_path, fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove(temp_path, ec);
    return write_in_place(target, text);
}

bool ends_with_line_end(std::string_view text)
{
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

} // namespace

std::optional<std::string> IniFile::get(std::string_view section, std::string_view key) const
{
    std::string text;
    if (read_all(m_path, text) != ReadResult::Ok)
        return std::nullopt;
    const std::vector<Line> lines = split(text);
    const Place place = locate(lines, trim(section), trim(key));
    if (place.key == nullptr)
        return std::nullopt;
    std::string_view value = std::string_view(text).substr(place.key->equals + 1, place.key->end - place.key->equals - 1);
    value = trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

bool IniFile::put(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view section_name = trim(section);
    const std::string_view key_name = trim(key);
    std::string entry;
    entry.reserve(key_name.size() + value.size() + 3);
    entry.append(key_name).append("=").append(value).append("\r\n");

    std::string text;
    const ReadResult read = read_all(m_path, text);
    if (read == ReadResult::Failed)
        return false;
    if (read == ReadResult::Missing) {
        std::string fresh;
        fresh.append("[").append(section_name).append("]\r\n").append(entry);
        return write_all(m_path, fresh);
    }

    const std::vector<Line> lines = split(text);
    const Place place = locate(lines, section_name, key_name);
    std::string edited;
    edited.reserve(text.size() + entry.size() + section_name.size() + 6);
    if (place.key != nullptr) {
        edited.append(text, 0, place.key->equals + 1);
        edited.append(value).append("\r\n");
        edited.append(text, place.key->next);
    } else if (place.header != nullptr) {
        const Line& after = place.last_key != nullptr ? *place.last_key : *place.header;
        edited.append(text, 0, after.next);
        if (after.next == after.end) // the file ends on this line without a line end
            edited.append("\r\n");
        edited.append(entry);
        edited.append(text, after.next);
    } else {
        edited = text;
        if (!edited.empty() && !ends_with_line_end(edited))
            edited.append("\r\n");
        edited.append("[").append(section_name).append("]\r\n").append(entry);
    }
    if (edited == text)
        return true;
    return write_all(m_path, edited);
}

bool IniFile::remove(std::string_view section, std::string_view key)
{
    std::string text;
    const ReadResult read = read_all(m_path, text);
    if (read == ReadResult::Missing)
        return true;
    if (read == ReadResult::Failed)
        return false;
    const std::vector<Line> lines = split(text);
    const Place place = locate(lines, trim(section), trim(key));
    if (place.key == nullptr)
        return true;
    std::string edited = text;
    edited.erase(place.key->start, place.key->next - place.key->start);
    return write_all(m_path, edited);
}

} // namespace cotejo::platform
