#include "cli/cli.h"
#include "platform/storage_error.h"

#include <iostream>
#include <new>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>
#include <shellapi.h>

namespace {

std::string narrow(const wchar_t* wide, UINT code_page)
{
    const int n = WideCharToMultiByte(code_page, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(n > 0 ? static_cast<std::size_t>(n - 1) : 0, '\0');
    WideCharToMultiByte(code_page, 0, wide, -1, text.data(), n, nullptr, nullptr);
    return text;
}

// The arguments from the wide command line: paths as UTF-8, the encoding every path takes
// inside the program, and a table label in Windows-1252, the encoding of the modules it is
// matched against.
std::vector<std::string> windows_arguments()
{
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    bool label_next = false;
    bool options_done = false;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        const std::wstring arg = wide[i];
        if (label_next) {
            args.push_back(narrow(wide[i], 1252));
            label_next = false;
            continue;
        }
        if (!options_done && arg.rfind(L"--table=", 0) == 0) {
            args.push_back("--table=" + narrow(wide[i] + 8, 1252));
            continue;
        }
        args.push_back(narrow(wide[i], CP_UTF8));
        label_next = !options_done && arg == L"--table";
        options_done = options_done || arg == L"--";
    }
    LocalFree(wide);
    return args;
}

} // namespace
#endif

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
#ifdef _WIN32
    // The outputs are the same bytes as on Linux: no LF to CR LF translation.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    (void)argc;
    (void)argv;
    const std::vector<std::string> args = windows_arguments();
#else
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
    // Out of memory anywhere in the run ends as the storage layer words it, as a failed run.
    try {
        return cotejo::cli::run(args, std::cout, std::cerr, cotejo::cli::installed_hooks());
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "cotejotabs-cli: "
                  << cotejo::platform::describe(cotejo::platform::error_no::NotEnoughMemory) << '\n';
        return cotejo::cli::kFailure;
    }
}
