/*
 * Checks the command-line comparer in process, from its small text helpers up to whole runs. Most
 * tests walk a table of inputs and expected results, so a new case is usually one more row. Tests
 * of whole runs go through run_args, which gives run two string streams and hands back the exit
 * status, the output and the messages. The largest tests build their expectation by another road:
 * the engine's Analysis driven step by step over random modules, or a twin pair of modules that
 * must give the same output. Those two repeat their work with one thread and with four, and reset
 * that setting before they end.
 */
#include "cli/cli.h"
#include "cli/comparer.h"
#include "cli/git_driver.h"
#include "cli/listing_rest.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/write_failure.h"
#include "comparer_threads.h"
#include "engine/analysis.h"
#include "engine/cp1252.h"
#include "engine/line_text_source.h"
#include "engine/summary_rules.h"
#include "platform/storage_error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace cotejo::cli {
namespace {

// Only four bytes are rewritten, each to a backslash and a letter or a second backslash, so a
// value cannot break a row or a column of the output.
TEST(TsvEscape, EscapesBackslashTabLfCrOnly) {
    EXPECT_EQ(tsv_escape("a\\b\tc\nd\re"), "a\\\\b\\tc\\nd\\re");
    // The length is passed because the text starts with a zero byte, where a constructor from a
    // plain pointer would stop. All seven bytes, control and high ones included, must come back as
    // they were.
    const std::string raw("\x00\x1a\xd1\xff !\"", 7);
    EXPECT_EQ(tsv_escape(raw), raw);
}

TEST(Cp1252, DecodesTheWholeCodePage) {
    // Both members are std::string and not const char*, since the last case is a single zero byte
    // that a C string cannot carry.
    struct Case {
        std::string in;
        std::string out;
    };
    // Bytes from A0 up keep their number as the code point: D1 is U+00D1, which UTF-8 writes as C3
    // 91. The bytes 80 to 9F are where the code page differs from Latin-1, so 80 becomes U+20AC in
    // three bytes, while an undefined one such as 81 keeps its number and becomes C2 81.
    const Case cases[] = {
        {"ABC", "ABC"},
        {"\x80", "\xE2\x82\xAC"},                                             // euro sign
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"}, // undefined: C1
        {"\x9F", "\xC5\xB8"},                                                 // Y diaeresis
        {"\xA0\xD1\xFF", "\xC2\xA0\xC3\x91\xC3\xBF"},
        {std::string("\x00", 1), std::string("\x00", 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp1252_to_utf8(c.in), c.out) << c.in;
}

TEST(JsonString, EscapesAndDecodes) {
    EXPECT_EQ(json_string("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(json_string(std::string("\t\n\r\x01\x00\x1a", 6)),
              "\"\\t\\n\\r\\u0001\\u0000\\u001a\"");
    EXPECT_EQ(json_string("\x93x\x94"), "\"\xE2\x80\x9Cx\xE2\x80\x9D\"");
    // The slash and DEL pass through, because JSON demands escapes just for the quote, the
    // backslash and bytes below 20 hex.
    EXPECT_EQ(json_string("/\x7f"), "\"/\x7f\"");
}

// Trailing blanks go, leading ones stay, and the result is cut to 20 characters:
// MOVIMIENTOSDECUENTACORRIENTE keeps MOVIMIENTOSDECUENTAC. Two long labels that agree in their
// first 20 characters therefore become the same label, which the list test further down relies on.
TEST(NormaliseLabel, AsTheScannerFormsLabels) {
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

TEST(ReportText, CutsAtTheFirstBangAndClips) {
    EXPECT_EQ(report_text("NOMBRE   STRING(40)   !RAZON   "), "NOMBRE   STRING(40)");
    EXPECT_EQ(report_text("!SOLO COMENTARIO"), "");
    // The cut knows nothing of quotes: the first bang here stands inside the picture literal, so
    // the text ends at the opening quote and not before the real comment.
    EXPECT_EQ(report_text("X PICTURE('!@N') !C"), "X PICTURE('");
    EXPECT_EQ(report_text("SIN COMENTARIO   "), "SIN COMENTARIO");
}

// Two different questions are asked of one row. The highlight compares the whole lines, comments
// included, and ignores trailing blanks; the report's mark compares what report_text leaves of
// them. So LONG !A against LONG !B is highlighted but not marked, since both are cut to CODIGO
// LONG. A leading blank counts for both, and an END facing an empty line does too.
TEST(RowMarks, HighlightAgainstReportMark) {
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

TEST(ParseArguments, AcceptsTheDocumentedForms) {
    // The table member is optional because two situations must stay apart: nullopt when --table
    // was not given, and an empty string when it was given as --table= with nothing behind it. Of
    // the other rows, a repeated --format shows that the last one wins, and --table followed by
    // --x shows that an option takes the next word as its value whatever it looks like.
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
    // Behind a bare -- each word is an operand, so modules whose names begin with dashes can still
    // be compared. A single dash needs no such help and is an operand by itself.
    const ParseResult dashes = parse_arguments({"--", "-a", "--b"}, false);
    EXPECT_EQ(dashes.error, "");
    EXPECT_EQ(dashes.options.module1, "-a");
    EXPECT_EQ(dashes.options.module2, "--b");
    EXPECT_EQ(parse_arguments({"-", "b"}, false).options.module1, "-");
}

TEST(ParseArguments, GateOptions) {
    const ParseResult r = parse_arguments({"-q", "--lf", "--color", "a", "b"}, false);
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.quiet);
    EXPECT_EQ(r.options.ends, LineEnds::crlf_or_lf);
    EXPECT_EQ(r.options.color, Color::Always); // bare --color, as GNU tools take it
    EXPECT_EQ(parse_arguments({"a", "b"}, false).options.color, Color::Auto);
    EXPECT_EQ(parse_arguments({"--color=never", "a", "b"}, false).options.color, Color::Never);
    EXPECT_EQ(parse_arguments({"--color=auto", "a", "b"}, false).options.color, Color::Auto);
    // --color takes its value only after "=": the next word stays a module.
    EXPECT_EQ(parse_arguments({"--color", "never", "b"}, false).options.module1, "never");

    // Each row is refused for a different reason: a WHEN that does not exist, a value given to a
    // plain flag, a single dash for both modules, four words after --git-diff, and --table next to
    // --git-diff. The git forms accepted in the tests below have one word, seven or nine.
    const std::vector<std::vector<std::string>> bad = {
        {"--color=sometimes", "a", "b"},
        {"--quiet=yes", "a", "b"},
        {"-", "-"},
        {"--git-diff", "p", "old", "x", "y"},
        {"--git-diff", "--table", "T", "p", "o", "h", "m", "n", "h", "m"},
    };
    for (const auto& args : bad)
        EXPECT_NE(parse_arguments(args, false).error, "") << args[0];
}

TEST(ParseArguments, WholeModuleInEveryMode) {
    EXPECT_FALSE(parse_arguments({"a", "b"}, false).options.whole_module);
    // The flag may stand before or after the operands. In the --git-diff form it comes ahead of
    // git's words, which are data. Each row names its second module b, so one check at the end of
    // the loop covers all of them; in the git row that is the fifth of the seven words.
    const std::vector<std::vector<std::string>> forms = {
        {"--whole-module", "a", "b"},
        {"a", "b", "--whole-module", "--format", "json"},
        {"--table", "T", "--align", "--whole-module", "a", "b"},
        {"--changes", "--whole-module", "a", "b"},
        {"--git-diff", "--whole-module", "p", "a", "1", "100644", "b", "2", "100644"},
    };
    for (const auto& args : forms) {
        const ParseResult r = parse_arguments(args, false);
        ASSERT_EQ(r.error, "") << args[0];
        EXPECT_TRUE(r.options.whole_module) << args[0];
        EXPECT_EQ(r.options.module2, "b");
    }
    EXPECT_NE(parse_arguments({"--whole-module=yes", "a", "b"}, false).error, "");
}

// The seven words are the path, then file, hash and mode of the old side, then the same three of
// the new side. So module 1 is the second word and module 2 the fifth. A path alone is how git
// reports an unmerged file: there are no two sides to compare and the unmerged flag is set.
TEST(ParseArguments, GitDiffTakesTheExternalDiffArguments) {
    const ParseResult r = parse_arguments(
        {"--git-diff", "app.clw", "/tmp/old", "abc", "100644", "app.clw", "def", "100644"}, false);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.git_diff->path, "app.clw");
    EXPECT_FALSE(r.options.git_diff->unmerged);
    EXPECT_EQ(r.options.module1, "/tmp/old");
    EXPECT_EQ(r.options.module2, "app.clw");
    // After a rename git adds the new name and a message.
    const ParseResult renamed =
        parse_arguments({"--git-diff", "a.clw", "/tmp/o", "1", "100644", "b.clw", "2", "100644",
                         "b.clw", "similarity index 90%"},
                        false);
    ASSERT_EQ(renamed.error, "");
    EXPECT_EQ(renamed.options.module2, "b.clw");
    const ParseResult unmerged = parse_arguments({"--git-diff", "app.clw"}, false);
    ASSERT_EQ(unmerged.error, "");
    EXPECT_TRUE(unmerged.options.git_diff->unmerged);
}

// git's words come last, after the options of the configured command, and stay data whatever
// a tracked file is called.
TEST(ParseArguments, GitWordsAreNeverOptions) {
    // The paths here are chosen to look like options. In the third row --format json is still read
    // as an option, and the one word left, --help, is the path of an unmerged file. In the last
    // row the path is -- itself, the first of nine words after a rename, so it must not be taken
    // for the end of the options.
    struct Case {
        std::vector<std::string> args;
        std::string path, module1, module2;
        bool lf, unmerged;
        Format format;
    } const cases[] = {
        {{"--git-diff", "--lf", "-q.clw", "/tmp/o", "abc1", "100644", "-q.clw", "0000", "100755"},
         "-q.clw",
         "/tmp/o",
         "-q.clw",
         true,
         false,
         Format::Text},
        {{"--lf", "--git-diff", "--table=X.clw", "/tmp/o", ".", ".", "--table=X.clw", "1f",
          "100644"},
         "--table=X.clw",
         "/tmp/o",
         "--table=X.clw",
         true,
         false,
         Format::Text},
        {{"--git-diff", "--format", "json", "--help"}, "--help", "", "", false, true, Format::Json},
        {{"--git", "--lf", "-qV", "/tmp/o", "1", "100644", "-qV", "2", "100644"},
         "-qV",
         "/tmp/o",
         "-qV",
         true,
         false,
         Format::Text}, // --git-diff shortened
        {{"--git-diff", "--", "/tmp/o", "1", "100644", "-V", "2", "100644", "-V", "rename from --"},
         "--",
         "/tmp/o",
         "-V",
         false,
         false,
         Format::Text},
    };
    for (const Case& c : cases) {
        const ParseResult r = parse_arguments(c.args, false);
        ASSERT_EQ(r.error, "") << c.args.back();
        // An assertion and not an expectation, because the following lines look inside git_diff,
        // which must hold a value for that.
        ASSERT_TRUE(r.options.git_diff);
        EXPECT_EQ(r.options.git_diff->path, c.path);
        EXPECT_EQ(r.options.git_diff->unmerged, c.unmerged) << c.path;
        EXPECT_EQ(r.options.module1, c.module1);
        EXPECT_EQ(r.options.module2, c.module2);
        EXPECT_EQ(r.options.ends == LineEnds::crlf_or_lf, c.lf) << c.path;
        EXPECT_EQ(r.options.format, c.format) << c.path;
        // A path such as -qV or --help that was read as an option would turn on one of these three
        // flags, and the path check alone might not reveal it.
        EXPECT_FALSE(r.options.help || r.options.version || r.options.quiet) << c.path;
    }
}

TEST(BlobId, IsGitsNameOfTheBytes) {
    // From git hash-object: empty, one line, a header and text that fill one block to its
    // length field, several blocks, bytes of every kind.
    EXPECT_EQ(blob_id(""), "e69de29bb2d1d6434b8b29ae775ad8c2e48c5391");
    EXPECT_EQ(blob_id("new\n"), "3e757656cf36eca53338e520d134963a44f793f8");
    // Git hashes a header, here the eight bytes of blob 47 and a zero byte, followed by the
    // content: 8 + 47 = 55. One padding byte brings it to 56, and the eight-byte length field
    // fills the 64-byte SHA-1 block exactly. One more byte of content would need a second block.
    EXPECT_EQ(blob_id(std::string(47, 'a')), "5e3bf7e629b4908cce461530c17a64365cb47303");
    // The header takes 10 bytes this time, so 1010 bytes are hashed, and with padding and length
    // they spread over sixteen blocks.
    EXPECT_EQ(blob_id(std::string(1000, 'x')), "14c7dfdd4258dec5c0e9d2e919bd249bd674be1f");
    EXPECT_EQ(blob_id(std::string("D\0\1\2\r\n", 6)), "6c82b2700848e60aa754c44bdd22f5a2fab9243d");
}

// A work-tree file (no hash from git) in CR LF against a stored side in LF is compared in LF, as
// git with core.autocrlf stores it; anything else stays as it is.
TEST(AsGitStores, OnlyAWorkTreeFileInCrLfAgainstLf) {
    // Git passes a hash of forty zeros for a side it has not stored yet, and that marks the new
    // side as a work-tree file.
    const std::string worktree(40, '0');
    // The conversion takes the whole file or leaves it alone. An old side that holds CR LF stops
    // it, and so does a lone CR or a zero byte in the new one, as the expected bytes of those rows
    // equal the input. An empty old side holds no CR LF, so there the new side is still turned
    // into LF.
    struct Case {
        std::string new_hex, old_bytes, new_bytes, expected;
    } const cases[] = {
        {worktree, "a\nb\n", "a\r\nB\r\n", "a\nB\n"},
        {worktree, "", "a\r\n", "a\n"},
        {worktree, "a\r\nb\r\n", "a\r\nB\r\n", "a\r\nB\r\n"}, // stored in CR LF
        {"3e75765", "a\nb\n", "a\r\nB\r\n", "a\r\nB\r\n"},    // a stored blob
        {worktree, "a\n", "a\r\nb\rc\r\n", "a\r\nb\rc\r\n"},  // a lone CR
        {worktree, "a\n", std::string("a\r\n\0\r\n", 5), std::string("a\r\n\0\r\n", 5)},
    };
    for (const Case& c : cases) {
        GitDiff git;
        git.new_hex = c.new_hex;
        // as_git_stores changes its last argument in place, so it gets a copy of the constant row.
        std::string bytes = c.new_bytes;
        as_git_stores(git, c.old_bytes, bytes);
        EXPECT_EQ(bytes, c.expected) << c.new_hex << ' ' << c.old_bytes;
    }
}

TEST(LabelArgument, Utf8BecomesWindows1252WhereItCan) {
    // The argument is converted as a whole or not at all. In the sixth row the first character
    // could become D1, but the second has no place in the code page, so all five bytes stay. The
    // overlong C0 80 is not valid UTF-8; it is kept as two bytes instead of being decoded to a
    // zero byte.
    struct Case {
        std::string in;
        std::string out;
    } const cases[] = {
        {"CLIENTES", "CLIENTES"},
        {"A\xC3\x91OS", "A\xD1OS"},                       // Ñ
        {"\xE2\x82\xAC", "\x80"},                         // euro sign
        {"A\xD1OS", "A\xD1OS"},                           // not UTF-8: its bytes
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},                 // a character the code page lacks
        {"\xC3\x91\xE4\xB8\xAD", "\xC3\x91\xE4\xB8\xAD"}, // all or nothing
        {"\xC0\x80", "\xC0\x80"},                         // overlong
    };
    for (const auto& c : cases)
        EXPECT_EQ(label_argument(c.in), c.out) << c.in;
}

TEST(TerminalText, EscapesWhatATerminalWouldObey) {
    // Escapes are written byte by byte as a backslash, x and two upper-case digits. Tabs and line
    // ends are escaped like the rest, so one value cannot spread over several lines of a message.
    EXPECT_EQ(terminal_text("a\x1b[31mb"), "a\\x1B[31mb");
    EXPECT_EQ(terminal_text("l\ni\rn\te\x7f"), "l\\x0Ai\\x0Dn\\x09e\\x7F");
    // The literals are split because a hex escape swallows all the hex digits behind it: without
    // the break, B3 would run on into the d of dulo. The 2J cases below are split for the same
    // reason.
    EXPECT_EQ(terminal_text("m\xC3\xB3"
                            "dulo \xE2\x82\xAC"),
              "m\xC3\xB3"
              "dulo \xE2\x82\xAC"); // UTF-8 stays
    // C2 9B is well-formed UTF-8, so validity alone does not let a character through: the code
    // points 80 to 9F are controls and are escaped as well, each byte by itself.
    EXPECT_EQ(terminal_text("\xC2\x9B"
                            "2J"),
              "\\xC2\\x9B2J"); // U+009B, the 8-bit escape
    EXPECT_EQ(terminal_text("\x9B"
                            "2J\xFF"),
              "\\x9B2J\\xFF"); // not UTF-8
}

// Too few or too many modules, unknown options, a bad value and an option left without its value
// must each give a message. The last row is wrong just because of the false passed below: with
// true, --pdf next to --table is accepted, as a later test shows.
TEST(ParseArguments, RejectsBadUsage) {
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

// A long option may be cut to any beginning that fits one name, also with a value behind an equals
// sign, and single letters may share one dash. The rows with -V or --vers carry no modules at all
// and still parse without error, since asking for the version needs none.
TEST(ParseArguments, TakesAbbreviatedAndCombinedOptions) {
    struct Case {
        std::vector<std::string> args;
        Format format;
        bool quiet;
        bool version;
        std::optional<std::string> table;
    } const cases[] = {
        {{"--form", "tsv", "a", "b"}, Format::Tsv, false, false, std::nullopt},
        {{"--f=json", "a", "b"}, Format::Json, false, false, std::nullopt},
        {{"--qu", "--tab", "T", "a", "b"}, Format::Text, true, false, "T"},
        {{"-qV"}, Format::Text, true, true, std::nullopt},
        {{"-Vq"}, Format::Text, true, true, std::nullopt},
        {{"-q", "-q", "a", "b"}, Format::Text, true, false, std::nullopt},
        {{"--vers"}, Format::Text, false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        const ParseResult r = parse_arguments(c.args, false);
        ASSERT_EQ(r.error, "") << c.args[0];
        EXPECT_EQ(r.options.format, c.format) << c.args[0];
        EXPECT_EQ(r.options.quiet, c.quiet) << c.args[0];
        EXPECT_EQ(r.options.version, c.version) << c.args[0];
        EXPECT_EQ(r.options.table, c.table) << c.args[0];
    }
    // A whole name wins over the longer names it begins: --lf is no start of another.
    EXPECT_EQ(parse_arguments({"--lf", "a", "b"}, false).options.ends, LineEnds::crlf_or_lf);
    // Three letters are enough here: --c fits --changes, --comments and --color, but --col fits
    // --color alone.
    EXPECT_EQ(parse_arguments({"--col", "a", "b"}, false).options.color, Color::Always);
    EXPECT_TRUE(parse_arguments({"--al", "--table", "T", "a", "b"}, false).options.align);
    // --pdf is no option of a build without it, not even by its start.
    EXPECT_EQ(parse_arguments({"--p", "x", "--table", "T", "a", "b"}, false).error,
              "unknown option '--p'");
    EXPECT_EQ(parse_arguments({"--p", "x", "--table", "T", "a", "b"}, true).options.pdf, "x");
}

TEST(ParseArguments, HelpWinsOverEveryOtherMistake) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus", "-h"},
        {"--format", "xml", "--help"},
        {"a", "b", "c", "--he"},
        {"--changes", "--table", "T", "-qh", "a", "b"},
        {"-hz"},
        {"--table"}, // no value, and no help either: see below
    };
    // The loop stops one short of the end, because the last row asks for no help and must stay an
    // error, which is checked right after. A new case in which help wins goes before that row.
    for (std::size_t k = 0; k + 1 < std::size(cases); ++k) {
        const ParseResult r = parse_arguments(cases[k], false);
        EXPECT_EQ(r.error, "") << cases[k][0];
        EXPECT_TRUE(r.options.help) << cases[k][0];
    }
    EXPECT_NE(parse_arguments(cases.back(), false).error, "");
    // A value or a module named --help is no request for help.
    const ParseResult label = parse_arguments({"--table", "--help", "a", "b"}, false);
    EXPECT_FALSE(label.options.help);
    EXPECT_EQ(label.options.table, "--help");
    const ParseResult module = parse_arguments({"--", "--help", "b"}, false);
    EXPECT_FALSE(module.options.help);
    EXPECT_EQ(module.options.module1, "--help");
}

TEST(ParseArguments, MistakesAreNamedAsTheyAre) {
    // The messages are compared whole, because several explain how a word came to be misread. With
    // --color always a b, the word always became module 1 and a module 2, so b is left over. With
    // --table -q a b c, the option took -q as its label, a and b are the modules and c is too
    // many. The hint then names the option that took the unexpected word.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } const cases[] = {
        {{"--c", "a", "b"},
         "option '--c' is ambiguous: it can be --changes, --comments or --color"},
        {{"-qz", "a", "b"}, "unknown option '-z' in '-qz'"},
        {{"-z", "a", "b"}, "unknown option '-z'"},
        {{"--=x", "a", "b"}, "unknown option '--=x'"},
        {{"--bogus=1", "a", "b"}, "unknown option '--bogus=1'"},
        {{"--qu=1", "a", "b"}, "option '--quiet' takes no value"},
        {{"a", "b", "c"}, "extra operand 'c': two modules are compared"},
        {{"--color", "always", "a", "b"},
         "extra operand 'b': --color takes WHEN only after '=' (--color=always); 'always' was "
         "read as a module"},
        {{"--table", "--format", "tsv", "a", "b"},
         "extra operand 'b': --table took '--format' as its LABEL"},
        {{"--table", "-q", "a", "b", "c"}, "extra operand 'c': --table took '-q' as its LABEL"},
        {{"--changes", "--align", "a", "b"},
         "--align and --changes do not go together: --align goes with --table LABEL, --changes "
         "reports the changes of all tables"},
        {{"--table", "T", "--comments", "a", "b"},
         "--table and --comments do not go together: --table LABEL shows one table's listing, "
         "--comments goes with --changes"},
        {{"--align", "a", "b"}, "--align needs --table LABEL"},
        {{"--git-diff", "--align", "p", "o", "h", "m", "n", "h", "m"},
         "--git-diff compares whole modules: --align does not go with it"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_arguments(c.args, false).error, c.error) << c.args[0];
}

TEST(HelpText, FitsEightyColumnsWithAndWithoutPdf) {
    for (const bool with_pdf : {false, true}) {
        std::istringstream lines(help_text(with_pdf));
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << line; // ASCII: a byte is a column
    }
}

TEST(WriteFailure, SaysWhatTheNameLeadsToInTheSystemsWords) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "cotejo-write-failure";
    // The folder has a fixed name, so whatever an interrupted run left there is cleared first; an
    // old r.pdf could change what the cases below find.
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    // The unnamed stream closes at the end of the statement, so the file exists before the cases
    // use it as if it were a folder.
    std::ofstream(dir / "file") << "x";
    const std::string base = dir.string() + "/";
    namespace no = platform::error_no;
    // The storage code alone does not settle the wording; what stands at the path does.
    // AccessDenied reads as a directory for the existing folder but as a refused permission for
    // r.pdf, and PathNotFound separates a missing folder from a parent that is a plain file. The
    // last three rows share one path where nothing exists, so there the words follow from the
    // code. No report is written in this test.
    struct Case {
        std::string path;
        int storage_error;
        const char* reason;
    } const cases[] = {
        // The storage layer calls a folder "Access Denied".
        {base + "folder", no::AccessDenied, "Is a directory"},
        {base + "missing/r.pdf", no::PathNotFound, "No such file or directory"},
        {base + "file/r.pdf", no::PathNotFound, "Not a directory"},
        {base + "r.pdf", no::DiskFull, "No space left on device"},
        {base + "r.pdf", no::AccessDenied, "Permission denied"},
        {base + "r.pdf", no::GeneralFailure, "Input/output error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(write_failure("report", c.path, c.storage_error),
                  "cannot write report '" + c.path + "': " + c.reason);
    fs::remove_all(dir);
}

// The second argument tells the parser whether this build has an exporter. Even with one, --pdf on
// its own is refused, since the report shows a single table's listing.
TEST(ParseArguments, PdfOnlyWithAnExporterAndATable) {
    const ParseResult ok = parse_arguments({"--table", "T", "--pdf", "t.pdf", "a", "b"}, true);
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.options.pdf, "t.pdf");
    EXPECT_NE(parse_arguments({"--pdf", "t.pdf", "a", "b"}, true).error, "");
}

// Runs the comparer on fresh streams and overwrites out and err, so a test can reuse the same two
// strings without text of an earlier run in them. The status is 0 for no difference, 1 for
// differences and 2 for a failure. Without hooks there is no exporter, which is why the help
// printed below does not mention --pdf.
int run_args(const std::vector<std::string>& args, std::string& out, std::string& err,
             const Hooks& hooks = {}, const Terminal& terminal = {}) {
    std::ostringstream o;
    std::ostringstream e;
    const int status = run(args, o, e, hooks, terminal);
    out = o.str();
    err = e.str();
    return status;
}

TEST(Run, HelpAndVersionGoToStdout) {
    std::string out;
    std::string err;
    EXPECT_EQ(run_args({"--help"}, out, err), 0);
    // Searching backwards from position 0 can match just at the very start, so this checks how the
    // text begins.
    EXPECT_EQ(out.rfind("Usage:\n  cotejotabs-cli [OPTION]... MODULE1 MODULE2\n", 0), 0u);
    for (const char* section :
         {"\nExit status:\n  0  ", "\nJSON output:\n", "\nTSV output:\n", "\nGit:\n"})
        EXPECT_NE(out.find(section), std::string::npos) << section;
    EXPECT_EQ(out.find("--pdf"), std::string::npos);
    EXPECT_EQ(out.find('@'), std::string::npos); // the build markers of help.txt are gone
    EXPECT_EQ(err, "");

    EXPECT_EQ(run_args({"-V"}, out, err), 0);
    EXPECT_EQ(out, std::string("cotejotabs-cli ") + COTEJO_VERSION + "\n");
}

TEST(Run, UsageErrorIsOneLineAndAPointerToHelp) {
    std::string out;
    std::string err;
    EXPECT_EQ(run_args({"--bogus", "a", "b"}, out, err), 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "cotejotabs-cli: unknown option '--bogus'\n"
                   "Try 'cotejotabs-cli --help' for more information.\n");
}

// Output that fails as a full disk does: the write says why in errno.
class FullDisk : public std::streambuf {
protected:
    // The buffer has no put area, so the first character written already arrives here. Returning
    // eof makes the stream set its badbit, while errno keeps the reason that the message is
    // expected to show.
    int_type overflow(int_type) override {
        errno = ENOSPC;
        return traits_type::eof();
    }
};

TEST(Run, AnOutputThatCannotBeWrittenIsAFailure) {
    std::ostringstream o;
    // The stream is bad before the run starts, so nothing reaches its buffer and no failed write
    // supplies a reason. The message then ends without one.
    o.setstate(std::ios::badbit);
    std::ostringstream e;
    EXPECT_EQ(run({"--version"}, o, e), 2);
    EXPECT_EQ(e.str(), "cotejotabs-cli: cannot write standard output\n");

    // The reason is the failed write's, not what an earlier call left in errno.
    FullDisk full;
    std::ostream out(&full);
    for (const char* arg : {"--version", "--help"}) {
        // A stale value planted on purpose: if the reported reason came from here, the message
        // would say that permission was denied and not that the device is full.
        errno = EACCES;
        e.str("");
        EXPECT_EQ(run({arg}, out, e), 2);
        EXPECT_EQ(e.str(), "cotejotabs-cli: cannot write standard output: No space left on "
                           "device\n");
        // The failed run leaves the badbit set. Without clearing it, the next argument would meet
        // a stream that is already bad, like the first case of this test, and the reason would be
        // missing.
        out.clear();
    }
}

TEST(Run, PdfHookGetsTheSummaryAndItsFailureIsExitTwo) {
    const std::string data = COTEJO_TEST_DATA;
    const std::string a = data + "/summary_rows/a.clw";
    const std::string b = data + "/summary_rows/b.clw";
    std::string seen_label;
    std::int64_t seen_rows = 0;
    std::string seen_path;
    // The hook captures this by reference, so setting it to false further down makes the same hook
    // fail in the second run.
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
    EXPECT_EQ(run_args({"--format", "tsv", "--table", "facturas", "--pdf", "t.pdf", a, b}, out, err,
                       hooks),
              1);
    EXPECT_EQ(seen_label, "FACTURAS");
    EXPECT_EQ(seen_rows, 8);
    EXPECT_EQ(seen_path, "t.pdf");
    EXPECT_EQ(out.rfind("fila\tresaltada\tdif\ttabla1\ttabla2\n", 0), 0u);

    // When the hook fails, the status turns from 1 to 2, the hook's own text becomes the message,
    // and the output stays empty: no listing is printed for a run whose report could not be made.
    succeed = false;
    EXPECT_EQ(run_args({"--table", "facturas", "--pdf", "t.pdf", a, b}, out, err, hooks), 2);
    EXPECT_EQ(err, "cotejotabs-cli: cannot write 't.pdf'\n");
    EXPECT_EQ(out, "");
}

// Tables that just one module declares appear in the two only_in arrays and not in the tables
// array, which holds the three listed ones. A listed table has two separate flags, diferentes for
// the list's mark and counts_differ for the counts. The first call is an assertion because parsing
// its output would throw if the run had failed.
TEST(Run, JsonIsOneObjectWithTheTablesTheListLeavesOut) {
    const std::string data = COTEJO_TEST_DATA;
    std::string out;
    std::string err;
    ASSERT_EQ(run_args({"--format=json", data + "/comparison_basic/a.clw",
                        data + "/comparison_basic/b.clw"},
                       out, err),
              1);
    const nlohmann::json doc = nlohmann::json::parse(out);
    EXPECT_EQ(doc["format_version"], 1);
    EXPECT_EQ(doc["version"], COTEJO_VERSION);
    EXPECT_EQ(doc["module2"], data + "/comparison_basic/b.clw");
    EXPECT_EQ(doc["only_in_module1"], nlohmann::json::array({"RUBROS"}));
    EXPECT_EQ(doc["only_in_module2"], nlohmann::json::array({"SUCURSALES"}));
    ASSERT_EQ(doc["tables"].size(), 3u);
    EXPECT_EQ(doc["tables"][1]["tabla"], "ARTICULOS");
    EXPECT_EQ(doc["tables"][1]["diferentes"], true);
    EXPECT_EQ(doc["tables"][1]["counts_differ"], true);
    EXPECT_EQ(doc["tables"][2]["counts_differ"], false);
    EXPECT_EQ(doc["totals"]["diferentes"], 2);
    EXPECT_EQ(doc["exit_status"], 1);

    // With --table the same format gives another kind of object, with one entry for each listed
    // row: eight rows here, four of them highlighted.
    ASSERT_EQ(run_args({"--format=json", "--table", "facturas", data + "/summary_rows/a.clw",
                        data + "/summary_rows/b.clw"},
                       out, err),
              1);
    const nlohmann::json summary = nlohmann::json::parse(out);
    EXPECT_EQ(summary["kind"], "summary");
    EXPECT_EQ(summary["rows"].size(), 8u);
    EXPECT_EQ(summary["totals"]["resaltada"], 4);
    EXPECT_EQ(summary["exit_status"], 1);
}

TEST(Run, ColourOnlyWhereAskedOrOnATerminalWithoutNoColor) {
    const std::string data = COTEJO_TEST_DATA;
    const std::string a = data + "/comparison_basic/a.clw";
    const std::string b = data + "/comparison_basic/b.clw";
    // The first flag of the terminal says that the output goes to one, the second that NO_COLOR is
    // set. With auto, colour needs the first without the second. The always row has both flags
    // against it and is coloured all the same; the never row has both in its favour and stays
    // plain.
    struct Case {
        const char* option;
        Terminal terminal;
        bool coloured;
    } const cases[] = {
        {"--color=auto", {false, false}, false}, {"--color=auto", {true, false}, true},
        {"--color=auto", {true, true}, false},   {"--color=always", {false, true}, true},
        {"--color=never", {true, false}, false},
    };
    for (const auto& c : cases) {
        std::string out;
        std::string err;
        EXPECT_EQ(run_args({c.option, a, b}, out, err, {}, c.terminal), 1);
        EXPECT_EQ(out.find("\x1b[1;31mARTICULOS") != std::string::npos, c.coloured) << c.option;
        EXPECT_EQ(out.find('\x1b') != std::string::npos, c.coloured) << c.option;
        // tsv and json never carry colours.
        EXPECT_EQ(run_args({c.option, "--format=tsv", a, b}, out, err, {}, c.terminal), 1);
        EXPECT_EQ(out.find('\x1b'), std::string::npos);
    }
}

TEST(Run, MessagesEscapeControlBytesOfNamesAndArguments) {
    std::string out;
    std::string err;
    // The name holds the sequence that sets a terminal's window title. It must arrive in the
    // message as readable text, and the second run checks the same for an unknown option.
    EXPECT_EQ(run_args({"no\x1b]0;title\x07such.clw", "b.clw"}, out, err), 2);
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    EXPECT_NE(err.find("no\\x1B]0;title\\x07such.clw"), std::string::npos) << err;
    EXPECT_EQ(run_args({"--\x1b[2J", "a", "b"}, out, err), 2);
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
}

// Both outcomes are run, one pair that differs and one that does not, because with -q the status
// is the whole answer a script gets.
TEST(Run, QuietPrintsNothingAndKeepsTheStatus) {
    const std::string data = COTEJO_TEST_DATA;
    std::string out;
    std::string err;
    EXPECT_EQ(run_args({"-q", data + "/comparison_basic/a.clw", data + "/comparison_basic/b.clw"},
                       out, err),
              1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(run_args({"-q", data + "/comparison_same/a.clw", data + "/comparison_same/b.clw"},
                       out, err),
              0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

} // namespace
} // namespace cotejo::cli

namespace cotejo::cli {
namespace {

// Callers repeat the same checks with 1 and 4, so that a result depending on the number of threads
// shows up as a difference.
void set_threads(const char* value) {
    test::set_comparer_threads(value);
}

// Modules of a few labels declared more than once, some tables without fields: duplicates,
// entries the purge drops, tables in one module only, and labels that share their first 20
// characters. whole gets each table's whole label, upper-cased, in declaration order.
std::string random_module(std::mt19937& random, int tables, std::vector<std::string>& whole) {
    // The last three labels differ as wholes but share the 20 characters ARTICULOSDELALMACENC, so
    // the list stores one name for all three. The modules are built with 12 and 10 tables from
    // these nine labels, so each module is bound to declare at least one label twice.
    static const char* const labels[] = {"T0",
                                         "T1",
                                         "T2",
                                         "T3",
                                         "T4",
                                         "T5",
                                         "ArticulosDelAlmacenCentral",
                                         "ArticulosDelAlmacenCentralB",
                                         "ARTICULOSDELALMACENC"};
    std::string out = "  PROGRAM\r\n!region File Declaration\r\n";
    for (int t = 0; t < tables; ++t) {
        // The raw numbers are reduced by remainder and not by a library distribution, since the
        // standard fixes the output of mt19937 but not that of the distributions. The same seed
        // therefore gives the same modules everywhere. Adding, dropping or reordering a draw
        // changes every table after it, and with them the totals checked at the end of the list
        // test.
        const std::string label = labels[random() % 9];
        whole.push_back(upper(label));
        out += label + "  FILE,DRIVER('TOPSPEED')\r\n";
        for (unsigned k = random() % 3; k > 0; --k)
            out += "K" + std::to_string(k) + "  KEY(F0),DUP\r\n";
        out += "Record  RECORD,PRE()\r\n";
        for (unsigned f = random() % 4; f > 0; --f)
            out += "F" + std::to_string(f) + "  LONG\r\n";
        if (random() % 3 == 0)
            out += "G  GROUP\r\nM LONG\r\nEND\r\n";
        out += "  END\r\n END\r\n";
    }
    return out + "!endregion\r\n  CODE\r\n";
}

// The listing of a table ends at its record's first group's END; what the declaration holds
// after it, but the ENDs, is what the listing left out.
TEST(LinesAfterListing, CountsWhatFollowsTheFirstGroup) {
    namespace fs = std::filesystem;
    // The random part of the name keeps two runs at the same time from sharing a folder.
    const fs::path dir =
        fs::temp_directory_path() / ("cotejo-rest-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const std::string head = "  PROGRAM\r\n!region File Declaration\r\n";
    const std::string stock = "STOCK                FILE,DRIVER('TOPSPEED'),PRE(STO)\r\n"
                              "Record                   RECORD,PRE()\r\n"
                              "Articulo                    LONG\r\n";
    const std::string group = "Saldos                      GROUP\r\n"
                              "Actual                        DECIMAL(12,2)\r\n"
                              "                            END\r\n";
    const std::string end = "                         END\r\n                     END\r\n";
    const std::string tail = "!endregion\r\n  CODE\r\n";
    // The expected numbers leave out the END lines. In the third case Deposito and the comment
    // follow the group: 2. Declared twice, the table adds one line from each declaration: 1 + 1.
    // In the nested case the inner END closes the listing, so Minimo and Deposito are left over,
    // again 2. The case of another table declares OTRAK, since substr(4) keeps the K, and so no
    // STOCK at all.
    struct Case {
        const char* what;
        std::string module;
        std::int64_t expected;
    } const cases[] = {
        {"no group: the record's END ends it", head + stock + end + tail, 0},
        {"the group last in the record", head + stock + group + end + tail, 0},
        {"a field and a comment after the group",
         head + stock + group + "Deposito                    SHORT\r\n! ubicacion\r\n" + end + tail,
         2},
        {"declared twice, both listed",
         head + stock + group + "A                           SHORT\r\n" + end + stock + group +
             "B                           SHORT\r\n" + end + tail,
         2},
        {"another table", head + "OTRA" + stock.substr(4) + group + "A   SHORT\r\n" + end + tail,
         0},
        {"a nested group ends the listing at its END",
         head + stock + "Saldos                      GROUP\r\n" + group +
             "Minimo                        DECIMAL(12,2)\r\n                            END\r\n" +
             "Deposito                    SHORT\r\n" + end + tail,
         2},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / "m.clw").string();
        // The stream closes at the end of the statement, so the module is complete on disk before
        // it is read, and each case replaces the one before. Binary mode keeps the CR LF line ends
        // as they are spelt above.
        std::ofstream(path, std::ios::binary) << c.module;
        EXPECT_EQ(lines_after_listing(path, "STOCK", LineEnds::crlf), c.expected) << c.what;
    }
    fs::remove_all(dir);
}

// The k-th table of each whole label in one module against the k-th of that label in the
// other: for each table, the other module's table number, or -1.
std::vector<int> partners(const std::vector<std::string>& one,
                          const std::vector<std::string>& two) {
    std::vector<int> out;
    for (std::size_t i = 0; i < one.size(); ++i) {
        // How many tables of the same label come before this one. For T0, T1, T0 against T0, T0
        // the third entry has place 1 and pairs with the second table of the other module, so the
        // result is 0, -1, 1.
        const auto place = std::count(one.begin(), one.begin() + static_cast<long>(i), one[i]);
        int found = -1;
        // seen grows just when the labels are equal, because the comparison on its left is
        // evaluated first. It therefore counts tables of this label and not tables in general.
        for (std::size_t j = 0, seen = 0; j < two.size() && found < 0; ++j)
            if (two[j] == one[i] && static_cast<long>(seen++) == place)
                found = static_cast<int>(j);
        out.push_back(found);
    }
    return out;
}

// The comparer's list and marks, either way it runs, are what the window's run gives: its
// purged list with DEPURAR's marks. What it adds goes by table, a table being its whole label
// and its place among the tables of that label: the counts of each listed row are module 1's
// table against module 2's, the tables without a match are in one module only, and each
// table both declare that the purge drops is left out of the list, with its own counts and
// RESUMIR's mark of its stored label.
TEST(RunComparison, ListIsTheWindowsAndTheRestGoesByWholeLabel) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("cotejo-list-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    // A fixed seed, so a failing pair number means the same two modules in the next run.
    std::mt19937 random(3);
    int left_out = 0, taken_for_earlier = 0, counts_differ = 0;
    for (int pair = 0; pair < 120; ++pair) {
        std::vector<std::string> whole1, whole2;
        const std::string one = random_module(random, 12, whole1);
        const std::string two = random_module(random, 10, whole2);
        const std::string path1 = (dir / "a.clw").string(), path2 = (dir / "b.clw").string();
        std::ofstream(path1, std::ios::binary) << one;
        std::ofstream(path2, std::ios::binary) << two;

        // Module 2 is given a second source so that it can also be analysed by itself, apart from
        // the run that pairs it with module 1.
        MemoryTextSource a(one), b(two), b_alone(two);
        MemorySummaryTable resumen, scratch;
        SummaryName name, scratch_name;
        NullProgressSink quiet;
        Analysis window(a, b, resumen, name, quiet);
        window.ANALIZAR1();
        window.ANALIZAR2();
        // A copy taken before DEPURAR removes entries. At this point the list still has one entry
        // for each declared table, in order, so entry i + 1 belongs to whole1[i].
        const TableList before = window.TABLAS1;
        window.DEPURAR();
        // Here module 2 is read in the place of module 1, so its own counts land in CAMPOS1,
        // GRUPOS1 and KEYS1 and do not depend on how the paired run matched the labels. Since
        // ANALIZAR1 is the one step called, the second source is just a filler.
        Analysis alone(b_alone, b_alone, scratch, scratch_name, quiet);
        alone.ANALIZAR1();
        // The loops below use a position in the label vectors as a position in these lists, which
        // are counted from 1. If the sizes differed, the wrong tables would be compared.
        ASSERT_EQ(before.count(), static_cast<std::int64_t>(whole1.size()));
        ASSERT_EQ(alone.TABLAS1.count(), static_cast<std::int64_t>(whole2.size()));
        const std::vector<int> match1 = partners(whole1, whole2);
        const std::vector<int> match2 = partners(whole2, whole1);
        // The three counts as one text, with blanks between them so that 1 12 and 11 2 stay
        // different. It serves both to compare two tables and to print them.
        const auto own_counts = [](const TableEntry& e) {
            return std::to_string(e.CAMPOS1) + " " + std::to_string(e.GRUPOS1) + " " +
                   std::to_string(e.KEYS1);
        };

        std::vector<std::string> expected_rows, expected_left_out, only1, only2;
        std::size_t row = 0;
        for (std::size_t i = 0; i < whole1.size(); ++i) {
            const TableEntry& e = before.at(static_cast<std::int64_t>(i) + 1);
            const int p = match1[i];
            const TableEntry* partner = p >= 0 ? &alone.TABLAS1.at(p + 1) : nullptr;
            if (!Analysis::purged(e)) {
                // The purged list keeps the order of the full one, so counting the entries that
                // survive gives the matching row. After the loop the count must equal the length
                // of the window's list.
                const TableEntry& w = window.TABLAS1.at(static_cast<std::int64_t>(++row));
                // The partner is found by whole label and place, while the CAMPOS2 and KEYS2 of
                // the row come from the window's run, which works with the stored label. The two
                // can speak of different tables, so the counts mark is worked out from the partner
                // and not from the row.
                const bool differ = partner != nullptr && own_counts(e) != own_counts(*partner);
                counts_differ += differ ? 1 : 0;
                expected_rows.push_back(w.NOMBRE.str() + " " + std::to_string(w.CAMPOS1) + " " +
                                        std::to_string(w.CAMPOS2) + " " + std::to_string(w.KEYS2) +
                                        (w.DIFERENTES.equals("*") ? " *" : "") +
                                        (differ ? " counts" : ""));
            }
            // There is no jump to the next table after a listed row, so an entry the purge keeps
            // can be both a row and a table of module 1 only. An entry without a partner is not
            // counted as left out, even if the purge drops it.
            if (partner == nullptr) {
                only1.push_back(whole1[i]);
                continue;
            }
            if (!Analysis::purged(e))
                continue;
            // RESUMIR gets sources and a table of its own, so the window's run is not disturbed.
            // It is asked for the stored label, which may have been cut, and a single differing
            // pair of lines is enough for the mark.
            MemoryTextSource a2(one), b2(two);
            MemorySummaryTable rows;
            SummaryName wanted(e.NOMBRE.str());
            Analysis summary(a2, b2, rows, wanted, quiet);
            summary.RESUMIR();
            bool differs = false;
            for (const SummaryRecord& r : rows.rows())
                differs = differs || lines_differ(r.TABLA1.view(), r.TABLA2.view());
            // True when an entry before this one has the same stored name. That happens when a
            // label is declared twice, and also when different long labels agree in their first 20
            // characters.
            bool earlier = false;
            for (std::size_t j = 0; j < i; ++j)
                earlier = earlier || before.at(static_cast<std::int64_t>(j) + 1).NOMBRE == e.NOMBRE;
            taken_for_earlier += earlier ? 1 : 0;
            expected_left_out.push_back(whole1[i] + " " + own_counts(e) + " / " +
                                        own_counts(*partner) + (differs ? " *" : "") +
                                        (earlier ? " earlier" : ""));
        }
        ASSERT_EQ(row, static_cast<std::size_t>(window.TABLAS1.count()));
        for (std::size_t j = 0; j < whole2.size(); ++j)
            if (match2[j] < 0)
                only2.push_back(whole2[j]);
        left_out += static_cast<int>(expected_left_out.size());

        for (const char* threads : {"1", "4"}) {
            set_threads(threads);
            ComparisonResult result;
            std::string error;
            ASSERT_EQ(run_comparison(path1, path2, RunSettings{}, result, &error), Trouble::None)
                << error;
            // The results are flattened into the same text layout as the expected lists above,
            // field by field and in order, so a change to one layout has to be made in the other.
            // Comparing whole vectors checks order and number along with the content.
            std::vector<std::string> rows, unlisted;
            for (const ComparisonRow& r : result.rows)
                rows.push_back(r.tabla + " " + std::to_string(r.campos1) + " " +
                               std::to_string(r.campos2) + " " + std::to_string(r.indices2) +
                               (r.diferentes ? " *" : "") + (r.counts_differ ? " counts" : ""));
            for (const UnlistedTable& u : result.unlisted) {
                const Counts& c = u.counts;
                unlisted.push_back(
                    u.tabla + " " + std::to_string(c.campos1) + " " + std::to_string(c.grupos1) +
                    " " + std::to_string(c.indices1) + " / " + std::to_string(c.campos2) + " " +
                    std::to_string(c.grupos2) + " " + std::to_string(c.indices2) +
                    (u.diferentes ? " *" : "") + (u.taken_for_earlier ? " earlier" : ""));
            }
            const std::string where = "pair " + std::to_string(pair) + ", threads " + threads;
            ASSERT_EQ(rows, expected_rows) << where;
            ASSERT_EQ(unlisted, expected_left_out) << where;
            ASSERT_EQ(result.only_in_module1, only1) << where;
            ASSERT_EQ(result.only_in_module2, only2) << where;
        }
    }
    set_threads("");
    fs::remove_all(dir);
    // The shapes must leave tables out, for both reasons, and count differently, or this
    // tests little.
    EXPECT_GT(left_out, 100);
    EXPECT_GT(taken_for_earlier, 50);
    EXPECT_GT(counts_differ, 50);
}

} // namespace
} // namespace cotejo::cli

namespace cotejo::cli {
namespace {

// Replaces each occurrence from left to right. The search goes on behind the inserted text, so a
// replacement that contains the searched text is not replaced again. from must not be empty,
// because an empty text is found at every position and the loop would not end.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A pair of modules in the older templates' layout, which has no region, read with
// --whole-module, and its twin pair, the same modules with the tables inside a region, read
// without: the same output but for the folder's name, and the same status, in every mode and
// format and either way the comparer runs; the report gets the same rows.
TEST(Run, WholeModuleReadsTheOlderLayoutAsItsRegionTwin) {
    const std::string data = COTEJO_TEST_DATA;
    // Each mode with the status it ends in: the differing counts of CLIENTES lie after its
    // group, beyond its listing, so its listing alone is no difference.
    const std::vector<std::pair<std::vector<std::string>, int>> modes = {
        {{}, 1},
        {{"--format", "tsv"}, 1},
        {{"--format", "json"}, 1},
        {{"-q"}, 1},
        {{"--lf"}, 1},
        {{"--color=always"}, 1},
        {{"--table", "articulos"}, 1},
        {{"--table", "clientes", "--format", "tsv"}, 0},
        {{"--table", "ARTICULOS", "--format", "json"}, 1},
        {{"--table", "articulos", "--align"}, 1},
        {{"--table", "clientes", "--align", "--format", "json"}, 0},
        {{"--table", "vendedores"}, 1},
        {{"--changes"}, 1},
        {{"--changes", "--comments", "--color=always"}, 1},
        {{"--changes", "--format", "tsv"}, 1},
        {{"--changes", "--format", "json"}, 1},
        {{"--changes", "--format", "markdown"}, 1},
        {{"--git-diff", "app.clw", "@1", "1111111", "100644", "@2", "2222222", "100644"}, 0},
        {{"--git-diff", "--changes", "app.clw", "@1", "1", "100644", "@2", "2", "100644"}, 0},
    };
    struct Seen {
        int status = -1;
        std::string out, err;
        std::vector<std::string> pdf_rows;
    };
    // Runs one mode on the pair in the given folder and gathers all that can be observed. The
    // marks @1 and @2 stand for the two module paths, because git's form needs them in the middle
    // of its words; the other modes get the paths at the end.
    const auto seen = [&](const std::vector<std::string>& mode, const std::string& folder,
                          bool whole) {
        const std::string one = data + "/" + folder + "/a.clw";
        const std::string two = data + "/" + folder + "/b.clw";
        std::vector<std::string> args;
        if (whole) // first: git's words after --git-diff are data
            args.push_back("--whole-module");
        for (const std::string& arg : mode)
            args.push_back(arg == "@1" ? one : arg == "@2" ? two : arg);
        if (mode.empty() || mode[0] != "--git-diff") {
            args.push_back(one);
            args.push_back(two);
        }
        Seen s;
        Hooks hooks;
        hooks.pdf = [&](const SummaryExport& x, std::string*) {
            for (const SummaryRecord& row : x.summary.RESUMEN.rows())
                s.pdf_rows.push_back(row.TABLA1.str() + "|" + row.TABLA2.str());
            return true;
        };
        // The report is asked for just where a table is shown as plain text, which is three of the
        // modes, as --pdf needs a table. Elsewhere pdf_rows stays empty for both pairs and the
        // comparison of the rows says nothing.
        if (std::find(mode.begin(), mode.end(), "--table") != mode.end() &&
            std::find(mode.begin(), mode.end(), "--format") == mode.end()) {
            args.insert(args.begin(), {"--pdf", "t.pdf"});
        }
        s.status = run_args(args, s.out, s.err, hooks);
        // The output names the modules by path, and the folder is the one part in which the pairs
        // may differ. The messages are compared without this step, so a message that named a
        // module would make the test fail.
        s.out = replace_all(s.out, folder, "FOLDER");
        return s;
    };
    for (const char* threads : {"1", "4"}) {
        set_threads(threads);
        for (const auto& [mode, status] : modes) {
            const std::string what = (mode.empty() ? "the list" : mode[0]) + std::string(" ") +
                                     std::to_string(mode.size()) + ", threads " + threads;
            const Seen older = seen(mode, "whole_module_list", true);
            const Seen twin = seen(mode, "whole_module_twin", false);
            EXPECT_EQ(older.status, twin.status) << what;
            EXPECT_EQ(older.out, twin.out) << what;
            EXPECT_EQ(older.err, twin.err) << what;
            EXPECT_EQ(older.pdf_rows, twin.pdf_rows) << what;
            // Equal twins are not enough, since both could fail in the same way with status 2. The
            // expected status of the mode rules that out.
            EXPECT_EQ(older.status, status) << what;
        }
    }
    set_threads("");
}

} // namespace
} // namespace cotejo::cli
