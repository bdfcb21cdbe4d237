/*
 * Checks the path from a system error to what callers see: an errno value and a path become an
 * error number and an OpenStatus, and the number has a fixed description. The result is kept as
 * the last error of the calling thread, so the tests read it back right after the call that sets
 * it.
 */
#include "platform/storage_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include "temp_dir.h"

namespace cotejo::platform {
namespace {

// Ties the numbers to their exact texts, so a changed word fails here.
TEST(StorageError, TableGivesEveryNumberItsDescription) {
    const std::pair<int, const char*> expected[] = {
        {2, "File Not Found"},   {3, "Path Not Found"},    {4, "Too Many Open Files"},
        {5, "Access Denied"},    {8, "Not Enough Memory"}, {13, "Invalid Record Declaration"},
        {31, "General Failure"}, {112, "Disk Full"},       {123, "Invalid Name"},
    };
    for (const auto& [number, description] : expected)
        EXPECT_EQ(describe(number), description) << number;
    // The message builder treats these numbers specially: the storage layer never uses them.
    for (int number : {0, 47, 90, 100})
        EXPECT_TRUE(describe(number).empty()) << number;
}

TEST(StorageError, ErrnoMapsToClass) {
    test::TempDir dir;
    struct Case {
        int err;
        std::string path;
        int number;
        OpenStatus status;
    };
    // ENOENT alone does not tell a missing file from a missing folder, so the path decides: with
    // its folder present it gives 2, without it 3. A bare relative name has no folder part and
    // gives 2. The last two rows show codes that end up as the general failure, 31.
    const Case cases[] = {
        {ENOENT, dir.file("missing"), 2, OpenStatus::NotFound},
        {ENOENT, dir.file("no-folder/missing"), 3, OpenStatus::Other},
        {ENOENT, "relative-missing-file", 2, OpenStatus::NotFound},
        {ENOTDIR, dir.file("x"), 3, OpenStatus::Other},
        {ENAMETOOLONG, dir.file("x"), 3, OpenStatus::Other},
        {EACCES, dir.file("x"), 5, OpenStatus::AccessDenied},
        {EPERM, dir.file("x"), 5, OpenStatus::AccessDenied},
        {EROFS, dir.file("x"), 5, OpenStatus::AccessDenied},
        {EISDIR, dir.file("x"), 5, OpenStatus::AccessDenied},
        {EMFILE, dir.file("x"), 4, OpenStatus::Other},
        {ENOMEM, dir.file("x"), 8, OpenStatus::Other},
        {ENOSPC, dir.file("x"), 112, OpenStatus::Other},
#ifdef EDQUOT
        {EDQUOT, dir.file("x"), 112, OpenStatus::Other},
#endif
        {EINVAL, dir.file("x"), 123, OpenStatus::Other},
        {EIO, dir.file("x"), 31, OpenStatus::Other},
        {EXDEV, dir.file("x"), 31, OpenStatus::Other},
    };
    for (const Case& c : cases) {
        // The errno value is passed in, so no real operation has to fail. One call both returns
        // the status and records the error.
        EXPECT_EQ(fail_from_errno(c.err, c.path), c.status) << c.err << " " << c.path;
        EXPECT_EQ(last_error().number, c.number) << c.err << " " << c.path;
        EXPECT_EQ(last_error().description, describe(c.number));
    }
}

TEST(StorageError, LastErrorBelongsToItsThread) {
    // The two numbers differ, so a mix-up of number and file_number would show.
    set_last_error(error_no::DiskFull, error_no::InvalidRecordDeclaration, "detail");
    std::thread other([] {
        // The new thread starts without an error although its creator has just set one.
        EXPECT_EQ(last_error().number, 0);
        set_last_error(error_no::AccessDenied);
    });
    // Joined first, so the other thread's error has certainly been set when this thread's own is
    // checked.
    other.join();
    EXPECT_EQ(last_error().number, error_no::DiskFull);
    EXPECT_EQ(last_error().file_number, error_no::InvalidRecordDeclaration);
    EXPECT_EQ(last_error().file_description, "detail");
    clear_last_error();
    EXPECT_EQ(last_error().number, 0);
    EXPECT_TRUE(last_error().description.empty());
}

} // namespace
} // namespace cotejo::platform
