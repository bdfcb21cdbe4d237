// GoogleTest's main, plus the roles a test executable plays when a test starts it again.

#include "child_process.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#ifdef _WIN32
// windows.h first: the other Windows headers need its definitions.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

namespace {

// The role's arguments as UTF-8 (paths as the platform layer takes them); argv holds them in
// the ANSI code page.
std::vector<std::string> utf8_arguments() {
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; wide != nullptr && i < count; ++i) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(n > 0 ? static_cast<std::size_t>(n - 1) : 0, '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), n, nullptr, nullptr);
        args.push_back(std::move(arg));
    }
    LocalFree(wide);
    return args;
}

} // namespace
#endif

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
        _setmode(_fileno(stdout), _O_BINARY);
        const std::vector<std::string> all = utf8_arguments();
#else
        const std::vector<std::string> all(argv, argv + argc);
#endif
        const auto role = cotejo::test::child_roles().find(all.at(2));
        if (role == cotejo::test::child_roles().end())
            return 125;
        return role->second(std::vector<std::string>(all.begin() + 3, all.end()));
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
