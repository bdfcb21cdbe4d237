#include "cli/module_file.h"

#include "platform/native_path.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include <sys/stat.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif
#ifndef S_ISREG
#define S_ISREG(mode) (((mode)&S_IFMT) == S_IFREG) // MSVC has only the mask
#endif

namespace cotejo::cli {

namespace {
int descriptor(std::FILE* file) {
#ifdef _WIN32
    return _fileno(file);
#else
    return fileno(file);
#endif
}
} // namespace

ModuleFile::~ModuleFile() {
    if (m_file)
        std::fclose(m_file);
}

bool ModuleFile::open(const std::string& path, std::string* error) {
    if (path == kNoModule) {
        m_no_module = true;
        m_memory.emplace(std::string());
        return true;
    }
    if (path == kStandardInput) {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        return read_whole(stdin, error);
    }
    // A folder opens for reading on some systems and then fails on the first read.
    std::error_code ec;
    if (std::filesystem::is_directory(platform::native_path(path), ec)) {
        if (error)
            *error = std::strerror(EISDIR);
        return false;
    }
    errno = 0;
    m_file = platform::open_stdio(path, "rb");
    if (!m_file) {
        if (error)
            *error = errno ? std::strerror(errno) : "cannot open";
        return false;
    }
    struct stat info {};
    if (fstat(descriptor(m_file), &info) == 0 && !S_ISREG(info.st_mode)) {
        std::FILE* file = m_file;
        m_file = nullptr;
        const bool ok = read_whole(file, error);
        std::fclose(file);
        return ok;
    }
    return true;
}

bool ModuleFile::read_whole(std::FILE* file, std::string* error) {
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
        bytes.append(buffer, got);
        if (got < sizeof buffer)
            break;
    }
    if (std::ferror(file)) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    m_memory.emplace(std::move(bytes));
    return true;
}

std::int64_t ModuleFile::read(char* buffer, std::size_t n) {
    if (m_memory)
        return m_memory->read(buffer, n);
    if (!m_file)
        return -1;
    const std::size_t got = std::fread(buffer, 1, n, m_file);
    if (got < n && std::ferror(m_file)) {
        if (!m_failed)
            m_error = std::strerror(errno);
        m_failed = true;
        return got > 0 ? static_cast<std::int64_t>(got) : -1;
    }
    return static_cast<std::int64_t>(got);
}

bool ModuleFile::seek(std::uint64_t offset) {
    if (m_memory)
        return m_memory->seek(offset);
    if (!m_file)
        return false;
    std::clearerr(m_file);
#ifdef _WIN32
    // long has 32 bits there.
    const bool failed =
        offset > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()) ||
        _fseeki64(m_file, static_cast<long long>(offset), SEEK_SET) != 0;
#else
    const bool failed = offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max()) ||
                        std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0;
#endif
    if (failed) {
        if (!m_failed)
            m_error = std::strerror(errno);
        m_failed = true;
        return false;
    }
    return true;
}

} // namespace cotejo::cli
