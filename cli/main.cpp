#include "cli/cli.h"
#ifdef COTEJO_PDF_PROGRAM
#include "cli/pdf_program.h"
#endif
#include "platform/native_path.h"
#include "platform/storage_error.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#ifdef _WIN32
// windows.h first: the other Windows headers need its definitions.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <stdio.h>

namespace {

// The arguments from the wide command line as UTF-8, the encoding every path takes inside the
// program (a --table label is then matched in Windows-1252, like on every system).
std::vector<std::string> windows_arguments() {
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; wide != nullptr && i < count; ++i)
        args.push_back(cotejo::platform::narrow(wide[i]));
    LocalFree(wide);
    return args;
}

// A console shows colours once it is asked to read escape sequences.
bool stdout_is_colour_console() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (!_isatty(_fileno(stdout)) || !GetConsoleMode(out, &mode))
        return false;
    return SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

} // namespace
#else
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Filled before the run: when memory is out, making the message could fail too.
std::string g_out_of_memory;

// Out of memory inside a library that cannot pass the exception on (the PDF writer's page
// output unwinds into a frame that stops it) ends in std::terminate; it still ends the run as
// every other allocation failure does.
[[noreturn]] void on_terminate() {
    if (const std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            std::fwrite(g_out_of_memory.data(), 1, g_out_of_memory.size(), stderr);
            std::fflush(stderr);
            std::_Exit(cotejo::cli::kFailure);
        } catch (...) {
        }
    }
    std::abort();
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
#ifdef __GLIBC__
    // The comparison's helper threads allocate little: an arena of their own each would only
    // add to the peak memory.
    mallopt(M_ARENA_MAX, 1);
#endif
    cotejo::cli::Terminal terminal;
    const char* no_color = std::getenv("NO_COLOR");
    terminal.no_color = no_color != nullptr && *no_color != '\0';
#ifdef _WIN32
    // The outputs are the same bytes as on Linux: no LF to CR LF translation.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    (void)argc;
    (void)argv;
    const std::vector<std::string> args = windows_arguments();
    terminal.stdout_is_terminal = stdout_is_colour_console();
#else
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    terminal.stdout_is_terminal = isatty(STDOUT_FILENO) == 1;
#endif
    cotejo::cli::Hooks hooks = cotejo::cli::installed_hooks();
#ifdef COTEJO_PDF_PROGRAM
    hooks.pdf_program = [argv] {
        return cotejo::cli::run_pdf_program(COTEJO_PDF_PROGRAM, COTEJO_PDF_PROGRAM_DIR, argv,
                                            std::cerr);
    };
#endif
    // Out of memory anywhere in the run ends as the storage layer words it, as a failed run.
    g_out_of_memory =
        std::string("cotejotabs-cli: ") +
        std::string(cotejo::platform::describe(cotejo::platform::error_no::NotEnoughMemory)) + "\n";
    std::set_terminate(on_terminate);
    try {
        return cotejo::cli::run(args, std::cout, std::cerr, hooks, terminal);
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "cotejotabs-cli: "
                  << cotejo::platform::describe(cotejo::platform::error_no::NotEnoughMemory)
                  << '\n';
        return cotejo::cli::kFailure;
    } catch (const std::exception& e) {
        // A fault of this program, not of the input: still a failed run, never an abort.
        std::cout.flush();
        std::cerr << "cotejotabs-cli: internal error: " << e.what() << '\n';
        return cotejo::cli::kFailure;
    }
}
