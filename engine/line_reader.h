#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cotejo {

// Where the line reader takes its bytes from: a file object, a plain file, memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to n bytes at the current position: the count read, 0 at the end, -1 on failure.
    virtual std::int64_t read(char* buffer, std::size_t n) = 0;
    virtual bool seek(std::uint64_t offset) = 0;
};

class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::int64_t read(char* buffer, std::size_t n) override;
    bool seek(std::uint64_t offset) override;

private:
    std::string m_bytes;
    std::size_t m_position = 0;
};

// What ends a line besides Ctrl-Z. crlf is the reading of the windows; crlf_or_lf also takes
// a lone LF, for modules checked out with LF line ends (a lone CR stays a character).
enum class LineEnds { crlf, crlf_or_lf };

// Turns bytes into fixed-width lines: CR LF ends a line, tabs expand to stops of 8, a longer
// line is cut and skipped to its CR LF, Ctrl-Z ends a line (and the file where a line would
// begin). Modules use width 200, the help viewer 255.
class LineReader {
public:
    static constexpr std::size_t kBufferSize = 100 * 512;

    LineReader(ByteSource& source, std::size_t width, LineEnds ends = LineEnds::crlf);

    std::size_t width() const { return m_width; }
    LineEnds ends() const { return m_lf ? LineEnds::crlf_or_lf : LineEnds::crlf; }
    void start();                        // before the first line
    void start_at(std::uint64_t offset); // before the line that begins at offset
    bool at_end();                       // look-ahead: no byte follows, or the next is Ctrl-Z
    void read_next(char* line);          // writes exactly width() bytes, blank-padded
    std::uint64_t position() const;      // offset of the first byte not yet consumed
    std::size_t filled() const { return m_filled; } // characters placed in the line last read
    bool failed() const { return m_failed; } // a read error happened; it reads as the end

private:
    bool fill();

    ByteSource& m_source;
    std::size_t m_width;
    bool m_lf; // a lone LF ends a line too
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::uint64_t m_buffer_offset = 0;
    bool m_eof = false;
    bool m_failed = false;
    std::size_t m_filled = 0;
};

} // namespace cotejo
