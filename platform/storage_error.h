#pragma once

#include <string>
#include <string_view>

namespace cotejo::platform {

// The answers that the file objects' open algorithm tells apart.
enum class OpenStatus { Ok, AccessDenied, NotFound, InvalidLayout, Other };

// DOS-style storage error numbers; their descriptions live in one table (storage_error.cpp).
namespace error_no {
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int NotEnoughMemory = 8;
constexpr int InvalidRecordDeclaration = 13;
constexpr int GeneralFailure = 31;
constexpr int DiskFull = 112;
constexpr int InvalidName = 123;
} // namespace error_no

// The storage layer's current error, as the error service saves it when raising a message.
struct StorageError {
    int number = 0;
    std::string description;
    int file_number = 0;
    std::string file_description;
};

std::string_view describe(int number); // empty for 0 and for numbers outside the table
const StorageError& last_error();      // of the calling thread
void set_last_error(int number, int file_number = 0, std::string file_description = {});
void clear_last_error();

// The class of an error number, as the open algorithm tells them apart.
OpenStatus status_of(int number);

// A name that no file can have (empty, blanks only, or holding a NUL byte).
bool is_blank_or_invalid_name(const std::string& path);

// Maps an errno value of a failed operation on path to an error number. ENOENT gives
// FileNotFound when the parent folder exists, PathNotFound when it does not.
int error_from_errno(int err, const std::string& path);
// Sets the last error and answers its class.
OpenStatus fail_with(int number);
// Sets the last error from errno and answers its class.
OpenStatus fail_from_errno(int err, const std::string& path);

#ifdef _WIN32
// Maps a Windows error code (GetLastError) to an error number; a sharing or lock violation is
// access denied.
int error_from_windows(unsigned long code);
#endif

} // namespace cotejo::platform
