/*
 * Builds one command line from the arguments, starts the program on two pipes, and feeds its input
 * from a second thread while the calling thread collects the output. Once the output ends, the
 * writer is joined and the process is waited for, so its exit code is final when read. Both sides
 * depend on unused pipe ends being closed early.
 */
#include "platform/program_run.h"

#include "platform/native_path.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <thread>

namespace cotejo::platform {

namespace {

// One argument as the C runtime's command-line parser splits it back.
void append_quoted(std::wstring& line, const std::wstring& arg) {
    if (!line.empty())
        line += L' ';
    // An empty argument needs its quotes, or it would vanish from the line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote: a\"b, with one backslash, gets 1 * 2 +
        // 1 = 3 before its quote, while those in a\b c stay single.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // Doubled so that the closing quote is not taken as escaped: an argument ending in one
    // backslash ends in two.
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

std::string last_error() {
    return "system error " + std::to_string(GetLastError());
}

} // namespace

bool run_program(const std::vector<std::string>& argv, std::string_view input, std::string& output,
                 int& status, std::string* error) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE in_read = nullptr, in_write = nullptr, out_read = nullptr, out_write = nullptr;
    if (!CreatePipe(&in_read, &in_write, &sa, 0)) {
        if (error)
            *error = last_error();
        return false;
    }
    if (!CreatePipe(&out_read, &out_write, &sa, 0)) {
        if (error)
            *error = last_error();
        CloseHandle(in_read);
        CloseHandle(in_write);
        return false;
    }
    // Both pipes were made inheritable; this process's ends must not be, or the child would hold
    // the write end of its own input and never see it finish.
    SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);

    std::wstring line;
    for (const std::string& arg : argv)
        append_quoted(line, widen(arg));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_read;
    startup.hStdOutput = out_write;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    // No application name: the system looks the program up on the PATH, adding ".exe".
    const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info) != 0;
    // Taken before the CloseHandle calls, which may change the thread's last error.
    const std::string why = started ? std::string() : last_error();
    // The child has its own copies; with out_write still open here, ReadFile would wait for ever
    // after the child's exit.
    CloseHandle(in_read);
    CloseHandle(out_write);
    if (!started) {
        if (error)
            *error = why;
        CloseHandle(in_write);
        CloseHandle(out_read);
        return false;
    }
    CloseHandle(info.hThread);
    std::thread writer([in_write, input] {
        std::string_view rest = input;
        while (!rest.empty()) {
            DWORD n = 0;
            // WriteFile takes a 32-bit length, so the input goes in pieces of at most 1 MiB: 2.5
            // MiB takes at least three writes.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1 << 20));
            if (!WriteFile(in_write, rest.data(), chunk, &n, nullptr) || n == 0)
                break;
            rest.remove_prefix(n);
        }
        CloseHandle(in_write);
    });
    output.clear();
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        // ReadFile fails with a broken pipe once the last write end is closed, which is the normal
        // end here.
        if (!ReadFile(out_read, buffer, sizeof buffer, &n, nullptr) || n == 0)
            break;
        output.append(buffer, n);
    }
    CloseHandle(out_read);
    writer.join();
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 0;
    status = GetExitCodeProcess(info.hProcess, &code) ? static_cast<int>(code) : -1;
    CloseHandle(info.hProcess);
    return true;
}

} // namespace cotejo::platform
