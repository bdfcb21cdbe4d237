/*
 * Checks each operation against the handle and the open mode, then hands it to its system_
 * counterpart. A refused call sets access denied and does not reach the system. A handle of -1 is
 * the only mark of a closed file, so closing and moving must both set it; m_mode has meaning only
 * while a handle is held.
 */
#include "platform/shared_file.h"

#include "platform/write_fault.h"

namespace cotejo::platform {

// What does not depend on the system: the checks before every operation and the write seam.
// Opening, reading and writing live in shared_file_posix.cpp and shared_file_win.cpp.

namespace {

bool denied() {
    set_last_error(error_no::AccessDenied);
    return false;
}

} // namespace

SharedFile::~SharedFile() {
    close();
}

SharedFile::SharedFile(SharedFile&& other) noexcept
    : m_handle(other.m_handle), m_mode(other.m_mode) {
    // The source gives up the handle, so that only one of the two destructors closes it.
    other.m_handle = -1;
}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept {
    // Without this test, assigning an object to itself would close its file.
    if (this != &other) {
        close();
        m_handle = other.m_handle;
        m_mode = other.m_mode;
        other.m_handle = -1;
    }
    return *this;
}

OpenStatus SharedFile::open(const std::string& path, std::uint8_t mode) {
    // The earlier file is closed before the name is even checked, so a failed open leaves the
    // object closed.
    close();
    if (is_blank_or_invalid_name(path))
        return fail_with(error_no::InvalidName);
    const OpenStatus status = system_open(path, mode);
    if (status != OpenStatus::Ok)
        return status;
    m_mode = mode;
    clear_last_error();
    return OpenStatus::Ok;
}

OpenStatus SharedFile::create_empty(const std::string& path) {
    return create(path, {});
}

OpenStatus SharedFile::create(const std::string& path, std::string_view content) {
    SharedFile file;
    bool existed = false;
    const OpenStatus status = file.create_new(path, &existed);
    // Tested before status, because create_new reports a taken name as a failure while here it
    // counts as success. The existing content is not compared.
    if (existed) {
        clear_last_error(); // someone else made it first
        return OpenStatus::Ok;
    }
    if (status != OpenStatus::Ok)
        return status;
    if (!file.write_at(0, content.data(), content.size())) {
        // A partly written file is removed, and closed first because Windows may refuse to delete
        // an open one. The error number is saved so that the write's failure is the one reported.
        const int number = last_error().number;
        file.close();
        system_remove(path);
        return fail_with(number);
    }
    file.close();
    clear_last_error();
    return OpenStatus::Ok;
}

OpenStatus SharedFile::create_new(const std::string& path, bool* existed) {
    close();
    bool taken = false;
    if (existed != nullptr)
        *existed = false;
    if (is_blank_or_invalid_name(path))
        return fail_with(error_no::InvalidName);
    const OpenStatus status = system_create_new(path, taken);
    if (existed != nullptr)
        *existed = taken;
    if (status != OpenStatus::Ok)
        return status;
    // This mode makes writable() true and lets read and read_at refuse.
    m_mode = open_mode::WriteOnly | open_mode::DenyNone;
    clear_last_error();
    return OpenStatus::Ok;
}

void SharedFile::close() {
    if (is_open()) {
        system_close();
        m_handle = -1;
    }
}

bool SharedFile::is_open() const {
    return m_handle != -1;
}

std::int64_t SharedFile::read(char* buffer, std::size_t n) {
    if (!is_open() || open_mode::access(m_mode) == open_mode::WriteOnly) {
        denied();
        return -1;
    }
    return system_read(buffer, n);
}

bool SharedFile::seek(std::uint64_t offset) {
    if (!is_open())
        return denied();
    return system_seek(offset);
}

std::int64_t SharedFile::read_at(std::uint64_t offset, char* buffer, std::size_t n) {
    if (!is_open() || open_mode::access(m_mode) == open_mode::WriteOnly) {
        denied();
        return -1;
    }
    return system_read_at(offset, buffer, n);
}

bool SharedFile::write_at(std::uint64_t offset, const char* buffer, std::size_t n) {
    if (!writable())
        return denied();
    int fault = 0;
    // When fewer than n bytes are allowed, that part is still written before the call fails: with
    // n = 100 and 40 allowed, 40 bytes reach the file and the answer is false.
    const std::size_t allowed = allowed_write(n, fault);
    if (allowed > 0 && !system_write_at(offset, buffer, allowed))
        return false;
    if (allowed < n) {
        set_last_error(error_from_errno(fault, {}));
        return false;
    }
    return true;
}

std::int64_t SharedFile::size() const {
    if (!is_open()) {
        denied();
        return -1;
    }
    return system_size();
}

bool SharedFile::truncate(std::uint64_t size) {
    if (!writable())
        return denied();
    return system_truncate(size);
}

bool SharedFile::sync() {
    if (!writable())
        return denied();
    return system_sync();
}

} // namespace cotejo::platform
