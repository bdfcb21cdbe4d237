#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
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

// Bytes held elsewhere, read from a position of its own: they must outlive it.
class ByteView : public ByteSource {
public:
    explicit ByteView(std::string_view bytes) : m_bytes(bytes) {}
    std::int64_t read(char* buffer, std::size_t n) override;
    bool seek(std::uint64_t offset) override;

private:
    std::string_view m_bytes;
    std::size_t m_position = 0;
};

// Bytes of its own. Not copied nor moved: its view would still show the first object's bytes.
class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(std::string bytes) : m_bytes(std::move(bytes)), m_view(m_bytes) {}
    MemoryByteSource(const MemoryByteSource&) = delete;
    MemoryByteSource& operator=(const MemoryByteSource&) = delete;
    std::int64_t read(char* buffer, std::size_t n) override { return m_view.read(buffer, n); }
    bool seek(std::uint64_t offset) override { return m_view.seek(offset); }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    ByteView m_view;
};

// Where lines end when only CR LF and Ctrl-Z end them, found in a block of bytes on its own.
struct CrlfCarry {
    bool line_start = true; // a line begins at the first byte; kept from one call to the next
};
// The offsets just past each LF that follows a CR and past each Ctrl-Z in data[from, to), in
// order, into found (room for to - from + 4); their count. to - from is at most
// kCrlfStretch. data[from - 1] is read as the byte before (any byte but CR when there is
// none), and the loads may run up to 63 bytes past `to`. A Ctrl-Z where a line begins ends
// the file: the scan stops before it and sets file_end.
constexpr std::size_t kCrlfStretch = 1024;
std::size_t crlf_line_ends(const char* data, std::size_t from, std::size_t to, CrlfCarry& carry,
                           std::uint32_t* found, bool& file_end);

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
    // Writes exactly width() bytes, blank-padded. Into the buffer of the previous call only
    // what that call wrote past this line's text is blanked: the caller leaves it as written.
    void read_next(char* line);
    // Takes the next line as read_next would, writing nothing: for an index of line starts.
    void skip_next() {
        if (!at_end())
            skip_rest();
    }
    // Takes lines as skip_next would, from a line start, handing each the offset where the
    // next line begins, until on_line answers false or the lines end. A line ends at the LF
    // of a CR LF (any LF when LF ends lines) or at a Ctrl-Z, so only those bytes are looked
    // for; the last line of the file needs no end, but one cut by a read error is not taken.
    template <class OnLine> void skip_lines(OnLine&& on_line);
    std::uint64_t position() const {
        return m_buffer_offset + m_begin;
    }                                               // first byte not yet consumed
    std::size_t filled() const { return m_filled; } // characters placed in the line last read
    bool failed() const { return m_failed; }        // a read error happened; it reads as the end

private:
    static constexpr std::size_t kSlack = 64;
    static constexpr std::size_t kStopWords = (kBufferSize + 63) / 64;
    bool fill();
    // The bits of the bytes in the buffer load that stop a run of line text, as stop_in sees
    // them with tabs: made on the first line read from the load, so that skipping lines never
    // pays for them.
    void mark_stops();
    // Where the first stop at or past `from` lies, or a place at least `from + m_width` (or
    // m_end) when none is that near.
    std::size_t next_stop(std::size_t from) const;
    // The common line: its text and its CR LF (or lone LF, when that ends lines) in this load,
    // shorter than the width and without a tab. False, taking nothing, for any other.
    bool read_plain(char* line);
    void skip_rest();
    // Where the first byte that ends a skipped run lies in [p, p + n), or n: CR, Ctrl-Z, and LF
    // when it ends lines. Sixteen or eight bytes at a time; [p, p + n) lies in the buffer, whose
    // slack lets the last load run past its end.
    std::size_t stop_in(const char* p, std::size_t n) const;
    // The offsets of the LFs in data[from, to), in order, into found; their count. to - from
    // is at most kStretch, and the bytes lie in the buffer.
    static constexpr std::size_t kStretch = 1024;
    static std::size_t lf_offsets(const char* data, std::size_t from, std::size_t to,
                                  std::uint32_t* found);

    ByteSource& m_source;
    std::size_t m_width;
    bool m_lf; // a lone LF ends a line too
    std::vector<char> m_buffer;
    std::vector<std::uint64_t> m_stops; // bit b of word w: byte 64w + b is a stop
    bool m_marked = false;              // m_stops made for this load
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::uint64_t m_buffer_offset = 0;
    bool m_eof = false;
    bool m_failed = false;
    std::size_t m_filled = 0;
    const char* m_last_line = nullptr; // the buffer the previous line went to
    std::size_t m_written = 0;         // and how much of it that line wrote
    char m_carried = 0;                // the byte before the buffer's first
};

template <class OnLine> void LineReader::skip_lines(OnLine&& on_line) {
    constexpr char kCr = 13, kCtrlZ = 26;
    bool open = false; // bytes of the current line taken
    const char* ctrl_z = nullptr;
    std::size_t scanned_to = 0; // Ctrl-Z looked for up to here in this buffer load
    for (;;) {
        if (m_begin == m_end) {
            if (!fill()) {
                if (open && !m_failed)
                    on_line(position());
                return;
            }
            scanned_to = 0;
            ctrl_z = nullptr;
        }
        const char* data = m_buffer.data();
        if (scanned_to <= m_begin) {
            ctrl_z = static_cast<const char*>(std::memchr(data + m_begin, kCtrlZ, m_end - m_begin));
            scanned_to = ctrl_z != nullptr ? static_cast<std::size_t>(ctrl_z - data) + 1 : m_end;
        }
        const std::size_t limit =
            ctrl_z != nullptr ? static_cast<std::size_t>(ctrl_z - data) : m_end;
        // Every LF up to the Ctrl-Z or the load's end, found 64 bytes at a time and gathered
        // for a stretch before any is looked at, which keeps the branches predictable.
        for (std::size_t from = m_begin; from < limit; from += kStretch) {
            std::uint32_t found[kStretch + 4];
            const std::size_t n = lf_offsets(data, from, std::min(limit, from + kStretch), found);
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t at = found[k];
                const char before = at > 0 ? data[at - 1] : m_carried;
                const bool ends = m_lf || (before == kCr && (at > m_begin || open));
                m_begin = at + 1;
                if (!ends) {
                    open = true;
                    continue;
                }
                open = false;
                if (!on_line(position()))
                    return;
            }
        }
        if (m_begin < limit) {
            open = true;
            m_begin = limit;
        }
        if (ctrl_z == nullptr)
            continue;
        if (!open)
            return; // a Ctrl-Z where a line would begin: the end of the file
        m_begin = limit + 1;
        open = false;
        if (!on_line(position()))
            return;
    }
}

inline std::size_t LineReader::next_stop(std::size_t from) const {
    std::size_t w = from / 64;
    // The 64 bits from `from` on, out of two words: a usual line ends among them, wherever in
    // its word it begins. Words past the load's hold stale bits, at places past its end.
    const unsigned shift = static_cast<unsigned>(from % 64);
    const std::uint64_t bits = (m_stops[w] >> shift) | ((m_stops[w + 1] << 1) << (63 - shift));
    if (bits != 0)
        return from + static_cast<std::size_t>(std::countr_zero(bits));
    const std::size_t words = (m_end + 63) / 64;
    const std::size_t far = from + m_width;
    for (++w; w < words && 64 * w < far; ++w)
        if (m_stops[w] != 0)
            return 64 * w + static_cast<std::size_t>(std::countr_zero(m_stops[w]));
    return std::min(m_end, std::max(far, 64 * w));
}

} // namespace cotejo
