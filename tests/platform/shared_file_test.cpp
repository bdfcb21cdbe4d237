/*
 * Checks which opens of one file may coexist, within one process and between two, and what
 * SharedFile reports, reads, writes and creates. One table of mode pairs drives both matrix tests.
 * The second process is this test program started again in the role "open": it opens the file,
 * answers with one status byte and, if asked to hold, keeps the file open until its stdin closes.
 * ChildOpen is the parent's end of that exchange. Failures are checked twice, by the returned
 * status and by the number left in last_error().
 */
#include "platform/shared_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_dir.h"

namespace cotejo::platform {
namespace {

// The first open is made on a free file and must succeed for any row; allowed says whether the
// second succeeds while the first is still held. Order matters to the table, so pairs such as 0x30
// and 0x41 are listed both ways round.
struct SharingCase {
    std::uint8_t first;
    std::uint8_t second;
    bool allowed;
};

// The Windows sharing matrix for the modes this program uses, plus deny all and deny read.
const SharingCase kSharing[] = {
    {0x40, 0x40, true},  {0x40, 0x42, true},  {0x40, 0x20, true},  {0x40, 0x22, true},
    {0x42, 0x40, true},  {0x42, 0x42, true},  {0x42, 0x20, false}, {0x42, 0x22, false},
    {0x20, 0x40, true},  {0x20, 0x42, false}, {0x20, 0x20, true},  {0x20, 0x22, false},
    {0x22, 0x40, true},  {0x22, 0x42, false}, {0x22, 0x20, false}, {0x22, 0x22, false},
    {0x10, 0x40, false}, {0x40, 0x10, false}, {0x12, 0x40, false}, {0x30, 0x40, false},
    {0x30, 0x41, true},  {0x41, 0x30, true},  {0x40, 0x30, false}, {0x41, 0x20, false},
    {0x20, 0x41, false},
};

std::string mode_text(std::uint8_t first, std::uint8_t second) {
    // The text has a fixed length of 14 characters, as in "0x42 then 0x20", so it fits with its
    // terminator.
    char text[32];
    std::snprintf(text, sizeof text, "0x%02X then 0x%02X", first, second);
    return text;
}

class SharedFileTest : public test::DataFileTest {};

TEST_F(SharedFileTest, SharingMatrixBetweenTwoOpensOfOneProcess) {
    // Both objects are local to the loop body, so their shares are gone before the next pair is
    // tried.
    for (const SharingCase& c : kSharing) {
        SharedFile first;
        ASSERT_EQ(first.open(m_path, c.first), OpenStatus::Ok) << mode_text(c.first, c.second);
        SharedFile second;
        const OpenStatus status = second.open(m_path, c.second);
        EXPECT_EQ(status, c.allowed ? OpenStatus::Ok : OpenStatus::AccessDenied)
            << mode_text(c.first, c.second);
        // A refused open must leave the object closed, not merely return an error.
        EXPECT_EQ(second.is_open(), c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(last_error().number, error_no::AccessDenied);
            EXPECT_EQ(last_error().description, "Access Denied");
        }
    }
}

// The child's side: opens the file, answers the status as one byte, and with "hold" keeps
// the file open until the parent lets it go.
const cotejo::test::RegisterChildRole kOpenRole("open", [](const std::vector<std::string>& args) {
    // Declared outside any inner block so that the file is still open while the role waits for its
    // release.
    SharedFile file;
    const OpenStatus status =
        file.open(args.at(0), static_cast<std::uint8_t>(std::stoi(args.at(1), nullptr, 16)));
    // The answer goes out before the wait because the parent blocks on this byte before it makes
    // its own open.
    cotejo::test::reply(std::string(1, static_cast<char>(status)));
    // Without "hold" the role returns at once, and the end of the process gives up the share.
    if (args.at(2) == "hold")
        cotejo::test::wait_for_release();
    return 0;
});

// Runs an open in another process (a copy of this test program). With hold, the child keeps
// the file open until finish().
class ChildOpen {
public:
    // Returns only after the child has answered, so the outcome of its open is settled before the
    // test goes on. A child that ends without answering gives an empty read and the status Other,
    // which fails the test instead of hanging it.
    ChildOpen(const std::string& path, std::uint8_t mode, bool hold)
        : m_child({cotejo::test::self_executable(), "--child", "open", path, mode_hex(mode),
                   hold ? "hold" : "once"}) {
        const std::string answer = m_child.read(1);
        m_status = answer.size() == 1 ? static_cast<OpenStatus>(answer[0]) : OpenStatus::Other;
    }
    // Waiting closes the child's stdin, which ends its hold, and then lasts until the process is
    // gone. Destroying m_child does the same, so a test calls this only when it needs the release
    // at a given point.
    void finish() { m_child.wait(); }
    OpenStatus status() const { return m_status; }

private:
    // Writes two digits without a prefix, which the child reads back in base 16: 0x42 travels as
    // "42".
    static std::string mode_hex(std::uint8_t mode) {
        char text[8];
        std::snprintf(text, sizeof text, "%02X", mode);
        return text;
    }
    cotejo::test::ChildProcess m_child;
    OpenStatus m_status = OpenStatus::Other;
};

TEST_F(SharedFileTest, SharingMatrixBetweenTwoProcesses) {
    for (const SharingCase& c : kSharing) {
        const OpenStatus expected = c.allowed ? OpenStatus::Ok : OpenStatus::AccessDenied;
        {
            // The child holds the file through this block. The destructor ends it at the closing
            // brace, so the other direction starts with a free file.
            ChildOpen first(m_path, c.first, true);
            ASSERT_EQ(first.status(), OpenStatus::Ok) << mode_text(c.first, c.second);
            SharedFile second;
            EXPECT_EQ(second.open(m_path, c.second), expected)
                << "child first, " << mode_text(c.first, c.second);
        }
        {
            SharedFile first;
            ASSERT_EQ(first.open(m_path, c.first), OpenStatus::Ok);
            // This child need not hold: its answer already tells whether the parent's share was
            // respected.
            ChildOpen second(m_path, c.second, false);
            EXPECT_EQ(second.status(), expected)
                << "parent first, " << mode_text(c.first, c.second);
        }
    }
}

// Covers three ways to give up a share: destruction, close() and the end of the process.
TEST_F(SharedFileTest, ClosingOrEndingTheHolderReleasesTheFile) {
    {
        SharedFile holder;
        ASSERT_EQ(holder.open(m_path, 0x22), OpenStatus::Ok);
        SharedFile refused;
        ASSERT_EQ(refused.open(m_path, 0x22), OpenStatus::AccessDenied);
        SharedFile moved = std::move(holder); // the share goes with the descriptor
        EXPECT_FALSE(holder.is_open());
        // Still refused although holder is now empty, so the move neither dropped the share nor
        // left it behind. It ends with moved, at the closing brace.
        EXPECT_EQ(refused.open(m_path, 0x42), OpenStatus::AccessDenied);
    }
    SharedFile again;
    EXPECT_EQ(again.open(m_path, 0x22), OpenStatus::Ok);
    // The child asks for 0x22, which clashes with itself, so this process has to let go first.
    again.close();
    // A process that ends leaves no lock behind.
    ChildOpen child(m_path, 0x22, true);
    ASSERT_EQ(child.status(), OpenStatus::Ok);
    EXPECT_EQ(again.open(m_path, 0x22), OpenStatus::AccessDenied);
    child.finish();
    // The same object is opened again after a refusal, so a failed open must leave it usable.
    EXPECT_EQ(again.open(m_path, 0x22), OpenStatus::Ok);
}

TEST_F(SharedFileTest, ErrorClassesOfOpen) {
    std::filesystem::create_directory(m_dir.file("folder"));
    struct Case {
        std::string path;
        std::uint8_t mode;
        OpenStatus status;
        int number;
    };
    // A missing file in an existing folder is NotFound with 2; a missing folder, or a file used as
    // one, is Other with 3. The folder is tried with 0x40 as well because Linux itself lets a
    // directory be opened for reading. A name of spaces is legal on Linux too, so 123 cannot come
    // from a plain failed lookup there.
    const Case cases[] = {
        {m_dir.file("missing"), 0x42, OpenStatus::NotFound, 2},
        {m_dir.file("no-folder/missing"), 0x42, OpenStatus::Other, 3},
        {m_path + "/below-a-file", 0x40, OpenStatus::Other, 3},
        {"", 0x42, OpenStatus::Other, 123},
        {"   ", 0x40, OpenStatus::Other, 123},
        {m_dir.file("folder"), 0x42, OpenStatus::AccessDenied, 5},
        {m_dir.file("folder"), 0x40, OpenStatus::AccessDenied, 5},
#ifndef _WIN32 // the answer to an over-long name is the file system's there
        {m_dir.file(std::string(300, 'n')), 0x42, OpenStatus::Other, 3},
#endif
    };
    for (const Case& c : cases) {
        SharedFile file;
        EXPECT_EQ(file.open(c.path, c.mode), c.status) << c.path;
        EXPECT_EQ(last_error().number, c.number) << c.path;
        EXPECT_FALSE(file.is_open());
    }
    // The last case above left an error number behind, so the 0 checked below shows that it was
    // cleared.
    SharedFile file;
    ASSERT_EQ(file.open(m_path, 0x42), OpenStatus::Ok);
    EXPECT_EQ(last_error().number, 0) << "a successful open clears the error";
}

TEST_F(SharedFileTest, CreateEmptyMakesAFileAndLeavesAnExistingOneAlone) {
    const std::string fresh = m_dir.file("fresh");
    ASSERT_EQ(SharedFile::create_empty(fresh), OpenStatus::Ok);
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_EQ(std::filesystem::file_size(fresh), 0u);

    // An existing file counts as success and keeps its ten bytes, even when create() is given
    // other content.
    EXPECT_EQ(SharedFile::create_empty(m_path), OpenStatus::Ok);
    EXPECT_EQ(test::read_bytes(m_path), "0123456789");
    EXPECT_EQ(SharedFile::create(m_path, "other"), OpenStatus::Ok);
    EXPECT_EQ(test::read_bytes(m_path), "0123456789");

    const std::string with_content = m_dir.file("with-content");
    ASSERT_EQ(SharedFile::create(with_content, "head"), OpenStatus::Ok);
    EXPECT_EQ(test::read_bytes(with_content), "head");

    EXPECT_EQ(SharedFile::create_empty(m_dir.file("no-folder/x")), OpenStatus::Other);
    EXPECT_EQ(last_error().number, error_no::PathNotFound);
    EXPECT_EQ(SharedFile::create_empty(""), OpenStatus::Other);
    EXPECT_EQ(last_error().number, error_no::InvalidName);
}

TEST_F(SharedFileTest, ReadWriteAndTruncate) {
    SharedFile file;
    ASSERT_EQ(file.open(m_path, 0x22), OpenStatus::Ok);
    EXPECT_TRUE(file.writable());
    EXPECT_EQ(file.size(), 10);
    // Writing four bytes at 8 replaces "89" and extends the file from 10 to 12 bytes, giving
    // "01234567ABCD".
    ASSERT_TRUE(file.write_at(8, "ABCD", 4));
    EXPECT_EQ(file.size(), 12);
    char buffer[16] = {};
    // Sixteen bytes are asked for but only six follow offset 6; a short count at the end of the
    // file is not an error.
    EXPECT_EQ(file.read_at(6, buffer, sizeof buffer), 6);
    EXPECT_EQ(std::string(buffer, 6), "67ABCD");
    ASSERT_TRUE(file.seek(2));
    EXPECT_EQ(file.read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "234");
    // No seek in between: read() moves the position on, so the second call continues after "234".
    EXPECT_EQ(file.read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "567");
    ASSERT_TRUE(file.truncate(4));
    EXPECT_EQ(file.size(), 4);
    file.close();
    EXPECT_EQ(test::read_bytes(m_path), "0123");
}

TEST_F(SharedFileTest, NamesBeyondAscii) {
    std::filesystem::create_directory(m_dir.path() / test::from_utf8("módulos"));
    const std::string path = m_dir.file("módulos/Señal €.clw");
    ASSERT_EQ(SharedFile::create(path, "ñ"), OpenStatus::Ok);
    EXPECT_TRUE(std::filesystem::exists(test::from_utf8(path)));
    SharedFile file;
    ASSERT_EQ(file.open(path, 0x22), OpenStatus::Ok);
    // The content is one character but two bytes in UTF-8, and size() counts bytes.
    EXPECT_EQ(file.size(), 2);
    SharedFile second;
    EXPECT_EQ(second.open(path, 0x42), OpenStatus::AccessDenied);
    EXPECT_EQ(second.open(m_dir.file("módulos/otro.clw"), 0x42), OpenStatus::NotFound);
    // Here the name also has to survive the trip through the child's command line.
    ChildOpen other_process(path, 0x42, false);
    EXPECT_EQ(other_process.status(), OpenStatus::AccessDenied);
}

TEST_F(SharedFileTest, ReadOnlyOpenRefusesToWrite) {
    SharedFile file;
    ASSERT_EQ(file.open(m_path, 0x40), OpenStatus::Ok);
    EXPECT_FALSE(file.writable());
    EXPECT_FALSE(file.write_at(0, "XX", 2));
    EXPECT_EQ(last_error().number, error_no::AccessDenied);
    // Cutting the file counts as writing. The bytes are read back at the end to show that neither
    // refused call touched them.
    EXPECT_FALSE(file.truncate(0));
    file.close();
    EXPECT_EQ(test::read_bytes(m_path), "0123456789");
}

#ifndef _WIN32
// A name that is a link answers for the file it leads to: a link into a missing folder is a
// path not found, and a link that leads nowhere cannot be created through, so nothing is
// reported as made when nothing was.
TEST_F(SharedFileTest, LinkThatLeadsNowhere) {
    const std::string into_missing_folder = m_dir.file("into-missing-folder");
    // The link itself exists, so looking only at the folder that holds it would wrongly give file
    // not found.
    std::filesystem::create_symlink(m_dir.path() / "no-folder" / "x.clw", into_missing_folder);
    SharedFile file;
    EXPECT_EQ(file.open(into_missing_folder, 0x42), OpenStatus::Other);
    EXPECT_EQ(last_error().number, error_no::PathNotFound);

    const std::string to_missing_file = m_dir.file("to-missing-file");
    std::filesystem::create_symlink(m_dir.path() / "missing.clw", to_missing_file);
    EXPECT_EQ(file.open(to_missing_file, 0x42), OpenStatus::NotFound);
    EXPECT_EQ(last_error().number, error_no::FileNotFound);
    // Only failure is required, not a particular status or number. The check on the target then
    // shows that nothing was made through the link.
    EXPECT_NE(SharedFile::create_empty(to_missing_file), OpenStatus::Ok);
    EXPECT_NE(last_error().number, 0);
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "missing.clw"));
}
#endif

} // namespace
} // namespace cotejo::platform
