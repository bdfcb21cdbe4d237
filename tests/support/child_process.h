#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cotejo::test {

// Full path of the running executable, so a test can start another copy of itself.
std::string self_executable();

// Another process, started from argv (argv[0] is the program's path). Its stdin and stdout are
// pipes to this process unless files are given; stderr goes to a file or stays shared.
class ChildProcess {
public:
    struct Options {
        std::string cwd;         // empty: this process's current folder
        std::string stdout_file; // empty: a pipe, read with read()
        std::string stderr_file; // empty: this process's stderr
    };
    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    explicit ChildProcess(const std::vector<std::string>& argv) : ChildProcess(argv, Options{}) {}
    ~ChildProcess(); // closes its stdin and waits
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_started; }
    std::string read(std::size_t n); // up to n bytes of its stdout; fewer at its end
    void close_stdin();
    int wait(); // the exit status; -1 when it did not start or was killed

private:
    bool m_started = false;
    bool m_waited = false;
    int m_status = -1;
#ifdef _WIN32
    void* m_process = nullptr;
    void* m_stdin = nullptr;
    void* m_stdout = nullptr;
#else
    int m_pid = -1;
    int m_stdin = -1;
    int m_stdout = -1;
#endif
};

// Roles that a test executable plays when started as `<exe> --child <role> args...`; the
// test main runs the role and exits with its status.
using ChildRole = std::function<int(const std::vector<std::string>& args)>;
struct RegisterChildRole {
    RegisterChildRole(const std::string& name, ChildRole role);
};
std::map<std::string, ChildRole>& child_roles();

// The role's end of the pipes: stdin and stdout in binary mode.
void reply(std::string_view bytes);
void wait_for_release(); // until the parent closes the child's stdin

} // namespace cotejo::test
