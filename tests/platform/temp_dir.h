#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace cotejo::platform::test {

using cotejo::test::from_utf8;
using cotejo::test::make_temp_folder;
using cotejo::test::utf8;

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() : m_path(make_temp_folder("platform")) {}
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The path as the platform layer takes it; name is UTF-8.
    std::string file(const std::string& name) const { return utf8(m_path / from_utf8(name)); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Paths as the platform layer takes them (UTF-8).
inline void write_bytes(const std::string& path, const std::string& bytes) {
    cotejo::test::write_file(from_utf8(path), bytes);
}

inline std::string read_bytes(const std::string& path) {
    return cotejo::test::read_file(from_utf8(path));
}

// A fresh folder holding the file "data" with ten bytes, for the sharing tests.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_dir.file("data");
        write_bytes(m_path, "0123456789");
    }
    TempDir m_dir;
    std::string m_path;
};

} // namespace cotejo::platform::test
