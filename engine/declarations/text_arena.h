#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace cotejo::decl {

// The texts of one table (or of a module's lines outside the tables) back to back in large
// blocks: a view into it stays valid as long as the arena, wherever the arena is moved.
class TextArena {
public:
    // Room for n bytes that never moves.
    char* allocate(std::size_t n) {
        if (n > m_left) {
            // Blocks grow from small ones: a module holds an arena per table, and most tables
            // need a kilobyte or two, not a whole block.
            m_block = m_block == 0 ? kFirst : std::min(m_block * 2, kBlock);
            const std::size_t block = m_block;
            const std::size_t size = n > block / 4 ? n : block;
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
            if (size == block) {
                m_next = m_blocks.back().get();
                m_left = size;
            } else {
                return m_blocks.back().get(); // a large text gets a block of its own
            }
        }
        char* at = m_next;
        m_next += n;
        m_left -= n;
        return at;
    }

    std::string_view copy(std::string_view text) {
        if (text.empty())
            return {};
        char* at = allocate(text.size());
        std::memcpy(at, text.data(), text.size());
        return {at, text.size()};
    }

private:
    static constexpr std::size_t kFirst = 1024;
    static constexpr std::size_t kBlock = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;
    std::size_t m_left = 0;
    std::size_t m_block = 0; // the size of the last ordinary block
};

} // namespace cotejo::decl
