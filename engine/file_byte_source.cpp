/*
 * Wraps a C file handle as a byte source: the handle is null whenever no file is open, and read()
 * and seek() then report failure instead of using it.
 */
#include "engine/file_byte_source.h"

#include <limits>

namespace cotejo {

FileByteSource::~FileByteSource() {
    close();
}

bool FileByteSource::open(const std::string& path) {
    close();
    m_file = std::fopen(path.c_str(), "rb");
    return m_file != nullptr;
}

void FileByteSource::close() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

std::int64_t FileByteSource::read(char* buffer, std::size_t n) {
    if (m_file == nullptr)
        return -1;
    const std::size_t got = std::fread(buffer, 1, n, m_file);
    if (got == 0 && std::ferror(m_file))
        return -1;
    return static_cast<std::int64_t>(got);
}

bool FileByteSource::seek(std::uint64_t offset) {
    if (m_file == nullptr)
        return false;
    // A leftover error flag would make a later read at the end of the file return -1 instead of 0.
    std::clearerr(m_file);
    // fseek takes a long; an offset beyond it cannot be reached this way.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max()))
        return false;
    return std::fseek(m_file, static_cast<long>(offset), SEEK_SET) == 0;
}

} // namespace cotejo
