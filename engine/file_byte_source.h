#pragma once

#include "engine/line_reader.h"

#include <cstdio>
#include <string>

namespace cotejo {

// A plain file opened for reading only; it never creates the file.
class FileByteSource : public ByteSource {
public:
    FileByteSource() = default;
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    bool open(const std::string& path); // false when the file cannot be opened for reading
    void close();
    bool is_open() const { return m_file != nullptr; }

    std::int64_t read(char* buffer, std::size_t n) override;
    bool seek(std::uint64_t offset) override;

private:
    std::FILE* m_file = nullptr;
};

} // namespace cotejo
