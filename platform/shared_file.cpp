#include "platform/shared_file.h"

namespace cotejo::platform {

// What does not depend on the system; opening, reading and writing live in
// shared_file_posix.cpp and shared_file_win.cpp.

SharedFile::~SharedFile()
{
    close();
}

SharedFile::SharedFile(SharedFile&& other) noexcept : m_handle(other.m_handle), m_mode(other.m_mode)
{
    other.m_handle = -1;
}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_handle = other.m_handle;
        m_mode = other.m_mode;
        other.m_handle = -1;
    }
    return *this;
}

OpenStatus SharedFile::create_empty(const std::string& path)
{
    return create(path, {});
}

bool SharedFile::is_open() const
{
    return m_handle != -1;
}

} // namespace cotejo::platform
