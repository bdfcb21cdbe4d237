#include "engine/line_diff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace cotejo {
namespace {

// The pairs of an alignment as "a=b", "a>" (only a) and "<b" (only b), with "~" for changed.
std::string shape(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
    std::string out;
    for (const AlignedPair& p : align(diff_lines(a, b))) {
        switch (p.kind) {
        case AlignedPair::Kind::Same:
            out += std::string(a[p.a]) + "=" + std::string(b[p.b]);
            break;
        case AlignedPair::Kind::Changed:
            out += std::string(a[p.a]) + "~" + std::string(b[p.b]);
            break;
        case AlignedPair::Kind::OnlyA:
            out += std::string(a[p.a]) + ">";
            break;
        case AlignedPair::Kind::OnlyB:
            out += "<" + std::string(b[p.b]);
            break;
        }
        out += ' ';
    }
    return out;
}

// The views point into the caller's text, which must outlive them; string literals do.
std::vector<std::string_view> words(const char* text) {
    std::vector<std::string_view> out;
    std::string_view s(text);
    while (!s.empty()) {
        const auto blank = s.find(' ');
        out.push_back(s.substr(0, blank));
        // After the last word blank is npos, and npos + 1 would wrap to 0 and start the text over,
        // so the rest is emptied explicitly.
        s = blank == std::string_view::npos ? std::string_view() : s.substr(blank + 1);
    }
    return out;
}

TEST(LineDiff, InsertedAndDeletedLinesFaceBlanks) {
    // Between unchanged lines, deleted and inserted ones pair off in order as changed, and the
    // surplus faces blanks: "p q r" against "s t" gives p~s and q~t, which leaves r alone.
    struct Case {
        const char* a;
        const char* b;
        const char* expected;
    } cases[] = {
        {"a b c", "a b c", "a=a b=b c=c "},
        {"a b c", "a x b c", "a=a <x b=b c=c "},
        {"a b c", "a c", "a=a b> c=c "},
        {"a b c d", "a x y d", "a=a b~x c~y d=d "},
        {"a b c", "a x y z c", "a=a b~x <y <z c=c "},
        {"", "a b", "<a <b "},
        {"a b", "", "a> b> "},
        {"p q r", "s t", "p~s q~t r> "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        EXPECT_EQ(shape(words(c.a), words(c.b)), c.expected);
    }
}

// The length of a longest common subsequence, by the textbook table.
std::size_t lcs(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // t[i][j] covers the first i elements of a and the first j of b. Row and column 0 stand for an
    // empty prefix and keep i - 1 and j - 1 in range.
    std::vector<std::vector<std::size_t>> t(a.size() + 1,
                                            std::vector<std::size_t>(b.size() + 1, 0));
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
            t[i][j] =
                a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    return t[a.size()][b.size()];
}

// Checks that the unchanged elements of each side are the same sequence; returns its length.
std::size_t common_length(const LineDiff& d, const std::vector<std::uint32_t>& a,
                          const std::vector<std::uint32_t>& b) {
    std::vector<std::uint32_t> ka, kb;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!d.changed_a[i])
            ka.push_back(a[i]);
    for (std::size_t j = 0; j < b.size(); ++j)
        if (!d.changed_b[j])
            kb.push_back(b[j]);
    // EXPECT rather than ASSERT, since a fatal assertion can be used only in a function returning
    // void.
    EXPECT_EQ(ka, kb);
    return ka.size();
}

TEST(LineDiff, SmallInputsGiveALongestCommonSubsequence) {
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        // Lengths run from 0 to 29 over 1 to 6 distinct values, so empty sides and heavy
        // repetition both occur.
        std::vector<std::uint32_t> a(random() % 30), b(random() % 30);
        const std::uint32_t alphabet = 1 + random() % 6;
        for (auto& x : a)
            x = random() % alphabet;
        for (auto& x : b)
            x = random() % alphabet;
        const LineDiff d = diff_ids(a, b);
        // Fatal, because common_length indexes the flags by the sizes of a and b.
        ASSERT_EQ(d.changed_a.size(), a.size());
        ASSERT_EQ(d.changed_b.size(), b.size());
        EXPECT_EQ(common_length(d, a, b), lcs(a, b)) << "round " << round;
    }
}

// The common start is taken over the lines with a counterpart, skipping the others: the first
// Y of b pairs with a's Y past a's lone U, as when nothing is cut off before the search.
TEST(LineDiff, CommonEndsSkipLinesWithoutACounterpart) {
    EXPECT_EQ(shape(words("X U Y"), words("X Y W Y")), "X=X U> Y=Y <W <Y ");
    EXPECT_EQ(shape(words("Y W Y X"), words("Y U X")), "Y=Y W~U Y> X=X ");
}

TEST(LineDiff, PathologicalInputsStayValid) {
    // Two lines repeated in different rhythms: the costly case for an unbounded search.
    std::vector<std::uint32_t> a(60000), b(60000);
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = i % 2;
        b[i] = (i / 3) % 2;
    }
    const LineDiff d = diff_ids(a, b);
    // Each side holds 30000 zeros, so keeping just those already gives a common subsequence of
    // that length.
    EXPECT_GE(common_length(d, a, b), 30000u);

    // Nothing in common: everything faces a blank or a changed line.
    std::vector<std::uint32_t> c(50000), e(50000);
    for (std::size_t i = 0; i < c.size(); ++i) {
        c[i] = static_cast<std::uint32_t>(i);
        e[i] = static_cast<std::uint32_t>(i + c.size());
    }
    EXPECT_EQ(common_length(diff_ids(c, e), c, e), 0u);
}

} // namespace
} // namespace cotejo
