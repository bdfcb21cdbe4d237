// Module paths beyond ASCII reach the files: UTF-8 bytes on Linux, the wide command line on
// Windows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

using cotejo::test::read_file;

// Runs the real program on a folder and modules with accents and a euro sign in their names, first
// with two modules that exist and then with one that does not.
TEST(ModulePaths, NamesBeyondAsciiOpenAndAppearInMessagesAsGiven) {
    const fs::path dir = cotejo::test::make_temp_folder("cli-paths");
    // from_utf8 makes the name from UTF-8 bytes; a path built straight from a narrow string would
    // be read in the active code page on Windows.
    const fs::path folder = dir / cotejo::test::from_utf8("módulos ñandú €");
    fs::create_directory(folder);
    const fs::path data = fs::path(COTEJO_TEST_DATA) / "comparison_basic";
    fs::copy_file(data / "a.clw", folder / cotejo::test::from_utf8("versión 1.clw"));
    fs::copy_file(data / "b.clw", folder / cotejo::test::from_utf8("versión 2.clw"));
    const std::string base = cotejo::test::utf8(folder);
    const fs::path out = dir / "stdout";
    const fs::path err = dir / "stderr";
    // Runs the comparison with the first module fixed and returns the exit status; the output is
    // left in the two files for the checks that follow.
    const auto run = [&](const std::string& second) {
        cotejo::test::ChildProcess child(
            {COTEJO_CLI_PATH, "--format", "tsv", base + "/versión 1.clw", second},
            {cotejo::test::utf8(dir), cotejo::test::utf8(out), cotejo::test::utf8(err)});
        return child.wait();
    };

    // Status 1 means that the modules differ. The listing must equal the one stored for
    // comparison_basic byte for byte, so the unusual names must not alter it.
    EXPECT_EQ(run(base + "/versión 2.clw"), 1);
    EXPECT_EQ(read_file(out), read_file(data / "expected.out"));
    EXPECT_EQ(read_file(err), "");

    // Nothing was copied under this name, so the program ends with 2 and its message must carry
    // the path in the same UTF-8 bytes.
    EXPECT_EQ(run(base + "/versión 3.clw"), 2);
    EXPECT_NE(read_file(err).find(base + "/versión 3.clw"), std::string::npos) << read_file(err);

    std::error_code ec;
    fs::remove_all(dir, ec);
}

#ifndef _WIN32
// A name that is not UTF-8 (a Latin-1 folder's): JSON shows it readable and gives its bytes
// beside it, each byte as the character of the same number; a UTF-8 name has no such key.
TEST(ModulePaths, JsonKeepsTheBytesOfANameThatIsNotUtf8) {
    const fs::path dir = cotejo::test::make_temp_folder("cli-bytes");
    const fs::path data = fs::path(COTEJO_TEST_DATA) / "comparison_basic";
    // Byte F3 is ó in Latin-1. In UTF-8 it would open a four-byte sequence, and the n after it
    // cannot continue one, so the name is not valid UTF-8.
    const std::string latin1 = cotejo::test::utf8(dir) + "/versi\xf3n.clw";
    const std::string plain = cotejo::test::utf8(dir) + "/b.clw";
    fs::copy_file(data / "a.clw", fs::path(latin1));
    fs::copy_file(data / "b.clw", fs::path(plain));
    const fs::path out = dir / "stdout";
    const fs::path err = dir / "stderr";
    // Both JSON forms are tried, the plain comparison and --changes; the first pass merely gives
    // --format=json twice.
    for (const char* mode : {"--format=json", "--changes"}) {
        std::vector<std::string> args{COTEJO_CLI_PATH, mode, "--format=json", plain, latin1};
        cotejo::test::ChildProcess child(
            args, {cotejo::test::utf8(dir), cotejo::test::utf8(out), cotejo::test::utf8(err)});
        EXPECT_EQ(child.wait(), 1) << read_file(err);
        const std::string json = read_file(out);
        const std::string base = cotejo::test::utf8(dir);
        // EF BF BD is U+FFFD, the replacement character, standing where the bad byte was.
        EXPECT_NE(json.find("\"module2\": \"" + base + "/versi\xef\xbf\xbdn.clw\""),
                  std::string::npos)
            << json;
        // C3 B3 is the UTF-8 form of U+00F3, the character with the number of byte F3, so a reader
        // can get the original byte back.
        EXPECT_NE(json.find("\"module2_bytes\": \"" + base + "/versi\xc3\xb3n.clw\""),
                  std::string::npos)
            << json;
        EXPECT_EQ(json.find("module1_bytes"), std::string::npos) << json;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
#endif

} // namespace
