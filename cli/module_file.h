#pragma once

#include "engine/line_reader.h"

#include <cstdint>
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

// The largest module a run reads: COTEJO_MAX_MODULE bytes (a number, or a number and K, M or G
// for KiB, MiB, GiB), 1 GiB without it. On a value that is no size, *error says so.
bool module_bound(std::uint64_t& bytes, std::string* error);
// A bound in words: "1 GiB", "512 KiB", "1000 bytes".
std::string size_words(std::uint64_t bytes);

// A module read through a plain read-only open: it never creates or writes a file of its own
// but one with no name. "-" is standard input, "/dev/null" a module that declares nothing
// (git's name for a missing side, on every system). Inputs that cannot seek (pipes, process
// substitution, devices) are copied first into an unnamed temporary file, since the
// comparison reads every module more than once. A module larger than the bound is refused:
// by its size when it can seek, as its bytes arrive when not, so an endless input ends soon.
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
    // open() refused it: more than the bound (*error then says "larger than 1 GiB").
    bool too_large() const { return m_too_large; }
    std::uint64_t bound() const { return m_bound; }
    bool failed() const { return m_failed; } // a read or seek went wrong after the open
    const std::string& error() const { return m_error; }

private:
    bool copy_to_temporary(std::FILE* from, std::string* error);

    std::FILE* m_file = nullptr;
    std::optional<MemoryByteSource> m_memory;
    bool m_no_module = false;
    bool m_too_large = false;
    std::uint64_t m_bound = 0;
    bool m_failed = false;
    std::string m_error;
};

} // namespace cotejo::cli
