#include "ui/help/line_index.h"

#include <algorithm>
#include <limits>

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

LineIndex::LineIndex(ByteSource& source, std::size_t width) : m_reader(source, width) {}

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

bool LineIndex::extend_to(std::int64_t n) {
    extend([&] { return count() >= n; });
    return count() >= n;
}

void LineIndex::extend_all() {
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
