/*
 * Finds the report program on disk and gives the whole run to it. The folder of the running
 * executable is worked out first, then two candidate paths are tested in order, and the first that
 * exists as a file is started. On POSIX the process image is replaced, so nothing after a
 * successful start runs here; on Windows the parent stays, waits and passes on the exit status.
 * Failures before the start end in a message on err and kFailure.
 */
#include "cli/pdf_program.h"

#include "cli/cli.h"
#include "cli/comparer.h"
#include "platform/native_path.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cotejo::cli {

namespace {
constexpr const char* kProgram = "cotejotabs-cli";

#ifdef _WIN32
std::wstring own_folder() {
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // The call returns the length without the terminator, so this cuts the buffer down to the path
    // itself.
    path.resize(n);
    const std::size_t slash = path.find_last_of(L"\\/");
    // The separator is kept, so callers append a name directly.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

bool is_file(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The child is to get this process's standard handles, whatever made them.
HANDLE inheritable(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    // Handle inheritance needs both this flag on the handle and the TRUE given to CreateProcessW.
    // An absent or invalid handle is passed on unchanged.
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}
#else
std::string own_folder(char** argv) {
    std::string path(4096, '\0');
    // readlink writes no terminator and cuts a long target silently, so a result that fills the
    // buffer counts as failure and argv[0] is used instead.
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n > 0 && static_cast<std::size_t>(n) < path.size())
        path.resize(static_cast<std::size_t>(n));
    else
        path = argv[0] != nullptr ? argv[0] : "";
    const std::size_t slash = path.rfind('/');
    // "/usr/bin/x" gives "/usr/bin/"; a bare "x" from argv[0] gives "./", the current directory.
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

bool is_file(const std::string& path) {
    // stat follows symbolic links, so a link to a regular file is accepted.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
#endif

int missing(std::ostream& err, const std::string& first, const std::string& second) {
    err << kProgram << ": --pdf needs the report program, found neither " << terminal_text(first)
        << " nor " << terminal_text(second) << '\n';
    return kFailure;
}
} // namespace

#ifdef _WIN32
int run_pdf_program(const char* name, const char* relative_dir, char** /*argv*/,
                    std::ostream& err) {
    const std::wstring folder = own_folder();
    const std::wstring file = platform::widen(name) + L".exe";
    std::wstring path = folder + file;
    if (!is_file(path)) {
        // With "../libexec/cotejotabs" the second candidate becomes folder +
        // "..\libexec\cotejotabs\" + file.
        std::wstring relative = platform::widen(relative_dir);
        for (wchar_t& c : relative)
            if (c == L'/')
                c = L'\\';
        const std::wstring other = folder + relative + L"\\" + file;
        if (!is_file(other))
            return missing(err, platform::narrow(path), platform::narrow(other));
        path = other;
    }
    std::wstring command_line = GetCommandLineW(); // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(STD_INPUT_HANDLE);
    startup.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
    startup.hStdError = inheritable(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
        err << kProgram << ": cannot run " << terminal_text(platform::narrow(path)) << " (error "
            << GetLastError() << ")\n";
        return kFailure;
    }
    // Ctrl+C reaches both programs: the report program decides how the run ends.
    SetConsoleCtrlHandler(nullptr, TRUE);
    CloseHandle(process.hThread);
    // The wait has no time limit: this process lasts as long as the report program.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = kFailure;
    if (!GetExitCodeProcess(process.hProcess, &status))
        status = kFailure;
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
#else
int run_pdf_program(const char* name, const char* relative_dir, char** argv, std::ostream& err) {
    const std::string folder = own_folder(argv);
    std::string path = folder + name;
    if (!is_file(path)) {
        const std::string other = folder + relative_dir + '/' + name;
        if (!is_file(other))
            return missing(err, path, other);
        path = other;
    }
    // execv returns only when it fails. argv goes unchanged, so argv[0] still holds the name this
    // program was started with.
    execv(path.c_str(), argv);
    // Saved at once, because the calls that write the message may change errno.
    const int error = errno;
    err << kProgram << ": cannot run " << terminal_text(path) << ": " << std::strerror(error)
        << '\n';
    return kFailure;
}
#endif

} // namespace cotejo::cli
