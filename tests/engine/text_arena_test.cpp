// The arena of a table's texts: every view stays what was copied, across blocks of every size.
#include "engine/declarations/text_arena.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cotejo::decl {
namespace {

TEST(TextArena, ViewsKeepTheirTextsAcrossGrowingBlocks) {
    // Small texts that fill the growing blocks exactly and past their ends, texts larger than
    // a quarter of a block (a block of their own) between them, and one larger than any block.
    std::vector<std::size_t> sizes;
    for (int round = 0; round < 300; ++round)
        sizes.push_back(1 + (round * 37) % 300);
    sizes.insert(sizes.begin() + 5, 700);
    sizes.insert(sizes.begin() + 50, 20000);
    sizes.insert(sizes.begin() + 120, 200000);
    sizes.push_back(1024);

    auto arena = std::make_unique<TextArena>();
    std::vector<std::string> texts;
    std::vector<std::string_view> views;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        std::string text(sizes[k], '\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('a' + (k + i) % 26);
        views.push_back(arena->copy(text));
        texts.push_back(std::move(text));
    }
    const auto moved = std::move(arena); // views go with the arena, wherever it is held
    for (std::size_t k = 0; k < texts.size(); ++k)
        ASSERT_EQ(views[k], texts[k]) << "text " << k << " of " << sizes[k] << " bytes";
}

} // namespace
} // namespace cotejo::decl
