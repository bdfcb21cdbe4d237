#include "engine/label_feed.h"

#include <bit>
#include <thread>

namespace cotejo {

int LabelFeed::chunk_of(std::int64_t at, std::int64_t& offset) {
    const auto q = static_cast<std::uint64_t>(at / kFirst) + 1;
    const int c = static_cast<int>(std::bit_width(q)) - 1;
    offset = at - kFirst * ((std::int64_t{1} << c) - 1);
    return c;
}

void LabelFeed::publish(const TableLabel& label) {
    std::int64_t offset = 0;
    const int c = chunk_of(m_told, offset);
    if (!m_chunks[static_cast<std::size_t>(c)])
        m_chunks[static_cast<std::size_t>(c)] =
            std::make_unique<TableLabel[]>(static_cast<std::size_t>(kFirst << c));
    m_chunks[static_cast<std::size_t>(c)][static_cast<std::size_t>(offset)] = label;
    ++m_told;
    tell(static_cast<std::uint64_t>(m_told) << 1);
}

void LabelFeed::close() {
    tell((static_cast<std::uint64_t>(m_told) << 1) | 1);
}

// The reader sets m_waiting before it looks at the state under the lock, and the writer looks
// at m_waiting after it has stored the state: one of the two sees the other.
void LabelFeed::tell(std::uint64_t state) {
    m_state.store(state);
    if (m_waiting.load()) {
        const std::lock_guard lock(m_mutex);
        m_changed.notify_all();
    }
}

std::int64_t LabelFeed::wait_beyond(std::int64_t seen, bool& closed) {
    const auto beyond = [seen](std::uint64_t state) {
        return (state & 1) != 0 || static_cast<std::int64_t>(state >> 1) > seen;
    };
    std::uint64_t state = m_state.load(std::memory_order_acquire);
    // The writer is usually a table or so ahead: a short wait is cheaper spent spinning.
    for (int spin = 0; !beyond(state) && spin < 2000; ++spin) {
        if (spin >= 200)
            std::this_thread::yield();
        state = m_state.load(std::memory_order_acquire);
    }
    if (!beyond(state)) {
        std::unique_lock lock(m_mutex);
        m_waiting.store(true);
        m_changed.wait(lock, [&] {
            state = m_state.load();
            return beyond(state);
        });
        m_waiting.store(false);
    }
    closed = (state & 1) != 0;
    return static_cast<std::int64_t>(state >> 1);
}

std::int64_t LabelFeed::told(bool& closed) const {
    const std::uint64_t state = m_state.load(std::memory_order_acquire);
    closed = (state & 1) != 0;
    return static_cast<std::int64_t>(state >> 1);
}

const TableLabel& LabelFeed::label(std::int64_t n) const {
    std::int64_t offset = 0;
    const int c = chunk_of(n - 1, offset);
    return m_chunks[static_cast<std::size_t>(c)][static_cast<std::size_t>(offset)];
}

} // namespace cotejo
