// Inode and permission checks of the settings file's replacement (Linux).

#include "platform/ini_file.h"
#include "platform/write_fault.h"

#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "temp_dir.h"

namespace cotejo::platform {
namespace {

TEST(IniFile, ReplacesTheFileByRenameWhereTheFolderAllows) {
    test::TempDir dir;
    const std::string path = dir.file("s.ini");
    test::write_bytes(path, "[M]\r\nA=1\r\nB=22222\r\n");
    ::chmod(path.c_str(), 0640);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_TRUE(IniFile(path).put("M", "B", "3"));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_EQ(test::read_bytes(path), "[M]\r\nA=1\r\nB=3\r\n");
}

// Drops the capabilities that let root ignore permission bits, for this process only.
bool drop_permission_override() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

TEST(IniFile, WritesInPlaceWhereTheFolderRefusesNewFiles) {
    test::TempDir dir;
    const std::filesystem::path folder = dir.path() / "closed";
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "s.ini").string();
    test::write_bytes(path, "[M]\r\nA=1\r\nB=22222\r\n");
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    const pid_t child = ::fork();
    if (child == 0) {
        drop_permission_override();
        // Check the folder really refuses a new file before trusting the answer.
        if (std::FILE* probe = std::fopen((folder / "probe").c_str(), "wb")) {
            std::fclose(probe);
            ::_exit(2);
        }
        IniFile ini(path);
        const bool ok = ini.put("M", "B", "3") && ini.put("M", "C", "4") && ini.remove("M", "A");
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(folder.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot make a folder refuse new files here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(test::read_bytes(path), "[M]\r\nB=3\r\nC=4\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// Anything but a regular file reads as empty at once and is never written: no blocking on a
// FIFO, no endless read of a device, no folder replaced.
TEST(IniFile, WhatIsNotARegularFileReadsAsEmptyAndIsNeverWritten) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to /dev/zero",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a link to a folder",
         [&](const std::string& p) {
             std::filesystem::create_directory_symlink(dir.path() / "folder", p);
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = dir.file("cotejotabs" + std::to_string(++n) + ".INI");
        c.make(path);
        const auto kind_before = std::filesystem::symlink_status(path).type();
        IniFile ini(path);
        EXPECT_EQ(ini.get("Main", "Maximize"), std::nullopt) << c.what;
        EXPECT_FALSE(ini.put("Main", "Maximize", "No")) << c.what;
        EXPECT_FALSE(ini.put_all("__Dont_Touch_Me__", {{"Sectors", "0"}})) << c.what;
        EXPECT_FALSE(ini.remove("Main", "Maximize")) << c.what;
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind_before) << c.what;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "folder"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 5)
        << "no temporary file";
}

// The replacement reaches the disk before it takes the old file's name.
TEST(IniFile, TheReplacementIsSyncedBeforeTheRename) {
    test::TempDir dir;
    const std::string path = dir.file("s.ini");
    test::write_bytes(path, "[M]\r\nA=1\r\n");
    IniFile ini(path);
    {
        // A write that fails at the sync leaves the old file whole: here the seam fails it
        // earlier, while the temporary file is written.
        WriteFaultScope full(4, ENOSPC);
        EXPECT_FALSE(ini.put("M", "A", "2"));
    }
    EXPECT_EQ(test::read_bytes(path), "[M]\r\nA=1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_TRUE(ini.put("M", "A", "2"));
    EXPECT_EQ(test::read_bytes(path), "[M]\r\nA=2\r\n");
}

} // namespace
} // namespace cotejo::platform
