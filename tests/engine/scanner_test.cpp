/*
 * Checks the two counting passes over module text, the substring searches for the texts that steer
 * such a scan, and an index of labels. ANALIZAR1 reads the first module and adds an entry to
 * TABLAS1 for a table it finds; ANALIZAR2 reads the second and fills in counts on entries already
 * there, so it has to run after ANALIZAR1. A scan waits inside the region for a line with FILE,
 * then counts KEY( lines up to the record line, then fields and group members up to END. The
 * random lines come from fixed seeds, so a failure repeats on the next run.
 */
#include "engine/line_tests.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace cotejo {
namespace {

using testing::Bench;
using testing::Counts;
using testing::counts_of;
using testing::module;
using testing::region;

// One module text with the list it must give. One loop runs all the cases, so the name is what
// tells them apart in a failure message.
struct ScanCase {
    const char* name;
    std::string one;
    // After the label come module 1's fields, group members and keys, then the three counts of
    // module 2.
    std::vector<Counts> expected; // after ANALIZAR1 only
};

// Gives 2 keys and 2 fields: both KEY( lines stand before the record line, Codigo and Nombre after
// it. The first END closes the record; the second is met back in Region, where it means nothing.
const std::string kClientes = region({
    "Clientes             FILE,DRIVER('TOPSPEED'),PRE(CLI),CREATE,BINDABLE,THREAD",
    "KeyCodigo                KEY(CLI:Codigo),NOCASE,OPT,PRIMARY",
    "KeyNombre                KEY(CLI:Nombre),DUP,NOCASE",
    "Record                   RECORD,PRE()",
    "Codigo                      LONG",
    "Nombre                      STRING(40)",
    "                         END",
    "                     END",
});

// In the nested-group case A is 1 field and X, H GROUP and Y are 3 members, for the GROUP line
// that opens a group is not counted but one inside it is. The inner END closes the group and the
// next one the record, so B is lost. In the case where Keys runs on, record in lower case is no
// record line: KEY(A) and KEY(B) both go to T, U FILE, starts nothing, and B and C become T's 2
// fields.
std::vector<ScanCase> scan_cases() {
    // Long enough to pass the 20-character cut: the byte F1, AND and the byte FA take 5 places, so
    // 15 of the 25 letters remain. The two bytes outside a-z come through unchanged.
    const std::string long_label(25, 'l');
    return {
        {"plain table", kClientes, {{"CLIENTES", 2, 0, 2, 0, 0, 0, " "}}},
        {"tabs and blanks to the same columns count alike",
         region({"T\tFILE,DRIVER('TOPSPEED')", "\tKEY(T:A)", "Record\tRECORD", "A\tLONG", "\tEND",
                 "END"}),
         {{"T", 1, 0, 1, 0, 0, 0, " "}}},
        {"END anywhere in a field ends the record, lower case does not",
         region({"T FILE,", "Record RECORD", "  Legend STRING(1) ! the end", "  VENDEDOR LONG",
                 "  A LONG", "  END", "END"}),
         {{"T", 1, 0, 0, 0, 0, 0, " "}}},
        {"blank and comment lines are fields, and members inside a group",
         region({"T FILE,", "Record RECORD", "", "! note", "G GROUP", "", "! inner", "  END",
                 "  END", "END"}),
         {{"T", 2, 2, 0, 0, 0, 0, " "}}},
        {"group of three between two fields",
         region({"T FILE,", "Record RECORD", "A LONG", "G GROUP", "X LONG", "Y LONG", "Z LONG",
                 "  END", "B LONG", "  END", "END"}),
         {{"T", 2, 3, 0, 0, 0, 0, " "}}},
        {"nested group: inner GROUP is a member, inner END closes, outer END ends the record",
         region({"T FILE,", "Record RECORD", "A LONG", "G GROUP", "X LONG", "H GROUP", "Y LONG",
                 "  END", "  END", "B LONG", "  END", "END"}),
         {{"T", 1, 3, 0, 0, 0, 0, " "}}},
        {"keys: KEY( in a comment counts; INDEX, lower case and the table-start line do not",
         region({"T FILE,KEY(", "! KEY(old)", "I INDEX(T:A)", "k key(T:A)", "K KEY (T:A)",
                 "K2 KEY(T:A)", "Record RECORD", "A LONG", "END", "END"}),
         {{"T", 1, 0, 2, 0, 0, 0, " "}}},
        {"FILE, in a comment starts a table labelled by the text before it",
         region({"! see FILE, below", "Record RECORD", "A LONG", "END"}),
         {{"! SEE", 1, 0, 0, 0, 0, 0, " "}}},
        {"leading blanks stay, labels upper-cased a-z only and cut to 20",
         region({" Uno FILE,", "Record RECORD", "END",
                 "\xf1"
                 "and\xfa" +
                     long_label + " FILE,",
                 "Record RECORD", "A", "END", "FILE,", "Record RECORD", "A", "B", "END"}),
         {{" UNO", 0, 0, 0, 0, 0, 0, " "},
          {"\xf1"
           "AND\xfa" +
               std::string(15, 'L'),
           1, 0, 0, 0, 0, 0, " "},
          {"", 2, 0, 0, 0, 0, 0, " "}}},
        {"FILE, beyond column 200 after tab expansion is not seen",
         region({std::string(24, '\t') + "T       FILE,", "Record RECORD", "A", "END"}),
         {}},
        {"empty module", "", {}},
        {"no region start", module({"T FILE,", "Record RECORD", "A", "END"}), {}},
        {"LF-only lines are one line",
         "!region File Declaration\nT FILE,\nRecord RECORD\nA\nEND\n!endregion\n",
         {}},
        {"region-start line is never examined for FILE,",
         module({"!region File Declaration T FILE,", "Record RECORD", "A", "END"}),
         {}},
        {"no region end: the region runs to the end",
         module({"!region File Declaration", "T FILE,", "Record RECORD", "A", "END"}),
         {{"T", 1, 0, 0, 0, 0, 0, " "}}},
        {"region end only in Region; anything may follow it",
         module({"!region File Declaration", "T FILE,", "!endregion", "Record RECORD", "A", "END",
                 "!endregion and more", "U FILE,", "Record RECORD", "END"}),
         {{"T", 1, 0, 0, 0, 0, 0, " "}}},
        {"region end must begin in column 1",
         module(
             {"!region File Declaration", " !endregion", "T FILE,", "Record RECORD", "A", "END"}),
         {{"T", 1, 0, 0, 0, 0, 0, " "}}},
        {"record line not recognised: Keys runs on into the next table",
         region({"T FILE,", "  KEY(A)", "record RECORD", "A", "END", "U FILE,", "  KEY(B)",
                 "Record  ,PRE()", "Record RECORD", "B", "C", "END"}),
         {{"T", 2, 0, 2, 0, 0, 0, " "}}},
        {"Keys at the end of the module stores the table with no fields",
         module({"!region File Declaration", "T FILE,", "  KEY(A)", "  KEY(B)"}),
         {{"T", 0, 0, 2, 0, 0, 0, " "}}},
        {"Fields and Group at the end store what was counted",
         module({"!region File Declaration", "T FILE,", "Record RECORD", "A", "G GROUP", "X"}),
         {{"T", 1, 1, 0, 0, 0, 0, " "}}},
        {"duplicates in module 1 give two entries",
         region({"T FILE,", "Record RECORD", "A", "END", "T FILE,", "Record RECORD", "END"}),
         {{"T", 1, 0, 0, 0, 0, 0, " "}, {"T", 0, 0, 0, 0, 0, 0, " "}}},
        {"Ctrl-Z where a line begins ends the module",
         module({"!region File Declaration", "T FILE,", "Record RECORD", "A"}) + "\x1a"
                                                                                 "B\r\nEND\r\n",
         {{"T", 1, 0, 0, 0, 0, 0, " "}}},
    };
}

// Only the first pass runs, so module 2's counts stay 0 in every case. Whole lists are compared,
// so an extra entry or a wrong order fails as well as a wrong count.
TEST(Scanner, ANALIZAR1CountsAsTheLineTestsSay) {
    for (const ScanCase& c : scan_cases()) {
        Bench bench(c.one, "");
        bench.analysis.ANALIZAR1();
        EXPECT_EQ(counts_of(bench.analysis.TABLAS1), c.expected) << c.name;
    }
}

// Needs both modules, because the second pass works on the list that the first one built.
struct SecondCase {
    const char* name;
    std::string one;
    std::string two;
    // Holds module 1's labels in module 1's order: a table found only in module 2 gets no entry.
    std::vector<Counts> expected; // after ANALIZAR2
};

// When a table comes twice in module 2 its counts are replaced, not added up: the first Clientes
// has 1 key and 1 field, the second 0 and 2, and the list ends with 0 and 2. With X not in the
// list the scan does not enter its record, so the line A FILE, inside it is taken as the start of
// table A, which then gets 1 key and the 2 fields F and G.
std::vector<SecondCase> second_cases() {
    return {
        {"mixed case in module 1 matches capitals in module 2",
         kClientes,
         region({"CLIENTES FILE,", "Record RECORD", "A", "B", "C", "END", "END"}),
         {{"CLIENTES", 2, 0, 2, 3, 0, 0, " "}}},
        {"table declared twice in module 2: the later counts stay",
         kClientes,
         region({"Clientes FILE,", "KEY(", "Record RECORD", "A", "END", "END", "Clientes FILE,",
                 "Record RECORD", "A", "B", "END"}),
         {{"CLIENTES", 2, 0, 2, 2, 0, 0, " "}}},
        {"label twice in module 1: only the first entry gets module 2's counts",
         region({"T FILE,", "Record RECORD", "A", "END", "T FILE,", "Record RECORD", "A", "END"}),
         region({"T FILE,", "Record RECORD", "A", "B", "END"}),
         {{"T", 1, 0, 0, 2, 0, 0, " "}, {"T", 1, 0, 0, 0, 0, 0, " "}}},
        {"a table not in the list stays in Region and its lines are region lines",
         region({"A FILE,", "Record RECORD", "A1", "END"}),
         region({"X FILE,", "Record RECORD", "A FILE, ! a line of X", "KEY(", "Record RECORD", "F",
                 "G", "END", "END"}),
         {{"A", 1, 0, 0, 2, 0, 1, " "}}},
        {"a table only in module 2 changes nothing",
         region({"A FILE,", "Record RECORD", "A1", "END"}),
         region({"B FILE,", "Record RECORD", "B1", "END"}),
         {{"A", 1, 0, 0, 0, 0, 0, " "}}},
        {"labels agreeing in their first 20 characters are the same table",
         region({"ABCDEFGHIJKLMNOPQRSTone FILE,", "Record RECORD", "A", "END"}),
         region({"abcdefghijklmnopqrsttwo FILE,", "Record RECORD", "A", "B", "END"}),
         {{"ABCDEFGHIJKLMNOPQRST", 1, 0, 0, 2, 0, 0, " "}}},
        {"an indented label is another table",
         region({"A FILE,", "Record RECORD", "A1", "END"}),
         region({" A FILE,", "Record RECORD", "A1", "END"}),
         {{"A", 1, 0, 0, 0, 0, 0, " "}}},
    };
}

TEST(Scanner, ANALIZAR2FillsTheSecondCounts) {
    for (const SecondCase& c : second_cases()) {
        Bench bench(c.one, c.two);
        // The order matters: the second pass looks its labels up in TABLAS1, which is filled here.
        bench.analysis.ANALIZAR1();
        bench.analysis.ANALIZAR2();
        EXPECT_EQ(counts_of(bench.analysis.TABLAS1), c.expected) << c.name;
    }
}

// The working variables can be read after a pass, so the lookup must leave them as a walk from
// entry 1 would. B is found at entry 2; Z matches neither entry, so the walk ends at 3, one past
// the count, with FOUND at 0 and the last fetched entry still in the buffer.
TEST(Scanner, LookupLeavesWorkingVariablesAsTheLoopDoes) {
    Bench bench(
        region({"A FILE,", "Record RECORD", "A1", "END", "B FILE,", "Record RECORD", "B1", "END"}),
        region({"B FILE,", "Record RECORD", "B1", "END", "Z FILE,", "Record RECORD", "END"}));
    bench.analysis.ANALIZAR1();
    bench.analysis.ANALIZAR2();
    EXPECT_EQ(bench.analysis.NOMBRE.str(), "Z");
    EXPECT_EQ(bench.analysis.FOUND, 0);
    EXPECT_EQ(bench.analysis.INDICE, 3); // the lookup ran past the last entry
    EXPECT_EQ(bench.analysis.TABLAS1.buffer().NOMBRE.str(),
              "B"); // and fetched every entry on the way
    EXPECT_EQ(bench.analysis.ACCION1.str(), "ANALISIS ARCHIVO 2");
    EXPECT_EQ(bench.analysis.ACCION2.str(), "Z");
    // The digit tells which of the two progress texts was set, ACCION1 or ACCION2. A label is
    // reported before it is known to be in the list, which is why Z appears too.
    const std::vector<std::string> expected = {"1:ANALISIS ARCHIVO 1", "2:A", "2:B",
                                               "1:ANALISIS ARCHIVO 2", "2:B", "2:Z"};
    EXPECT_EQ(bench.sink.calls, expected);
}

} // namespace
} // namespace cotejo

namespace cotejo {
namespace {

// The line tests' search against the plain one, with the searched texts at every place of
// lines of every length up to the full 200, partial matches and near misses around them.
TEST(LineTests, FindAgreesWithAPlainSearchEverywhere) {
    const std::string_view texts[] = {kTableStart, kEnd, kGroup, kKey, kRecord, kRegionStart};
    std::mt19937 random(7);
    for (std::size_t length = 0; length <= ModuleLine::size(); ++length) {
        for (int round = 0; round < 8; ++round) {
            std::string text(length, ' ');
            // The filler is made of the letters and signs of searched texts plus a blank and an x,
            // so beginnings such as FI or GR turn up by chance.
            for (char& c : text)
                c = "FILE,ENDGROUPKY(RC x"[random() % 20];
            const std::string_view needle = texts[random() % 6];
            // Even rounds plant a whole text, odd ones leave matches to chance. The length is
            // tested first because the subtraction is unsigned: a line one byte too short would
            // make the divisor 0, a shorter one would give a place far outside the line. With 5
            // bytes for both line and text the divisor is 1 and the place 0.
            if (length >= needle.size() && round % 2 == 0)
                text.replace(random() % (length - needle.size() + 1), needle.size(), needle);
            ModuleLine raw(text);
            const LineView line(raw);
            // The plain search gets the length LineView reports, not that of the text, because
            // blanks at the end of a line are left out of it.
            const std::string_view clipped(raw.data(), line.length());
            for (const std::string_view t : texts)
                ASSERT_EQ(line.find(t), clipped.find(t)) << "length " << length << ": " << text;
        }
    }
}

// The one pass that answers table_start, end and group_start, by each of its paths and
// through LineView, against the plain search: lines of every length up to the full 200,
// each with a text put at every place (cut where it runs past the line's end) among
// fillers of bytes from 0x80 up or of the searched letters, so that first matches, matches
// at the last possible place, candidate places that fail and near misses all come up.
TEST(LineTests, OnePassAgreesWithAPlainSearchEverywhere) {
    // Pairs a scan function with its name, so that each one runs on the same line and a failure
    // says which it was.
    struct Path {
        const char* name;
        void (*scan)(detail::LineScan&);
    };
    // The functions are called directly, so SSE2 is tested even on a machine where AVX2 can be
    // used.
    std::vector<Path> paths = {{"sse2", detail::scan_sse2}};
#if defined(COTEJO_LINE_SCAN_AVX2)
    if (detail::kLineScanAvx2) // without AVX2, or with COTEJO_NO_AVX2, only SSE2 runs
        paths.push_back({"avx2", detail::scan_avx2});
#endif
    // Beside the whole texts stand some that go wrong at the last letter (FILE. ENd GROUp), some
    // that stop early (EN GR FI) and some that begin again inside themselves: the match in ENEND
    // is at offset 2, in GGROUP at offset 1.
    const std::string_view placed[] = {"FILE,", "END",   "GROUP", "FILE.", "FILEN", "ENd",
                                       "EN",    "GROUp", "GR",    "FI",    "ENEND", "GGROUP"};
    const std::string_view fillers[] = {"\x80\xC1\xC9\xFF x", "FILE,ENDGROUP x\xC5"};
    std::mt19937 random(11);
    for (std::size_t length = 0; length <= ModuleLine::size(); ++length) {
        for (const std::string_view text : placed) {
            // A line of length 0 has no place to try, so bytes is never empty here and
            // bytes.back() below is valid.
            for (std::size_t at = 0; at < length; ++at) {
                const std::string_view filler = fillers[random() % 2];
                std::string bytes(length, 'x');
                for (char& c : bytes)
                    c = filler[random() % filler.size()];
                // Both the bytes replaced and the bytes put in are limited to what is left, which
                // keeps the line at its length: GROUP at place 198 of 200 puts in only GR.
                bytes.replace(at, std::min(text.size(), length - at), text.substr(0, length - at));
                // LineView would leave out a blank at the end and report a shorter line, and the
                // length check below would fail. An x cannot complete any of the three texts.
                if (bytes.back() == ' ')
                    bytes.back() = 'x';
                const ModuleLine raw(bytes);
                const std::string_view line(raw.data(), length);
                // The place of FILE, matters, since the label is the text before it; for the other
                // two only whether they occur. Absence must come back as npos here.
                const std::size_t file_at = line.find(kTableStart);
                const bool end = line.find(kEnd) != std::string_view::npos;
                const bool group = line.find(kGroup) != std::string_view::npos;

                const LineView view(raw);
                ASSERT_EQ(view.length(), length);
                ASSERT_EQ(view.table_start(), file_at) << bytes;
                ASSERT_EQ(view.end(), end) << bytes;
                ASSERT_EQ(view.group_start(), group) << bytes;
                if (length < kEnd.size())
                    continue; // the paths are taken for lines that may hold a match
                for (const Path& path : paths) {
                    // Made anew for each path, so that one path's answers cannot pass for
                    // another's.
                    detail::LineScan found{raw.data(), length};
                    path.scan(found);
                    ASSERT_EQ(found.file_at, file_at) << path.name << ": " << bytes;
                    ASSERT_EQ(found.end, end) << path.name << ": " << bytes;
                    ASSERT_EQ(found.group, group) << path.name << ": " << bytes;
                }
            }
        }
    }
}

} // namespace
} // namespace cotejo

namespace cotejo {
namespace {

// Growing, whether by inserts or by room made ahead, keeps every label at its first value.
TEST(LabelIndexTest, RoomMadeAheadOrOnTheWayKeepsEveryLabel) {
    // When room is asked for, 40 labels are in: 0 and 10 are less than that, 5000 is more than all
    // 3000 to come, so both a request too small to matter and one that covers the rest are tried.
    for (const std::size_t ahead : {std::size_t{0}, std::size_t{10}, std::size_t{5000}}) {
        LabelIndex<int> index;
        for (int n = 0; n < 3000; ++n) {
            if (n == 40)
                index.reserve(ahead); // after some labels are in
            index.insert(TableLabel("T" + std::to_string(n)), n);
            // n / 2 is never above n, so the label is in by now: for n 7 it is T3. Had the insert
            // replaced the value, the -1 would show in the loop below.
            index.insert(TableLabel("T" + std::to_string(n / 2)), -1); // already there
        }
        for (int n = 0; n < 3000; ++n) {
            const int* found = index.find(TableLabel("T" + std::to_string(n)));
            ASSERT_NE(found, nullptr) << "ahead " << ahead << ", T" << n;
            EXPECT_EQ(*found, n);
        }
        // One past the last label put in; an absent label gives a null pointer.
        EXPECT_EQ(index.find(TableLabel("T3000")), nullptr);
    }
}

} // namespace
} // namespace cotejo
