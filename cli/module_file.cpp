#include "cli/module_file.h"

#include "platform/native_path.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace cotejo::cli {

ModuleFile::~ModuleFile()
{
    if (m_file)
        std::fclose(m_file);
}

bool ModuleFile::open(const std::string& path, std::string* error)
{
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
    return true;
}

std::int64_t ModuleFile::read(char* buffer, std::size_t n)
{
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

bool ModuleFile::seek(std::uint64_t offset)
{
    if (!m_file)
        return false;
    std::clearerr(m_file);
#ifdef _WIN32
    // long has 32 bits there.
    const bool failed = offset > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()) ||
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
