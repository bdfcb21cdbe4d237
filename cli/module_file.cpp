#include "cli/module_file.h"

#include "platform/native_path.h"
#include "platform/temporary_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>
#ifdef _WIN32
// windows.h first: the other Windows headers need its definitions.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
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
// Another reader of input held in memory, from a position of its own.
class MemoryReader : public ModuleReader {
public:
    explicit MemoryReader(std::string_view bytes) : m_view(bytes) {}
    std::int64_t read(char* buffer, std::size_t n) override { return m_view.read(buffer, n); }
    bool seek(std::uint64_t offset) override { return m_view.seek(offset); }

private:
    ByteView m_view;
};

#ifdef _WIN32
// A handle of its own to the same open file: its file pointer is not the stream's.
class HandleReader : public ModuleReader {
public:
    explicit HandleReader(HANDLE handle) : m_handle(handle) {}
    ~HandleReader() override { CloseHandle(m_handle); }
    std::int64_t read(char* buffer, std::size_t n) override {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
        if (!ReadFile(m_handle, buffer, want, &got, nullptr)) {
            fail(std::strerror(EIO));
            return -1;
        }
        return static_cast<std::int64_t>(got);
    }
    bool seek(std::uint64_t offset) override {
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(offset);
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()) ||
            !SetFilePointerEx(m_handle, to, nullptr, FILE_BEGIN)) {
            fail(std::strerror(EINVAL));
            return false;
        }
        return true;
    }

private:
    HANDLE m_handle;
};
#else
// Reads at a position of its own on the stream's descriptor, which leaves the stream's alone.
class PositionedReader : public ModuleReader {
public:
    explicit PositionedReader(int fd) : m_fd(fd) {}
    std::int64_t read(char* buffer, std::size_t n) override {
        ssize_t got;
        do
            got = ::pread(m_fd, buffer, n, static_cast<off_t>(m_position));
        while (got < 0 && errno == EINTR);
        if (got < 0) {
            fail(std::strerror(errno));
            return -1;
        }
        m_position += static_cast<std::uint64_t>(got);
        return got;
    }
    bool seek(std::uint64_t offset) override {
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
            fail(std::strerror(EINVAL));
            return false;
        }
        m_position = offset;
        return true;
    }

private:
    int m_fd;
    std::uint64_t m_position = 0;
};
#endif
} // namespace

std::unique_ptr<ModuleReader> ModuleFile::another_reader() const {
    if (m_memory)
        return std::make_unique<MemoryReader>(m_memory->bytes());
    if (!m_file)
        return nullptr;
#ifdef _WIN32
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor(m_file)));
    const HANDLE again =
        handle == INVALID_HANDLE_VALUE
            ? INVALID_HANDLE_VALUE
            : ReOpenFile(handle, GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    if (again == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<HandleReader>(again);
#else
    return std::make_unique<PositionedReader>(descriptor(m_file));
#endif
}

ModuleFile::~ModuleFile() {
    if (m_file)
        std::fclose(m_file);
}

bool module_bound(std::uint64_t& bytes, std::string* error) {
    constexpr std::uint64_t kGiB = std::uint64_t(1) << 30;
    bytes = kGiB;
    const char* value = std::getenv("COTEJO_MAX_MODULE");
    if (value == nullptr || *value == '\0')
        return true;
    std::uint64_t number = 0;
    const char* at = value;
    for (; *at >= '0' && *at <= '9'; ++at) {
        if (number > (std::numeric_limits<std::uint64_t>::max() - 9) / 10)
            break;
        number = number * 10 + static_cast<std::uint64_t>(*at - '0');
    }
    int shift = 0;
    if (at != value && (*at == 'K' || *at == 'M' || *at == 'G')) {
        shift = *at == 'K' ? 10 : *at == 'M' ? 20 : 30;
        ++at;
    }
    if (at == value || *at != '\0' || number == 0 ||
        number > (std::numeric_limits<std::uint64_t>::max() >> shift)) {
        if (error)
            *error = "COTEJO_MAX_MODULE is not a size (bytes, or a number and K, M or G)";
        return false;
    }
    bytes = number << shift;
    return true;
}

std::string size_words(std::uint64_t bytes) {
    for (const auto& [shift, unit] :
         {std::pair{30, " GiB"}, std::pair{20, " MiB"}, std::pair{10, " KiB"}}) {
        const std::uint64_t size = std::uint64_t(1) << shift;
        if (bytes >= size && bytes % size == 0)
            return std::to_string(bytes >> shift) + unit;
    }
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

bool ModuleFile::open(const std::string& path, std::string* error) {
    if (path == kNoModule) {
        m_no_module = true;
        m_memory.emplace(std::string());
        return true;
    }
    if (!module_bound(m_bound, error))
        return false;
    if (path == kStandardInput) {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        return copy_to_temporary(stdin, error);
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
#ifdef _WIN32
    struct _stati64 info {}; // a size of 64 bits: the bound is to see a file of 4 GiB and more
    if (_fstati64(descriptor(m_file), &info) == 0 && !S_ISREG(info.st_mode)) {
#else
    struct stat info {};
    if (fstat(descriptor(m_file), &info) == 0 && !S_ISREG(info.st_mode)) {
#endif
        std::FILE* file = m_file;
        m_file = nullptr;
        const bool ok = copy_to_temporary(file, error);
        std::fclose(file);
        return ok;
    }
    if (static_cast<std::uint64_t>(info.st_size) > m_bound) {
        m_too_large = true;
        std::fclose(m_file);
        m_file = nullptr;
        if (error)
            *error = "larger than " + size_words(m_bound);
        return false;
    }
    return true;
}

bool ModuleFile::copy_to_temporary(std::FILE* from, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        if (m_file)
            std::fclose(m_file);
        m_file = nullptr;
        return false;
    };
    errno = 0;
    m_file = platform::unnamed_temporary_file();
    if (!m_file)
        return fail(std::string("cannot make a temporary copy: ") +
                    (errno ? std::strerror(errno) : "no temporary folder"));
    std::vector<char> buffer(std::size_t(1) << 20);
    std::uint64_t total = 0;
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), from);
        total += got;
        if (total > m_bound) { // told as soon as the bytes pass it: /dev/zero ends too
            m_too_large = true;
            return fail("larger than " + size_words(m_bound));
        }
        if (std::fwrite(buffer.data(), 1, got, m_file) != got)
            return fail(std::string("cannot make a temporary copy: ") + std::strerror(errno));
        if (got < buffer.size())
            break;
    }
    if (std::ferror(from))
        return fail(std::strerror(errno));
    if (std::fflush(m_file) != 0 || !seek(0))
        return fail(std::string("cannot make a temporary copy: ") + std::strerror(errno));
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
