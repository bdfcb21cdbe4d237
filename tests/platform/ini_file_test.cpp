#include "platform/ini_file.h"
#include "platform/shared_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>

#include "temp_dir.h"

namespace cotejo::platform {
namespace {

const std::optional<std::string> kMissingFile = std::nullopt;

struct EditCase {
    const char* what;
    std::optional<std::string> before; // nullopt: no file
    bool remove;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

const EditCase kEdits[] = {
    {"first put creates the file", kMissingFile, false, "Main", "Maximize", "No",
     "[Main]\r\nMaximize=No\r\n"},
    {"existing key: value replaced, spelling and blanks before it kept", std::string("[Main]\r\n  XPos  =  12 \r\nYPos=3\r\n"),
     false, "main", "xpos", "40", "[Main]\r\n  XPos  =40\r\nYPos=3\r\n"},
    {"an LF line becomes CR LF, other lines keep theirs", std::string("[Main]\nXPos=1\nYPos=2\n"), false, "Main", "XPos", "7",
     "[Main]\nXPos=7\r\nYPos=2\n"},
    {"new key after the section's last key, comments below stay", std::string("[Main]\r\nA=1\r\n; note\r\n\r\n[Other]\r\nB=2\r\n"),
     false, "MAIN", "C", "3", "[Main]\r\nA=1\r\nC=3\r\n; note\r\n\r\n[Other]\r\nB=2\r\n"},
    {"new key right after the header of a section without keys", std::string("[Main]\r\n; only a comment\r\n[X]\r\n"), false,
     "Main", "K", "v", "[Main]\r\nK=v\r\n; only a comment\r\n[X]\r\n"},
    {"new key after a last line without line end", std::string("[Main]\r\nA=1"), false, "Main", "B", "2",
     "[Main]\r\nA=1\r\nB=2\r\n"},
    {"new key after a header without line end", std::string("[Main]"), false, "Main", "B", "2", "[Main]\r\nB=2\r\n"},
    {"new section appended with no blank line", std::string("; hand made\r\n[A]\r\nx=1\r\n"), false, "Main", "Maximize",
     "Yes", "; hand made\r\n[A]\r\nx=1\r\n[Main]\r\nMaximize=Yes\r\n"},
    {"new section after a file without final line end", std::string("[A]\r\nx=1"), false, "B", "y", "2",
     "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
    {"names lose surrounding blanks, the value is written as given", kMissingFile, false, " Main ", " Key ", " a;b ",
     "[Main]\r\nKey= a;b \r\n"},
    {"only the first section of a name is edited", std::string("[M]\r\nk=1\r\n[m]\r\nk=2\r\n"), false, "M", "k", "9",
     "[M]\r\nk=9\r\n[m]\r\nk=2\r\n"},
    {"the first of two equal keys is edited", std::string("[M]\r\nk=1\r\nK=2\r\n"), false, "M", "k", "9",
     "[M]\r\nk=9\r\nK=2\r\n"},
    {"lines before the first section and odd bytes stay", std::string("junk=1\r\n\xE9\xFF\r\n[M]\r\nk=\xE1\r\n"), false, "M",
     "n", "\xF1", "junk=1\r\n\xE9\xFF\r\n[M]\r\nk=\xE1\r\nn=\xF1\r\n"},
    {"a commented-out key is not the key", std::string("[M]\r\n;k=1\r\n"), false, "M", "k", "2", "[M]\r\nk=2\r\n;k=1\r\n"},
    {"remove deletes the key's whole line, the header stays", std::string("[M]\r\nXPos=1\r\nYPos=2\r\n"), true, "m", "XPOS",
     nullptr, "[M]\r\nYPos=2\r\n"},
    {"remove of the last line without line end", std::string("[M]\r\nA=1\r\nB=2"), true, "M", "B", nullptr, "[M]\r\nA=1\r\n"},
    {"remove of a missing key changes nothing", std::string("[M]\nA=1"), true, "M", "Z", nullptr, "[M]\nA=1"},
    {"remove in a missing section changes nothing", std::string("[M]\nA=1"), true, "N", "A", nullptr, "[M]\nA=1"},
};

TEST(IniFile, EditsKeepEveryOtherByte)
{
    for (const EditCase& c : kEdits) {
        test::TempDir dir;
        const std::string path = dir.file("cotejotabs.INI");
        if (c.before)
            test::write_bytes(path, *c.before);
        IniFile ini(path);
        const bool ok = c.remove ? ini.remove(c.section, c.key) : ini.put(c.section, c.key, c.value);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(test::read_bytes(path), c.after) << c.what;
        // Nothing is left beside the file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << c.what;
    }
}

TEST(IniFile, RemoveFromMissingFileCreatesNothing)
{
    test::TempDir dir;
    IniFile ini(dir.file("none.INI"));
    EXPECT_TRUE(ini.remove("Main", "XPos"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.INI")));
}

struct ReadCase {
    const char* section;
    const char* key;
    std::optional<std::string> value;
};

TEST(IniFile, ReadsHandWrittenFiles)
{
    test::TempDir dir;
    const std::string path = dir.file("hand.ini");
    test::write_bytes(path,
                      "unreachable=1\r\n"
                      "; comment=1\r\n"
                      "  [ MAIN ]  trailing text\r\n"
                      "Maximize = Yes \r\n"
                      "\tMinimize\t=\tNo\t\r\n"
                      "# hash=is data\n"
                      "Quoted=\"  with blanks  \"\r"
                      "Single=' x '\n"
                      "Mixed=\"x'\r\n"
                      "OneQuote=\"\r\n"
                      "Empty=\r\n"
                      "Semi=a ; b\r\n"
                      "Eq=a=b\r\n"
                      "no equals sign\r\n"
                      "  ; XPos=5\r\n"
                      "Dup=first\r\n"
                      "dup=second\r\n"
                      "[main]\r\n"
                      "Later=1\r\n"
                      "[Other\r\n"
                      "K=v");
    IniFile ini(path);
    const ReadCase cases[] = {
        {"Main", "Maximize", "Yes"},
        {"main", "MINIMIZE", "No"},
        {"Main", "# hash", "is data"},
        {"Main", "Quoted", "  with blanks  "},
        {"Main", "Single", " x "},
        {"Main", "Mixed", "\"x'"},
        {"Main", "OneQuote", "\""},
        {"Main", "Empty", ""},
        {"Main", "Semi", "a ; b"},
        {"Main", "Eq", "a=b"},
        {"Main", "no equals sign", std::nullopt},
        {"Main", "XPos", std::nullopt},
        {"Main", "; XPos", std::nullopt},
        {"Main", "Dup", "first"},
        {"Main", "Later", std::nullopt}, // only the first section of a name counts
        {"Main", "unreachable", std::nullopt},
        {"Other", "K", "v"},
        {"Absent", "K", std::nullopt},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(ini.get(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(IniFile, MissingFileOrFolderReadsEmptyAndAWriteToAMissingFolderFails)
{
    test::TempDir dir;
    EXPECT_EQ(IniFile(dir.file("missing.INI")).get("Main", "Maximize"), std::nullopt);
    IniFile nowhere(dir.file("no-folder/x.INI"));
    EXPECT_EQ(nowhere.get("Main", "Maximize"), std::nullopt);
    EXPECT_FALSE(nowhere.put("Main", "Maximize", "No"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-folder")));
}

TEST(IniFile, ValuesAndLinesOfAnyLength)
{
    test::TempDir dir;
    const std::string path = dir.file("long.ini");
    const std::string long_value(100000, 'v');
    std::string padding(70000, 'p');
    test::write_bytes(path, "[S]\r\n" + padding + "\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.put("S", "Long", long_value));
    ASSERT_TRUE(ini.put("S", std::string(5000, 'k'), "short"));
    EXPECT_EQ(ini.get("S", "Long"), long_value);
    EXPECT_EQ(ini.get("s", std::string(5000, 'K')), "short");
    EXPECT_EQ(test::read_bytes(path), "[S]\r\nLong=" + long_value + "\r\n" + std::string(5000, 'k') + "=short\r\n" + padding + "\r\n");
}

// No temporary file is left beside the settings file, whether the rename over the old file
// works or, as on Windows while another program holds the file open, the write goes in place.
TEST(IniFile, ReplacesAnExistingFileWithOrWithoutAnotherOpen)
{
    test::TempDir dir;
    const std::string path = dir.file("s.ini");
    test::write_bytes(path, "[M]\r\nA=1\r\nB=22222\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.put("M", "B", "3"));
    EXPECT_EQ(test::read_bytes(path), "[M]\r\nA=1\r\nB=3\r\n");
    {
        SharedFile reader; // shares reading and writing, as the system's own readers do
        ASSERT_EQ(reader.open(path, 0x42), OpenStatus::Ok);
        ASSERT_TRUE(ini.put("M", "C", "4"));
        ASSERT_TRUE(ini.remove("M", "A"));
        EXPECT_EQ(ini.get("M", "C"), "4");
    }
    EXPECT_EQ(test::read_bytes(path), "[M]\r\nB=3\r\nC=4\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Windows neither replaces nor deletes a read-only file: the settings stay unwritten and no
// temporary file is left behind. (Root on Linux writes it anyway.)
TEST(IniFile, ReadOnlyFileLeavesNoTemporaryFile)
{
    test::TempDir dir;
    const std::string path = dir.file("s.ini");
    test::write_bytes(path, "[M]\r\nA=1\r\n");
    const auto native = test::from_utf8(path);
    std::filesystem::permissions(native, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    const bool written = IniFile(path).put("M", "A", "2");
    EXPECT_EQ(test::read_bytes(path), written ? "[M]\r\nA=2\r\n" : "[M]\r\nA=1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    std::filesystem::permissions(native, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

TEST(IniFile, FolderAndFileNamesBeyondAscii)
{
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / test::from_utf8("configuración"));
    const std::string path = dir.file("configuración/cotejo ñandú.INI");
    IniFile ini(path);
    ASSERT_TRUE(ini.put("Main", "XPos", "10"));
    ASSERT_TRUE(ini.put("Main", "XPos", "12"));
    EXPECT_EQ(ini.get("Main", "XPos"), "12");
    EXPECT_EQ(test::read_bytes(path), "[Main]\r\nXPos=12\r\n");
    EXPECT_TRUE(std::filesystem::exists(test::from_utf8(path)));
}

} // namespace
} // namespace cotejo::platform
