/*
 * Checks the rules that decide whether two listed lines differ, first as stored and then with
 * everything from the first ! cut off. Blanks at the end count for nothing, while case, leading
 * blanks and tabs do.
 */
#include "engine/summary_rules.h"
#include "engine/summary_table.h"

#include <gtest/gtest.h>

#include <string>

namespace cotejo {

// Each case is checked on the stored columns (one width) and on the clipped texts beside a
// padded one (two widths), so that both ways of comparing give one answer.
TEST(SummaryRules, LinesDifferAsStoredAndOnceCommentsAreCut) {
    // A ! inside quotes starts the cut too: the two PICTURE lines both shrink to X PICTURE(' and
    // so differ only as stored.
    struct Case {
        const char* a;
        const char* b;
        bool differ;
        bool differ_without_comments;
    } const cases[] = {
        {"CODIGO LONG", "CODIGO LONG   ", false, false},
        {"CODIGO LONG", "codigo long", true, true},
        {"CODIGO LONG", " CODIGO LONG", true, true},
        {"CODIGO LONG !A", "CODIGO LONG !B", true, false},
        {"CODIGO LONG   !A", "CODIGO LONG", true, false},
        {"!SOLO", "", true, false},
        {"X PICTURE('!@N')", "X PICTURE('!@P')", true, false},
        {"A\tB", "A B", true, true},
        {"", "   ", false, false},
    };
    for (const Case& c : cases) {
        const SummaryColumn a(c.a), b(c.b);
        // Forty more blanks make the second text the longer one in each case, so the shorter must
        // compare as if filled with blanks.
        const std::string padded = std::string(c.b) + std::string(40, ' ');
        EXPECT_EQ(lines_differ(a.view(), b.view()), c.differ) << c.a << " | " << c.b;
        EXPECT_EQ(lines_differ(c.a, padded), c.differ) << c.a << " | " << c.b;
        EXPECT_EQ(lines_differ_without_comments(a.view(), b.view()), c.differ_without_comments)
            << c.a << " | " << c.b;
        EXPECT_EQ(lines_differ_without_comments(c.a, padded), c.differ_without_comments)
            << c.a << " | " << c.b;
    }
}

// The cut comes before the clipping, so blanks in front of the ! go as well.
TEST(SummaryRules, WithoutCommentCutsAtTheFirstBangAndClips) {
    EXPECT_EQ(without_comment("NOMBRE   STRING(40)   !RAZON   "), "NOMBRE   STRING(40)");
    EXPECT_EQ(without_comment("!SOLO COMENTARIO"), "");
    EXPECT_EQ(without_comment("A ! B ! C"), "A");
    EXPECT_EQ(without_comment("SIN COMENTARIO   "), "SIN COMENTARIO");
}

} // namespace cotejo
