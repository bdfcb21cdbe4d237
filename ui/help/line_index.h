#pragma once

#include "engine/line_reader.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace cotejo::ui {

// Reads at an offset without a position of its own, so that several threads can share it
// where concurrent() says so.
class PositionalSource {
public:
    virtual ~PositionalSource() = default;
    // Reads up to n bytes at offset, fewer only at the end: the count, 0 at the end, -1 on failure.
    virtual std::int64_t read_at(std::uint64_t offset, char* buffer, std::size_t n) = 0;
    virtual std::int64_t size() const = 0; // now; -1 when unknown
    virtual bool concurrent() const = 0;
};

// Where each line of a text file begins and how long it is, found on demand: the index grows
// only as far as it is asked to, reading the file forward from the last line it knows.
class LineIndex {
public:
    static constexpr std::size_t kWidth = 255;

    // How a long stretch is indexed: in chunks that each thread reads on its own.
    struct Plan {
        unsigned threads = 1;
        std::uint64_t min_stretch = 4u << 20; // shorter stretches go through the line reader
        std::uint64_t min_chunk = 8u << 20;   // no more threads than chunks of this size
        std::size_t buffer = 256u << 10;      // each thread's own, small enough for its cache
    };
    // Up to four threads, as many as the processor runs at once; COTEJO_INDEX_THREADS sets
    // the count.
    static Plan default_plan();

    // With `positional`, stretches from Plan::min_stretch on are read in chunks.
    explicit LineIndex(ByteSource& source, std::size_t width = kWidth,
                       PositionalSource* positional = nullptr, Plan plan = default_plan());

    void reset();
    std::int64_t count() const { return static_cast<std::int64_t>(m_offsets.size()); }
    bool complete() const { return m_complete; } // the end of the file (or a read error) is known

    // Indexes until line n is known or the file ends; true when line n exists.
    bool extend_to(std::int64_t n);
    void extend_all();

    std::uint64_t offset(std::int64_t n) const; // line n from 1
    std::uint64_t length(std::int64_t n) const; // bytes from its offset to the next line's
    // The line that holds byte `offset`, indexing as far as needed; the last line when the
    // offset lies beyond it; 0 for a file without lines.
    std::int64_t line_at(std::uint64_t offset);

    // Cuts `count` lines from line n (each width() bytes, blank-padded) into out.
    void read_lines(std::int64_t n, std::int64_t count, std::vector<std::string>& out);

    std::size_t width() const { return m_reader.width(); }
    std::size_t memory_bytes() const;

private:
    // Offsets are kept as 32-bit steps from a 64-bit base per block of lines; each block holds
    // its own steps, so a growing index never copies them.
    static constexpr std::int64_t kBlockLines = 4096;
    struct Block {
        std::uint64_t base;
        std::int64_t first; // the index of its first line
        std::unique_ptr<std::uint32_t[]> steps;
    };
    class Offsets {
    public:
        void clear();
        // Takes over other's offsets after its own.
        void append(Offsets&& other);
        std::uint64_t pop_back();
        void push(std::uint64_t offset) {
            // A line longer than 4 GiB cannot be a 32-bit step: it opens a block of its own.
            if (m_room == 0 || offset - m_base > std::numeric_limits<std::uint32_t>::max()) {
                open_block(offset);
            }
            *m_next++ = static_cast<std::uint32_t>(offset - m_base);
            --m_room;
            ++m_size;
        }
        std::uint64_t operator[](std::int64_t i) const;
        std::size_t size() const { return m_size; }
        std::size_t memory_bytes() const;

    private:
        void open_block(std::uint64_t offset);

        std::vector<Block> m_blocks;
        std::size_t m_size = 0;
        // The last block's base, where its next step goes and how many more it takes.
        std::uint64_t m_base = 0;
        std::uint32_t* m_next = nullptr;
        std::size_t m_room = 0;
    };

    template <typename Done> void extend(Done done);
    // Indexes the lines that end at `limit` or before it, in chunks read by several threads.
    void index_chunks(std::uint64_t limit);
    struct Chunk;
    static void scan_chunk(PositionalSource& source, std::uint64_t start, std::size_t buffer,
                           Chunk& chunk);

    LineReader m_reader;
    PositionalSource* m_positional;
    Plan m_plan;
    Offsets m_offsets;
    std::uint64_t m_end = 0; // where the last indexed line ends
    bool m_complete = false;
    bool m_positioned = false; // the reader stands at m_end
};

} // namespace cotejo::ui
