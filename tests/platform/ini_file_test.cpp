/*
 * Runs IniFile on real files in temporary folders and compares what it returns and, after edits,
 * the exact bytes on disk. Two tables drive most of the format rules: one gives a file before and
 * after a single edit, the other looks up names in one hand-written file. The remaining tests
 * cover missing, read-only and shared files, very long lines, names beyond ASCII, and the cached
 * copy, whose use is measured through the counters reads() and writes(). Counting the entries of
 * the folder shows whether a temporary file was left behind, so these tests need a folder of their
 * own.
 */
#include "platform/ini_file.h"
#include "platform/shared_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>

#include "temp_dir.h"

namespace cotejo::platform {
namespace {

// Stands for no file at all, which is not the same start as an empty string, a file of zero bytes.
const std::optional<std::string> kMissingFile = std::nullopt;

// One edit of one file: the bytes before, the call to make, and the bytes the whole file must have
// afterwards.
struct EditCase {
    const char* what;
    std::optional<std::string> before; // nullopt: no file
    // Chooses the call: true runs remove, false runs put.
    bool remove;
    const char* section;
    const char* key;
    // Null in the remove cases, where it is not read.
    const char* value;
    std::string after;
};

// Names match without regard to case, and the file's own spelling stays. A put keeps the line up
// to its equals sign and replaces the rest, so "  XPos  =  12 " given 40 becomes "  XPos  =40" and
// ends in CR LF. A new key goes after the section's last key, or right after the header if there
// is none. Names passed in lose spaces but keep tabs, whereas around names in the file a vertical
// tab counts as blank too.
const EditCase kEdits[] = {
    {"first put creates the file", kMissingFile, false, "Main", "Maximize", "No",
     "[Main]\r\nMaximize=No\r\n"},
    {"existing key: value replaced, spelling and blanks before it kept",
     std::string("[Main]\r\n  XPos  =  12 \r\nYPos=3\r\n"), false, "main", "xpos", "40",
     "[Main]\r\n  XPos  =40\r\nYPos=3\r\n"},
    {"an LF line becomes CR LF, other lines keep theirs", std::string("[Main]\nXPos=1\nYPos=2\n"),
     false, "Main", "XPos", "7", "[Main]\nXPos=7\r\nYPos=2\n"},
    {"new key after the section's last key, comments below stay",
     std::string("[Main]\r\nA=1\r\n; note\r\n\r\n[Other]\r\nB=2\r\n"), false, "MAIN", "C", "3",
     "[Main]\r\nA=1\r\nC=3\r\n; note\r\n\r\n[Other]\r\nB=2\r\n"},
    {"new key right after the header of a section without keys",
     std::string("[Main]\r\n; only a comment\r\n[X]\r\n"), false, "Main", "K", "v",
     "[Main]\r\nK=v\r\n; only a comment\r\n[X]\r\n"},
    {"new key after a last line without line end", std::string("[Main]\r\nA=1"), false, "Main", "B",
     "2", "[Main]\r\nA=1\r\nB=2\r\n"},
    {"new key after a header without line end", std::string("[Main]"), false, "Main", "B", "2",
     "[Main]\r\nB=2\r\n"},
    {"new section appended with no blank line", std::string("; hand made\r\n[A]\r\nx=1\r\n"), false,
     "Main", "Maximize", "Yes", "; hand made\r\n[A]\r\nx=1\r\n[Main]\r\nMaximize=Yes\r\n"},
    {"new section after a file without final line end", std::string("[A]\r\nx=1"), false, "B", "y",
     "2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
    {"names lose surrounding blanks, the value is written as given", kMissingFile, false, " Main ",
     " Key ", " a;b ", "[Main]\r\nKey= a;b \r\n"},
    {"only the first section of a name is edited", std::string("[M]\r\nk=1\r\n[m]\r\nk=2\r\n"),
     false, "M", "k", "9", "[M]\r\nk=9\r\n[m]\r\nk=2\r\n"},
    {"the first of two equal keys is edited", std::string("[M]\r\nk=1\r\nK=2\r\n"), false, "M", "k",
     "9", "[M]\r\nk=9\r\nK=2\r\n"},
    {"lines before the first section and odd bytes stay",
     std::string("junk=1\r\n\xE9\xFF\r\n[M]\r\nk=\xE1\r\n"), false, "M", "n", "\xF1",
     "junk=1\r\n\xE9\xFF\r\n[M]\r\nk=\xE1\r\nn=\xF1\r\n"},
    {"a commented-out key is not the key", std::string("[M]\r\n;k=1\r\n"), false, "M", "k", "2",
     "[M]\r\nk=2\r\n;k=1\r\n"},
    {"remove deletes the key's whole line, the header stays",
     std::string("[M]\r\nXPos=1\r\nYPos=2\r\n"), true, "m", "XPOS", nullptr, "[M]\r\nYPos=2\r\n"},
    {"remove of the last line without line end", std::string("[M]\r\nA=1\r\nB=2"), true, "M", "B",
     nullptr, "[M]\r\nA=1\r\n"},
    {"remove of a missing key changes nothing", std::string("[M]\nA=1"), true, "M", "Z", nullptr,
     "[M]\nA=1"},
    {"remove in a missing section changes nothing", std::string("[M]\nA=1"), true, "N", "A",
     nullptr, "[M]\nA=1"},
    {"a vertical tab is blank around a key and its value", std::string("[M]\r\n\vk\v=\v1\v\r\n"),
     false, "M", "k", "2", "[M]\r\n\vk\v=2\r\n"},
    {"a vertical tab is blank before [ and around the name", std::string("\v[\vM\v]\r\nk=1\r\n"),
     false, "M", "k", "2", "\v[\vM\v]\r\nk=2\r\n"},
    {"a vertical tab is blank before ;", std::string("[M]\r\n\v;k=1\r\n"), false, "M", "k", "2",
     "[M]\r\nk=2\r\n\v;k=1\r\n"},
    {"a tab in a name passed in is part of it", std::string("[M]\r\nk=1\r\n"), false, "M", "\tk",
     "2", "[M]\r\nk=1\r\n\tk=2\r\n"},
    {"a section name passed in keeps its tab", std::string("[M]\r\nk=1\r\n"), false, "\tM", "k",
     "2", "[M]\r\nk=1\r\n[\tM]\r\nk=2\r\n"},
    {"a name passed in loses its spaces", std::string("[M]\r\nk=1\r\n"), true, "  M ", " k  ",
     nullptr, "[M]\r\n"},
};

TEST(IniFile, EditsKeepEveryOtherByte) {
    for (const EditCase& c : kEdits) {
        // A new folder for each case, so that the count of entries below sees only this case's
        // files.
        test::TempDir dir;
        const std::string path = dir.file("cotejotabs.INI");
        if (c.before)
            test::write_bytes(path, *c.before);
        IniFile ini(path);
        // Both calls must return true even where a remove finds nothing to delete: an unchanged
        // file counts as success.
        const bool ok =
            c.remove ? ini.remove(c.section, c.key) : ini.put(c.section, c.key, c.value);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(test::read_bytes(path), c.after) << c.what;
        // Nothing is left beside the file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << c.what;
    }
}

// With no file there is nothing to remove, which counts as success and must not create an empty
// file as a side effect.
TEST(IniFile, RemoveFromMissingFileCreatesNothing) {
    test::TempDir dir;
    IniFile ini(dir.file("none.INI"));
    EXPECT_TRUE(ini.remove("Main", "XPos"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.INI")));
}

// One lookup and its answer. A nullopt value means the key is not found, while an empty string
// means it is there with nothing after the equals sign.
struct ReadCase {
    const char* section;
    const char* key;
    std::optional<std::string> value;
};

TEST(IniFile, ReadsHandWrittenFiles) {
    test::TempDir dir;
    const std::string path = dir.file("hand.ini");
    // The text mixes CR LF, LF and a lone CR as line ends; the CR after the Quoted line has to end
    // it, or Single would not be found. A header may have text after its bracket, or lack the
    // closing bracket as "[Other" does. A semicolon starts a comment only as the first character
    // after blanks, and a # does not start one.
    test::write_bytes(path, "unreachable=1\r\n"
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
                            "K=v\r\n"
                            "\v[\vVT\v]\v\r\n"
                            "\vKey\v=\v value\t\v\r\n"
                            "\v;Hidden=1\r\n");
    IniFile ini(path);
    // One pair of equal quotes around a value is taken off, but unequal quotes or a single one
    // stay. Spaces around a name passed in are dropped and tabs are not, so " Other  " finds the
    // section and "\tOther" does not. Later sits under the second [main], which lookups do not
    // reach.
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
        {"vt", "key", "value"},
        {"VT", ";Hidden", std::nullopt},
        {" Other  ", "  K ", "v"},
        {"\tOther", "K", std::nullopt},
        {"Other", "K\t", std::nullopt},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(ini.get(c.section, c.key), c.value) << c.section << "/" << c.key;
}

// Reading treats a missing file and a missing folder alike, as having no keys. Only the write
// tells them apart: it fails and does not create the folder.
TEST(IniFile, MissingFileOrFolderReadsEmptyAndAWriteToAMissingFolderFails) {
    test::TempDir dir;
    EXPECT_EQ(IniFile(dir.file("missing.INI")).get("Main", "Maximize"), std::nullopt);
    IniFile nowhere(dir.file("no-folder/x.INI"));
    EXPECT_EQ(nowhere.get("Main", "Maximize"), std::nullopt);
    EXPECT_FALSE(nowhere.put("Main", "Maximize", "No"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-folder")));
}

TEST(IniFile, ValuesAndLinesOfAnyLength) {
    test::TempDir dir;
    const std::string path = dir.file("long.ini");
    // This value and the padding line are both longer than 65,535 bytes, so a length kept in 16
    // bits would not hold either.
    const std::string long_value(100000, 'v');
    std::string padding(70000, 'p');
    // The padding has no equals sign, so it is not a key and the section starts out without any.
    // The first put therefore goes right after the header, above the padding, and the second goes
    // after Long.
    test::write_bytes(path, "[S]\r\n" + padding + "\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.put("S", "Long", long_value));
    ASSERT_TRUE(ini.put("S", std::string(5000, 'k'), "short"));
    EXPECT_EQ(ini.get("S", "Long"), long_value);
    // Asked for in capitals, so ignoring case has to work over the whole 5000 characters of the
    // name.
    EXPECT_EQ(ini.get("s", std::string(5000, 'K')), "short");
    EXPECT_EQ(test::read_bytes(path), "[S]\r\nLong=" + long_value + "\r\n" +
                                          std::string(5000, 'k') + "=short\r\n" + padding + "\r\n");
}

// No temporary file is left beside the settings file, whether the rename over the old file
// works or, as on Windows while another program holds the file open, the write goes in place.
TEST(IniFile, ReplacesAnExistingFileWithOrWithoutAnotherOpen) {
    test::TempDir dir;
    const std::string path = dir.file("s.ini");
    // The value shrinks from five digits to one, so the new file is shorter than the old one.
    // Without a cut to the new length, the old tail would show in the byte comparison.
    test::write_bytes(path, "[M]\r\nA=1\r\nB=22222\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.put("M", "B", "3"));
    EXPECT_EQ(test::read_bytes(path), "[M]\r\nA=1\r\nB=3\r\n");
    {
        SharedFile reader; // shares reading and writing, as the system's own readers do
        ASSERT_EQ(reader.open(path, 0x42), OpenStatus::Ok);
        // Both edits run while the reader still has the file open, one making the file longer and
        // the other shorter.
        ASSERT_TRUE(ini.put("M", "C", "4"));
        ASSERT_TRUE(ini.remove("M", "A"));
        EXPECT_EQ(ini.get("M", "C"), "4");
    }
    EXPECT_EQ(test::read_bytes(path), "[M]\r\nB=3\r\nC=4\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Windows neither replaces nor deletes a read-only file: the settings stay unwritten and no
// temporary file is left behind. (Root on Linux writes it anyway.)
TEST(IniFile, ReadOnlyFileLeavesNoTemporaryFile) {
    test::TempDir dir;
    const std::string path = dir.file("s.ini");
    test::write_bytes(path, "[M]\r\nA=1\r\n");
    const auto native = test::from_utf8(path);
    std::filesystem::permissions(native, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    // Either answer is accepted, since it depends on the system and the user. What is checked is
    // that the answer agrees with the bytes: true with the new value, false with the old file
    // whole.
    const bool written = IniFile(path).put("M", "A", "2");
    EXPECT_EQ(test::read_bytes(path), written ? "[M]\r\nA=2\r\n" : "[M]\r\nA=1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    // Write permission comes back at the end because Windows refuses to delete a read-only file,
    // which would get in the way of clearing the folder.
    std::filesystem::permissions(native, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

// One write for many entries gives the bytes that the puts one after another give.
TEST(IniFile, PutAllWritesWhatThePutsInTurnWould) {
    // The starts differ in where the entries must go: no file, a section followed by a comment and
    // another section, a last line or header without line end, a file lacking the section, and a
    // section in lower case that already holds one of the keys.
    const std::optional<std::string> starts[] = {
        kMissingFile,
        std::string("[M]\r\nA=1\r\n; note\r\n[N]\r\nx=1\r\n"),
        std::string("[M]\r\nA=1"),
        std::string("[M]"),
        std::string("[N]\r\nx=1"),
        std::string("; only a comment\r\n[m]\r\nb=old\r\n"),
    };
    // Some names repeat once case and spaces are ignored, so a later entry must replace an earlier
    // one of the same call. Starting from no file, " b " changes B from x to y and C changes c
    // from 3 to 4, leaving A=2, B=y, c=4 and D= in that order.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"A", "2"}, {"B", "x"}, {"c", "3"}, {" b ", "y"}, {"C", "4"}, {"D", ""}};
    for (const auto& start : starts) {
        test::TempDir dir;
        const std::string one_by_one = dir.file("a.ini");
        const std::string at_once = dir.file("b.ini");
        if (start) {
            test::write_bytes(one_by_one, *start);
            test::write_bytes(at_once, *start);
        }
        IniFile a(one_by_one);
        for (const auto& [key, value] : entries)
            ASSERT_TRUE(a.put("M", key, value));
        IniFile b(at_once);
        ASSERT_TRUE(b.put_all("M", entries));
        EXPECT_EQ(test::read_bytes(at_once), test::read_bytes(one_by_one))
            << start.value_or("(no file)");
        // Six entries, one write: calling put for each inside put_all would give the same bytes
        // but fail here.
        EXPECT_EQ(b.writes(), 1u);
    }
}

// The parsed copy serves while the file stays as it was; another writer's change is seen.
TEST(IniFile, ReadsTheFileOnceWhileItStaysTheSame) {
    test::TempDir dir;
    const std::string path = dir.file("s.ini");
    std::string text = "[__Dont_Touch_Me__]\r\nSectors=300\r\n";
    for (int n = 1; n <= 300; ++n)
        text += "Sectors_" + std::to_string(n) + "=familia" + std::to_string(n) + ",item,tipo\r\n";
    test::write_bytes(path, text);
    IniFile ini(path);
    // 300 lookups of different keys must be answered from one parse, which the reads() check after
    // the loop confirms.
    for (int n = 1; n <= 300; ++n)
        ASSERT_EQ(ini.get("__Dont_Touch_Me__", "Sectors_" + std::to_string(n)),
                  "familia" + std::to_string(n) + ",item,tipo");
    EXPECT_EQ(ini.reads(), 1u);
    // The put has to update the parsed copy as well as the file; otherwise the next get would
    // return 300 or cost a second read.
    ASSERT_TRUE(ini.put("__Dont_Touch_Me__", "Sectors", "0"));
    EXPECT_EQ(ini.get("__Dont_Touch_Me__", "Sectors"), "0");
    EXPECT_EQ(ini.reads(), 1u) << "its own write is not read back";

    test::write_bytes(path, "[__Dont_Touch_Me__]\r\nSectors=1\r\n"); // another writer
    EXPECT_EQ(ini.get("__Dont_Touch_Me__", "Sectors"), "1");
    // The old copy must be dropped whole: a key that the other writer left out may not survive
    // from the earlier parse.
    EXPECT_EQ(ini.get("__Dont_Touch_Me__", "Sectors_1"), std::nullopt);
    EXPECT_EQ(ini.reads(), 2u);
    {
        // Held, the copy checked at the first read serves the rest without a look.
        const IniFile::Held held(ini);
        // Written after the hold begins but before its first lookup, so this change is still seen.
        // The texts with 1, 22 and 333 each differ in length, so a change shows in the file's size
        // even if two writes carry the same time.
        test::write_bytes(path, "[__Dont_Touch_Me__]\r\nSectors=22\r\n");
        EXPECT_EQ(ini.get("__Dont_Touch_Me__", "Sectors"), "22");
        test::write_bytes(path, "[__Dont_Touch_Me__]\r\nSectors=333\r\n");
        // The file already says 333, but the hold keeps serving the copy checked one lookup
        // earlier. Callers that hold must accept this.
        EXPECT_EQ(ini.get("__Dont_Touch_Me__", "Sectors"), "22");
    }
    // The hold ended with the block, so this lookup checks the file again.
    EXPECT_EQ(ini.get("__Dont_Touch_Me__", "Sectors"), "333");
    std::filesystem::remove(test::from_utf8(path));
    // A deleted file reads as having no keys; the parsed copy must not outlive it.
    EXPECT_EQ(ini.get("__Dont_Touch_Me__", "Sectors"), std::nullopt);
}

TEST(IniFile, FolderAndFileNamesBeyondAscii) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / test::from_utf8("configuración"));
    const std::string path = dir.file("configuración/cotejo ñandú.INI");
    IniFile ini(path);
    // The first put creates the file and the second replaces it, so both ways of writing meet the
    // non-ASCII path.
    ASSERT_TRUE(ini.put("Main", "XPos", "10"));
    ASSERT_TRUE(ini.put("Main", "XPos", "12"));
    EXPECT_EQ(ini.get("Main", "XPos"), "12");
    EXPECT_EQ(test::read_bytes(path), "[Main]\r\nXPos=12\r\n");
    // Looks the file up through the converted path, independently of IniFile, which would find its
    // own file even if it had garbled the name the same way each time.
    EXPECT_TRUE(std::filesystem::exists(test::from_utf8(path)));
}

} // namespace
} // namespace cotejo::platform
