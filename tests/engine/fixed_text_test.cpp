/*
 * Pins down how fixed-width text is stored, compared and uppercased, then holds upper_copy to
 * upper's result. Because upper is the reference there, its own rule is checked against a literal.
 */
#include "engine/fixed_text.h"
#include "engine/line_tests.h"

#include <gtest/gtest.h>

namespace cotejo {

TEST(FixedText, StoreKeepsLeftmostAndPads) {
    FixedText<5> t("abcdefg");
    EXPECT_EQ(t.view(), "abcde");
    t = "ab";
    EXPECT_EQ(t.view(), "ab   ");
    EXPECT_EQ(t.str(), "ab");
}

TEST(FixedText, EqualityIgnoresTrailingBlanksButNotCaseOrLeadingBlanks) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"ABC", "ABC   ", true}, {"ABC", "abc", false},  {" ABC", "ABC", false},
        {"", "   ", true},       {"A B", "A  B", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(same_text(c.a, c.b), c.equal) << c.a << "|" << c.b;
    EXPECT_TRUE(FixedText<20>("ABC") == FixedText<100>("ABC"));
}

TEST(FixedText, UpperTouchesOnlyAsciiLetters) {
    // '{' comes right after 'z' in ASCII, so a letter range that runs one too far fails here.
    EXPECT_EQ(upper("abz\xe1\xf1{}AZ09"), "ABZ\xe1\xf1{}AZ09");
}

} // namespace cotejo

namespace cotejo {

TEST(ListedLine, UpperCopyMatchesTheByteRuleForEveryByte) {
    std::string all;
    for (int round = 0; round < 3; ++round)
        for (int c = 0; c < 256; ++c)
            all.push_back(static_cast<char>(c));
    // Starts 0 to 8 shift the byte values against blocks of up to eight bytes and vary the length
    // from 768 down to 760.
    for (std::size_t start = 0; start < 9; ++start) {
        const std::string from = all.substr(start);
        std::string to(from.size(), '?');
        upper_copy(from.data(), from.size(), to.data());
        EXPECT_EQ(to, upper(from)) << start;
    }
}

TEST(ListedLine, UpperCopyOfEveryLengthWritesOnlyItsBytes) {
    std::string text;
    for (int i = 0; i < 48; ++i)
        text.push_back("aZz`{@\xe1\xfam"[i % 9]);
    for (std::size_t n = 0; n <= text.size(); ++n) {
        // One byte longer than the text, so even at n = 48 a '?' remains to show a write past the
        // end.
        std::string to(text.size() + 1, '?');
        upper_copy(text.data(), n, to.data());
        EXPECT_EQ(to.substr(0, n), upper(text.substr(0, n))) << n;
        EXPECT_EQ(to.substr(n), std::string(to.size() - n, '?')) << n;
    }
}

} // namespace cotejo
