#pragma once

#include "platform/whole_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cotejo::platform {

// An initialisation file in the Windows private-profile format, edited in place (the file name
// may be relative: it resolves against the current directory of the moment). The file is read
// and parsed once and the parsed copy serves while the file's size, modification time and
// identity stay the same. Never locked. Writes go through a temporary file renamed over the
// old one where the folder allows it. Anything but a regular file (a FIFO, a device, a folder,
// or a link to one) reads as empty and is never written.
class IniFile {
public:
    explicit IniFile(std::string path) : m_path(std::move(path)) {}
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;
    const std::string& path() const { return m_path; }

    std::optional<std::string> get(std::string_view section, std::string_view key);
    bool put(std::string_view section, std::string_view key, std::string_view value);
    // Puts every entry into one section with one write, as the puts one after another would.
    bool put_all(std::string_view section,
                 const std::vector<std::pair<std::string, std::string>>& entries);
    bool remove(std::string_view section, std::string_view key);

    // While a Held lives, the copy taken first serves without asking the file for its stamp:
    // for many reads in a row, such as a long list read at start.
    class Held {
    public:
        explicit Held(IniFile& file) : m_file(file) {
            if (m_file.m_held++ == 0)
                m_file.m_checked = false; // the first read under the hold still looks
        }
        ~Held() { --m_file.m_held; }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        IniFile& m_file;
    };

    std::size_t reads() const { return m_reads; }   // how often the file was read and parsed
    std::size_t writes() const { return m_writes; } // how often it was written

private:
    struct Line {
        std::size_t start = 0;
        std::size_t end = 0;    // the line's bytes end here
        std::size_t next = 0;   // the next line starts here
        std::size_t equals = 0; // a key's "="
    };
    struct Section {
        std::size_t header = 0;                            // line index
        std::size_t last_key = 0;                          // line index; header when there is none
        std::unordered_map<std::string, std::size_t> keys; // lower-cased name to its first line
    };

    FileKind refresh();
    void parse();
    bool write(std::string text);
    const Section* find_section(std::string_view name) const;

    std::string m_path;
    bool m_known = false;
    FileKind m_kind = FileKind::Missing;
    FileStamp m_stamp;
    std::string m_text;
    std::vector<Line> m_lines;
    std::unordered_map<std::string, Section> m_sections; // lower-cased name; the first of a name
    std::size_t m_reads = 0;
    std::size_t m_writes = 0;
    int m_held = 0;
    bool m_checked = false; // the copy was checked against the file under the current hold
};

} // namespace cotejo::platform
