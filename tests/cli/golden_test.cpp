// Runs cotejotabs-cli on every case folder under tests/data/ (see tests/data/README).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

using cotejo::test::read_file;

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.insert(fs::relative(e.path(), dir).string());
    return names;
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with cwd as its current folder, stdout and stderr into files in io.
Outcome run_program(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& io) {
    const fs::path out_path = io / "stdout";
    const fs::path err_path = io / "stderr";
    std::vector<std::string> argv{COTEJO_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    Outcome run;
    {
        cotejo::test::ChildProcess child(
            argv,
            {cotejo::test::utf8(cwd), cotejo::test::utf8(out_path), cotejo::test::utf8(err_path)});
        run.status = child.wait();
    }
    run.out = read_file(out_path);
    run.err = read_file(err_path);
    return run;
}

struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& tag) : path(cotejo::test::make_temp_folder(tag)) {}
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::vector<std::string> case_names() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(COTEJO_TEST_DATA))
        if (e.is_directory() && fs::exists(e.path() / "args"))
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GoldenCase : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenCase, MatchesExpectedOutputAndStatus) {
#ifdef COTEJO_CLI_WITH_PDF
    if (GetParam().find("pdf_not_built") != std::string::npos)
        GTEST_SKIP() << "this build has --pdf";
#else
    if (GetParam().rfind("pdf_", 0) == 0)
        GTEST_SKIP() << "this build has no --pdf";
#endif
    const fs::path dir = fs::path(COTEJO_TEST_DATA) / GetParam();
    const std::string case_dir = dir.string();
#ifdef _WIN32
    // Windows hands a program its arguments in UTF-16, so a path's bytes that are not UTF-8
    // arrive converted: the keys that keep such bytes cannot be seen there.
    if (fs::exists(dir / "expected.out") &&
        read_file(dir / "expected.out").find("_bytes\"") != std::string::npos)
        GTEST_SKIP() << "it checks the bytes of a path that a Windows command line cannot pass";
#endif

    // One argument per line; @CASE stands for the case folder.
    std::vector<std::string> args;
    std::istringstream lines(read_file(dir / "args"));
    for (std::string line; std::getline(lines, line);)
        args.push_back(replace_all(line, "@CASE", case_dir));

    const auto before = listing(dir);
    TempDir cwd("cwd");
    TempDir io("io");
    const Outcome run = run_program(args, cwd.path, io.path);

    const int expected_status = std::stoi(read_file(dir / "expected.exit"));
    EXPECT_EQ(run.status, expected_status);

    if (fs::exists(dir / "expected.out")) {
        // Only JSON names the case folder on stdout, so @CASE stands there as a JSON string's text.
        const std::string expected = replace_all(read_file(dir / "expected.out"), "@CASE",
                                                 replace_all(case_dir, "\\", "\\\\"));
        EXPECT_EQ(run.out, replace_all(expected, "@VERSION", COTEJO_VERSION));
    } else if (fs::exists(dir / "expected.out.start")) {
        const std::string start = read_file(dir / "expected.out.start");
        EXPECT_EQ(run.out.substr(0, start.size()), start);
    } else if (expected_status == 2) {
        EXPECT_EQ(run.out, "");
    }

    if (fs::exists(dir / "expected.err")) {
        EXPECT_EQ(run.err, replace_all(read_file(dir / "expected.err"), "@CASE", case_dir));
    } else if (expected_status != 2) {
        EXPECT_EQ(run.err, "");
    }

    // The comparer writes nothing: not in its current folder, not beside the modules.
    EXPECT_TRUE(fs::is_empty(cwd.path));
    EXPECT_EQ(listing(dir), before);
}

// Every line of --help, as this build prints it, fits a terminal of 80 columns.
TEST(Help, FitsEightyColumns) {
    TempDir cwd("cwd");
    TempDir io("io");
    const Outcome run = run_program({"--help"}, cwd.path, io.path);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.out.rfind("Usage:\n", 0), 0u);
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const auto columns =
            std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_LE(columns, 80) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Data, GoldenCase, ::testing::ValuesIn(case_names()),
                         [](const auto& info) { return info.param; });

} // namespace
