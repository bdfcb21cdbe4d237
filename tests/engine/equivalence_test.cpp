/*
 * Runs the quicker ways of comparing two modules and the plain ones over the same bytes, and
 * requires both to leave the same state. Input is either made by a Generator from the loop's seed,
 * so a seed named in a failure rebuilds the same pair, or crafted as strings. A Bench then takes
 * it through ANALIZAR1, ANALIZAR2 and a purge, in that order, because the purge works on the
 * TABLAS1 list the scans fill. The region rule and the choice to gather listings are set before
 * the scans. What is left is copied into a plain struct whose defaulted equality compares list,
 * buffers, rows and working variables at once. The last test exercises LabelFeed by itself, with
 * one thread publishing and one reading.
 */
#include "engine_fixture.h"
#include "module_generator.h"

#include "engine/label_feed.h"
#include "engine/line_tests.h"
#include "engine/listings.h"
#include "engine/summary_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>

namespace cotejo {
namespace {

using testing::Bench;
using testing::counts_of;
using testing::rows_of;

using testing::Generator;

// What one run leaves behind, copied out as plain values so that two runs can be compared after
// their benches are gone. It holds the buffers and working variables as well as the list and rows,
// so a quicker path that gets the marks right but leaves another INDICE or row buffer still fails.
struct Outcome {
    std::vector<testing::Counts> list;
    testing::Counts buffer;
    std::vector<testing::Row> rows;
    testing::Row record;
    std::string archivo_resumen, nombre, accion1, accion2;
    std::int64_t indice, registros, puntero;
    int found;
    std::vector<std::string> calls;
    // The defaulted comparison takes in every field, so a field added here is checked without
    // further code. run() fills the struct by position, so the new value must also go into its
    // return list at the same place.
    bool operator==(const Outcome&) const = default;
};

// With `twice`, ANALIZAR2 runs again, which leaves DEPURAR nothing gathered: it reads the modules.
Outcome run(const std::string& one, const std::string& two, bool by_table, bool twice = false,
            RegionRule rule = RegionRule::Marked) {
    Bench bench(one, two);
    bench.analysis.set_region_rule(rule);
    // Plants a known row in both the table and its record buffer before anything runs. A path that
    // fails to clear old rows, or leaves the buffer untouched where the other one writes it, then
    // shows up as a difference.
    bench.resumen.record().TABLA1 = "before";
    bench.resumen.record().TABLA2 = "the run";
    bench.resumen.append();
    bench.analysis.ANALIZAR1();
    bench.analysis.ANALIZAR2();
    if (twice)
        bench.analysis.ANALIZAR2();
    if (by_table)
        bench.analysis.DEPURAR_POR_TABLA();
    else
        bench.analysis.DEPURAR();
    Analysis& a = bench.analysis;
    // counts_of reads the entries of a list, not its buffer. The buffer is therefore copied into a
    // list of its own and appended there, which makes it entry 0 of the result without disturbing
    // TABLAS1.
    TableList buffer_only;
    buffer_only.buffer() = a.TABLAS1.buffer();
    buffer_only.append();
    // Values are matched to the fields of Outcome by position. Several neighbours share a type,
    // such as the three strings and the three integers, so swapping two of them would still
    // compile.
    return {counts_of(a.TABLAS1),
            counts_of(buffer_only)[0],
            rows_of(bench.resumen),
            {bench.resumen.record().TABLA1.str(), bench.resumen.record().TABLA2.str()},
            bench.archivo_resumen.str(),
            std::string(a.NOMBRE.view()),
            std::string(a.ACCION1.view()),
            std::string(a.ACCION2.view()),
            a.INDICE,
            a.REGISTROS,
            a.PUNTERO,
            a.FOUND,
            bench.sink.calls};
}

TEST(Equivalence, OnePassDepurarMatchesTableByTable) {
    // Count the marks over all seeds. Two paths that agreed only because every table came out the
    // same way would otherwise pass unnoticed.
    int marked = 0;
    int unmarked = 0;
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
        Generator gen(seed);
        const std::vector<std::string> lines1 = gen.module1();
        const std::vector<std::string> lines2 = gen.module2(lines1);
        const std::string one = gen.bytes(lines1);
        const std::string two = gen.bytes(lines2);
        // The table-by-table purge is the reference here; the one-pass purge is held to it and not
        // the other way round.
        const Outcome reference = run(one, two, true);
        const Outcome fast = run(one, two, false);
        // List, rows and calls are asserted one by one before the whole Outcome, so that a failure
        // prints the part that differs. The whole comparison after them covers what is left:
        // buffers, names and working variables.
        ASSERT_EQ(fast.list, reference.list) << "seed " << seed;
        ASSERT_EQ(fast.rows, reference.rows) << "seed " << seed;
        ASSERT_EQ(fast.calls, reference.calls) << "seed " << seed;
        ASSERT_TRUE(fast == reference)
            << "seed " << seed << ": working variables or buffers differ";
        // The same pair again with ANALIZAR2 run twice, so the purge takes its other path, where
        // it has no gathered listings to use. Both sides repeat the scan, since the repetition
        // itself may change the working variables.
        ASSERT_TRUE(run(one, two, false, true) == run(one, two, true, true))
            << "seed " << seed << ", reading again";
        // Counted from the reference alone; the lists were already found equal, so counting the
        // fast run too would only double the figures.
        for (const testing::Counts& c : reference.list)
            (c.mark == "*" ? marked : unmarked) += 1;
    }
    // The generator must produce both outcomes often, or it tests little.
    EXPECT_GT(marked, 500);
    EXPECT_GT(unmarked, 500);
}

TEST(Equivalence, OnePassDepurarMatchesTableByTableOverDataSections) {
    constexpr RegionRule kWhole = RegionRule::DataSection;
    int marked = 0;
    int unmarked = 0;
    for (std::uint32_t seed = 1; seed <= 800; ++seed) {
        Generator gen(seed);
        // Module 2 is derived from the lines of module 1 that already carry the data-section
        // lines, and then gets more of its own. The two modules therefore differ in these lines
        // too.
        const std::vector<std::string> lines1 = gen.with_data_section_lines(gen.module1());
        const std::vector<std::string> lines2 = gen.with_data_section_lines(gen.module2(lines1));
        const std::string one = gen.bytes(lines1);
        const std::string two = gen.bytes(lines2);
        // The rule is the last parameter of run(), so `twice` has to be spelled out as false to
        // reach it.
        const Outcome reference = run(one, two, true, false, kWhole);
        const Outcome fast = run(one, two, false, false, kWhole);
        ASSERT_EQ(fast.list, reference.list) << "seed " << seed;
        ASSERT_EQ(fast.rows, reference.rows) << "seed " << seed;
        ASSERT_EQ(fast.calls, reference.calls) << "seed " << seed;
        ASSERT_TRUE(fast == reference)
            << "seed " << seed << ": working variables or buffers differ";
        ASSERT_TRUE(run(one, two, false, true, kWhole) == run(one, two, true, true, kWhole))
            << "seed " << seed << ", reading again";
        for (const testing::Counts& c : reference.list)
            (c.mark == "*" ? marked : unmarked) += 1;
    }
    // The floor is lower than in the test before because 800 seeds are run here instead of 3000.
    EXPECT_GT(marked, 100);
    EXPECT_GT(unmarked, 100);
}

// The comparer marks its list, and the tables the purge drops, from the scans' listings: for
// every label of module 1, dropped or not, that mark is the one RESUMIR's rows give.
TEST(Equivalence, ScansListingsMarkAnyTableAsItsSummaryDoes) {
    // Only tables the purge drops are counted. They are absent from the final list, so the tests
    // that compare lists say nothing about their marks.
    int dropped_marked = 0;
    int dropped_unmarked = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        Generator gen(seed);
        const std::vector<std::string> lines1 = gen.module1();
        const std::string one = gen.bytes(lines1);
        const std::string two = gen.bytes(gen.module2(lines1));
        Bench bench(one, two);
        Analysis& a = bench.analysis;
        // Only the scans are run. DEPURAR would use up the gathered listings, and listed_differs
        // throws without them.
        a.ANALIZAR1();
        a.ANALIZAR2();
        // Labels and purge verdicts are copied out first, so the loop below does not depend on
        // TABLAS1 staying as it is while RESUMIR runs. Entries are numbered from 1, so the loop
        // goes up to and including count().
        std::vector<std::pair<TableLabel, bool>> labels; // and whether the purge drops it
        for (std::int64_t n = 1; n <= a.TABLAS1.count(); ++n)
            labels.emplace_back(a.TABLAS1.at(n).NOMBRE, Analysis::purged(a.TABLAS1.at(n)));
        for (const auto& [label, dropped] : labels) {
            // RESUMIR takes the table to summarise from archivo_resumen, so the name is set anew
            // before each call. The loop below relies on the rows then being those of this label
            // only.
            bench.archivo_resumen = label.clipped();
            a.RESUMIR();
            // One differing row is enough to mark the table. A table with no rows stays unmarked,
            // and listed_differs must agree on that as well.
            bool differs = false;
            for (const SummaryRecord& row : bench.resumen.rows())
                differs = differs || lines_differ(row.TABLA1.view(), row.TABLA2.view());
            ASSERT_EQ(a.listed_differs(label), differs)
                << "seed " << seed << ", table " << label.clipped();
            if (dropped)
                (differs ? dropped_marked : dropped_unmarked) += 1;
        }
    }
    EXPECT_GT(dropped_marked, 20);
    EXPECT_GT(dropped_unmarked, 20);
}

// DEPURAR spends the listings the scans gathered. Asking for a mark afterwards is an error of the
// caller and must throw, not return a mark that rests on nothing.
TEST(Equivalence, ListedMarksNeedGatheredListings) {
    Bench bench("!region File Declaration\r\nA FILE,\r\n", "");
    bench.analysis.ANALIZAR1();
    bench.analysis.ANALIZAR2();
    bench.analysis.DEPURAR();
    EXPECT_THROW(bench.analysis.listed_differs(TableLabel("A")), std::logic_error);
}

} // namespace
} // namespace cotejo

namespace cotejo {
namespace {

// Thousands of table-start lines inside one table's keys: each would list every line up to
// the record line, tables x lines in all. The marks still come out as table by table.
TEST(Equivalence, OverlappingBlocksOfManyTables) {
    // Every FILE line after the first lies among the keys of T1. If each opened a block and listed
    // it up to the record line, T1 would list about 20000 lines, T2 one fewer and so on, some 200
    // million in all.
    std::string one = "!region File Declaration\r\nT1 FILE,\r\n";
    for (int k = 2; k <= 20000; ++k)
        one += "T" + std::to_string(k) + " FILE,\r\n";
    // Built from `one` before the record is added to it, so both modules share the 20000 FILE
    // lines and differ only in the field, F here and G below.
    std::string two = one + "Record RECORD\r\nF LONG\r\nEND\r\n";
    one += "Record RECORD\r\nG LONG\r\nEND\r\n";
    const Outcome reference = run(one, two, true);
    const Outcome fast = run(one, two, false);
    EXPECT_TRUE(fast == reference);
    // T2 to T20000 are read as part of T1 and not as tables, so one entry is left. It is marked
    // because the F and G lines differ.
    ASSERT_EQ(fast.list.size(), 1u);
    EXPECT_EQ(fast.list[0].mark, "*");
}

} // namespace
} // namespace cotejo

namespace cotejo {
namespace {

// The text of one whole table. declaration(3, "B LONG") gives a FILE line labelled T3, a key on
// T3:A and a record with the fields A LONG and B LONG. Two END lines follow, the first for the
// record and the second for the file.
std::string declaration(int t, const std::string& field) {
    const std::string label = "T" + std::to_string(t);
    return label + " FILE,DRIVER('TOPSPEED'),PRE(" + label + ")\r\n" + "K KEY(" + label +
           ":A),DUP\r\n" + "Record RECORD,PRE()\r\nA LONG\r\n" + field + "\r\nEND\r\nEND\r\n";
}

// Shapes where the listings of many tables overlap: each must still match the table-by-table
// reference, with every working variable, buffer and progress call.
TEST(Equivalence, CraftedOverlapsMatchTableByTable) {
    constexpr int kTables = 150;
    const std::string head = "  PROGRAM\r\n!region File Declaration\r\n";
    const std::string tail = "!endregion\r\n  CODE\r\n";
    // Tables are numbered from 1, so tables(0) changes none, while tables(77) gives T77 alone a B
    // STRING(20) where the others have B LONG. Comparing the two puts the difference in a single
    // table.
    const auto tables = [&](int changed) {
        std::string out;
        for (int t = 1; t <= kTables; ++t)
            out += declaration(t, t == changed ? "B STRING(20)" : "B LONG");
        return out;
    };
    // Bare FILE lines with no record or END, reusing the labels T1 to T150 of tables(). The same
    // label thus starts a block in more than one place.
    const auto file_lines = [&](const std::string& pad) {
        std::string out;
        for (int t = 1; t <= kTables; ++t)
            out += "T" + std::to_string(t) + " FILE," + pad + "\r\n";
        return out;
    };
    const std::string long_pad(180, 'x');
    struct Case {
        const char* name;
        std::string one, two;
    };
    const std::vector<Case> cases = {
        // Every label's FILE line among the keys of the first table: each opens a block there.
        {"FILE lines among one table's keys",
         head + "T1 FILE,\r\n" + file_lines("") + "Record RECORD\r\nF LONG\r\nEND\r\n" + tables(0) +
             tail,
         head + "T1 FILE,\r\n" + file_lines("") + "Record RECORD\r\nF LONG\r\nEND\r\n" +
             tables(77) + tail},
        {"the same, one key line changed in module 2",
         head + "T1 FILE,\r\n" + file_lines("") + "Record RECORD\r\nEND\r\n" + tables(0) + tail,
         head + "T1 FILE,\r\nK KEY(X)\r\n" + file_lines("") + "Record RECORD\r\nEND\r\n" +
             tables(0) + tail},
        // Long FILE lines at the region's end: blocks that never meet a record line.
        {"long FILE lines at the region's end", head + tables(0) + file_lines(long_pad) + tail,
         head + tables(3) + file_lines(long_pad) + tail},
        {"the same, a record and an END after the region",
         head + tables(0) + file_lines(long_pad) + tail + "Record RECORD\r\nEND\r\n!endregion\r\n",
         head + tables(0) + file_lines(long_pad) + tail +
             "Record RECORD\r\nX\r\nEND\r\n!endregion\r\n"},
        {"blocks that run past the region into a second one",
         head + tables(0) + file_lines("") + tail + "!region File Declaration\r\n" +
             file_lines("") + "Record RECORD\r\nEND\r\n" + tail,
         head + tables(0) + file_lines("") + tail + "!region File Declaration\r\n" +
             file_lines("") + "Record RECORD\r\nEND\r\nEND\r\n" + tail},
    };
    // A mismatch of the lists ends the test, while the wider comparisons only record a failure, so
    // the remaining cases still run.
    for (const Case& c : cases) {
        const Outcome reference = run(c.one, c.two, true);
        const Outcome fast = run(c.one, c.two, false);
        ASSERT_EQ(fast.list, reference.list) << c.name;
        EXPECT_TRUE(fast == reference) << c.name;
        EXPECT_TRUE(run(c.one, c.two, false, true) == run(c.one, c.two, true, true))
            << c.name << ", reading again";
    }
}

// When the last table lists nothing, the row buffer keeps the row at which the reading of an
// earlier table's rows stopped.
TEST(Equivalence, LastTableListingNothingKeepsAnEarlierRow) {
    // The scan skips the region-end line inside A's keys; the listings of B stop there.
    const std::string one = "!region File Declaration\r\nA FILE,\r\n!endregion\r\nRecord RECORD\r\n"
                            "F LONG\r\nEND\r\nB FILE,\r\nRecord RECORD\r\nG LONG\r\nEND\r\n";
    // Differs from module 1 only in the field of A, F SHORT for F LONG. B is the same in both.
    const std::string two = "!region File Declaration\r\nA FILE,\r\n!endregion\r\nRecord RECORD\r\n"
                            "F SHORT\r\nEND\r\nB FILE,\r\nRecord RECORD\r\nG LONG\r\nEND\r\n";
    const Outcome reference = run(one, two, true);
    // These checks show that the input has the intended shape: both tables are in the list, the
    // planted row is gone, and the row buffer holds something read since. Without them the final
    // comparison could pass on a case that no longer tests anything.
    ASSERT_EQ(reference.list.size(), 2u);
    ASSERT_TRUE(reference.rows.empty());
    EXPECT_NE(reference.record.tabla1, "before");
    EXPECT_TRUE(run(one, two, false) == reference);
}

} // namespace
} // namespace cotejo

namespace cotejo {
namespace {

// Scans that gather no listings leave DEPURAR to read the modules itself, with the same result.
TEST(Equivalence, WithoutGatheredListingsDepurarReadsTheModules) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        Generator gen(seed);
        const std::vector<std::string> lines1 = gen.module1();
        const std::string one = gen.bytes(lines1);
        const std::string two = gen.bytes(gen.module2(lines1));
        Bench bench(one, two);
        bench.resumen.record().TABLA1 = "before";
        bench.resumen.record().TABLA2 = "the run";
        bench.resumen.append();
        // Has to come before the scans, since they are what gathers the listings. DEPURAR then
        // finds none, as after a repeated ANALIZAR2, but here each scan has run only once.
        bench.analysis.gather_listings(false);
        bench.analysis.ANALIZAR1();
        bench.analysis.ANALIZAR2();
        bench.analysis.DEPURAR();
        // Only the list and the rows are compared. The working variables and the progress calls
        // are not part of what this test asks for.
        const Outcome reference = run(one, two, true);
        ASSERT_EQ(counts_of(bench.analysis.TABLAS1), reference.list) << "seed " << seed;
        ASSERT_EQ(rows_of(bench.resumen), reference.rows) << "seed " << seed;
    }
}

} // namespace
} // namespace cotejo

namespace cotejo {
namespace {

// The result of scanning both modules, together with that of scanning module 2 by itself. The
// `alone` fields come from the second Analysis and the others from the one that compares the pair.
struct TwoScans {
    std::vector<testing::Counts> list, alone;
    testing::Counts buffer, alone_buffer;
    std::vector<testing::Row> rows;
    std::string nombre, accion1, accion2, alone_accion1, alone_accion2;
    std::int64_t indice;
    int found;
    bool operator==(const TwoScans&) const = default;
};

// Shows a list's buffer in the form counts_of gives, by appending a copy of it to an empty list.
// The list passed in is not changed.
testing::Counts buffer_of(const TableList& list) {
    TableList buffer_only;
    buffer_only.buffer() = list.buffer();
    buffer_only.append();
    return testing::counts_of(buffer_only)[0];
}

// ANALIZAR2 that also scans module 2 as ANALIZAR1 would scan it alone, against the two runs.
TwoScans two_scans(const std::string& one, const std::string& two, bool in_one_read,
                   RegionRule rule = RegionRule::Marked) {
    Bench bench(one, two);
    bench.analysis.set_region_rule(rule);
    MemoryTextSource again(two);
    MemorySummaryTable scratch;
    SummaryName scratch_name;
    NullProgressSink quiet;
    // In one read, the second Analysis is tied to the bench's own source for module 2; otherwise
    // it reads a separate copy of the bytes from the start. The cast gives both arms the type
    // TextSource&, so the expression yields a reference to one of them and copies nothing.
    TextSource& module2 = in_one_read ? static_cast<TextSource&>(bench.archivo2) : again;
    // Module 2 stands in both source positions. The summary table, name and sink are its own, so
    // nothing it writes there reaches the bench whose rows are compared. They are declared before
    // it and so outlive it.
    Analysis alone(module2, module2, scratch, scratch_name, quiet);
    // This Analysis is never purged, so it has no use for listings.
    alone.gather_listings(false);
    alone.set_region_rule(rule);
    bench.analysis.ANALIZAR1();
    if (in_one_read) {
        bench.analysis.ANALIZAR2(alone);
    } else {
        bench.analysis.ANALIZAR2();
        alone.ANALIZAR1();
    }
    bench.analysis.DEPURAR();
    const Analysis& a = bench.analysis;
    return {counts_of(a.TABLAS1),
            counts_of(alone.TABLAS1),
            buffer_of(a.TABLAS1),
            buffer_of(alone.TABLAS1),
            rows_of(bench.resumen),
            std::string(a.NOMBRE.view()),
            std::string(a.ACCION1.view()),
            std::string(a.ACCION2.view()),
            std::string(alone.ACCION1.view()),
            std::string(alone.ACCION2.view()),
            a.INDICE,
            a.FOUND};
}

TEST(Equivalence, ModuleTwoScannedAloneInTheSameRead) {
    for (std::uint32_t seed = 1; seed <= 2500; ++seed) {
        // The last fifth by the data-section rule.
        const RegionRule rule = seed > 2000 ? RegionRule::DataSection : RegionRule::Marked;
        // Passes the lines through unchanged or adds data-section lines, by the rule for this
        // seed. The generator comes by reference so that the added lines draw on the same random
        // sequence and the seed still fixes the whole input.
        const auto lines = [&](Generator& gen, std::vector<std::string> made) {
            return rule == RegionRule::DataSection ? gen.with_data_section_lines(std::move(made))
                                                   : made;
        };
        Generator gen(seed);
        const std::vector<std::string> lines1 = lines(gen, gen.module1());
        const std::string one = gen.bytes(lines1);
        // Module 2 also stands alone as a first module: its own regions, tables and ends.
        const std::string two =
            gen.bytes(lines(gen, seed % 5 == 0 ? gen.module1() : gen.module2(lines1)));
        const TwoScans separate = two_scans(one, two, false, rule);
        const TwoScans joined = two_scans(one, two, true, rule);
        ASSERT_EQ(joined.alone, separate.alone) << "seed " << seed;
        ASSERT_EQ(joined.list, separate.list) << "seed " << seed;
        ASSERT_TRUE(joined == separate) << "seed " << seed << ": working variables differ";
    }
}

} // namespace
} // namespace cotejo

namespace cotejo {
namespace {

// One module's listings as a reader of its own would gather them.
void gather(detail::Listings& listings, const std::string& bytes, int module) {
    MemoryTextSource source(bytes);
    listings.begin(module);
    source.start();
    while (!listings.done() && !source.at_end()) {
        const ModuleLine& raw = source.read_next();
        listings.line(LineView(raw, source.filled()));
    }
    listings.end();
}

// The listings of module 2 gathered into a copy of their own, then taken over, mark as those
// gathered during the scans do.
TEST(Equivalence, ListingsGatheredApartAndTakenOver) {
    for (std::uint32_t seed = 1; seed <= 1900; ++seed) {
        // The last ones by the data-section rule.
        const RegionRule rule = seed > 1500 ? RegionRule::DataSection : RegionRule::Marked;
        const auto lines = [&](Generator& gen, std::vector<std::string> made) {
            return rule == RegionRule::DataSection ? gen.with_data_section_lines(std::move(made))
                                                   : made;
        };
        Generator gen(seed);
        const std::vector<std::string> lines1 = lines(gen, gen.module1());
        const std::string one = gen.bytes(lines1);
        const std::string two =
            gen.bytes(lines(gen, seed % 5 == 0 ? gen.module1() : gen.module2(lines1)));
        const Outcome reference = run(one, two, false, false, rule);

        Bench bench(one, two);
        bench.resumen.record().TABLA1 = "before";
        bench.resumen.record().TABLA2 = "the run";
        bench.resumen.append();
        auto listings = std::make_unique<detail::Listings>(rule);
        // Copied while still empty, so it starts with the same rule but gathers into storage of
        // its own.
        detail::Listings second = *listings;
        gather(*listings, one, 0);
        gather(second, two, 1);
        // The index is the one `second` was gathered under. The listings of module 1 are already
        // in place under 0.
        listings->take_module(second, 1);
        // Set by hand because no scan has driven this object through its stages; DEPURAR is to
        // find both modules gathered.
        listings->stage = detail::Listings::Stage::Complete;
        // Keeps the scans below from gathering listings of their own, so the marks can only come
        // from the adopted ones or from reading the modules again.
        bench.analysis.gather_listings(false);
        bench.analysis.set_region_rule(rule);
        bench.analysis.ANALIZAR1();
        bench.analysis.ANALIZAR2();
        // Handed over after both scans and just before the purge. Ownership passes to the
        // Analysis, and `listings` is empty from here on.
        bench.analysis.adopt_listings(std::move(listings));
        bench.analysis.DEPURAR();
        ASSERT_EQ(counts_of(bench.analysis.TABLAS1), reference.list) << "seed " << seed;
        ASSERT_EQ(rows_of(bench.resumen), reference.rows) << "seed " << seed;
    }
}

} // namespace
} // namespace cotejo

namespace cotejo {
namespace {

// How the two scans are timed. No runs them in turn without a feed. Threaded starts the first on a
// thread just before the second. FirstThrough finishes the first, so every label is already told.
// SecondFirst holds the first back a little, so the second is likely to have to wait for labels.
enum class Alongside { No, Threaded, FirstThrough, SecondFirst };

// Everything the scans leave, plus two later probes: `rewritten`, the list after a marked buffer
// is written back, and `rows`, the summary after DEPURAR. Both stay empty in the initial list in
// scanned() and are filled in afterwards.
struct Scanned {
    std::vector<testing::Counts> list, rewritten, alone;
    testing::Counts alone_buffer;
    std::string alone_accion1, alone_accion2;
    testing::Counts buffer;
    std::string nombre, accion1, accion2;
    std::int64_t indice;
    int found;
    std::vector<testing::Row> rows;
    bool operator==(const Scanned&) const = default;
};

// Both scans, sequential or the second alongside the first, with module 2 also scanned alone;
// then a rewrite of the buffer shows which entry was fetched last, and DEPURAR what the marks
// make of it all.
Scanned scanned(const std::string& one, const std::string& two, Alongside how, RegionRule rule) {
    Bench bench(one, two);
    Analysis& a = bench.analysis;
    a.set_region_rule(rule);
    MemoryTextSource again(two);
    MemorySummaryTable scratch;
    SummaryName scratch_name;
    NullProgressSink quiet;
    Analysis alone(again, again, scratch, scratch_name, quiet);
    alone.gather_listings(false);
    alone.set_region_rule(rule);
    // Odd starting values, so that a variable the scans in turn leave alone, but the scans side by
    // side write, or the reverse, shows as a difference. With default values both could look the
    // same.
    a.TABLAS1.buffer().NOMBRE = "BEFORE";
    a.NOMBRE = "BEFORE";
    a.INDICE = -3;
    a.FOUND = 1;
    if (how == Alongside::No) {
        a.ANALIZAR1();
        a.ANALIZAR2();
        alone.ANALIZAR1();
    } else {
        // Carries the labels from the first scan to the second. The threads hold it by reference,
        // so it is declared before them, and both are joined before this block ends.
        LabelFeed feed;
        if (how == Alongside::FirstThrough)
            a.ANALIZAR1(feed);
        // A thread object that was never started is not joinable, which is why both joins below
        // are guarded: at most one of the two threads runs in any one mode.
        std::thread first;
        if (how == Alongside::Threaded)
            first = std::thread([&] { a.ANALIZAR1(feed); });
        std::thread late;
        if (how == Alongside::SecondFirst) // the second scan waits from its first table on
            late = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                a.ANALIZAR1(feed);
            });
        // Runs on the calling thread in all three modes and also fills `alone` from the same read
        // of module 2.
        a.ANALIZAR2_alongside(feed, &alone);
        if (first.joinable())
            first.join();
        if (late.joinable())
            late.join();
        // Called only once both scans have ended and any thread is joined, so nothing else is
        // touching the list. The results are read after it.
        a.settle_alongside();
    }
    Scanned out{counts_of(a.TABLAS1),
                {},
                counts_of(alone.TABLAS1),
                buffer_of(alone.TABLAS1),
                std::string(alone.ACCION1.view()),
                std::string(alone.ACCION2.view()),
                buffer_of(a.TABLAS1),
                std::string(a.NOMBRE.view()),
                std::string(a.ACCION1.view()),
                std::string(a.ACCION2.view()),
                a.INDICE,
                a.FOUND,
                {}};
    // rewrite() puts the buffer back into the entry fetched last. Writing KEYS1 as -1, which no
    // count can be, shows in `rewritten` which entry that was. The saved buffer is then written
    // back, so DEPURAR works on the list as the scans left it.
    const TableEntry kept = a.TABLAS1.buffer();
    a.TABLAS1.buffer().KEYS1 = -1;
    a.TABLAS1.rewrite();
    out.rewritten = counts_of(a.TABLAS1);
    a.TABLAS1.buffer() = kept;
    a.TABLAS1.rewrite();
    a.DEPURAR();
    out.rows = rows_of(bench.resumen);
    return out;
}

// Takes the sequential result once and holds each of the three timings to it. A failed ASSERT
// leaves only this function, so callers go on to their next input; `what` and the number of the
// way tell which one failed.
void expect_same_scans(const std::string& one, const std::string& two, const std::string& what,
                       RegionRule rule = RegionRule::Marked) {
    const Scanned reference = scanned(one, two, Alongside::No, rule);
    for (const Alongside how :
         {Alongside::Threaded, Alongside::FirstThrough, Alongside::SecondFirst}) {
        const Scanned got = scanned(one, two, how, rule);
        ASSERT_EQ(got.list, reference.list) << what << ", way " << static_cast<int>(how);
        ASSERT_EQ(got.alone, reference.alone) << what << ", way " << static_cast<int>(how);
        ASSERT_EQ(got.buffer, reference.buffer) << what << ", way " << static_cast<int>(how);
        ASSERT_EQ(got.rewritten, reference.rewritten) << what << ", way " << static_cast<int>(how);
        ASSERT_TRUE(got == reference)
            << what << ", way " << static_cast<int>(how) << ": working variables or marks differ";
    }
}

TEST(Equivalence, SecondScanAlongsideTheFirstOnGeneratedPairs) {
    for (std::uint32_t seed = 1; seed <= 600; ++seed) {
        Generator gen(seed);
        const std::vector<std::string> lines1 = gen.module1();
        const std::string one = gen.bytes(lines1);
        const std::string two = gen.bytes(seed % 5 == 0 ? gen.module1() : gen.module2(lines1));
        expect_same_scans(one, two, "seed " + std::to_string(seed));
        // Every seventh seed, 85 of the 600, also compares module 1 with itself, where both scans
        // meet the same labels in the same order.
        if (seed % 7 == 0)
            expect_same_scans(one, one, "seed " + std::to_string(seed) + ", the same module");
    }
}

TEST(Equivalence, SecondScanAlongsideTheFirstOverDataSections) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        Generator gen(seed);
        const std::vector<std::string> lines1 = gen.with_data_section_lines(gen.module1());
        const std::string one = gen.bytes(lines1);
        const std::string two = gen.bytes(
            gen.with_data_section_lines(seed % 5 == 0 ? gen.module1() : gen.module2(lines1)));
        expect_same_scans(one, two, "seed " + std::to_string(seed), RegionRule::DataSection);
    }
}

TEST(Equivalence, SecondScanAlongsideTheFirstOnCraftedShapes) {
    // The pieces differ in what a scan has to count: `a` has a key and one field, `a2` the label
    // in lower case with no key and two fields. `b` has a group whose END must not be taken for
    // the record's.
    const std::string a = "A FILE,\r\nK KEY(A)\r\nRecord RECORD\r\nF LONG\r\nEND\r\n";
    const std::string a2 = "a FILE,\r\nRecord RECORD\r\nF LONG\r\nG LONG\r\nEND\r\n";
    const std::string b = "B FILE,\r\nRecord RECORD\r\nX GROUP\r\nM LONG\r\nEND\r\nEND\r\n";
    const std::string only2 = "Z FILE,\r\nK KEY(Z)\r\nRecord RECORD\r\nEND\r\n";
    const std::string head = "!region File Declaration\r\n";
    struct Case {
        const char* name;
        std::string one, two;
    };
    std::string many;
    for (int t = 1; t <= 5000; ++t)
        many += "T" + std::to_string(t) + " FILE,\r\nRecord RECORD\r\nF LONG\r\nEND\r\n";
    // The tables of `many` from last to first, each without its field. The second scan asks first
    // for the label that is told last, so it cannot simply keep step with the first.
    std::string many_reversed;
    for (int t = 5000; t >= 1; --t)
        many_reversed += "T" + std::to_string(t) + " FILE,\r\nRecord RECORD\r\nEND\r\n";
    std::string interleaved; // labels module 1 never tells, among those it does
    for (int t = 1; t <= 5000; ++t)
        interleaved += "U" + std::to_string(t) + " FILE,\r\nRecord RECORD\r\nEND\r\n" + "T" +
                       std::to_string(t) + " FILE,\r\nRecord RECORD\r\nG LONG\r\nEND\r\n";
    // The last case cuts many_reversed at 30000 characters. Each table there takes 33, so 909 fit
    // whole, T5000 down to T4092, and three characters of the next are left. They run into the
    // start of only2 and make the line "T40Z FILE,", a label module 1 does not have.
    const std::vector<Case> cases = {
        {"a label twice in module 1", head + a + b + a2 + "!endregion\r\n", head + a + b},
        {"a label twice in module 2", head + a + b, head + a2 + b + a + "!endregion\r\n"},
        {"tables only in module 2, last", head + a, head + a + only2 + only2},
        {"tables only in module 2, first", head + a + b, head + only2 + b + only2 + a},
        {"a table module 2 does not list, holding a table start", head + a + b,
         head + "Q FILE,\r\nB FILE,\r\nRecord RECORD\r\nEND\r\n" + a},
        {"module 2 ends inside a table's keys", head + a + b, head + b + "A FILE,\r\nK KEY(A)"},
        {"module 2 ends inside a group", head + a + b,
         head + a + "B FILE,\r\nRecord RECORD\r\nX GROUP"},
        {"module 1 ends inside a table", head + b + "A FILE,\r\nK KEY(A)\r\n", head + a + b},
        {"empty region in module 1", head + "!endregion\r\n" + a, head + a + b},
        {"empty region in module 2", head + a + b, head + "!endregion\r\n" + a},
        {"no region in module 2", head + a + b, a + b},
        {"empty modules", "", ""},
        {"the same module", head + a + b + a2 + only2, head + a + b + a2 + only2},
        {"thousands of tables, in the other order", head + many, head + many_reversed},
        {"thousands of tables, every other one module 2's own", head + many,
         head + interleaved + "!endregion\r\n"},
        {"thousands of tables, module 2 mostly its own", head + many + "!endregion\r\n",
         head + many_reversed.substr(0, 30000) + only2 + many},
    };
    for (const Case& c : cases)
        expect_same_scans(c.one, c.two, c.name);
}

// The labels told stay readable where they are while more are told, across the chunks.
TEST(LabelFeedTest, LabelsToldWhileReadStayPut) {
    LabelFeed feed;
    constexpr std::int64_t kLabels = 20000;
    std::thread writer([&] {
        for (std::int64_t n = 1; n <= kLabels; ++n)
            feed.publish(TableLabel(std::to_string(n)));
        // Tells the reader that no more labels will come; without it the loop below would have no
        // end.
        feed.close();
    });
    std::int64_t seen = 0;
    bool closed = false;
    while (!closed) {
        // Returns how many labels have been told and sets `closed` when there will be no more. The
        // labels are read after that, even in the round that sets it, so those published just
        // before the close are not lost.
        const std::int64_t told = feed.wait_beyond(seen, closed);
        ASSERT_GE(told, seen);
        // Labels are numbered from 1 while `seen` counts those already read, so the next one is
        // seen + 1. With seen at 0 and told at 3, labels 1, 2 and 3 are read and seen ends at 3.
        for (; seen < told; ++seen)
            ASSERT_EQ(feed.label(seen + 1).clipped(), std::to_string(seen + 1));
    }
    writer.join();
    EXPECT_EQ(seen, kLabels);
    // Reads single labels again after the writer has finished, from the first to the last, to show
    // that publishing the later ones neither moved nor overwrote the earlier ones.
    for (const std::int64_t n : {std::int64_t{1}, std::int64_t{1024}, std::int64_t{1025},
                                 std::int64_t{3072}, std::int64_t{3073}, kLabels})
        EXPECT_EQ(feed.label(n).clipped(), std::to_string(n));
}

} // namespace
} // namespace cotejo
