#pragma once

#include "app/message_presenter.h"
#include "app/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "temp_folder.h"

namespace cotejo::test {

// The program ended through a fatal message with this exit code.
struct Terminated : std::runtime_error {
    explicit Terminated(int code) : std::runtime_error("terminated"), exit_code(code) {}
    int exit_code;
};

inline void throw_terminated(int code) {
    throw Terminated(code);
}

// Each test runs in a fresh, empty current directory, as the program does in its own.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        m_dir = make_temp_folder("app");
        std::filesystem::current_path(m_dir);
    }
    // Not in TearDown: Windows removes no file that the fixture's members still hold open.
    ~InTempDir() override {
        std::error_code ec;
        std::filesystem::current_path(m_previous, ec);
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::filesystem::path& dir() const { return m_dir; }

    static std::string read_file(const std::filesystem::path& path) {
        return test::read_file(path);
    }
    static void write_file(const std::filesystem::path& path, const std::string& bytes) {
        test::write_file(path, bytes);
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_dir;
};

// A window with a defined placement that records what the settings store does to it.
class FakeWindow : public PlacementTarget {
public:
    bool maximised = false;
    bool minimised = false;
    bool resizable = true;
    std::int32_t px = 30;
    std::int32_t py = 40;
    std::int32_t pw = 320;
    std::int32_t ph = 200;
    int changes = 0; // calls that could alter the placement

    bool is_maximised() const override { return maximised; }
    bool is_minimised() const override { return minimised; }
    bool is_resizable() const override { return resizable; }
    std::int32_t x() const override { return px; }
    std::int32_t y() const override { return py; }
    std::int32_t width() const override { return pw; }
    std::int32_t height() const override { return ph; }
    void set_maximised(bool on) override {
        ++changes;
        maximised = on;
    }
    void set_minimised(bool on) override {
        ++changes;
        minimised = on;
    }
    void move_to(std::int32_t nx, std::int32_t ny) override {
        ++changes;
        if (nx != kUnsetCoordinate)
            px = nx;
        if (ny != kUnsetCoordinate)
            py = ny;
    }
    void resize_to(std::int32_t nw, std::int32_t nh) override {
        ++changes;
        if (nw != kUnsetCoordinate)
            pw = nw;
        if (nh != kUnsetCoordinate)
            ph = nh;
    }
};

} // namespace cotejo::test
