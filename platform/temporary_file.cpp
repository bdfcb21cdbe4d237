/*
 * Hands out a scratch file as a C stream that reads and writes bytes unchanged, with one
 * implementation per system. Ownership moves step by step from the system handle or descriptor to
 * the stream, so each failing step closes just what it holds at that moment.
 */
#include "platform/temporary_file.h"

#include <cstdlib>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace cotejo::platform {

#ifdef _WIN32
std::FILE* unnamed_temporary_file() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    // GetTempPathW answers the size it needs when the buffer is too short, hence the check against
    // MAX_PATH. With 0 as its number, GetTempFileNameW also creates the file, which is why a
    // failed open below deletes it.
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"cot", 0, name) == 0)
        return nullptr;
    // Deleted on the last handle's close, which the system does for a process that dies too.
    const HANDLE handle =
        CreateFileW(name, GENERIC_READ | GENERIC_WRITE | DELETE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DeleteFileW(name);
        return nullptr;
    }
    // On success the descriptor owns the handle, so later failures go through _close and never
    // CloseHandle.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "w+b");
    if (!file)
        _close(fd);
    return file;
}
#else
std::FILE* unnamed_temporary_file() {
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string folder = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (fd < 0) { // a file system without unnamed files: a name, removed at once
        std::string name = folder + "/cotejotabs-XXXXXX";
        fd = ::mkstemp(name.data());
        if (fd < 0)
            return nullptr;
        ::unlink(name.c_str());
    }
    std::FILE* file = ::fdopen(fd, "w+b");
    if (!file) {
        // close may overwrite errno, and the caller is to see why fdopen failed.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}
#endif

} // namespace cotejo::platform
