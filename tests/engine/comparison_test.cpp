/*
 * Feeds pairs of small hand-written modules through the scans and the purge, then compares the
 * final list, the progress calls and the leftover working variables with literal expectations. The
 * inputs come from table and regioned, so a case states little more than its file heads and field
 * lines. A fresh Bench holds both modules in memory, and ANALIZAR1, ANALIZAR2 and a purge run on
 * it in that order. Where both purges are tried, DEPURAR and DEPURAR_POR_TABLA must meet the same
 * expectation.
 */
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace cotejo {
namespace {

using testing::Bench;
using testing::Counts;
using testing::counts_of;
using testing::module;
using testing::region;

// One key line goes into each table, which is why the counts expected below have 1 in both key
// columns. The two closing lines end the record and then the file; a group among the fields has to
// bring its own END.
std::string table(const std::string& head, std::initializer_list<std::string> fields) {
    std::string bytes = head + "\r\n  K KEY(A)\r\nRecord RECORD\r\n";
    for (const std::string& f : fields)
        bytes += f + "\r\n";
    return bytes + "  END\r\nEND\r\n";
}

// Tables outside these two markers are not scanned: the last case passes a bare table as module 2
// and expects an empty list.
std::string regioned(const std::string& tables) {
    return "!region File Declaration\r\n" + tables + "!endregion\r\n";
}

struct RunCase {
    const char* name;
    std::string one;
    std::string two;
    // In list order: the label, then fields, groups and keys of module 1, the same three of module
    // 2, and the mark.
    std::vector<Counts> expected;
};

// VENDEDOR contains the letters END, so as the first field line it leaves module 2 with no field
// counted and the table is dropped. In the group case the mark ignores what follows the group's
// END, yet A2 is still counted: fields go from 1 to 2 while the mark stays blank, and X, inside
// the group, is in neither count. In the column case the lines agree for 150 characters and differ
// at the 151st.
std::vector<RunCase> run_cases() {
    const std::string a = table("A FILE,", {"A1 LONG", "A2 LONG"});
    return {
        {"only in module 1, only in module 2",
         regioned(a + table("B FILE,", {"B1"})),
         regioned(a + table("C FILE,", {"C1"})),
         {{"A", 2, 0, 1, 2, 0, 1, " "}}},
        {"identical, case, trailing blanks and tabs give no mark",
         regioned(table("A FILE,", {"a1\tLONG   "})),
         regioned(table("a FILE,", {"A1      long"})),
         {{"A", 1, 0, 1, 1, 0, 1, " "}}},
        {"indentation and inner spacing are marked",
         regioned(table("A FILE,", {"A1 LONG"})),
         regioned(table("A FILE,", {" A1 LONG"})),
         {{"A", 1, 0, 1, 1, 0, 1, "*"}}},
        {"inner spacing",
         regioned(table("A FILE,", {"A1 LONG"})),
         regioned(table("A FILE,", {"A1  LONG"})),
         {{"A", 1, 0, 1, 1, 0, 1, "*"}}},
        {"no field counted in module 2: dropped",
         regioned(table("A FILE,", {"A1"})),
         regioned(table("A FILE,", {"VENDEDOR LONG", "A1"})),
         {}},
        {"record line not recognised and module 2 ends in Keys: dropped",
         regioned(table("A FILE,", {"A1"})),
         module({"!region File Declaration", "A FILE,", "record RECORD", "A1", "END"}),
         {}},
        {"a difference after the first group gives no mark but changes the counts",
         regioned(table("A FILE,", {"G GROUP", "X", "  END", "A1"})),
         regioned(table("A FILE,", {"G GROUP", "X", "  END", "A1", "A2"})),
         {{"A", 1, 1, 1, 2, 1, 1, " "}}},
        {"a difference beyond column 150 gives no mark",
         regioned(table("A FILE,", {std::string(150, 'f') + "1"})),
         regioned(table("A FILE,", {std::string(150, 'f') + "2"})),
         {{"A", 1, 0, 1, 1, 0, 1, " "}}},
        {"a field added at the end in module 2 is marked",
         regioned(table("A FILE,", {"A1"})),
         regioned(table("A FILE,", {"A1", "A2"})),
         {{"A", 1, 0, 1, 2, 0, 1, "*"}}},
        {"label twice in module 1: the second is purged, the first compared against both blocks",
         regioned(a + table("A FILE,", {"A9"})),
         regioned(a),
         {{"A", 2, 0, 1, 2, 0, 1, "*"}}},
        {"label twice in module 2: both blocks listed",
         regioned(a),
         regioned(a + a),
         {{"A", 2, 0, 1, 2, 0, 1, "*"}}},
        {"list order is module 1's",
         regioned(table("B FILE,", {"B1"}) + a),
         regioned(a + table("B FILE,", {"B1"})),
         {{"B", 1, 0, 1, 1, 0, 1, " "}, {"A", 2, 0, 1, 2, 0, 1, " "}}},
        {"no region in module 2", regioned(a), a, {}},
    };
}

TEST(Comparison, FinalListCountsAndMarks) {
    for (const RunCase& c : run_cases()) {
        // The purge changes TABLAS1 in place, so each one needs its own Bench; a shared one would
        // hand the second purge an already reduced list.
        for (bool by_table : {false, true}) {
            Bench bench(c.one, c.two);
            bench.analysis.ANALIZAR1();
            bench.analysis.ANALIZAR2();
            if (by_table)
                bench.analysis.DEPURAR_POR_TABLA();
            else
                bench.analysis.DEPURAR();
            EXPECT_EQ(counts_of(bench.analysis.TABLAS1), c.expected)
                << c.name << (by_table ? " (by table)" : "");
        }
    }
}

// B is the same in both modules, A differs in its field, and C and D exist on one side each.
// Summaries are made for A and B, in module 1's order, and C and D get none.
TEST(Comparison, ProgressSequenceAndFinalState) {
    const std::string one =
        regioned(table("A FILE,", {"A1"}) + table("B FILE,", {"B1"}) + table("C FILE,", {"C1"}));
    const std::string two =
        regioned(table("B FILE,", {"B1"}) + table("A FILE,", {"A2"}) + table("D FILE,", {"D1"}));
    for (bool by_table : {false, true}) {
        Bench bench(one, two);
        bench.resumen.record().TABLA1 = "left from before";
        bench.resumen.append();
        if (by_table) {
            bench.analysis.ANALIZAR1();
            bench.analysis.ANALIZAR2();
            bench.analysis.DEPURAR_POR_TABLA();
            // run_comparison makes one window refresh more than DEPURAR_POR_TABLA, so this call
            // evens out the two paths and one expected list, ending in two W entries, serves both.
            bench.sink.refresh_window();
        } else {
            bench.analysis.run_comparison();
        }
        const std::vector<std::string> expected = {"1:ANALISIS ARCHIVO 1",
                                                   "2:A",
                                                   "2:B",
                                                   "2:C",
                                                   "1:ANALISIS ARCHIVO 2",
                                                   "2:B",
                                                   "2:A",
                                                   "2:D",
                                                   "1:RESUMEN 1",
                                                   "2:A",
                                                   "1:RESUMEN 2",
                                                   "2:A",
                                                   "1:RESUMEN 1",
                                                   "2:B",
                                                   "1:RESUMEN 2",
                                                   "2:B",
                                                   "W",
                                                   "W"};
        EXPECT_EQ(bench.sink.calls, expected);
        EXPECT_EQ(
            counts_of(bench.analysis.TABLAS1),
            (std::vector<Counts>{{"A", 1, 0, 1, 1, 0, 1, "*"}, {"B", 1, 0, 1, 1, 0, 1, " "}}));
        EXPECT_EQ(bench.analysis.ACCION1.str(), "PROCESO FINALIZADO");
        EXPECT_TRUE(bench.analysis.ACCION2.blank());
        // B was summarised last, while NOMBRE still holds D, the last label of the second scan.
        EXPECT_EQ(bench.archivo_resumen.str(), "B");
        EXPECT_EQ(bench.analysis.NOMBRE.str(), "D");
        EXPECT_EQ(bench.analysis.INDICE, 3);
        // B's block has five lines: the FILE line, the key, the record line, B1 and the record's
        // END. The file's own END is not among them, so REGISTROS and the row count are 5 and
        // PUNTERO stands one past, at 6.
        EXPECT_EQ(bench.analysis.REGISTROS, 5);
        EXPECT_EQ(bench.analysis.PUNTERO, 6);
        ASSERT_EQ(bench.resumen.count(), 5);
        EXPECT_EQ(bench.resumen.rows()[0].TABLA1.str(), "B FILE,");
    }
}

// With no label in common the purge leaves nothing to summarise. The old row survives and both
// texts stay as the second scan left them, without PROCESO FINALIZADO, yet the window is still
// refreshed twice at the end.
TEST(Comparison, EmptyFinalListLeavesTheSummaryAndShowsTheSecondScan) {
    Bench bench(regioned(table("A FILE,", {"A1"})), regioned(table("Z FILE,", {"Z1"})));
    bench.resumen.record().TABLA1 = "left from before";
    bench.resumen.append();
    bench.analysis.run_comparison();
    EXPECT_EQ(bench.analysis.TABLAS1.count(), 0);
    EXPECT_EQ(bench.analysis.ACCION1.str(), "ANALISIS ARCHIVO 2");
    EXPECT_EQ(bench.analysis.ACCION2.str(), "Z");
    ASSERT_EQ(bench.resumen.count(), 1);
    EXPECT_EQ(bench.resumen.rows()[0].TABLA1.str(), "left from before");
    EXPECT_EQ(bench.sink.calls.back(), "W");
    EXPECT_EQ(bench.sink.calls[bench.sink.calls.size() - 2], "W");
}

} // namespace
} // namespace cotejo
