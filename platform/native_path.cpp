/*
 * Converts paths between the callers' bytes and the system's form, and opens stdio files by such
 * paths. On Windows a path goes through widen on its way in and through narrow on its way back;
 * elsewhere the bytes pass unchanged. Both branches define the same four path functions, so
 * callers need no system test of their own.
 */
#include "platform/native_path.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#endif

namespace cotejo::platform {

#ifdef _WIN32

std::wstring widen(const std::string& utf8) {
    if (utf8.empty())
        return {};
    // This first call only measures: given an explicit length it counts no terminating null, so n
    // is exactly the size to fill.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::filesystem::path native_path(const std::string& path) {
    return std::filesystem::path(widen(path));
}

std::string path_bytes(const std::filesystem::path& path) {
    return narrow(path.native());
}

std::string narrow(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                        nullptr, nullptr);
    return utf8;
}

std::FILE* open_stdio(const std::string& path, const char* mode) {
    return _wfopen(widen(path).c_str(), widen(mode).c_str());
}

std::FILE* create_new_stdio(const std::string& path) {
    // _O_EXCL with _O_CREAT makes the existence test and the creation one step, so an existing
    // file is neither opened nor cut.
    const int fd =
        _wopen(widen(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    // Once _fdopen succeeds the stream owns fd and fclose closes it; only a failure leaves that to
    // this function.
    if (file == nullptr)
        _close(fd);
    return file;
}

#else

std::filesystem::path native_path(const std::string& path) {
    return std::filesystem::path(path);
}

std::string path_bytes(const std::filesystem::path& path) {
    return path.native();
}

std::FILE* open_stdio(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

std::FILE* create_new_stdio(const std::string& path) {
    // The x refuses an existing file; the e closes the descriptor on exec.
    return std::fopen(path.c_str(), "wbxe");
}

#endif

} // namespace cotejo::platform
