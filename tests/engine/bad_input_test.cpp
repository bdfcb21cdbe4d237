/*
 * Feeds the analysis modules that no editor would write: empty, binary, cut short by Ctrl-Z, very
 * long, or with mixed line ends. A Bench holds a pair of modules with their analysis and its
 * results, and the tests read the table counts and summary rows from it after a run. One test sets
 * the separate steps against run_comparison, which must give the same result, and the last calls
 * find_region_line directly on the bytes.
 */
#include "engine_fixture.h"

#include "engine/module_checks.h"

#include <gtest/gtest.h>

#include <random>

namespace cotejo {
namespace {

using testing::Bench;
using testing::counts_of;
using testing::rows_of;

// The standard fixes the output of mt19937 for a given seed, so a failure with these bytes can be
// repeated on any platform.
std::string random_bytes(std::uint32_t seed, std::size_t size) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

// Pairs each of the eight modules with each, itself included, in both orders: 64 pairs. The
// expected values come from the step-by-step run, so nothing has to be worked out by hand for the
// binary modules.
TEST(BadInput, AnyBytesRunToTheEndAndBothMarkStepsAgree) {
    const std::string region = "!region File Declaration\r\nT FILE,\r\nRecord RECORD\r\n";
    const std::vector<std::pair<const char*, std::string>> modules = {
        {"empty", ""},
        {"only Ctrl-Z", std::string(1000, '\x1a')},
        {"NUL bytes", std::string(5000, '\0')},
        {"high bytes", region + std::string(3000, '\xe9') + "\r\nEND\r\n"},
        {"binary", random_bytes(7, 200000)},
        {"binary after a region start", region + random_bytes(8, 200000)},
        {"megabyte line without CR LF", region + std::string(2 * 1024 * 1024, 'x')},
        {"LF only", "!region File Declaration\nT FILE,\nRecord RECORD\nA\nEND\n"},
    };
    for (const auto& [name1, one] : modules) {
        for (const auto& [name2, two] : modules) {
            Bench reference(one, two);
            // These three steps build on each other's results and must keep this order.
            reference.analysis.ANALIZAR1();
            reference.analysis.ANALIZAR2();
            reference.analysis.DEPURAR_POR_TABLA();
            // A second Bench is needed because the counts and rows of the first run stay in its
            // analysis and summary.
            Bench fast(one, two);
            fast.analysis.run_comparison();
            EXPECT_EQ(counts_of(fast.analysis.TABLAS1), counts_of(reference.analysis.TABLAS1))
                << name1 << " / " << name2;
            EXPECT_EQ(rows_of(fast.resumen), rows_of(reference.resumen)) << name1 << " / " << name2;
        }
    }
}

TEST(BadInput, OnlyCtrlZAndEmptyYieldNothing) {
    for (const std::string& bytes :
         {std::string(), std::string("\x1a"), std::string("\x1a\x1a!region File Declaration")}) {
        // In the third input the Ctrl-Z bytes stand before a region line, and still no table may
        // be found: what follows them is not read.
        Bench bench(bytes, bytes);
        bench.analysis.run_comparison();
        EXPECT_EQ(bench.analysis.TABLAS1.count(), 0);
        bench.archivo_resumen = "";
        bench.analysis.RESUMIR();
        EXPECT_EQ(bench.resumen.count(), 0);
    }
}

// Uses 40000 fields because a signed 16-bit number ends at 32767; a count kept in one would turn
// negative.
TEST(BadInput, CountsAndRowNumbersPastSixteenBits) {
    std::string one = "!region File Declaration\r\nBIG FILE,\r\nRecord RECORD\r\n";
    for (int i = 0; i < 40000; ++i)
        one += "F LONG\r\n";
    one += "END\r\n";
    std::string two = one;
    // The last five characters are END and its CR LF, so the extra field goes in just before END
    // and stays inside the record.
    two.insert(two.size() - 5, "F LONG\r\n");
    Bench bench(one, two);
    bench.analysis.run_comparison();
    ASSERT_EQ(bench.analysis.TABLAS1.count(), 1);
    EXPECT_EQ(bench.analysis.TABLAS1.at(1).CAMPOS1, 40000);
    EXPECT_EQ(bench.analysis.TABLAS1.at(1).CAMPOS2, 40001);
    EXPECT_EQ(bench.analysis.TABLAS1.at(1).DIFERENTES.view(), "*");
    // The second module has 40004 lines from BIG to END: 40001 fields and three others.
    EXPECT_EQ(bench.resumen.count(), 40004);
    EXPECT_EQ(bench.analysis.REGISTROS, 40003);
    EXPECT_EQ(bench.analysis.PUNTERO, 40005);
}

// A module whose first lines end in LF alone and the rest in CR LF: read at CR LF, its region
// line is inside one long line, whether or not it lies in the 200 characters kept of it.
TEST(BadInput, RegionLineAmongLfLineEnds) {
    const std::string region = "!region File Declaration";
    const std::string tables = "T FILE,DRIVER('X')\r\nRecord RECORD\r\nA LONG\r\n END\r\n END\r\n";
    const std::string lf_lines(30, 'x');
    std::string lf_head; // more than 200 characters of LF lines
    // Ten lines of 31 characters make 310, so whatever follows lies past the 200 that are kept.
    for (int i = 0; i < 10; ++i)
        lf_head += lf_lines + "\n";
    struct Case {
        const char* what;
        std::string bytes;
        RegionLine expected;
    } const cases[] = {
        {"all CR LF", "  MAP\r\n" + region + "\r\n" + tables, RegionLine::Found},
        {"no region", "  MAP\r\n  END\r\n", RegionLine::Missing},
        {"no region, LF lines first", lf_head + "  END\r\n", RegionLine::Missing},
        {"in the LF stretch, within the line kept", "  MAP\n" + region + "\n" + tables,
         RegionLine::AmongLfEnds},
        {"in the LF stretch, past the line kept", lf_head + region + "\n" + tables,
         RegionLine::AmongLfEnds},
        {"the line after the LF stretch", lf_head + region + "\r\n" + tables,
         RegionLine::AmongLfEnds},
        {"after the LF stretch", lf_head + "  END\r\n" + region + "\r\n" + tables,
         RegionLine::Found},
        {"a short LF stretch ending on the region line", "  MAP\n" + region + "\r\n" + tables,
         RegionLine::Found},
    };
    // The short stretch in the last case is found because the region line itself ends in CR LF and
    // still fits in the kept part; after 310 characters the same line is reported as AmongLfEnds.
    for (const Case& c : cases) {
        MemoryByteSource bytes(c.bytes);
        EXPECT_EQ(find_region_line(bytes), c.expected) << c.what;
    }
}

} // namespace
} // namespace cotejo
