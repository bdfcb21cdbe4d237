/*
 * Tests how the two sides of a summary row become one report line: each side loses its comment and
 * the blanks before it, and the mark tells whether the results differ. A table of cases feeds one
 * parameterised test, which pads both sides to the stored width first.
 */
#include "ui/report/take_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cotejo::report::take_record;

struct Case {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string tabla1;
    std::string tabla2;
    std::string loc1;
    std::string loc2;
    // A star when the printed sides differ, else a blank.
    char mark;
};

std::string padded(std::string text) // as stored in a 150-character field
{
    text.resize(150, ' ');
    return text;
}

class TakeRecord : public ::testing::TestWithParam<Case> {};

TEST_P(TakeRecord, PrintsLinesWithoutCommentsAndMarksDifferences) {
    const Case& c = GetParam();
    const auto values = take_record(padded(c.tabla1), padded(c.tabla2));
    EXPECT_EQ(values.TABLA1, c.loc1);
    EXPECT_EQ(values.TABLA2, c.loc2);
    EXPECT_EQ(values.DIFERENTES, c.mark);
}

// The first exclamation mark starts the comment even inside quotes, so NAME('a!b') and NAME('a!c')
// both end at NAME('a and count as equal. Indentation and letter case do count.
INSTANTIATE_TEST_SUITE_P(
    Rows, TakeRecord,
    ::testing::Values(
        Case{"equal", "NOMBRE      STRING(20)", "NOMBRE      STRING(20)", "NOMBRE      STRING(20)",
             "NOMBRE      STRING(20)", ' '},
        Case{"different_type", "CODIGO LONG", "CODIGO SHORT", "CODIGO LONG", "CODIGO SHORT", '*'},
        Case{"difference_only_in_comment", "CODIGO LONG ! old", "CODIGO LONG ! new", "CODIGO LONG",
             "CODIGO LONG", ' '},
        Case{"bang_in_column_one", "!CODIGO LONG", "CODIGO LONG", "", "CODIGO LONG", '*'},
        Case{"bang_in_column_one_both", "!one", "!two", "", "", ' '},
        Case{"blank_against_only_comment", "", "      ! just a remark", "", "", ' '},
        Case{"bang_inside_quotes", "F STRING(@S20),NAME('a!b')", "F STRING(@S20),NAME('a!c')",
             "F STRING(@S20),NAME('a", "F STRING(@S20),NAME('a", ' '},
        Case{"trailing_blanks_before_comment", "CODIGO LONG      ! x", "CODIGO LONG ! y",
             "CODIGO LONG", "CODIGO LONG", ' '},
        Case{"indentation", "  CODIGO LONG", "    CODIGO LONG", "  CODIGO LONG", "    CODIGO LONG",
             '*'},
        Case{"letter_case", "codigo LONG", "CODIGO LONG", "codigo LONG", "CODIGO LONG", '*'},
        Case{"one_side_blank", "CODIGO LONG", "", "CODIGO LONG", "", '*'}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TakeRecord, FullWidthLineKeepsAllItsCharacters) {
    const std::string full(150, 'X');
    const auto values = take_record(full, full);
    // With no padding to strip, the last character must survive.
    EXPECT_EQ(values.TABLA1.size(), 150u);
    EXPECT_EQ(values.DIFERENTES, ' ');
}

} // namespace
