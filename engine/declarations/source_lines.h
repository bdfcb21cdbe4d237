#pragma once

#include "engine/declarations/stream_hash.h"
#include "engine/line_reader.h"
#include "engine/region_rule.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cotejo::decl {

inline bool is_space(char c) {
    // Blanks are by far the most common byte of a module: they are answered first.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_space(s.back()))
        s.remove_suffix(1);
    return s;
}

// A module's raw lines, streamed: CR LF ends a line, and a lone LF as well when asked. A Ctrl-Z
// ends the module, as it does for the line reader. A line longer than kKeep bytes is given as
// its first kKeep bytes, with its whole length and a keyed hash of it, so that one huge line
// costs no more memory than a short one and two such lines still compare by their wholes.
class RawLines {
public:
    static constexpr std::size_t kKeep = 4 * 1024;
    struct Cut {
        std::uint64_t length = 0; // of the whole line; 0 when it was not cut
        StreamHash::Value hash;   // of the whole line
    };

    // From offset on, the line there numbered first_number; chunk: the first read's size.
    RawLines(ByteSource& source, bool lf_ends, std::uint64_t offset = 0,
             std::uint32_t first_number = 1, std::size_t chunk = 64 * 1024);
    bool next(std::string_view& line);                     // false at the end
    std::uint32_t number() const { return m_number; }      // of the line last given, from 1
    std::uint64_t offset() const { return m_line_offset; } // where the line last given begins
    const Cut& cut() const { return m_cut; }               // of the line last given

private:
    bool refill();
    void drop_middle(std::size_t& scanned);
    void give(std::string_view& line, std::size_t length);

    ByteSource& m_source;
    bool m_lf_ends;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::uint64_t m_base = 0;                      // offset of the buffer's first byte
    std::size_t m_ctrl_z = std::string_view::npos; // the first Ctrl-Z of the buffer from m_begin
    std::uint64_t m_line_offset = 0;
    bool m_eof = false;
    std::uint32_t m_number = 0;
    // A line past kKeep whose end is not in the buffer yet: all but its first part and the
    // buffer's last byte are hashed and dropped.
    bool m_dropping = false;
    std::uint64_t m_dropped = 0;
    std::uint64_t m_long_start = 0; // where that line begins
    StreamHash m_whole;
    Cut m_cut;
};

// One statement as Clarion reads it: a line and the lines it continues onto with "|", its
// code apart from its comments ("!" outside a quoted string).
struct LogicalLine {
    std::string_view code; // the code of every continued line, joined by one blank; valid
                           // until the next line is read
    std::string joined;    // where code lies when the statement spans lines
    std::string comment;   // the comments' texts, blanks collapsed, joined by one blank
    bool labelled = false; // the first line has something other than a blank in column 1
    std::uint32_t line = 0;
    std::uint64_t offset = 0; // where its first line begins
    // Its last line was cut (it ends the statement, whatever its end): code and comment hold
    // only that line's first part, and these stand for its whole.
    RawLines::Cut cut;
    bool was_cut() const { return cut.length > 0; }
};

// The lines of the first "!region File Declaration" (exclusive) up to the next line beginning
// with "!endregion" (exclusive), as logical lines; or, by the data-section rule, those of the
// data section.
class RegionLines {
public:
    RegionLines(ByteSource& source, bool lf_ends, RegionRule rule = RegionRule::Marked)
        : m_raw(source, lf_ends), m_rule(rule),
          m_state(region_opens_at_first_line(rule) ? State::Region : State::Searching) {}
    // Inside the region already, at the line that begins at offset.
    RegionLines(ByteSource& source, bool lf_ends, std::uint64_t offset, std::uint32_t number,
                RegionRule rule = RegionRule::Marked)
        : m_raw(source, lf_ends, offset, number, 8 * 1024), m_rule(rule), m_state(State::Region) {}
    bool next(LogicalLine& line);
    bool found_region() const { return m_state != State::Searching; }

private:
    enum class State { Searching, Region, Done };
    bool next_raw(std::string_view& raw);

    RawLines m_raw;
    RegionRule m_rule;
    State m_state;
};

// Blanks outside quotes collapsed to one, ends trimmed.
std::string collapse_blanks(std::string_view text);
// Upper-cased and without blanks outside quotes: how Clarion sees code whatever its spelling.
std::string canonical_code(std::string_view text);
void append_canonical(std::string& out, std::string_view text);

} // namespace cotejo::decl
