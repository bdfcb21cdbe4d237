/*
 * Runs RESUMIR over pairs of small in-memory modules and checks the two-column listing it leaves
 * in the summary table. Module 1's lines fill the first column, then module 2's lines go beside
 * them by row number, rewriting the rows that exist and appending once those run out. One list of
 * cases feeds three tests: the plain run, a run into the compact table, and a run with one source
 * standing for both modules. The remaining tests look at what a run leaves behind: counters,
 * progress calls and the row buffer.
 */
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace cotejo {
namespace {

using testing::Bench;
using testing::module;
using testing::region;
using testing::Row;
using testing::rows_of;

// An empty text on one side of an expected row means that module had no line left for that row.
struct SummaryCase {
    const char* name;
    std::string one;
    std::string two;
    std::string table;
    std::vector<Row> expected;
};

// Rows pair by position, not by content: with one more line in module 2, its "A" faces module 1's
// "END" and its own "END" gets a row with a blank left side. A change that matched equal lines
// would break these expectations.
std::vector<SummaryCase> summary_cases() {
    // Seven lines go in and six rows come out, because the listing stops at the record's indented
    // END. The same text also serves the case that asks for "U", a label it does not contain.
    const std::string plain = region(
        {"T FILE,PRE(T)", "K KEY(T:A)", "Record RECORD", "A LONG", "B LONG", "  END", "END"});
    const std::vector<Row> plain_rows = {{"T FILE,PRE(T)", "T FILE,PRE(T)"},
                                         {"K KEY(T:A)", "K KEY(T:A)"},
                                         {"RECORD RECORD", "RECORD RECORD"},
                                         {"A LONG", "A LONG"},
                                         {"B LONG", "B LONG"},
                                         {"  END", "  END"}};
    // Expected texts are in upper case whatever the case of the source. In the case of the long
    // line, "T FILE," takes 7 of the 150 characters, so 143 X's remain and the differing tails
    // drop out, which makes both sides equal.
    return {
        {"no group: FILE line through the record's END, the closing END not listed", plain, plain,
         "T", plain_rows},
        {"group between fields: listing stops at the group's END",
         region({"T FILE,", "Record RECORD", "a long", "G GROUP", "x long", "  END", "b long",
                 "  END", "END"}),
         region({"T FILE,", "Record RECORD", "a long", "G GROUP", "x long", "  END", "c long",
                 "  END", "END"}),
         "T",
         {{"T FILE,", "T FILE,"},
          {"RECORD RECORD", "RECORD RECORD"},
          {"A LONG", "A LONG"},
          {"G GROUP", "G GROUP"},
          {"X LONG", "X LONG"},
          {"  END", "  END"}}},
        {"module 2 longer",
         region({"T FILE,", "Record RECORD", "END"}),
         region({"T FILE,", "Record RECORD", "A", "END"}),
         "T",
         {{"T FILE,", "T FILE,"}, {"RECORD RECORD", "RECORD RECORD"}, {"END", "A"}, {"", "END"}}},
        {"module 2 shorter",
         region({"T FILE,", "Record RECORD", "A", "END"}),
         region({"T FILE,", "Record RECORD", "END"}),
         "T",
         {{"T FILE,", "T FILE,"}, {"RECORD RECORD", "RECORD RECORD"}, {"A", "END"}, {"END", ""}}},
        {"case and trailing blanks list alike; leading and inner blanks do not",
         region({"T FILE,", "Record RECORD", "a  long   ", " b long", "END"}),
         region({"t FILE,", "Record RECORD", "A  LONG", "b long", "END"}),
         "T",
         {{"T FILE,", "T FILE,"},
          {"RECORD RECORD", "RECORD RECORD"},
          {"A  LONG", "A  LONG"},
          {" B LONG", "B LONG"},
          {"END", "END"}}},
        {"a line longer than 150 keeps its first 150",
         region({"T FILE," + std::string(150, 'x') + "tail1", "Record RECORD", "END"}),
         region({"T FILE," + std::string(150, 'x') + "tail2", "Record RECORD", "END"}),
         "T",
         {{"T FILE," + std::string(143, 'X'), "T FILE," + std::string(143, 'X')},
          {"RECORD RECORD", "RECORD RECORD"},
          {"END", "END"}}},
        {"a label that merely begins like the requested one is not listed",
         region({"TT FILE,", "Record RECORD", "END", "T FILE,", "Record RECORD", "END"}),
         "",
         "T",
         {{"T FILE,", ""}, {"RECORD RECORD", ""}, {"END", ""}}},
        {"a blank name lists the tables with FILE, in column 1",
         region({"FILE,one", "Record RECORD", "END", "X FILE,", "Record RECORD", "END"}),
         "",
         "",
         {{"FILE,ONE", ""}, {"RECORD RECORD", ""}, {"END", ""}}},
        {"label twice in module 1, once in module 2: the module-2 block faces the first",
         region({"T FILE,", "Record RECORD", "END", "T FILE,", "Record RECORD", "A", "END"}),
         region({"T FILE,", "Record RECORD", "END"}),
         "T",
         {{"T FILE,", "T FILE,"},
          {"RECORD RECORD", "RECORD RECORD"},
          {"END", "END"},
          {"T FILE,", ""},
          {"RECORD RECORD", ""},
          {"A", ""},
          {"END", ""}}},
        {"found in module 2 only",
         "",
         region({"T FILE,", "Record RECORD", "END"}),
         "T",
         {{"", "T FILE,"}, {"", "RECORD RECORD"}, {"", "END"}}},
        {"found in neither", plain, plain, "U", {}},
        {"record line missing: the head runs on to the next Record line",
         region({"T FILE,", "record RECORD", "A", "END", "U FILE,", "Record RECORD", "B", "END"}),
         "",
         "T",
         {{"T FILE,", ""},
          {"RECORD RECORD", ""},
          {"A", ""},
          {"END", ""},
          {"U FILE,", ""},
          {"RECORD RECORD", ""},
          {"B", ""},
          {"END", ""}}},
        {"tabs are expanded before listing",
         region({"T\tFILE,", "Record\tRECORD", "\tEND"}),
         region({"T       FILE,", "Record  RECORD", "        END"}),
         "T",
         {{"T       FILE,", "T       FILE,"},
          {"RECORD  RECORD", "RECORD  RECORD"},
          {"        END", "        END"}}},
    };
}

TEST(Summary, RESUMIRListsBothModulesSideBySide) {
    for (const SummaryCase& c : summary_cases()) {
        // A new bench for each case, so no rows or working variables carry over from the one
        // before.
        Bench bench(c.one, c.two);
        bench.archivo_resumen = c.table;
        bench.analysis.RESUMIR();
        EXPECT_EQ(rows_of(bench.resumen), c.expected) << c.name;
        // The closing message is expected even when nothing was listed, as in the case found in
        // neither module.
        EXPECT_EQ(bench.analysis.ACCION1.str(), "PROCESO FINALIZADO") << c.name;
        EXPECT_TRUE(bench.analysis.ACCION2.blank()) << c.name;
    }
}

// The table that keeps only the texts holds what the fixed-length one holds, whatever RESUMIR
// and a reader do with it: rows appended, fetched, rewritten, read in turn, emptied.
TEST(Summary, TheTableOfTextsHoldsWhatTheRecordTableHolds) {
    for (const SummaryCase& c : summary_cases()) {
        SCOPED_TRACE(c.name);
        MemoryTextSource one(c.one), two(c.two);
        CompactSummaryTable compact;
        SummaryName name;
        name = c.table;
        ::cotejo::testing::RecordingSink sink;
        // The Analysis is a temporary that is gone after this statement; the rows are read
        // afterwards from the table, which outlives it.
        Analysis(one, two, compact, name, sink).RESUMIR();
        std::vector<::cotejo::testing::Row> rows;
        // tabla1 and tabla2 count rows from 0, while fetch below counts them from 1.
        for (std::size_t i = 0; i < compact.size(); ++i)
            rows.push_back({std::string(compact.tabla1(i)), std::string(compact.tabla2(i))});
        EXPECT_EQ(rows, c.expected);
    }
    MemorySummaryTable fixed;
    CompactSummaryTable compact;
    // Fetching moves both tables' row buffers, so after a call with rows in them both buffers hold
    // the last row. The ASSERT inside leaves only this lambda, not the whole test.
    const auto same = [&] {
        EXPECT_EQ(fixed.count(), compact.count());
        for (std::int64_t n = 1; n <= fixed.count(); ++n) {
            ASSERT_TRUE(fixed.fetch(n) && compact.fetch(n));
            EXPECT_EQ(fixed.record().TABLA1.view(), compact.record().TABLA1.view());
            EXPECT_EQ(fixed.record().TABLA2.view(), compact.record().TABLA2.view());
        }
    };
    // Both tables go through the same steps by way of their common base, so a difference found by
    // same() comes from the table and not from the calls. The casts give the braced list a single
    // element type, which the loop needs.
    for (SummaryTable* t :
         {static_cast<SummaryTable*>(&fixed), static_cast<SummaryTable*>(&compact)}) {
        t->record().TABLA1 = "  A LONG   ";
        t->record().TABLA2 = std::string(150, 'x');
        t->append();
        // Only TABLA1 is set again before the second append, so row 2 also shows what the first
        // append left in TABLA2.
        t->record().TABLA1 = "";
        t->append();
        // The rewrite applies to the row fetched here, so row 1 goes from 150 characters in TABLA2
        // to the single "B".
        ASSERT_TRUE(t->fetch(1));
        t->record().TABLA2 = "B";
        t->rewrite();
        // Two rows were appended, so 3 is just past the end. The reading in turn that follows must
        // still begin at row 1 and give exactly two rows.
        EXPECT_FALSE(t->fetch(3));
        t->start();
        EXPECT_TRUE(t->read_next() && t->read_next());
        EXPECT_FALSE(t->read_next());
    }
    same();
    fixed.empty();
    compact.empty();
    EXPECT_EQ(fixed.record().TABLA1.view(), compact.record().TABLA1.view()); // the buffer stays
    same();
}

TEST(Summary, RegistrosPunteroAndProgress) {
    Bench bench(region({"T FILE,", "Record RECORD", "A", "END", "U FILE,", "T FILE,",
                        "Record RECORD", "END"}),
                region({"T FILE,", "Record RECORD", "END", "V FILE,"}));
    // A row left from earlier: the count of 7 below, not 8, shows that RESUMIR empties the table
    // before listing.
    bench.resumen.record().TABLA1 = "old";
    bench.resumen.append();
    bench.archivo_resumen = "T";
    bench.analysis.RESUMIR();
    // Module 1 has two T blocks, of four and three lines, which make the 7 rows. Module 2's three
    // lines rewrite the first three of them and add none.
    EXPECT_EQ(bench.resumen.count(), 7);
    EXPECT_EQ(bench.analysis.REGISTROS, 7);
    // One past the third row, the last that module 2 wrote.
    EXPECT_EQ(bench.analysis.PUNTERO, 4);
    // The label on module 2's last line, although that table was not asked for: NOMBRE follows the
    // lines read, not the lines listed.
    EXPECT_EQ(bench.analysis.NOMBRE.str(), "V");
    // One "2:T" for each T block listed, two in module 1 and one in module 2; U and V are passed
    // over without a call.
    const std::vector<std::string> expected = {"1:RESUMEN 1", "2:T", "2:T", "1:RESUMEN 2", "2:T"};
    EXPECT_EQ(bench.sink.calls, expected);
}

// The row buffer ends as module 2's last write leaves it: the row it rewrote or appended last,
// or module 1's last row when module 2 lists nothing, or as it was when neither lists a line.
TEST(Summary, TheRowBufferEndsOnModule2sLastRow) {
    const std::string longer = region(
        {"T FILE,", "Record RECORD", "A", "END", "U FILE,", "T FILE,", "Record RECORD", "END"});
    const std::string shorter = region({"T FILE,", "Record RECORD", "END", "V FILE,"});
    const std::string none = region({"V FILE,", "Record RECORD", "END"});
    struct Case {
        const char* name;
        std::string one, two;
        Row record;
    };
    // Worked through: longer lists seven rows and shorter three. With longer first, module 2's
    // last write is row 3, where "A" already stands, giving "A" and "END". With shorter first, row
    // 7 is appended with nothing on the left. With module 2 listing nothing, module 1's last "END"
    // remains beside a blank that replaced "row".
    const std::vector<Case> cases = {
        {"module 2 lists fewer lines", longer, shorter, {"A", "END"}},
        {"module 2 lists more lines", shorter, longer, {"", "END"}},
        {"module 2 lists nothing", longer, none, {"END", ""}},
        {"neither lists a line", none, none, {"old", "row"}},
    };
    for (const Case& c : cases) {
        Bench bench(c.one, c.two);
        // Set in the buffer but not appended, so these texts survive only if the run writes no row
        // at all.
        bench.resumen.record().TABLA1 = "old";
        bench.resumen.record().TABLA2 = "row";
        bench.archivo_resumen = "T";
        bench.analysis.RESUMIR();
        const Row record{bench.resumen.record().TABLA1.str(), bench.resumen.record().TABLA2.str()};
        EXPECT_EQ(record, c.record) << c.name;
    }
}

// Both modules one source, which cannot be listed at two places at once: the same rows, buffer,
// working variables and progress as two sources of the same text.
TEST(Summary, OneSourceAsBothModules) {
    for (const SummaryCase& c : summary_cases()) {
        // The reference run uses the first module's text twice; c.two and c.expected play no part
        // here, since they describe a different pair.
        Bench two_sources(c.one, c.one);
        two_sources.archivo_resumen = c.table;
        two_sources.analysis.RESUMIR();

        MemoryTextSource source(c.one);
        MemorySummaryTable resumen;
        SummaryName archivo_resumen(c.table);
        testing::RecordingSink sink;
        // The same object is passed for both modules, so any reading position it keeps is shared
        // between the two listings.
        Analysis analysis(source, source, resumen, archivo_resumen, sink);
        analysis.RESUMIR();

        EXPECT_EQ(rows_of(resumen), rows_of(two_sources.resumen)) << c.name;
        EXPECT_EQ(resumen.record().TABLA1.str(), two_sources.resumen.record().TABLA1.str());
        EXPECT_EQ(resumen.record().TABLA2.str(), two_sources.resumen.record().TABLA2.str());
        // Comparing the calls in order also checks that module 1 is still reported before module
        // 2.
        EXPECT_EQ(sink.calls, two_sources.sink.calls) << c.name;
        EXPECT_EQ(analysis.NOMBRE.str(), two_sources.analysis.NOMBRE.str()) << c.name;
        EXPECT_EQ(analysis.REGISTROS, two_sources.analysis.REGISTROS) << c.name;
        EXPECT_EQ(analysis.PUNTERO, two_sources.analysis.PUNTERO) << c.name;
    }
}

} // namespace
} // namespace cotejo
