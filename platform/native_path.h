#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace cotejo::platform {

// Paths cross the platform layer as the bytes the caller holds: UTF-8 on Windows, where the
// system wants UTF-16; on POSIX they go to the system unchanged.
std::filesystem::path native_path(const std::string& path);
std::string path_bytes(const std::filesystem::path& path);

// fopen on a path of such bytes; nullptr and errno on failure.
std::FILE* open_stdio(const std::string& path, const char* mode);
// Creates the file for writing in binary mode; fails when it already exists.
std::FILE* create_new_stdio(const std::string& path);

#ifdef _WIN32
std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& wide);
#endif

} // namespace cotejo::platform
