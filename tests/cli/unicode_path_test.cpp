// Module paths beyond ASCII reach the files: UTF-8 bytes on Linux, the wide command line on
// Windows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "child_process.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

using cotejo::test::read_file;

// The program runs as a child process, because the conversion of its real command line is part of
// what is tested.
TEST(ModulePaths, NamesBeyondAsciiOpenAndAppearInMessagesAsGiven) {
    const fs::path dir = cotejo::test::make_temp_folder("cli-paths");
    // Built from UTF-8 explicitly, so the name does not depend on the code page of the system.
    const fs::path folder = dir / cotejo::test::from_utf8("módulos ñandú €");
    fs::create_directory(folder);
    const fs::path data = fs::path(COTEJO_TEST_DATA) / "comparison_basic";
    fs::copy_file(data / "a.clw", folder / cotejo::test::from_utf8("versión 1.clw"));
    fs::copy_file(data / "b.clw", folder / cotejo::test::from_utf8("versión 2.clw"));
    const std::string base = cotejo::test::utf8(folder);
    const fs::path out = dir / "stdout";
    const fs::path err = dir / "stderr";
    const auto run = [&](const std::string& second) {
        cotejo::test::ChildProcess child(
            {COTEJO_CLI_PATH, "--format", "tsv", base + "/versión 1.clw", second},
            {cotejo::test::utf8(dir), cotejo::test::utf8(out), cotejo::test::utf8(err)});
        return child.wait();
    };

    EXPECT_EQ(run(base + "/versión 2.clw"), 1);
    // The golden output of comparison_basic fits although the files have other names, as the TSV
    // holds no module paths.
    EXPECT_EQ(read_file(out), read_file(data / "expected.out"));
    EXPECT_EQ(read_file(err), "");

    // This file was not created, so the run fails with 2 and the message must repeat the name byte
    // for byte.
    EXPECT_EQ(run(base + "/versión 3.clw"), 2);
    EXPECT_NE(read_file(err).find(base + "/versión 3.clw"), std::string::npos) << read_file(err);

    // With an error code, a failed clean-up does not throw and fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
