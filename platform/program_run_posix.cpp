/*
 * Spawns the program with two pipes as its standard input and output. A writer thread feeds the
 * first while the calling thread drains the second to its end; then the thread is joined and the
 * child is waited for. Each pipe end has one owner that closes it, since an end left open would
 * keep a reader from seeing the end of its data.
 */
#include "platform/program_run.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace cotejo::platform {

namespace {

void close_fd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The input goes from a thread of its own, so that a program that writes before it has read
// everything cannot block both sides. A program that stops reading early ends the writing with
// EPIPE, not with a signal that would end this process.
void write_all(int fd, std::string_view input) {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    // The mask is per thread, so the caller's handling of SIGPIPE stays as it was.
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    while (!input.empty()) {
        const ssize_t n = ::write(fd, input.data(), input.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // A pipe may take only part of the data; the rest goes in the next round.
        input.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
}

} // namespace

bool run_program(const std::vector<std::string>& argv, std::string_view input, std::string& output,
                 int& status, std::string* error) {
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    // Close-on-exec keeps the child from holding in[1], which would leave its own input without an
    // end. The copies dup2 makes on 0 and 1 lack the flag and survive the exec.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        if (error)
            *error = std::strerror(errno);
        close_fd(in[0]);
        close_fd(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // The error number is the return value, hence strerror(failed) below.
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held out[1], the read loop would never meet the end of the output.
    close_fd(in[0]);
    close_fd(out[1]);
    if (failed != 0) {
        if (error)
            *error = std::strerror(failed);
        close_fd(in[1]);
        close_fd(out[0]);
        return false;
    }
    // From here the thread owns in[1] and closes it; input must stay valid until the join.
    std::thread writer(write_all, in[1], input);
    output.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close_fd(out[0]);
    writer.join();
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return true;
}

} // namespace cotejo::platform
