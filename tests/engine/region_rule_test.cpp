/*
 * Checks the rule that reads a module without a region from its first line up to its CODE
 * statement. The first tests fix the two line predicates, what ends the span and what is passed
 * over, and the next counts tables in small modules by that rule. The rest compare a module in the
 * older layout with a twin that holds the same tables in a region: list, marks, summaries,
 * progress calls and change report must agree. The last test looks directly at what the parser
 * keeps from such a module.
 */
#include "engine/declarations/changes.h"
#include "engine/region_rule.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace cotejo {
namespace {

using testing::Bench;
using testing::Counts;
using testing::counts_of;
using testing::module;
using testing::rows_of;

// The word must come after at least one blank or tab, in any case, with nothing behind it but
// blanks or a comment starting with "!". Column 1 holds labels, so a field or table named CODE
// must not cut the data section short.
TEST(RegionRule, CodeStatementIsTheWordAloneAfterABlank) {
    struct Case {
        const char* line;
        bool code;
    } const cases[] = {
        {"  CODE", true},
        {"\tCODE", true},
        {" code", true},
        {"  Code   ", true},
        {"  CODE ! start of the program", true},
        {"  CODE!start", true},
        {" \t CODE \t", true},
        {"CODE", false}, // column 1: a label
        {"CODE  LONG", false},
        {"  XCODE", false},
        {"  CODES", false},
        {"  CODE_1", false},
        {"  CODIGO", false},
        {"  COD", false},
        {"  CODE X", false},
        {"  CODE,", false},
        {"  ! CODE", false},
        {"Codigo   LONG   ! CODE", false},
        {"T   FILE,DRIVER('TOPSPEED') ! CODE", false},
        {"", false},
        {"    ", false},
    };
    // The line is printed in quotes because several cases differ only in blanks, which a bare
    // message would hide.
    for (const Case& c : cases)
        EXPECT_EQ(code_statement(c.line), c.code) << '"' << c.line << '"';
}

// The two markers follow different rules: "!region" counts anywhere in the line, "!endregion" only
// at its start. Both are lower case and without a blank after the "!".
TEST(RegionRule, RegionMarkersArePassedOver) {
    struct Case {
        const char* line;
        bool marker;
    } const cases[] = {
        {"!region File Declaration", true},
        {"  !region Used Counters", true},
        {"!!region File Declaration", true},
        {"!endregion", true},
        {"!endregion  ", true},
        {"!endregion trailing words", true},
        {" !endregion", false}, // only at the start of the line
        {"!Region Remmed", false},
        {"! region", false},
        {"Clientes FILE,PRE(CLI) ! endregion", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(region_marker(c.line), c.marker) << '"' << c.line << '"';
}

// A module, the counts expected from it and a name that is printed when the case fails. An empty
// expected list is a case too: nothing may be found.
struct ScanCase {
    const char* name;
    std::string one;
    std::vector<Counts> expected; // ANALIZAR1 by the data-section rule
};

std::vector<ScanCase> data_section_cases() {
    // The first END closes the record and the second the table. The scan is between tables again
    // when it meets the second, so that line has no effect.
    const std::string table = "T FILE,\r\nK KEY(T:A)\r\nRecord RECORD\r\nA LONG\r\nEND\r\nEND\r\n";
    // One field, no groups and one key for the first module. The three counts of the second module
    // stay 0 and the mark stays blank, because only the first scan is run on these cases.
    const Counts t{"T", 1, 0, 1, 0, 0, 0, " "};
    // Most cases put a further table after the line being tested, so a span that ends too early or
    // too late shows as a missing or extra entry. In the region-line case T must keep one field:
    // counting the two region lines before its END would make three. Where the skipped region line
    // holds "FILE,", the record after it has no head and the list stays empty.
    return {
        {"from the first line, over the map and the global data, up to CODE",
         module({"  PROGRAM", "  MAP", "Main PROCEDURE", "  END", "GLO:A LONG"}) + table +
             module({"  CODE", "U FILE,", "Record RECORD", "A LONG", "END"}),
         {t}},
        {"no CODE: the span runs to the end", table + table, {t, t}},
        {"CODE in a comment, in labels or in column 1 does not end the span",
         module({"T FILE,DRIVER('TOPSPEED') ! CODE", "Record RECORD", "A LONG", "END", "  ! CODE",
                 "XCODE LONG", "  XCODE", "  CODIGO", "CODE LONG", "  CODE X", "CODES FILE,",
                 "Record RECORD", "B LONG", "C LONG", "END"}),
         {{"T", 1, 0, 0, 0, 0, 0, " "}, {"CODES", 2, 0, 0, 0, 0, 0, " "}}},
        {"CODE in any case, after a tab, with a comment",
         table + module({"\tcode   ! main", "U FILE,", "Record RECORD", "A LONG", "END"}),
         {t}},
        {"region lines are passed over: inside a record they are no fields",
         module({"!region File Declaration", "T FILE,", "K KEY(T:A)", "Record RECORD", "A LONG",
                 "!endregion", "!region Used Counters", "END", "!endregion", "U FILE,",
                 "Record RECORD", "B LONG", "END", "  CODE"}),
         {t, {"U", 1, 0, 0, 0, 0, 0, " "}}},
        {"a region-start line holding FILE, is passed over too",
         module({"!region File Declaration X FILE,", "Record RECORD", "A LONG", "END"}),
         {}},
        {"tables before and after a region, none after CODE",
         module({"A FILE,", "Record RECORD", "A LONG", "END", "!region File Declaration"}) + table +
             module({"!endregion", "B FILE,", "Record RECORD", "B LONG", "END", "  CODE", "C FILE,",
                     "Record RECORD", "C LONG", "END"}),
         {{"A", 1, 0, 0, 0, 0, 0, " "}, t, {"B", 1, 0, 0, 0, 0, 0, " "}}},
        // The span ends where a region end would: only between tables.
        {"a CODE line inside a record is one of its fields",
         module({"T FILE,", "Record RECORD", "A LONG", "  CODE", "END", "U FILE,", "Record RECORD",
                 "END"}),
         {{"T", 2, 0, 0, 0, 0, 0, " "}, {"U", 0, 0, 0, 0, 0, 0, " "}}},
        {"CODE as the first line leaves nothing", "  CODE\r\n" + table, {}},
    };
}

TEST(RegionRule, DataSectionScanCountsTheSpanOnly) {
    for (const ScanCase& c : data_section_cases()) {
        Bench bench(c.one, "");
        // Set before the scan, since the rule decides where the scan starts and ends. The second
        // module is left empty because ANALIZAR1 reads the first.
        bench.analysis.set_region_rule(RegionRule::DataSection);
        bench.analysis.ANALIZAR1();
        EXPECT_EQ(counts_of(bench.analysis.TABLAS1), c.expected) << c.name;
    }
}

// A module with no region, and its twin holding the same tables inside a region, two versions
// of each: by their own rules both pairs give the same list, marks, summaries and progress.
std::string older_layout(const std::string& tables) {
    // The lines ahead of the tables include two that only look like the end: CODE in a comment and
    // a label XCODE. Behind the real CODE comes a table Salida. Version 2 also has one among its
    // tables and version 1 does not, so reading past CODE would put Salida in both modules and add
    // a third entry to the list.
    return module({"   PROGRAM", "   INCLUDE('ABFILE.INC'),ONCE", "   MAP",
                   "     MODULE('APP001.CLW')", "Main   PROCEDURE", "     END", "   END",
                   "GLO:Empresa          LONG                 ! CODE de la empresa",
                   "XCODE                LONG"}) +
           tables +
           module({"GlobalErrors         ErrorClass", "", "  CODE", "  Main", "",
                   "Salida   FILE,DRIVER('ASCII'),PRE(SAL)", "Record   RECORD", "Linea  STRING(80)",
                   "         END", "         END"});
}

std::string in_region(const std::string& tables) {
    // The tables are the same text as in the older layout and only what surrounds them differs, so
    // a difference in the outcome comes from the rule and not from the tables.
    return "!region File Declaration\r\n" + tables + "!endregion\r\n";
}

const std::string kVersion1 = module({
    "Clientes             FILE,DRIVER('TOPSPEED'),PRE(CLI),CREATE,THREAD",
    "CLI:PorCodigo            KEY(CLI:Codigo),NOCASE,OPT,PRIMARY",
    "Record                   RECORD,PRE()",
    "Codigo                      LONG",
    "Nombre                      STRING(40)",
    "                         END",
    "                     END",
    "Codigos              FILE,DRIVER('TOPSPEED'),PRE(COD),CREATE,THREAD",
    "Record                   RECORD,PRE()",
    "Codigo                      STRING(10)",
    "                         END",
    "                     END",
});
// Differs from version 1 in two places: Nombre goes from STRING(40) to STRING(60), which leaves
// all counts equal, and the table Salida is new.
const std::string kVersion2 = module({
    "Clientes             FILE,DRIVER('TOPSPEED'),PRE(CLI),CREATE,THREAD",
    "CLI:PorCodigo            KEY(CLI:Codigo),NOCASE,OPT,PRIMARY",
    "Record                   RECORD,PRE()",
    "Codigo                      LONG",
    "Nombre                      STRING(60)",
    "                         END",
    "                     END",
    "Codigos              FILE,DRIVER('TOPSPEED'),PRE(COD),CREATE,THREAD",
    "Record                   RECORD,PRE()",
    "Codigo                      STRING(10)",
    "                         END",
    "                     END",
    "Salida               FILE,DRIVER('ASCII'),PRE(SAL)",
    "Record                   RECORD,PRE()",
    "Linea                       STRING(80)",
    "                         END",
    "                     END",
});

// Everything the two layouts must agree on, gathered in one value so that a single comparison
// covers it.
struct Outcome {
    std::vector<Counts> list;
    std::vector<std::vector<testing::Row>> summaries; // RESUMIR for each listed table
    std::vector<std::string> calls;
    bool operator==(const Outcome&) const = default;
};

Outcome run(const std::string& one, const std::string& two, RegionRule rule) {
    Bench bench(one, two);
    bench.analysis.set_region_rule(rule);
    bench.analysis.run_comparison();
    // The list and the calls are copied before the loop below, because each RESUMIR there refills
    // the summary and makes progress calls of its own, which must not get into the outcome.
    Outcome out{counts_of(bench.analysis.TABLAS1), {}, bench.sink.calls};
    for (const Counts& c : out.list) {
        // RESUMIR summarises the table named here, so the label has to be set before each call.
        bench.archivo_resumen = c.label;
        bench.analysis.RESUMIR();
        out.summaries.push_back(rows_of(bench.resumen));
    }
    return out;
}

TEST(RegionRule, OlderLayoutReadsAsItsRegionTwin) {
    const std::string one = older_layout(kVersion1), two = older_layout(kVersion2);
    // The region twin under the region rule is the reference. Its list is checked against
    // written-out values first, so that the later comparisons cannot pass on two equally empty
    // outcomes.
    const Outcome twin = run(in_region(kVersion1), in_region(kVersion2), RegionRule::Marked);
    // CLIENTES has the same counts on both sides, 2 fields and 1 key, and is marked for the
    // changed length of Nombre alone. Salida is missing because the list holds only tables that
    // the first module has too.
    ASSERT_EQ(twin.list, (std::vector<Counts>{{"CLIENTES", 2, 0, 1, 2, 0, 1, "*"},
                                              {"CODIGOS", 1, 0, 0, 1, 0, 0, " "}}));
    // The progress calls are part of this comparison, so the program lines, the map and the global
    // data ahead of the tables must not cause any.
    EXPECT_TRUE(run(one, two, RegionRule::DataSection) == twin);
    // Without the rule the older layout gives nothing; the twin reads the same by either rule.
    EXPECT_TRUE(run(one, two, RegionRule::Marked).list.empty());
    EXPECT_TRUE(run(in_region(kVersion1), in_region(kVersion2), RegionRule::DataSection) == twin);

    // The parser of the change report reads the same span.
    using decl::ParseOptions;
    const ParseOptions whole{false, RegionRule::DataSection};
    // Flattens a change report into lines of text, added tables first and then the changes of each
    // table, so that a whole report can be compared at once. Tables that the report lists as
    // removed would not appear here.
    const auto report = [](const std::string& a, const std::string& b, const ParseOptions& o) {
        MemoryByteSource x{std::string(a)}, y{std::string(b)};
        const decl::ChangeReport r = decl::compare_sources(x, y, o);
        std::vector<std::string> out;
        for (const decl::TableRef& t : r.added)
            out.push_back("added " + t.label);
        for (const decl::TableChanges& t : r.tables)
            for (const decl::Change& c : t.changes)
                out.push_back(t.label + ": " + c.subject + " " + c.before + " -> " + c.after);
        return out;
    };
    // Table labels keep the spelling of the source here, unlike in the list above, while the
    // subject of a change is in upper case. Codigos is the same in both versions and gives no
    // line.
    const std::vector<std::string> expected = {
        "added Salida", "Clientes: CLIENTES.NOMBRE STRING(40) -> STRING(60)"};
    // The default options go with the region twin and the data-section options with the older
    // layout; both must give the same two lines.
    EXPECT_EQ(report(in_region(kVersion1), in_region(kVersion2), {}), expected);
    EXPECT_EQ(report(one, two, whole), expected);
}

TEST(RegionRule, DataSectionParserStopsAtCodeAndPassesRegionLinesOver) {
    // Table A has CODE in the comment on its head and a region line inside its record, and neither
    // may end it. The span ends at "  code" in lower case, so C must not appear among the tables.
    const decl::Module m = decl::parse_text(module({"  PROGRAM",
                                                    "GLO:A LONG",
                                                    "A FILE,DRIVER('DOS') ! CODE",
                                                    "Record RECORD",
                                                    "X LONG",
                                                    "!endregion",
                                                    "  END",
                                                    "  END",
                                                    "!region File Declaration",
                                                    "  XCODE",
                                                    "B FILE,DRIVER('DOS')",
                                                    "Record RECORD",
                                                    "Y LONG",
                                                    "  END",
                                                    "  END",
                                                    "  code",
                                                    "C FILE,DRIVER('DOS')",
                                                    "Record RECORD",
                                                    "Z LONG",
                                                    "  END",
                                                    "  END"}),
                                            {false, RegionRule::DataSection});
    EXPECT_TRUE(m.has_region);
    // An assertion and not an expectation, because the lines below index the tables and would read
    // past the end if one were missing.
    ASSERT_EQ(m.tables.size(), 2u);
    EXPECT_EQ(m.tables[0].head.label(), "A");
    ASSERT_EQ(m.tables[0].fields.size(), 1u); // the region line is no statement of the record
    EXPECT_EQ(m.tables[1].head.label(), "B");
    // Statements outside the tables are kept in source order without their leading blanks. Neither
    // the region line nor the closing code line is among them, while XCODE is, being an ordinary
    // statement.
    std::vector<std::string> others;
    for (const decl::Note& n : m.others)
        others.push_back(std::string(n.text()));
    EXPECT_EQ(others, (std::vector<std::string>{"PROGRAM", "GLO:A LONG", "XCODE"}));
}

} // namespace
} // namespace cotejo
