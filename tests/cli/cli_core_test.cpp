#include "cli/cli.h"
#include "cli/comparer.h"
#include "engine/cp1252.h"
#include "cli/options.h"
#include "cli/output.h"

#include <gtest/gtest.h>

#include <sstream>

namespace cotejo::cli {
namespace {

TEST(TsvEscape, EscapesBackslashTabLfCrOnly)
{
    EXPECT_EQ(tsv_escape("a\\b\tc\nd\re"), "a\\\\b\\tc\\nd\\re");
    const std::string raw("\x00\x1a\xd1\xff !\"", 7);
    EXPECT_EQ(tsv_escape(raw), raw);
}

TEST(Cp1252, DecodesTheWholeCodePage)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"ABC", "ABC"},
        {"\x80", "\xE2\x82\xAC"},                 // euro sign
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"}, // undefined: C1
        {"\x9F", "\xC5\xB8"},                     // Y diaeresis
        {"\xA0\xD1\xFF", "\xC2\xA0\xC3\x91\xC3\xBF"},
        {std::string("\x00", 1), std::string("\x00", 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp1252_to_utf8(c.in), c.out) << c.in;
}

TEST(JsonString, EscapesAndDecodes)
{
    EXPECT_EQ(json_string("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(json_string(std::string("\t\n\r\x01\x00\x1a", 6)),
              "\"\\t\\n\\r\\u0001\\u0000\\u001a\"");
    EXPECT_EQ(json_string("\x93x\x94"), "\"\xE2\x80\x9Cx\xE2\x80\x9D\"");
    EXPECT_EQ(json_string("/\x7f"), "\"/\x7f\"");
}

TEST(NormaliseLabel, AsTheScannerFormsLabels)
{
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"clientes", "CLIENTES"},
        {"Clientes   ", "CLIENTES"},
        {"  clientes", "  CLIENTES"},
        {"movimientosdecuentacorriente", "MOVIMIENTOSDECUENTAC"},
        {"   ", ""},
        {"", ""},
        {"a\xf1o", "A\xf1O"}, // only a-z change
        {"dir\\tab", "DIR\\TAB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalise_label(c.in), c.out) << c.in;
}

TEST(ReportText, CutsAtTheFirstBangAndClips)
{
    EXPECT_EQ(report_text("NOMBRE   STRING(40)   !RAZON   "), "NOMBRE   STRING(40)");
    EXPECT_EQ(report_text("!SOLO COMENTARIO"), "");
    EXPECT_EQ(report_text("X PICTURE('!@N') !C"), "X PICTURE('");
    EXPECT_EQ(report_text("SIN COMENTARIO   "), "SIN COMENTARIO");
}

TEST(RowMarks, HighlightAgainstReportMark)
{
    struct Case {
        const char* a;
        const char* b;
        bool highlighted;
        bool marked;
    } const cases[] = {
        {"CODIGO LONG", "CODIGO LONG   ", false, false},
        {"CODIGO LONG !A", "CODIGO LONG !B", true, false},
        {"CODIGO LONG", "CODIGO SHORT", true, true},
        {"", "!SOLO COMENTARIO", true, false},
        {"", "   END", true, true},
        {"CODIGO LONG   !A", "CODIGO LONG!A", true, false},
        {" CODIGO LONG", "CODIGO LONG", true, true},
    };
    for (const auto& c : cases) {
        SummaryRecord row;
        row.TABLA1 = c.a;
        row.TABLA2 = c.b;
        EXPECT_EQ(rows_highlighted(row), c.highlighted) << c.a << " | " << c.b;
        EXPECT_EQ(rows_marked_in_report(row), c.marked) << c.a << " | " << c.b;
    }
}

TEST(ParseArguments, AcceptsTheDocumentedForms)
{
    struct Case {
        std::vector<std::string> args;
        Format format;
        std::optional<std::string> table;
    } const cases[] = {
        {{"a", "b"}, Format::Text, std::nullopt},
        {{"--format", "tsv", "a", "b"}, Format::Tsv, std::nullopt},
        {{"a", "--format=json", "b"}, Format::Json, std::nullopt},
        {{"--table", "clientes", "a", "b"}, Format::Text, "clientes"},
        {{"--table=", "a", "b"}, Format::Text, ""},
        {{"--format", "text", "--format", "tsv", "a", "b"}, Format::Tsv, std::nullopt},
        {{"--", "a", "b"}, Format::Text, std::nullopt},
        {{"--table", "--x", "a", "b"}, Format::Text, "--x"},
    };
    for (const auto& c : cases) {
        const ParseResult r = parse_arguments(c.args, false);
        ASSERT_EQ(r.error, "") << c.args.size();
        EXPECT_EQ(r.options.format, c.format);
        EXPECT_EQ(r.options.table, c.table);
        EXPECT_EQ(r.options.module1, "a");
        EXPECT_EQ(r.options.module2, "b");
    }
    const ParseResult dashes = parse_arguments({"--", "-a", "--b"}, false);
    EXPECT_EQ(dashes.error, "");
    EXPECT_EQ(dashes.options.module1, "-a");
    EXPECT_EQ(dashes.options.module2, "--b");
    EXPECT_EQ(parse_arguments({"-", "b"}, false).options.module1, "-");
}

TEST(ParseArguments, RejectsBadUsage)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"a"},
        {"a", "b", "c"},
        {"-x", "a", "b"},
        {"--format", "xml", "a", "b"},
        {"--format"},
        {"a", "b", "--table"},
        {"--formats=tsv", "a", "b"},
        {"--pdf", "x.pdf", "--table", "T", "a", "b"},
    };
    for (const auto& args : cases)
        EXPECT_NE(parse_arguments(args, false).error, "") << args.size();
}

TEST(ParseArguments, PdfOnlyWithAnExporterAndATable)
{
    const ParseResult ok = parse_arguments({"--table", "T", "--pdf", "t.pdf", "a", "b"}, true);
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.options.pdf, "t.pdf");
    EXPECT_NE(parse_arguments({"--pdf", "t.pdf", "a", "b"}, true).error, "");
}

int run_args(const std::vector<std::string>& args, std::string& out, std::string& err,
             const Hooks& hooks = {})
{
    std::ostringstream o;
    std::ostringstream e;
    const int status = run(args, o, e, hooks);
    out = o.str();
    err = e.str();
    return status;
}

TEST(Run, HelpAndVersionGoToStdout)
{
    std::string out;
    std::string err;
    EXPECT_EQ(run_args({"--help"}, out, err), 0);
    EXPECT_EQ(out.rfind("Usage:\n  cotejotabs-cli [--format text|tsv|json] MODULE1 MODULE2\n", 0), 0u);
    EXPECT_NE(out.find("Exit status: 0 when nothing differs, 1 when something differs, 2 on bad"),
              std::string::npos);
    EXPECT_EQ(out.find("--pdf"), std::string::npos);
    EXPECT_EQ(err, "");

    EXPECT_EQ(run_args({"-V"}, out, err), 0);
    EXPECT_EQ(out, std::string("cotejotabs-cli ") + COTEJO_VERSION + "\n");
}

TEST(Run, UsageErrorPutsMessageAndUsageOnStderr)
{
    std::string out;
    std::string err;
    EXPECT_EQ(run_args({"--bogus", "a", "b"}, out, err), 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err.rfind("cotejotabs-cli: unknown option '--bogus'\n\nUsage:\n", 0), 0u);
}

TEST(Run, AnOutputThatCannotBeWrittenIsAFailure)
{
    std::ostringstream o;
    o.setstate(std::ios::badbit);
    std::ostringstream e;
    EXPECT_EQ(run({"--version"}, o, e), 2);
    EXPECT_EQ(e.str(), "cotejotabs-cli: cannot write the output\n");
}

TEST(Run, PdfHookGetsTheSummaryAndItsFailureIsExitTwo)
{
    const std::string data = COTEJO_TEST_DATA;
    const std::string a = data + "/summary_rows/a.clw";
    const std::string b = data + "/summary_rows/b.clw";
    std::string seen_label;
    std::int64_t seen_rows = 0;
    std::string seen_path;
    bool succeed = true;
    Hooks hooks;
    hooks.pdf = [&](const SummaryExport& x, std::string* error) {
        seen_label = x.summary.label;
        seen_rows = static_cast<std::int64_t>(x.summary.RESUMEN.rows().size());
        seen_path = x.path;
        EXPECT_EQ(x.NOMBREARCHIVO1, a);
        EXPECT_EQ(x.NOMBREARCHIVO2, b);
        if (!succeed)
            *error = "cannot write 't.pdf'";
        return succeed;
    };
    std::string out;
    std::string err;
    EXPECT_EQ(run_args({"--format", "tsv", "--table", "facturas", "--pdf", "t.pdf", a, b}, out,
                       err, hooks),
              1);
    EXPECT_EQ(seen_label, "FACTURAS");
    EXPECT_EQ(seen_rows, 8);
    EXPECT_EQ(seen_path, "t.pdf");
    EXPECT_EQ(out.rfind("fila\tresaltada\tdif\ttabla1\ttabla2\n", 0), 0u);

    succeed = false;
    EXPECT_EQ(run_args({"--table", "facturas", "--pdf", "t.pdf", a, b}, out, err, hooks), 2);
    EXPECT_EQ(err, "cotejotabs-cli: cannot write 't.pdf'\n");
    EXPECT_EQ(out, "");
}

} // namespace
} // namespace cotejo::cli
