#pragma once

#include "engine/line_reader.h"

#include <cstdio>
#include <string>

namespace cotejo::cli {

// A module read from disk through a plain read-only open: it never creates or writes a file.
class ModuleFile : public cotejo::ByteSource {
public:
    ModuleFile() = default;
    ~ModuleFile() override;
    ModuleFile(const ModuleFile&) = delete;
    ModuleFile& operator=(const ModuleFile&) = delete;

    // On failure *error says why, in a few words ("No such file or directory").
    bool open(const std::string& path, std::string* error);
    std::int64_t read(char* buffer, std::size_t n) override;
    bool seek(std::uint64_t offset) override;

    bool failed() const { return m_failed; } // a read or seek went wrong after the open
    const std::string& error() const { return m_error; }

private:
    std::FILE* m_file = nullptr;
    bool m_failed = false;
    std::string m_error;
};

} // namespace cotejo::cli
