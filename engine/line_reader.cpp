#include "engine/line_reader.h"

#include <algorithm>
#include <cstring>

namespace cotejo {

namespace {
constexpr unsigned char kTab = 9;
constexpr unsigned char kLf = 10;
constexpr unsigned char kCr = 13;
constexpr unsigned char kCtrlZ = 26;

inline bool is_special(unsigned char c, bool lf)
{
    return c == kTab || c == kCr || c == kCtrlZ || (lf && c == kLf);
}
} // namespace

std::int64_t MemoryByteSource::read(char* buffer, std::size_t n)
{
    const std::size_t left = m_bytes.size() - m_position;
    const std::size_t take = std::min(n, left);
    if (take > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, take);
    m_position += take;
    return static_cast<std::int64_t>(take);
}

bool MemoryByteSource::seek(std::uint64_t offset)
{
    if (offset > m_bytes.size())
        return false;
    m_position = static_cast<std::size_t>(offset);
    return true;
}

LineReader::LineReader(ByteSource& source, std::size_t width, LineEnds ends)
    : m_source(source), m_width(width), m_lf(ends == LineEnds::crlf_or_lf), m_buffer(kBufferSize)
{
}

void LineReader::start() { start_at(0); }

void LineReader::start_at(std::uint64_t offset)
{
    m_begin = 0;
    m_end = 0;
    m_buffer_offset = offset;
    m_eof = false;
    m_failed = false;
    if (!m_source.seek(offset)) {
        m_eof = true;
        m_failed = true;
    }
}

bool LineReader::fill()
{
    if (m_eof)
        return false;
    m_buffer_offset += m_end;
    m_begin = 0;
    m_end = 0;
    const std::int64_t got = m_source.read(m_buffer.data(), m_buffer.size());
    if (got <= 0) {
        m_eof = true;
        m_failed = got < 0;
        return false;
    }
    m_end = std::min(static_cast<std::size_t>(got), m_buffer.size());
    return true;
}

bool LineReader::at_end()
{
    if (m_begin == m_end && !fill())
        return true;
    return static_cast<unsigned char>(m_buffer[m_begin]) == kCtrlZ;
}

std::uint64_t LineReader::position() const { return m_buffer_offset + m_begin; }

void LineReader::read_next(char* line)
{
    std::memset(line, ' ', m_width);
    m_filled = 0;
    // A Ctrl-Z where a line would begin is the end of the file: nothing is taken.
    if (at_end())
        return;

    std::size_t column = 0;
    // Every way out of the line records how far it was filled.
    struct Filled {
        std::size_t& column;
        std::size_t& filled;
        ~Filled() { filled = column; }
    } filled{column, m_filled};
    for (;;) {
        if (column >= m_width)
            break;
        if (m_begin == m_end && !fill())
            return; // the last line needs no CR LF
        const char* run = m_buffer.data() + m_begin;
        const std::size_t room = std::min(m_end - m_begin, m_width - column);
        std::size_t n = 0;
        while (n < room && !is_special(static_cast<unsigned char>(run[n]), m_lf))
            ++n;
        std::memcpy(line + column, run, n);
        column += n;
        m_begin += n;
        if (n == room)
            continue;
        const unsigned char c = static_cast<unsigned char>(m_buffer[m_begin]);
        ++m_begin;
        if (c == kCtrlZ || c == kLf) // an LF stops the run only when it ends lines
            return;
        if (c == kCr) {
            // The LF may lie in the next buffer load.
            if (m_begin == m_end)
                fill();
            if (m_begin < m_end && static_cast<unsigned char>(m_buffer[m_begin]) == kLf) {
                ++m_begin;
                return;
            }
            line[column++] = static_cast<char>(c);
        } else if (c == kTab) {
            column = std::min(column + 8 - column % 8, m_width); // the blanks are already there
        } else {
            line[column++] = static_cast<char>(c);
        }
    }

    // The line is full: skip the rest of it through its CR LF (or its Ctrl-Z).
    for (;;) {
        if (m_begin == m_end && !fill())
            return;
        const char* from = m_buffer.data() + m_begin;
        const char* to = m_buffer.data() + m_end;
        const char* p = from;
        while (p < to && static_cast<unsigned char>(*p) != kCr && static_cast<unsigned char>(*p) != kCtrlZ &&
               !(m_lf && static_cast<unsigned char>(*p) == kLf))
            ++p;
        m_begin += static_cast<std::size_t>(p - from);
        if (p == to)
            continue;
        const unsigned char c = static_cast<unsigned char>(m_buffer[m_begin]);
        ++m_begin;
        if (c == kCtrlZ || c == kLf)
            return;
        if (m_begin == m_end)
            fill();
        if (m_begin < m_end && static_cast<unsigned char>(m_buffer[m_begin]) == kLf) {
            ++m_begin;
            return;
        }
    }
}

} // namespace cotejo
