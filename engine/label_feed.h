#pragma once

#include "engine/table_list.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace cotejo {

// The labels of the entries a scan of module 1 appends, told as it appends them to one scan of
// module 2 running on another thread. Labels once told stay where they are, so the reader takes
// them without a lock.
class LabelFeed {
public:
    LabelFeed() = default;
    LabelFeed(const LabelFeed&) = delete;
    LabelFeed& operator=(const LabelFeed&) = delete;

    // The writer's side: the label of the next entry, then the end of them.
    void publish(const TableLabel& label);
    void close();

    // The reader's side: waits until more than `seen` labels are told or the feed is closed;
    // gives how many are told and whether that is all of them.
    std::int64_t wait_beyond(std::int64_t seen, bool& closed);
    // How many are told now, without waiting.
    std::int64_t told(bool& closed) const;
    const TableLabel& label(std::int64_t n) const; // n from 1 up to a count given above

private:
    // Chunk c holds kFirst << c labels, so that the chunks already handed out never move.
    static constexpr std::int64_t kFirst = 1024;
    static constexpr int kChunks = 48;
    static int chunk_of(std::int64_t at, std::int64_t& offset);
    void tell(std::uint64_t state);

    std::array<std::unique_ptr<TableLabel[]>, kChunks> m_chunks;
    std::int64_t m_told = 0;               // the writer's own count
    std::atomic<std::uint64_t> m_state{0}; // labels told times 2, plus 1 once closed
    std::atomic<bool> m_waiting{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

} // namespace cotejo
