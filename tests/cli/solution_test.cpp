// The consistency check of a solution's modules, in process.
#include "cli/solution.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace cotejo::cli {
namespace {

namespace fs = std::filesystem;

// The owner's table and, below, a declaration elsewhere; each case changes one line of the
// other module's declaration.
const char* const kOwner[] = {
    "Pedidos              FILE,DRIVER('TOPSPEED','/FULLBUILD=on'),NAME('Pedidos.tps'),"
    "PRE(PED),CREATE,BINDABLE,THREAD",
    "PED:PorNumero            KEY(PED:Numero),NAME('PK'),NOCASE,OPT,PRIMARY",
    "PED:Notas                MEMO(2000),NAME('notas')",
    "Record                   RECORD,PRE()",
    "Numero                      LONG,NAME('numero')",
    "Fecha                       STRING(8)",
    "Fecha_Grupo                 GROUP,OVER(Fecha)",
    "Fecha_DATE                    DATE",
    "                            END",
    "Telefonos                   STRING(20),DIM(3)",
    "                         END",
    "                     END",
};
// Twelve lines here, since the first two literals join into one string. Besides the length, kLines
// serves as the index that means no line is replaced.
constexpr std::size_t kLines = sizeof kOwner / sizeof kOwner[0];

// Puts a table between region marks so that the result reads as a module. Lines end in CR LF here,
// which is why write() opens its file in binary mode: text mode on Windows would turn each LF into
// CR LF once more.
std::string module_text(const std::vector<std::string>& table) {
    std::string text = "   PROGRAM\r\n\r\n!region File Declaration\r\n";
    for (const std::string& line : table)
        text += line + "\r\n";
    return text + "!endregion\r\n";
}

// Owns a temporary folder for the modules of one check. The destructor also runs when a failed
// ASSERT leaves the test early, and it passes an error_code so that a failed removal does not
// throw out of a destructor.
struct Solution {
    fs::path dir = test::make_temp_folder("solution");
    ~Solution() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The unnamed stream is closed at the end of its statement, so the module is complete on disk
    // before its path is returned. The path goes back as UTF-8 text, ready for check_solution.
    // Writing the same name twice replaces the first module.
    std::string write(const std::string& name, const std::vector<std::string>& table) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << module_text(table);
        return test::utf8(path);
    }
};

// Gives a fresh copy on every call, so external_table can change lines without touching kOwner.
std::vector<std::string> owner_table() {
    return {std::begin(kOwner), std::end(kOwner)};
}

// The owner's declaration as another application writes it, line `at` replaced.
std::vector<std::string> external_table(std::size_t at, const std::string& line) {
    std::vector<std::string> t = owner_table();
    // The first line is made external before the replacement below, so a case with index 0
    // overrides this one and must spell out EXTERNAL and DLL itself.
    t[0] = "Pedidos              FILE,DRIVER('TOPSPEED'),PRE(PED),BINDABLE,THREAD,EXTERNAL(''),"
           "DLL(dll_mode)";
    // Index 4 with "Numero LONG" drops the NAME of that field; index kLines falls outside the
    // table and leaves the external declaration as it stands.
    if (at < kLines)
        t[at] = line;
    return t;
}

// Pairs the owner's module with an external one that differs in a single chosen line, and asks
// whether that difference makes the table disagree. Names, letter case of the driver, and comments
// do not count; types, sizes, DIM, OVER, key parts and key attributes do. A new rule about what
// counts belongs in this table, with one case on either side of it.
TEST(SolutionCheck, WhatCountsForTheLayoutAndWhatNot) {
    struct Case {
        std::size_t at;
        std::string line;
        // True when the difference must break the agreement, false when it may stand.
        bool counts;
    } const cases[] = {
        {kLines, "", false}, // as generated: EXTERNAL, DLL, no NAME, no driver options
        {0, "Pedidos              FILE,DRIVER('TopSpeed'),PRE(PED),THREAD,EXTERNAL(''),DLL(1)",
         false},
        {0, "Pedidos              FILE,DRIVER('BTRIEVE'),PRE(PED),THREAD,EXTERNAL(''),DLL(1)",
         true},
        {0, "Pedidos              FILE,PRE(PED),THREAD,EXTERNAL(''),DLL(1)", true},
        {0, "Pedidos              FILE,DRIVER('TOPSPEED'),PRE(PE2),THREAD,EXTERNAL(''),DLL(1)",
         true},
        {1, "PED:PorNumero            KEY(PED:Numero),NOCASE,OPT,PRIMARY", false},
        {1, "PED:PorNumero            KEY(PED:Numero),NOCASE,PRIMARY", true},
        {1, "PED:PorNumero            KEY(-PED:Numero),NAME('PK'),NOCASE,OPT,PRIMARY", true},
        {1, "PED:PorNumero            INDEX(PED:Numero),NAME('PK'),NOCASE,OPT,PRIMARY", true},
        {1, "PED:PorNumero            KEY(PED:Numero),NAME('PK'),OPT,NOCASE,PRIMARY,DUP", true},
        {1, "PED:PorNumero            KEY(PED:Numero),NAME('PK'),NOCASE,OPT,PRIMARY !clave", false},
        {2, "PED:Notas                MEMO(2000)", false},
        {2, "PED:Notas                MEMO(1000),NAME('notas')", true},
        {2, "PED:Notas                MEMO(2000),NAME('notas'),BINARY", true},
        {4, "Numero                      LONG", false},
        {4, "Numero                      ULONG,NAME('numero')", true},
        {6, "Fecha_Grupo                 GROUP", true},
        {9, "Telefonos                   STRING(20),DIM(4)", true},
        {9, "Telefonos                   STRING(20)", true},
        {9, "Telefonos                   STRING(21),DIM(3)", true},
        {9, "Celulares                   STRING(20),DIM(3)", true},
    };
    for (const Case& c : cases) {
        Solution s;
        // The order fixes the indices used below: 0 is the owner, 1 the external module.
        const std::vector<std::string> paths = {s.write("datos.clw", owner_table()),
                                                s.write("app.clw", external_table(c.at, c.line))};
        const SolutionCheck check = check_solution(paths, {"datos", "app"}, {});
        ASSERT_EQ(check.tables.size(), 1u) << c.line;
        const SharedTable& t = check.tables[0];
        EXPECT_EQ(t.owners, std::vector<std::size_t>{0}) << c.line;
        ASSERT_EQ(t.compared.size(), 1u) << c.line;
        EXPECT_EQ(t.agrees(), !c.counts) << c.line;
        // The solution shares one table, so the external module is out of step with one table or
        // with none.
        EXPECT_EQ(check.modules[1].out_of_step, c.counts ? 1u : 0u) << c.line;
        // Whatever differs is listed on one side or the other: nothing is lost.
        if (c.at < kLines) {
            // Holds for harmless differences too: they must not count, yet some entry has to
            // remain in layout or apart. The unreplaced case is left out of this check.
            EXPECT_FALSE(t.compared[0].layout.empty() && t.compared[0].apart.empty()) << c.line;
        }
    }
}

// Covers the number of owners, two, none and one, and a module that fails to open. Results refer
// to modules by their position in the list passed in, so the lists below are ordered on purpose.
TEST(SolutionCheck, OwnershipAndTrouble) {
    Solution s;
    const std::string owner = s.write("datos.clw", owner_table());
    const std::string other = s.write("app.clw", external_table(kLines, ""));
    const std::string second_owner = s.write("ventas.clw", owner_table());
    const std::string missing = test::utf8(s.dir / "absent.clw");

    // The external module comes first, which shows that owners are found by their declaration and
    // not by their place: the result is 1 and 2, not 0.
    const SolutionCheck two = check_solution({other, owner, second_owner}, {"a", "d", "v"}, {});
    ASSERT_EQ(two.tables.size(), 1u);
    EXPECT_EQ(two.tables[0].owners, (std::vector<std::size_t>{1, 2}));
    EXPECT_FALSE(two.agrees()); // even though both others agree with the first owner
    // Three modules give two comparisons, because the first owner is the one the others are held
    // against.
    EXPECT_EQ(two.tables[0].compared.size(), 2u);

    // The same external module twice stands for two modules that declare a table nobody owns. With
    // no owner there is nothing to compare against, so compared stays empty, and that alone must
    // keep the check from agreeing.
    const SolutionCheck none = check_solution({other, other}, {"a", "b"}, {});
    ASSERT_EQ(none.tables.size(), 1u);
    EXPECT_TRUE(none.tables[0].owners.empty());
    EXPECT_TRUE(none.tables[0].compared.empty());
    EXPECT_FALSE(none.agrees());

    // A module that cannot be read is left out; the others are still checked.
    const SolutionCheck trouble = check_solution({owner, missing, other}, {"d", "x", "a"}, {});
    // Trouble is reported apart from agreement: the unreadable module sets it, while the table
    // shared by the other two still agrees.
    EXPECT_TRUE(trouble.trouble());
    EXPECT_NE(trouble.modules[1].error.find("absent.clw"), std::string::npos);
    ASSERT_EQ(trouble.tables.size(), 1u);
    EXPECT_TRUE(trouble.tables[0].agrees());
    // The unreadable module keeps its place, so the third path is still 2 and does not move up to
    // 1.
    EXPECT_EQ(trouble.tables[0].declared, (std::vector<std::size_t>{0, 2}));
}

} // namespace
} // namespace cotejo::cli

namespace cotejo::cli {
namespace {

// Option names may be shortened while they stay unambiguous, as --sol and --verb are here. After
// "--", a name that starts with a dash is an operand. With --solution the operands after it are
// still modules, but with --revisions they are paths that narrow the comparison.
TEST(ParseArguments, SolutionAndRevisionsTakeTheirOperands) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> modules; // --solution's modules or --revisions' revisions
        std::vector<std::string> paths;
    } const cases[] = {
        {{"--solution", "a.clw", "b.clw", "c.clw"}, {"a.clw", "b.clw", "c.clw"}, {}},
        {{"--sol", "--verb", "dir"}, {"dir"}, {}},
        {{"--solution", "--", "-a.clw", "b.clw"}, {"-a.clw", "b.clw"}, {}},
        {{"--revisions", "v1", "v2"}, {"v1", "v2"}, {}},
        {{"--rev", "v1..v2", "--", "a.clw", "sub"}, {"v1..v2"}, {"a.clw", "sub"}},
        {{"--revisions", "HEAD", "--changes", "--", "-q.clw"}, {"HEAD"}, {"-q.clw"}},
    };
    for (const Case& c : cases) {
        const ParseResult r = parse_arguments(c.args, false);
        // Checked first, since the operands mean little once parsing has failed; the failure ends
        // the test at that case.
        ASSERT_EQ(r.error, "") << c.args.back();
        EXPECT_EQ(r.options.modules, c.modules) << c.args.back();
        EXPECT_EQ(r.options.paths, c.paths) << c.args.back();
    }
}

// Compares whole messages, so rewording one in the parser means changing it here as well. The last
// two cases show prefixes that fit two options: --ver fits --verbose and --version, whereas --verb
// above fits just one.
TEST(ParseArguments, SolutionAndRevisionsRefuseWhatDoesNotFit) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } const cases[] = {
        {{"--solution"}, "--solution needs the modules of one version, or their folder"},
        {{"--solution", "--changes", "a", "b"},
         "--solution checks one version's modules: --changes does not go with it"},
        {{"--solution", "--format", "tsv", "a"},
         "--solution writes text, json or markdown, not tsv"},
        {{"--verbose", "a", "b"}, "--verbose needs --solution"},
        {{"--revisions"}, "--revisions needs REV1 [REV2], or REV1..REV2"},
        {{"--revisions", "a", "b", "c"}, "extra operand 'c': --revisions compares two revisions"},
        {{"--revisions", "--table", "T", "a"},
         "--revisions compares whole modules: --table does not go with it"},
        {{"--re", "a", "b"}, "option '--re' is ambiguous: it can be --revisions or --recursive"},
        {{"--ver", "a", "b"}, "option '--ver' is ambiguous: it can be --verbose or --version"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_arguments(c.args, false).error, c.error) << c.args.front();
}

} // namespace
} // namespace cotejo::cli
