/*
 * Implements the Win32 side of SharedFile on one file handle kept in m_handle as an integer. The
 * two opening functions store the handle only on success, and the calls that read, write, seek,
 * size, cut or sync depend on it until system_close. When one of those fails, its Windows code is
 * translated and left as the thread's last error. Positioned access and truncation seek the
 * handle's single file position, then a scope guard puts it back.
 */
#include "platform/shared_file.h"

#include "platform/native_path.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <string>

namespace cotejo::platform {

namespace {

HANDLE as_handle(std::intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

} // namespace

// Several codes share one number, so the original Windows code cannot be recovered from it.
// ERROR_BAD_NETPATH, for example, becomes PathNotFound (3), which status_of classes as Other,
// while ERROR_FILE_NOT_FOUND becomes 2 and is classed as NotFound.
int error_from_windows(unsigned long code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        return error_no::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE: // as ENAMETOOLONG
        return error_no::PathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES:
        return error_no::TooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return error_no::AccessDenied;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return error_no::NotEnoughMemory;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return error_no::DiskFull;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return error_no::InvalidName;
    default:
        return error_no::GeneralFailure;
    }
}

namespace {

OpenStatus fail(DWORD code) {
    return fail_with(error_from_windows(code));
}

DWORD desired_access(std::uint8_t mode) {
    switch (open_mode::access(mode)) {
    case open_mode::WriteOnly:
        return GENERIC_WRITE;
    case open_mode::ReadWrite:
        return GENERIC_READ | GENERIC_WRITE;
    // An access value other than write-only or read-write opens for reading.
    default:
        return GENERIC_READ;
    }
}

// Windows asks what others may still do, so each deny mode is inverted: denying writes leaves only
// FILE_SHARE_READ. FILE_SHARE_DELETE is never granted, so others cannot delete or rename the file
// while the handle is open.
DWORD share_mode(std::uint8_t mode) {
    switch (open_mode::sharing(mode)) {
    case open_mode::DenyAll:
        return 0;
    case open_mode::DenyWrite:
        return FILE_SHARE_READ;
    case open_mode::DenyRead:
        return FILE_SHARE_WRITE;
    default:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
}

} // namespace

OpenStatus SharedFile::system_open(const std::string& path, std::uint8_t mode) {
    // OPEN_EXISTING never creates a file; a missing one ends as OpenStatus::NotFound.
    HANDLE h = CreateFileW(widen(path).c_str(), desired_access(mode), share_mode(mode), nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return fail(GetLastError());
    m_handle = reinterpret_cast<std::intptr_t>(h);
    return OpenStatus::Ok;
}

OpenStatus SharedFile::system_create_new(const std::string& path, bool& existed) {
    existed = false;
    // CREATE_NEW checks and creates in one step, so two programs cannot both succeed with the same
    // name.
    HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // The flag is how a caller recognises a name already taken: neither code has a case in
        // error_from_windows, so the recorded number is GeneralFailure.
        existed = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
        return fail(code);
    }
    m_handle = reinterpret_cast<std::intptr_t>(h);
    return OpenStatus::Ok;
}

void SharedFile::system_remove(const std::string& path) {
    DeleteFileW(widen(path).c_str());
}

void SharedFile::system_close() {
    CloseHandle(as_handle(m_handle));
}

std::int64_t SharedFile::system_read(char* buffer, std::size_t n) {
    std::size_t total = 0;
    while (total < n) {
        // ReadFile counts in 32 bits, so long requests are split: 2.5 GiB is read as 1 GiB, 1 GiB
        // and 0.5 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(n - total, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(as_handle(m_handle), buffer + total, chunk, &got, nullptr)) {
            set_last_error(error_from_windows(GetLastError()));
            // Bytes already read win over the error, which stays in the last error; -1 means
            // nothing was read.
            return total > 0 ? static_cast<std::int64_t>(total) : -1;
        }
        // Success with zero bytes is the end of the file, so the result may be shorter than n, or
        // 0.
        if (got == 0)
            break;
        total += got;
    }
    return static_cast<std::int64_t>(total);
}

bool SharedFile::system_seek(std::uint64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(as_handle(m_handle), to, nullptr, FILE_BEGIN)) {
        set_last_error(error_from_windows(GetLastError()));
        return false;
    }
    return true;
}

namespace {

// Positioned reads and writes leave the file position alone, as pread and pwrite do.
class KeepPosition {
public:
    explicit KeepPosition(HANDLE h) : m_handle(h) {
        LARGE_INTEGER zero{};
        // Moving by zero from the current position reports where it is. If that fails, the
        // destructor leaves the position alone.
        m_valid = SetFilePointerEx(h, zero, &m_at, FILE_CURRENT) != 0;
    }
    // Runs on each way out of the caller, after any error has been recorded, so restoring cannot
    // change the reported number.
    ~KeepPosition() {
        if (m_valid)
            SetFilePointerEx(m_handle, m_at, nullptr, FILE_BEGIN);
    }
    KeepPosition(const KeepPosition&) = delete;
    KeepPosition& operator=(const KeepPosition&) = delete;

private:
    HANDLE m_handle;
    LARGE_INTEGER m_at{};
    bool m_valid = false;
};

} // namespace

std::int64_t SharedFile::system_read_at(std::uint64_t offset, char* buffer, std::size_t n) {
    KeepPosition keep(as_handle(m_handle));
    return system_seek(offset) ? system_read(buffer, n) : -1;
}

// A failure can come after earlier chunks were written, so false does not mean the file is
// unchanged.
bool SharedFile::system_write_at(std::uint64_t offset, const char* buffer, std::size_t n) {
    KeepPosition keep(as_handle(m_handle));
    if (!system_seek(offset))
        return false;
    std::size_t total = 0;
    while (total < n) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(n - total, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(as_handle(m_handle), buffer + total, chunk, &put, nullptr)) {
            set_last_error(error_from_windows(GetLastError()));
            return false;
        }
        // Without this check a write that succeeds with zero bytes would repeat forever.
        if (put == 0) {
            set_last_error(error_no::DiskFull);
            return false;
        }
        total += put;
    }
    return true;
}

std::int64_t SharedFile::system_size() const {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(as_handle(m_handle), &size)) {
        set_last_error(error_from_windows(GetLastError()));
        return -1;
    }
    return static_cast<std::int64_t>(size.QuadPart);
}

bool SharedFile::system_truncate(std::uint64_t size) {
    KeepPosition keep(as_handle(m_handle));
    // SetEndOfFile cuts or extends at the current position, hence the seek. The guard then
    // restores the old position even past the new end: cutting to 40 from position 100 leaves it
    // at 100.
    if (!system_seek(size))
        return false;
    if (!SetEndOfFile(as_handle(m_handle))) {
        set_last_error(error_from_windows(GetLastError()));
        return false;
    }
    return true;
}

bool SharedFile::system_sync() {
    if (!FlushFileBuffers(as_handle(m_handle))) {
        set_last_error(error_from_windows(GetLastError()));
        return false;
    }
    return true;
}

} // namespace cotejo::platform
