#pragma once

#include "engine/line_reader.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace cotejo::cli {

// A second reader of an open module's bytes, with a position and read errors of its own.
class ModuleReader : public cotejo::ByteSource {
public:
    bool failed() const { return m_failed; }
    const std::string& error() const { return m_error; }

protected:
    void fail(const std::string& why) {
        if (!m_failed)
            m_error = why;
        m_failed = true;
    }

private:
    bool m_failed = false;
    std::string m_error;
};

// A module read through a plain read-only open: it never creates or writes a file. "-" is
// standard input, "/dev/null" a module that declares nothing (git's name for a missing side,
// on every system). Inputs that cannot seek (pipes, process substitution) are read whole into
// memory first, since the comparison reads every module more than once.
class ModuleFile : public cotejo::ByteSource {
public:
    static constexpr const char* kStandardInput = "-";
    static constexpr const char* kNoModule = "/dev/null";

    ModuleFile() = default;
    ~ModuleFile() override;
    ModuleFile(const ModuleFile&) = delete;
    ModuleFile& operator=(const ModuleFile&) = delete;

    // On failure *error says why, in a few words ("No such file or directory").
    bool open(const std::string& path, std::string* error);
    // A module whose bytes are already here (a git blob): open() then leaves it as it is.
    void hold(std::string bytes) { m_memory.emplace(std::move(bytes)); }
    bool holds() const { return m_memory.has_value(); }
    std::int64_t read(char* buffer, std::size_t n) override;
    bool seek(std::uint64_t offset) override;

    // Another reader of the same file (not of whatever its name may name by now), for another
    // thread; nullptr where the system gives none.
    std::unique_ptr<ModuleReader> another_reader() const;

    bool no_module() const { return m_no_module; }
    bool failed() const { return m_failed; } // a read or seek went wrong after the open
    const std::string& error() const { return m_error; }

private:
    bool read_whole(std::FILE* file, std::string* error);

    std::FILE* m_file = nullptr;
    std::optional<MemoryByteSource> m_memory;
    bool m_no_module = false;
    bool m_failed = false;
    std::string m_error;
};

} // namespace cotejo::cli
