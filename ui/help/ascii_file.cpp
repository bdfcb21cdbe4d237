#include "ui/help/ascii_file.h"

namespace cotejo::ui {

platform::OpenStatus AsciiFile::open(const std::string& name, std::uint8_t mode) {
    m_bytes_read = 0;
    m_reads = 0;
    if (m_opener)
        return m_opener(m_file, name, mode);
    return m_file.open(name, mode);
}

std::int64_t AsciiFile::read(char* buffer, std::size_t n) {
    const std::int64_t got = m_file.read(buffer, n);
    ++m_reads;
    if (got > 0)
        m_bytes_read += static_cast<std::uint64_t>(got);
    return got;
}

std::int64_t AsciiFile::read_at(std::uint64_t offset, char* buffer, std::size_t n) {
    const std::int64_t got = m_file.read_at(offset, buffer, n);
    m_reads.fetch_add(1, std::memory_order_relaxed);
    if (got > 0)
        m_bytes_read.fetch_add(static_cast<std::uint64_t>(got), std::memory_order_relaxed);
    return got;
}

bool AsciiFile::concurrent() const {
    // Windows runs one read at a time on a handle opened for plain reads, and a read at an
    // offset moves its one file position there and back.
#if defined(_WIN32)
    return false;
#else
    return true;
#endif
}

} // namespace cotejo::ui
