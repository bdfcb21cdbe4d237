/*
 * Starts a program as a child process with its stdin on a pipe and its stdout on a pipe or in a
 * file, and provides the helpers the child side uses to answer. Roles register themselves by name
 * in a shared map. A child replies on stdout and may then block until its stdin ends; the parent
 * reads the reply, and wait() closes that stdin before it waits for the exit. Windows and POSIX
 * have separate implementations of the same steps. wait() does not drain stdout, so a reply larger
 * than the pipe holds must be read first.
 */
#include "child_process.h"

#include <cstdio>
#include <stdexcept>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace cotejo::test {

std::map<std::string, ChildRole>& child_roles() {
    // Built on first use, because RegisterChildRole objects in other source files may run before
    // this file's own globals are set up.
    static std::map<std::string, ChildRole> roles;
    return roles;
}

RegisterChildRole::RegisterChildRole(const std::string& name, ChildRole role) {
    // Registering a name again replaces the earlier role.
    child_roles()[name] = std::move(role);
}

void reply(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    // Stdout on a pipe is buffered. Without the flush the byte could stay here while the child
    // waits for its release and the parent waits for the byte.
    std::fflush(stdout);
}

void wait_for_release() {
    // Bytes that arrive are thrown away; only the end of stdin counts as the release.
    while (std::fgetc(stdin) != EOF) {
    }
}

#ifdef _WIN32

namespace {

// UTF-8 where the bytes are valid UTF-8; otherwise Windows-1252, the modules' encoding (a
// table label taken from a module).
std::wstring widen(const std::string& bytes) {
    // The conversion call fails on a length of zero, which would look like invalid UTF-8 below.
    if (bytes.empty())
        return {};
    UINT code_page = CP_UTF8;
    DWORD flags = MB_ERR_INVALID_CHARS;
    // This call only measures. With the strict flag it returns 0 for bytes that are not UTF-8,
    // such as a lone 0xF1, which code page 1252 then turns into ñ.
    int n = MultiByteToWideChar(code_page, flags, bytes.data(), static_cast<int>(bytes.size()),
                                nullptr, 0);
    if (n == 0) {
        code_page = 1252;
        flags = 0;
        n = MultiByteToWideChar(code_page, flags, bytes.data(), static_cast<int>(bytes.size()),
                                nullptr, 0);
    }
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(code_page, flags, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                        n);
    return wide;
}

// One argument as CommandLineToArgvW splits it back.
void append_quoted(std::wstring& line, const std::wstring& arg) {
    if (!line.empty())
        line += L' ';
    // An empty argument needs the quotes too, or it would vanish from the line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    // Backslashes are special only before a quote, so a run is held back until the next character
    // is known. One backslash before a quote becomes three, before a letter it stays one, and at
    // the end it becomes two so that the closing quote still closes.
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            line.append(backslashes * 2 + 1, L'\\');
        else
            line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

HANDLE inheritable_file(const std::string& path) {
    // TRUE makes the handle inheritable, so the child can use it as a standard stream.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return CreateFileW(widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

std::string self_executable() {
    std::wstring buffer(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(n);
    const int size = WideCharToMultiByte(CP_UTF8, 0, buffer.data(), static_cast<int>(n), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, buffer.data(), static_cast<int>(n), utf8.data(), size, nullptr,
                        nullptr);
    return utf8;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE in_read = nullptr, in_write = nullptr;
    if (!CreatePipe(&in_read, &in_write, &sa, 0))
        return;
    // The child must not inherit the parent's end: holding a write end of its own stdin, it would
    // never see that stdin end.
    SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
    HANDLE out_read = nullptr, out_write = nullptr;
    if (options.stdout_file.empty()) {
        CreatePipe(&out_read, &out_write, &sa, 0);
        SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    } else {
        out_write = inheritable_file(options.stdout_file);
    }
    HANDLE err = options.stderr_file.empty() ? GetStdHandle(STD_ERROR_HANDLE)
                                             : inheritable_file(options.stderr_file);

    std::wstring line;
    for (const std::string& arg : argv)
        append_quoted(line, widen(arg));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_read;
    startup.hStdOutput = out_write;
    startup.hStdError = err;
    PROCESS_INFORMATION info{};
    const std::wstring program = widen(argv.at(0));
    const std::wstring cwd = widen(options.cwd);
    // The command line is passed as a writable buffer because CreateProcessW may change it.
    m_started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               cwd.empty() ? nullptr : cwd.c_str(), &startup, &info) != 0;
    // The child has its own copies now. If the parent kept out_write open, read() would never see
    // the end of the output.
    CloseHandle(in_read);
    CloseHandle(out_write);
    // Without a file, err is this process's own standard error and must stay open.
    if (!options.stderr_file.empty())
        CloseHandle(err);
    m_stdin = in_write;
    m_stdout = out_read;
    if (m_started) {
        CloseHandle(info.hThread);
        m_process = info.hProcess;
    }
}

ChildProcess::~ChildProcess() {
    wait();
    if (m_stdout)
        CloseHandle(m_stdout);
}

std::string ChildProcess::read(std::size_t n) {
    std::string bytes(n, '\0');
    std::size_t done = 0;
    // A pipe may deliver less than was asked for, so reading goes on until n bytes are there or
    // the output ends; the result may be shorter than n. With stdout sent to a file there is no
    // pipe and the result is empty.
    while (m_stdout && done < n) {
        DWORD got = 0;
        if (!ReadFile(m_stdout, bytes.data() + done, static_cast<DWORD>(n - done), &got, nullptr) ||
            got == 0)
            break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

void ChildProcess::close_stdin() {
    if (m_stdin) {
        CloseHandle(m_stdin);
        m_stdin = nullptr;
    }
}

int ChildProcess::wait() {
    // Closed first, since a child in wait_for_release() would otherwise never exit. Later calls
    // return the stored status.
    close_stdin();
    if (m_process && !m_waited) {
        WaitForSingleObject(m_process, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(m_process, &code))
            m_status = static_cast<int>(code);
        CloseHandle(m_process);
        m_process = nullptr;
        m_waited = true;
    }
    return m_status;
}

#else

std::string self_executable() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0)
        throw std::runtime_error("cannot find the test executable");
    // readlink adds no terminator, so the length has to come from n.
    return std::string(buffer, static_cast<std::size_t>(n));
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    int in[2];
    int out[2] = {-1, -1};
    // Close-on-exec keeps these descriptors out of the started program and of other children
    // started later; the copies dup2 makes at 0 and 1 do not carry the flag.
    if (::pipe2(in, O_CLOEXEC) != 0)
        return;
    if (options.stdout_file.empty() && ::pipe2(out, O_CLOEXEC) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(in[0], 0);
        if (options.stdout_file.empty()) {
            ::dup2(out[1], 1);
        } else {
            const int fd = ::open(options.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || ::dup2(fd, 1) < 0)
                ::_exit(127);
        }
        if (!options.stderr_file.empty()) {
            const int fd = ::open(options.stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || ::dup2(fd, 2) < 0)
                ::_exit(127);
        }
        // Done after the output files are opened, so their relative names refer to the parent's
        // folder, while a relative argv[0] is looked up from cwd.
        if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0)
            ::_exit(127);
        // execv wants a null-terminated array of pointers; they point into argv's strings, which
        // outlive the call.
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(in[0]);
    if (out[1] >= 0)
        ::close(out[1]);
    m_stdin = in[1];
    m_stdout = out[0];
    // True as soon as the fork succeeds. A program that cannot be run shows up later as exit code
    // 127 from wait().
    m_started = m_pid > 0;
}

ChildProcess::~ChildProcess() {
    wait();
    if (m_stdout >= 0)
        ::close(m_stdout);
}

std::string ChildProcess::read(std::size_t n) {
    std::string bytes(n, '\0');
    std::size_t done = 0;
    while (m_stdout >= 0 && done < n) {
        const ssize_t got = ::read(m_stdout, bytes.data() + done, n - done);
        // A signal may interrupt the read before any data arrives; that is not the end of the
        // output.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

void ChildProcess::close_stdin() {
    if (m_stdin >= 0) {
        ::close(m_stdin);
        m_stdin = -1;
    }
}

int ChildProcess::wait() {
    close_stdin();
    if (m_pid > 0 && !m_waited) {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A child ended by a signal has no exit code and is reported as -1.
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_waited = true;
    }
    return m_status;
}

#endif

} // namespace cotejo::test
