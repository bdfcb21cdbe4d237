/*
 * Compares the text of unified_hunks with exact expected strings, so headers, context lines, CRs
 * and the marker for a missing last LF must match byte for byte. The cases go from empty and equal
 * inputs to the joining of neighbouring hunks, the function line in a header and the placing of an
 * insertion.
 */
#include "engine/unified_diff.h"

#include <gtest/gtest.h>

#include <string>

namespace cotejo {
namespace {

// Both ends are included: numbered(3, 5) gives "3\n4\n5\n". A from above to gives an empty text.
std::string numbered(int from, int to, const std::string& prefix = "") {
    std::string text;
    for (int n = from; n <= to; ++n)
        text += prefix + std::to_string(n) + "\n";
    return text;
}

// Each expected text is what git diff prints after its "+++" line for the same two files.
TEST(UnifiedHunks, AsGitPrintsThem) {
    // Ten more than the 80 bytes a header keeps, so the expected header ends inside the label.
    const std::string long_label(90, 'L');
    struct Case {
        const char* what;
        std::string a, b, expected;
    } const cases[] = {
        {"equal", "a\nb\n", "a\nb\n", ""},
        {"from nothing", "", "x\ny\n", "@@ -0,0 +1,2 @@\n+x\n+y\n"},
        {"to nothing", "x\ny\n", "", "@@ -1,2 +0,0 @@\n-x\n-y\n"},
        {"one line each, no count", "x\n", "y\n", "@@ -1 +1 @@\n-x\n+y\n"},
        {"no last LF on either side", "a\nb", "a\nc",
         "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+c\n"
         "\\ No newline at end of file\n"},
        {"last LF added", "a\nb", "a\nb\n",
         "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
        {"last LF dropped", "a\nb\n", "a\nb",
         "@@ -1,2 +1,2 @@\n a\n-b\n+b\n\\ No newline at end of file\n"},
        {"CR stays in its line", "a\r\nb\r\n", "a\r\nB\r\n", "@@ -1,2 +1,2 @@\n a\r\n-b\r\n+B\r\n"},
        {"seven lines apart: two hunks", numbered(1, 16),
         "1\nX\n" + numbered(3, 9) + "Y\n" + numbered(11, 16),
         "@@ -1,5 +1,5 @@\n 1\n-2\n+X\n 3\n 4\n 5\n@@ -7,7 +7,7 @@\n 7\n 8\n 9\n-10\n+Y\n"
         " 11\n 12\n 13\n"},
        {"six lines apart: one hunk", numbered(1, 16),
         "1\nX\n" + numbered(3, 8) + "Y\n" + numbered(10, 16),
         "@@ -1,12 +1,12 @@\n 1\n-2\n+X\n 3\n 4\n 5\n 6\n 7\n 8\n-9\n+Y\n 10\n 11\n 12\n"},
        {"the nearest function line above each hunk",
         "Proc1 PROCEDURE\n  a\n  b\n  c\n  d\n  e\n$x\n  f\n  g\n  h\n  i\n  j\n  k\n  l\n  m\n  "
         "n\n",
         "Proc1 PROCEDURE\n  a\n  b\n  c\n  D\n  e\n$x\n  f\n  g\n  h\n  i\n  j\n  k\n  l\n  M\n  "
         "n\n",
         "@@ -2,7 +2,7 @@ Proc1 PROCEDURE\n   a\n   b\n   c\n-  d\n+  D\n   e\n $x\n   f\n"
         "@@ -12,5 +12,5 @@ $x\n   j\n   k\n   l\n-  m\n+  M\n   n\n"},
        {"none between two hunks: the last one found stays", "F\n" + numbered(1, 16, " "),
         "F\n" + numbered(1, 4, " ") + " X\n" + numbered(6, 13, " ") + " Y\n" +
             numbered(15, 16, " "),
         "@@ -3,7 +3,7 @@ F\n  2\n  3\n  4\n- 5\n+ X\n  6\n  7\n  8\n@@ -12,6 +12,6 @@ F\n  11\n"
         "  12\n  13\n- 14\n+ Y\n  15\n  16\n"},
        {"an insertion that could stand higher goes where git puts it", "M\n\n  CODE\n",
         "M x\n\n  MAP\n  END\n\n  CODE\n",
         "@@ -1,3 +1,6 @@\n-M\n+M x\n+\n+  MAP\n+  END\n \n   CODE\n"},
        {"function line cut to 80 bytes, its blanks dropped", long_label + "   \n1\n2\n3\n4\n",
         long_label + "   \n1\n2\n3\n5\n",
         "@@ -2,4 +2,4 @@ " + long_label.substr(0, 80) + "\n 1\n 2\n 3\n-4\n+5\n"},
    };
    // A failed case does not stop the loop, so its name goes into the message to tell which one it
    // was.
    for (const Case& c : cases)
        EXPECT_EQ(unified_hunks(c.a, c.b), c.expected) << c.what;
}

} // namespace
} // namespace cotejo
