#pragma once

#include "platform/storage_error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cotejo::platform {

// DOS open-mode byte: low nibble access, high nibble sharing.
namespace open_mode {
constexpr std::uint8_t ReadOnly = 0x00;
constexpr std::uint8_t WriteOnly = 0x01;
constexpr std::uint8_t ReadWrite = 0x02;
constexpr std::uint8_t DenyAll = 0x10;
constexpr std::uint8_t DenyWrite = 0x20;
constexpr std::uint8_t DenyRead = 0x30;
constexpr std::uint8_t DenyNone = 0x40;
constexpr std::uint8_t access(std::uint8_t mode) {
    return mode & 0x0F;
}
constexpr std::uint8_t sharing(std::uint8_t mode) {
    return mode & 0xF0;
}
constexpr bool wants_write(std::uint8_t mode) {
    return access(mode) != ReadOnly;
}
constexpr std::uint8_t read_only(std::uint8_t mode) {
    return sharing(mode) | ReadOnly;
}
} // namespace open_mode

// A file opened with access and sharing modes that hold as on Windows, between two opens of
// one process and between processes. Closes itself. Failures set last_error().
class SharedFile {
public:
    SharedFile() = default;
    ~SharedFile();
    SharedFile(SharedFile&& other) noexcept;
    SharedFile& operator=(SharedFile&& other) noexcept;
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;

    OpenStatus open(const std::string& path, std::uint8_t mode);
    static OpenStatus create_empty(const std::string& path); // succeeds when it already exists
    // Creates the file holding content; when it already exists, succeeds and leaves it alone.
    static OpenStatus create(const std::string& path, std::string_view content);
    // Creates a new file and keeps it open write-only; fails when the name is taken (with
    // *existed set, where given).
    OpenStatus create_new(const std::string& path, bool* existed = nullptr);
    void close();

    bool is_open() const;
    std::uint8_t mode() const { return m_mode; }
    bool writable() const { return is_open() && open_mode::wants_write(m_mode); }

    std::int64_t read(char* buffer, std::size_t n); // at the current position; -1 on failure
    bool seek(std::uint64_t offset);
    std::int64_t read_at(std::uint64_t offset, char* buffer, std::size_t n);
    bool write_at(std::uint64_t offset, const char* buffer, std::size_t n); // all n bytes or false
    std::int64_t size() const;                                              // -1 on failure
    bool truncate(std::uint64_t size);
    bool sync(); // the written bytes on the disk

private:
    // The system's part (shared_file_posix.cpp, shared_file_win.cpp), called once the checks
    // that hold on every system have passed.
    OpenStatus system_open(const std::string& path, std::uint8_t mode);
    OpenStatus system_create_new(const std::string& path, bool& existed);
    static void system_remove(const std::string& path);
    void system_close();
    std::int64_t system_read(char* buffer, std::size_t n);
    bool system_seek(std::uint64_t offset);
    std::int64_t system_read_at(std::uint64_t offset, char* buffer, std::size_t n);
    bool system_write_at(std::uint64_t offset, const char* buffer, std::size_t n);
    std::int64_t system_size() const;
    bool system_truncate(std::uint64_t size);
    bool system_sync();

    std::intptr_t m_handle = -1;
    std::uint8_t m_mode = 0;
};

} // namespace cotejo::platform
