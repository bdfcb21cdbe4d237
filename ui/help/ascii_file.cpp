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

} // namespace cotejo::ui
