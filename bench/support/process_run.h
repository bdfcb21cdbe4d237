#pragma once

// One command as a process of its own, for the benchmarks that time the comparer against its
// peers: its time from fork to exit, its status and its peak resident set. POSIX only.

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

struct Run {
    double seconds = 0;
    double peak_mib = 0;
    int status = 0;
};

// argv[0] is looked up on PATH unless it names a file. Standard output is thrown away, and so
// is standard error when quiet; input, when given, is the file standard input reads.
inline Run run_process(const std::vector<std::string>& argv, const char* input = nullptr,
                       bool quiet = false) {
    std::fflush(stdout); // the child's freopen would print what is buffered a second time
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        if (quiet)
            std::freopen("/dev/null", "w", stderr);
        if (input)
            std::freopen(input, "r", stdin);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Run r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

} // namespace bench
