// The comparer's change report and aligned listing, in process.
#include "cli/aligned_listing.h"
#include "cli/change_report.h"
#include "cli/cli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#if !defined(_WIN32)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace cotejo::cli {
namespace {

const std::string kExamples = std::string(COTEJO_TEST_DATA) + "/../../examples";

TEST(AlignedListing, PdfHookGetsTheAlignedRows) {
    std::vector<std::pair<std::string, std::string>> rows;
    Hooks hooks;
    // Takes the place of the PDF writer: it copies the rows it is handed and reports success, so
    // the test sees the aligned pairs without reading a PDF.
    hooks.pdf = [&](const SummaryExport& x, std::string*) {
        for (const SummaryRecord& r : x.summary.RESUMEN.rows())
            rows.emplace_back(r.TABLA1.str(), r.TABLA2.str());
        return true;
    };
    std::ostringstream out, err;
    // Exit status 1 is the answer for modules that differ, not an error, which is why err must
    // stay empty.
    EXPECT_EQ(run({"--format", "tsv", "--table", "ARTICULOS", "--align", "--pdf", "a.pdf",
                   kExamples + "/modulo_v1.clw", kExamples + "/modulo_v2.clw"},
                  out, err, hooks),
              1);
    EXPECT_EQ(err.str(), "");
    // Module 2's inserted field faces a blank, and the END lines face each other again.
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[14].first, "");
    EXPECT_EQ(rows[14].second.rfind("CODIGOBARRAS", 0), 0u);
    EXPECT_EQ(rows[15].first, rows[15].second);
    EXPECT_NE(out.str().find("15\tonly2\t\t15\t\tCODIGOBARRAS"), std::string::npos);
}

TEST(AlignedListing, BlankLinesOfTheListingsAreLinesToo) {
    // RESUMIR's blank lines are listed lines: a blank line of module 1 only must face a blank
    // counterpart, not vanish among the padding rows.
    SummaryResult s;
    s.label = "T";
    // The pairs go by position, as before alignment. Read down, module 1 has four lines with a
    // blank second, and module 2 has three lines followed by padding.
    for (const auto& [one, two] :
         std::vector<std::pair<std::string, std::string>>{{"T FILE,", "T FILE,"},
                                                          {"", "RECORD RECORD"},
                                                          {"RECORD RECORD", "A LONG"},
                                                          {"A LONG", ""}}) {
        s.RESUMEN.record().TABLA1 = one;
        s.RESUMEN.record().TABLA2 = two;
        s.RESUMEN.append();
    }
    // These counts are what tells a blank line from padding: row 2 of module 1 lies within its 4
    // lines, while row 4 of module 2 lies beyond its 3.
    s.listed1 = 4;
    s.listed2 = 3; // the last row's blank TABLA2 is padding
    const AlignedResult a = align_summary(s);
    std::vector<RowKind> kinds;
    for (const AlignedRow& r : a.rows)
        kinds.push_back(r.kind);
    EXPECT_EQ(kinds,
              (std::vector<RowKind>{RowKind::Same, RowKind::Only1, RowKind::Same, RowKind::Same}));
    EXPECT_EQ(a.rows[1].line1, 2);
    // Zero stands for no line on that side; real lines count from 1.
    EXPECT_EQ(a.rows[1].line2, 0);
}

TEST(ChangeReport, ColoursFollowTheSideAndNeverReachOtherFormats) {
    const std::string a = kExamples + "/modulo_v1.clw", b = kExamples + "/modulo_v2.clw";
    // The same terminal goes to every run below. It gives colours in the first one, so their
    // absence later is due to the option alone.
    const Terminal terminal{true, false};
    std::ostringstream out, err;
    EXPECT_EQ(run({"--changes", a, b}, out, err, {}, terminal), 1);
    const std::string text = out.str();
    // A field module 2 adds is green, one it removes or a table it drops is red, a retyped
    // field yellow; headings and totals stay plain.
    EXPECT_NE(text.find("  \x1b[32mfield added"), std::string::npos) << text;
    EXPECT_NE(text.find("  \x1b[33mfield retyped"), std::string::npos) << text;
    EXPECT_NE(text.find("\nTables compared: "), std::string::npos) << text;
    for (const char* option :
         {"--color=never", "--format=json", "--format=tsv", "--format=markdown"}) {
        // Fresh streams on each pass keep one format's output out of the next check. The exit
        // status stays 1, since the format does not alter the result.
        std::ostringstream plain, e;
        EXPECT_EQ(run({"--changes", option, a, b}, plain, e, {}, terminal), 1) << option;
        EXPECT_EQ(plain.str().find('\x1b'), std::string::npos) << option;
    }
    std::ostringstream never;
    run({"--changes", "--color=never", a, b}, never, err, {}, terminal);
    // The colours wrap whole lines and change nothing else.
    std::string stripped;
    // Drops each colour code by jumping from its escape character to the closing m, which the loop
    // then steps past: from "\x1b[32mfield" only "field" is kept.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b')
            i = text.find('m', i);
        else
            stripped += text[i];
    }
    EXPECT_EQ(stripped, never.str());
}

TEST(AlignedListing, RowsAreColouredByTheirKind) {
    const Terminal terminal{true, false};
    std::ostringstream out, err;
    EXPECT_EQ(run({"--table", "ARTICULOS", "--align", kExamples + "/modulo_v1.clw",
                   kExamples + "/modulo_v2.clw"},
                  out, err, {}, terminal),
              1);
    const std::string text = out.str();
    // In this listing the code comes before the row's indentation, whereas the change report puts
    // it after the two leading blanks.
    EXPECT_NE(text.find("\x1b[32m  15  only 2"), std::string::npos) << text;
    EXPECT_EQ(text.find("\x1b[31m"), std::string::npos) << text; // nothing only in module 1
    // The search starts at the Filas: line, so it covers the totals and not the coloured rows
    // above.
    EXPECT_EQ(text.find("\x1b[", text.find("\nFilas:")), std::string::npos) << text;
}

TEST(ChangeReport, SameModuleIsNoChangeAndComparedTablesAreCounted) {
    std::ostringstream out, err;
    // Even with comments counted, a module compared with itself gives status 0, and its 12 tables
    // are still reported as compared.
    EXPECT_EQ(
        run({"--changes", "--comments", kExamples + "/modulo_v1.clw", kExamples + "/modulo_v1.clw"},
            out, err),
        0);
    EXPECT_NE(out.str().find("No changes in the file declarations.\nTables compared: 12"),
              std::string::npos);
}

TEST(ChangeReport, CommentsCountForTheExitStatusOnlyWhenListed) {
    const std::string b = std::string(COTEJO_TEST_DATA) + "/changes_comments_only/b.clw";
    std::ostringstream out, err;
    // Without --comments the differences in b.clw do not affect the status; the same pair gives 1
    // as soon as they are listed.
    EXPECT_EQ(run({"--changes", kExamples + "/modulo_v1.clw", b}, out, err), 0);
    EXPECT_EQ(run({"--changes", "--comments", "--format", "json", kExamples + "/modulo_v1.clw", b},
                  out, err),
              1);
    EXPECT_NE(out.str().find("\"kind\": \"comment_added\""), std::string::npos);
}

TEST(ChangeReport, MarkdownCellsKeepPipesAndBackticksInside) {
    // The report is filled in by hand, so only the Markdown writer is under test and no module is
    // read.
    decl::ChangeReport r;
    r.region1 = r.region2 = true;
    r.compared = 1;
    decl::TableChanges t;
    t.label = "T";
    t.changes.push_back(
        {decl::ChangeKind::FieldRetyped, "T.A", "STRING('a|b')", "STRING('`x`')", {}, 1, 1});
    r.tables.push_back(t);
    std::ostringstream out;
    // A bare pipe would end the table cell, so it is written with a backslash. A value that
    // contains backticks gets a fence of two, because a single one would close at the first
    // backtick inside.
    write_changes(out, ChangeFormat::Markdown, r, {}, Report{});
    EXPECT_NE(out.str().find("| field retyped | `T.A` | `STRING('a\\|b')` | ``STRING('`x`')`` |"),
              std::string::npos)
        << out.str();
}

// A module of one table whose field A has the given line.
std::string table_with(const std::string& field_a) {
    return "!region File Declaration\r\nT FILE,PRE(T)\r\nRecord RECORD\r\n" + field_a +
           "\r\nB LONG\r\nEND\r\nEND\r\n!endregion\r\n";
}

void write_module(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
// One table of many field lines, a line added and one removed every 1,000 in module 2.
std::string long_table(int lines, int version) {
    std::string out = "!region File Declaration\r\nLARGA FILE,DRIVER('TOPSPEED'),PRE(LAR)\r\n"
                      "Record RECORD,PRE()\r\n";
    for (int i = 0; i < lines; ++i) {
        if (version == 2 && i % 1000 == 500)
            continue;
        out += "Campo" + std::to_string(i) + "                   STRING(" +
               std::to_string(i % 90 + 1) + ")\r\n";
        if (version == 2 && i % 1000 == 0)
            out += "Nuevo" + std::to_string(i) + "                   LONG\r\n";
    }
    return out + "  END\r\nEND\r\n!endregion\r\n";
}

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// In a child: the run with at most 128 MiB more address space than the child has, its output
// dropped; its status.
int run_within_128_mib(const std::vector<std::string>& args) {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1)
        return 13;
    std::fclose(statm);
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t{128} << 20);
    const rlimit bound{limit, limit};
    if (setrlimit(RLIMIT_AS, &bound) != 0)
        return 14;
    NullBuffer discard;
    std::ostream out(&discard), err(&discard);
    return run(args, out, err, {});
}

// A field line of 200 MB, different at its end: it was held whole four times over (1.5 GB).
TEST(LongLines, AHugeLineFitsInLittleMemory) {
    const std::string dir = ::testing::TempDir();
    const std::string a = dir + "/cotejo_enorme1.clw", b = dir + "/cotejo_enorme2.clw";
    for (const auto& [path, last] : {std::pair{a, 'a'}, std::pair{b, 'b'}})
        write_module(path,
                     table_with("A STRING(1),NAME('" + std::string(200000000, 'x') + last + "')"));
    EXPECT_EXIT(std::_Exit(run_within_128_mib({"--changes", a, b})), ::testing::ExitedWithCode(1),
                "");
    std::remove(a.c_str());
    std::remove(b.c_str());
}

// A table of 300,000 lines read in full took 0.9-1.4 KB a line (270 and 430 MB); now a fraction.
TEST(LongTables, ChangesAndAlignedListingFitInLittleMemory) {
    const std::string dir = ::testing::TempDir();
    const std::string a = dir + "/cotejo_larga1.clw", b = dir + "/cotejo_larga2.clw";
    for (const auto& [path, version] : {std::pair{a, 1}, std::pair{b, 2}}) {
        std::ofstream file(path, std::ios::binary);
        file << long_table(300000, version);
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--changes", a, b},
          std::vector<std::string>{"--table", "LARGA", "--align", a, b},
          std::vector<std::string>{"--table", "LARGA", "--align", "--format", "tsv", a, b}}) {
        SCOPED_TRACE(args.front() + " " + args[args.size() - 3]);
        EXPECT_EXIT(std::_Exit(run_within_128_mib(args)), ::testing::ExitedWithCode(1), "");
    }
    std::remove(a.c_str());
    std::remove(b.c_str());
}
#endif

// A line longer than what is kept of it is still compared whole, by its length and hash.
TEST(LongLines, CompareByTheirWholes) {
    const std::string long_name = "A STRING(1),NAME('" + std::string(10000, 'x');
    const struct {
        const char* what;
        std::string one, two;
        int status;
    } cases[] = {
        {"equal", long_name + "a')", long_name + "a')", 0},
        {"differing past the cut", long_name + "a')", long_name + "b')", 1},
        {"one byte longer", long_name + "a')", long_name + "a ')", 1},
        {"differing at the start", "A" + long_name.substr(1) + "a')",
         "Z" + long_name.substr(1) + "a')", 1},
        {"a comment differing past the cut", "A LONG !" + std::string(10000, 'c') + "1",
         "A LONG !" + std::string(10000, 'c') + "2", 1},
        {"a continued line", "A STRING(1), |\r\n  NAME('" + std::string(10000, 'x') + "')",
         "A STRING(1), |\r\n  NAME('" + std::string(10000, 'x') + "y')", 1},
    };
    const std::string dir = ::testing::TempDir();
    const std::string a = dir + "/cotejo_linea1.clw", b = dir + "/cotejo_linea2.clw";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_module(a, table_with(c.one));
        write_module(b, table_with(c.two));
        std::ostringstream out, err;
        EXPECT_EQ(run({"--changes", a, b}, out, err), c.status) << out.str() << err.str();
        EXPECT_EQ(err.str(), "");
        // Either side shows its first part, cut, and the length of the whole.
        if (c.status == 1)
            EXPECT_NE(out.str().find(" bytes]\n"), std::string::npos);
    }
    std::remove(a.c_str());
    std::remove(b.c_str());
}

// A script joins the change report to the table list on "label": every table the report names
// is a table the list names, however module 1 spells it (Vendedores in the sample modules).
TEST(ChangeReport, JoinsTheTableListOnLabel) {
    const std::string a = kExamples + "/modulo_v1.clw", b = kExamples + "/modulo_v2.clw";
    std::ostringstream list, changes, err;
    run({"--format", "json", a, b}, list, err);
    run({"--changes", "--format", "json", a, b}, changes, err);
    const auto comparison = nlohmann::json::parse(list.str());
    const auto report = nlohmann::json::parse(changes.str());
    std::set<std::string> listed;
    for (const auto& t : comparison["tables"]) {
        EXPECT_EQ(t["label"], t["tabla"]);
        listed.insert(t["label"].get<std::string>());
    }
    for (const auto* key : {"only_in_module1", "only_in_module2"})
        for (const auto& label : comparison[key])
            listed.insert(label.get<std::string>());
    bool spelt_otherwise = false;
    for (const auto* key : {"tables", "tables_dropped", "tables_added"}) {
        for (const auto& t : report[key]) {
            if (t["table"] == "") // what lies outside the tables
                continue;
            EXPECT_TRUE(listed.count(t["label"].get<std::string>())) << t["table"];
            spelt_otherwise = spelt_otherwise || t["label"] != t["table"];
        }
    }
    EXPECT_TRUE(spelt_otherwise); // the sample has a label the list spells otherwise
}

} // namespace
} // namespace cotejo::cli
