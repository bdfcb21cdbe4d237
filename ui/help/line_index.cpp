#include "ui/help/line_index.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>

namespace cotejo::ui {

void LineIndex::Offsets::clear() {
    m_blocks.clear();
    m_size = 0;
    m_base = 0;
    m_next = nullptr;
    m_room = 0;
}

void LineIndex::Offsets::open_block(std::uint64_t offset) {
    m_blocks.push_back({offset, static_cast<std::int64_t>(m_size),
                        std::make_unique_for_overwrite<std::uint32_t[]>(kBlockLines)});
    m_base = offset;
    m_next = m_blocks.back().steps.get();
    m_room = static_cast<std::size_t>(kBlockLines);
}

void LineIndex::Offsets::append(Offsets&& other) {
    if (other.m_blocks.empty())
        return;
    for (Block& block : other.m_blocks) {
        block.first += static_cast<std::int64_t>(m_size);
        m_blocks.push_back(std::move(block));
    }
    m_size += other.m_size;
    m_base = other.m_base;
    m_next = other.m_next;
    m_room = other.m_room;
    other.clear();
}

std::uint64_t LineIndex::Offsets::pop_back() {
    // The last block always holds the last offset: blocks are opened by a push.
    --m_next;
    ++m_room;
    --m_size;
    return m_base + *m_next;
}

std::uint64_t LineIndex::Offsets::operator[](std::int64_t i) const {
    auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), i,
                               [](std::int64_t v, const Block& b) { return v < b.first; });
    --it;
    return it->base + it->steps[static_cast<std::size_t>(i - it->first)];
}

std::size_t LineIndex::Offsets::memory_bytes() const {
    return m_blocks.capacity() * sizeof(Block) +
           m_blocks.size() * kBlockLines * sizeof(std::uint32_t);
}

LineIndex::Plan LineIndex::default_plan() {
    Plan plan;
    if (const char* set = std::getenv("COTEJO_INDEX_THREADS"); set && *set) {
        plan.threads = static_cast<unsigned>(std::clamp(std::atoi(set), 1, 64));
    } else {
        plan.threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    }
    return plan;
}

LineIndex::LineIndex(ByteSource& source, std::size_t width, PositionalSource* positional, Plan plan)
    : m_reader(source, width), m_positional(positional), m_plan(plan) {}

void LineIndex::reset() {
    m_offsets.clear();
    m_end = 0;
    m_complete = false;
    m_positioned = false;
}

template <typename Done> void LineIndex::extend(Done done) {
    if (m_complete)
        return;
    if (!m_positioned) {
        m_reader.start_at(m_end);
        m_positioned = true;
    }
    while (!done()) {
        // A read error ends the index at the last whole line, as if the file ended there.
        if (m_reader.at_end() || m_reader.failed()) {
            m_complete = true;
            return;
        }
        m_reader.skip_lines([&](std::uint64_t next) {
            m_offsets.push(m_end);
            m_end = next;
            return !done();
        });
    }
}

struct LineIndex::Chunk {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    Offsets ends;             // where each line that ends in the chunk ends
    bool whole = false;       // all of [from, to) was read
    bool failed = false;      // a read failed
    bool file_end = false;    // a Ctrl-Z where a line begins
    std::exception_ptr error; // what the thread could not handle, for the caller
};

// A line begins at `start`. Reading a chunk takes the two bytes before it too: they tell
// whether a CR LF or a line start runs across the chunk's edge.
void LineIndex::scan_chunk(PositionalSource& source, std::uint64_t start, std::size_t buffer,
                           Chunk& chunk) {
    constexpr char kCr = 13, kLf = 10, kCtrlZ = 26;
    constexpr std::size_t kSlack = 64;
    // The bytes go after a slack that holds the byte before them, the scan's look back.
    const auto space = std::make_unique_for_overwrite<char[]>(kSlack + buffer + kSlack);
    char* const data = space.get() + kSlack;
    data[-1] = 0;
    CrlfCarry carry;
    if (chunk.from > start) {
        char before[2] = {0, 0};
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(2, chunk.from - start));
        const std::uint64_t at = chunk.from - n;
        const std::int64_t got = source.read_at(at, before + 2 - n, n);
        if (got != static_cast<std::int64_t>(n)) {
            chunk.failed = got < 0;
            return;
        }
        data[-1] = before[1];
        carry.line_start = before[1] == kCtrlZ || (before[1] == kLf && before[0] == kCr);
    }
    std::uint32_t found[kCrlfStretch + 4];
    std::uint64_t at = chunk.from;
    while (at < chunk.to) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer, chunk.to - at));
        const std::int64_t got = source.read_at(at, data, want);
        if (got < 0) {
            chunk.failed = true;
            return;
        }
        const auto n = static_cast<std::size_t>(got);
        for (std::size_t from = 0; from < n; from += kCrlfStretch) {
            bool file_end = false;
            const std::size_t count = crlf_line_ends(data, from, std::min(n, from + kCrlfStretch),
                                                     carry, found, file_end);
            for (std::size_t k = 0; k < count; ++k)
                chunk.ends.push(at + found[k]);
            if (file_end) {
                chunk.file_end = true;
                return;
            }
        }
        at += n;
        if (n < want)
            return; // the file ends sooner than it did
        data[-1] = data[n - 1];
    }
    chunk.whole = true;
}

void LineIndex::index_chunks(std::uint64_t limit) {
    if (limit <= m_end)
        return;
    const std::uint64_t start = m_end;
    const std::uint64_t stretch = limit - start;
    const std::uint64_t threads = std::clamp<std::uint64_t>(
        stretch / m_plan.min_chunk, 1, m_positional->concurrent() ? m_plan.threads : 1);
    // A few chunks to each thread, so that one that the system holds back delays the rest less.
    const std::uint64_t count = threads == 1 ? 1 : threads * 4;
    std::vector<Chunk> chunks(count);
    for (std::uint64_t k = 0; k < count; ++k) {
        chunks[k].from = start + stretch * k / count;
        chunks[k].to = start + stretch * (k + 1) / count;
    }
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < chunks.size();) {
            try {
                scan_chunk(*m_positional, start, m_plan.buffer, chunks[k]);
            } catch (...) {
                chunks[k].error = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    for (std::uint64_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the threads there are do the work
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();

    for (const Chunk& chunk : chunks)
        if (chunk.error)
            std::rethrow_exception(chunk.error);
    // The chunks in order, as far as the first that did not read all its bytes.
    bool any = false;
    for (Chunk& chunk : chunks) {
        if (chunk.ends.size() > 0) {
            if (!any)
                m_offsets.push(m_end);
            any = true;
            m_offsets.append(std::move(chunk.ends));
        }
        if (!chunk.whole) {
            // A Ctrl-Z where a line begins, and a read error, end the index.
            m_complete = chunk.file_end || chunk.failed;
            break;
        }
    }
    if (any)
        m_end = m_offsets.pop_back();
    m_positioned = false;
}

bool LineIndex::extend_to(std::int64_t n) {
    extend([&] { return count() >= n; });
    return count() >= n;
}

void LineIndex::extend_all() {
    if (!m_complete && m_positional) {
        const std::int64_t size = m_positional->size();
        if (size > 0 && static_cast<std::uint64_t>(size) >= m_end + m_plan.min_stretch)
            index_chunks(static_cast<std::uint64_t>(size));
    }
    // The rest from the last line found, to wherever the file ends now.
    extend([] { return false; });
}

std::uint64_t LineIndex::offset(std::int64_t n) const {
    return m_offsets[n - 1];
}

std::uint64_t LineIndex::length(std::int64_t n) const {
    const std::uint64_t next = n < count() ? m_offsets[n] : m_end;
    return next - offset(n);
}

std::int64_t LineIndex::line_at(std::uint64_t byte) {
    if (!m_complete && m_positional && byte >= m_end + m_plan.min_stretch) {
        const std::int64_t size = m_positional->size();
        if (size > 0)
            index_chunks(std::min(byte + 1, static_cast<std::uint64_t>(size)));
    }
    extend([&] { return m_end > byte; });
    if (count() == 0)
        return 0;
    if (byte >= m_end)
        return count();
    // The last line whose offset is not beyond the byte.
    std::int64_t lo = 1;
    std::int64_t hi = count();
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo + 1) / 2;
        if (offset(mid) <= byte)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

void LineIndex::read_lines(std::int64_t n, std::int64_t lines, std::vector<std::string>& out) {
    out.clear();
    if (n < 1 || n > count())
        return;
    lines = std::min(lines, count() - n + 1);
    m_reader.start_at(offset(n));
    m_positioned = false;
    for (std::int64_t i = 0; i < lines; ++i) {
        if (m_reader.at_end())
            break;
        std::string line(width(), ' ');
        m_reader.read_next(line.data());
        out.push_back(std::move(line));
    }
}

std::size_t LineIndex::memory_bytes() const {
    return m_offsets.memory_bytes();
}

} // namespace cotejo::ui
