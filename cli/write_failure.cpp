#include "cli/write_failure.h"

#include "platform/native_path.h"
#include "platform/storage_error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace cotejo::cli {

namespace {

// The storage layer's numbers fold several system reasons into one (a folder is "Access
// Denied" there); what the name leads to tells the common ones apart again.
int system_reason(const std::string& path, int storage_error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path native = platform::native_path(path);
    if (fs::is_directory(native, ec))
        return EISDIR;
    fs::path parent = native.parent_path();
    if (parent.empty())
        parent = ".";
    const fs::file_status folder = fs::status(parent, ec);
    if (!fs::exists(folder))
        return ENOENT;
    if (!fs::is_directory(folder))
        return ENOTDIR;
    namespace no = platform::error_no;
    switch (storage_error) {
    case no::FileNotFound:
    case no::PathNotFound:
        return ENOENT;
    case no::TooManyOpenFiles:
        return EMFILE;
    case no::AccessDenied:
        return EACCES;
    case no::NotEnoughMemory:
        return ENOMEM;
    case no::DiskFull:
        return ENOSPC;
    case no::InvalidName:
        return EINVAL;
    default:
        return EIO;
    }
}

} // namespace

std::string write_failure(const std::string& what, const std::string& path, int storage_error) {
    return "cannot write " + what + " '" + path +
           "': " + std::strerror(system_reason(path, storage_error));
}

} // namespace cotejo::cli
