/*
 * Holds the current storage error of each thread and translates between errno values, error
 * numbers, descriptions and open classes. A failing open goes through fail_with, directly or from
 * errno, which records the number and returns its class in one step. Descriptions come from one
 * table, so a number missing there is recorded with an empty text.
 */
#include "platform/storage_error.h"

#include "platform/native_path.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace cotejo::platform {

namespace {

struct ErrorEntry {
    int number;
    std::string_view description;
};

// Every number and description the storage layer reports. 47, 90 and 100 stay unused: the
// message builder gives them a meaning of their own.
constexpr ErrorEntry kErrors[] = {
    {error_no::FileNotFound, "File Not Found"},
    {error_no::PathNotFound, "Path Not Found"},
    {error_no::TooManyOpenFiles, "Too Many Open Files"},
    {error_no::AccessDenied, "Access Denied"},
    {error_no::NotEnoughMemory, "Not Enough Memory"},
    {error_no::InvalidRecordDeclaration, "Invalid Record Declaration"},
    {error_no::GeneralFailure, "General Failure"},
    {error_no::DiskFull, "Disk Full"},
    {error_no::InvalidName, "Invalid Name"},
};

// One per thread, so a failure elsewhere cannot overwrite it between a failed call and the reading
// of its error.
thread_local StorageError t_last_error;

bool parent_folder_exists(const std::string& path) {
    std::error_code ec;
    std::filesystem::path parent = native_path(path).parent_path();
    // A bare name such as "data.txt" has no parent part; its folder is the current one.
    if (parent.empty())
        parent = ".";
    // With ec given, a failed check does not throw but counts as no folder, which leads to
    // PathNotFound.
    return std::filesystem::is_directory(parent, ec);
}

} // namespace

std::string_view describe(int number) {
    for (const ErrorEntry& entry : kErrors) {
        if (entry.number == number)
            return entry.description;
    }
    return {};
}

// The reference shows later changes too, so copy what you need before a call that may set another
// error.
const StorageError& last_error() {
    return t_last_error;
}

// All four fields are replaced, so leaving out the file arguments clears those of an earlier
// error.
void set_last_error(int number, int file_number, std::string file_description) {
    t_last_error.number = number;
    t_last_error.description = std::string(describe(number));
    t_last_error.file_number = file_number;
    t_last_error.file_description = std::move(file_description);
}

void clear_last_error() {
    t_last_error = StorageError{};
}

OpenStatus status_of(int number) {
    switch (number) {
    case 0:
        return OpenStatus::Ok;
    case error_no::FileNotFound:
        return OpenStatus::NotFound;
    case error_no::AccessDenied:
        return OpenStatus::AccessDenied;
    case error_no::InvalidRecordDeclaration:
        return OpenStatus::InvalidLayout;
    default:
        return OpenStatus::Other;
    }
}

bool is_blank_or_invalid_name(const std::string& path) {
    // C-style calls stop at a NUL, so "a\0b" would reach the file "a" instead.
    if (path.find('\0') != std::string::npos)
        return true;
    // An empty name also gives npos and is refused.
    return path.find_first_not_of(" \t") == std::string::npos;
}

int error_from_errno(int err, const std::string& path) {
    switch (err) {
    case ENOENT:
        // ENOENT alone does not tell a missing file from a missing folder, so the folder is looked
        // up.
        return parent_folder_exists(path) ? error_no::FileNotFound : error_no::PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
#ifdef ELOOP
    case ELOOP:
#endif
        return error_no::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
    case EISDIR:
        return error_no::AccessDenied;
    case EMFILE:
    case ENFILE:
        return error_no::TooManyOpenFiles;
    case ENOMEM:
        return error_no::NotEnoughMemory;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return error_no::DiskFull;
    case EINVAL:
        return error_no::InvalidName;
    default:
        return error_no::GeneralFailure;
    }
}

OpenStatus fail_with(int number) {
    set_last_error(number);
    return status_of(number);
}

OpenStatus fail_from_errno(int err, const std::string& path) {
    return fail_with(error_from_errno(err, path));
}

} // namespace cotejo::platform
