// Error numbers from the Windows system's own codes.

#include "platform/storage_error.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace cotejo::platform {
namespace {

// Unlike errno, Windows has separate codes for a missing file and a missing path, so no path is
// passed here.
TEST(StorageError, WindowsCodesMapToNumbers) {
    struct Case {
        DWORD code;
        int number;
        OpenStatus status;
    };
    // A sharing or lock violation gives the same 5 as a plain denial, so callers see a clashing
    // share as AccessDenied.
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, 2, OpenStatus::NotFound},
        {ERROR_PATH_NOT_FOUND, 3, OpenStatus::Other},
        {ERROR_DIRECTORY, 3, OpenStatus::Other},
        {ERROR_FILENAME_EXCED_RANGE, 3, OpenStatus::Other},
        {ERROR_TOO_MANY_OPEN_FILES, 4, OpenStatus::Other},
        {ERROR_ACCESS_DENIED, 5, OpenStatus::AccessDenied},
        {ERROR_SHARING_VIOLATION, 5, OpenStatus::AccessDenied},
        {ERROR_LOCK_VIOLATION, 5, OpenStatus::AccessDenied},
        {ERROR_WRITE_PROTECT, 5, OpenStatus::AccessDenied},
        {ERROR_NOT_ENOUGH_MEMORY, 8, OpenStatus::Other},
        {ERROR_OUTOFMEMORY, 8, OpenStatus::Other},
        {ERROR_DISK_FULL, 112, OpenStatus::Other},
        {ERROR_HANDLE_DISK_FULL, 112, OpenStatus::Other},
        {ERROR_INVALID_NAME, 123, OpenStatus::Other},
        {ERROR_BAD_PATHNAME, 123, OpenStatus::Other},
        {ERROR_CRC, 31, OpenStatus::Other},
        {ERROR_GEN_FAILURE, 31, OpenStatus::Other},
    };
    // The mapping has two steps, code to number and number to status. The status depends on the
    // number alone: ERROR_LOCK_VIOLATION becomes 5, and 5 becomes AccessDenied.
    for (const Case& c : cases) {
        EXPECT_EQ(error_from_windows(c.code), c.number) << c.code;
        EXPECT_EQ(status_of(error_from_windows(c.code)), c.status) << c.code;
    }
}

} // namespace
} // namespace cotejo::platform
