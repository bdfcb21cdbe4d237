// bench_endless_input: cotejotabs-cli with /dev/zero for a module, given as its path and as
// standard input, each a process of its own; the time to its exit, its status and its peak
// resident set, over a few rounds. The targets: status 2 within 1 s, peak under 64 MiB.
//
//   bench_endless_input [--rounds N]   (COTEJO_MAX_MODULE is passed on as it is set)

#include "../support/process_run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::Run;

Run run(const std::vector<std::string>& argv, const char* input) {
    return bench::run_process(argv, input, true);
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
    const std::string cli = COTEJO_COMPARER;
    // The other module: any small file will do, the endless one is refused first.
    char other[] = "/tmp/cotejo-bench-XXXXXX";
    const int fd = mkstemp(other);
    if (fd < 0)
        return 1;
    const char kModule[] = "!region File Declaration\r\n!endregion\r\n";
    if (write(fd, kModule, sizeof kModule - 1) < 0)
        return 1;
    close(fd);
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        const char* input;
    } cases[] = {
        {"/dev/zero as MODULE1", {cli, "/dev/zero", other}, nullptr},
        {"/dev/zero as standard input", {cli, other, "-"}, "/dev/zero"},
    };
    std::printf("%-30s %10s %10s %8s\n", "input", "worst s", "peak MiB", "status");
    for (const Case& c : cases) {
        Run worst;
        for (int r = 0; r < rounds; ++r) {
            const Run one = run(c.argv, c.input);
            if (one.seconds > worst.seconds)
                worst.seconds = one.seconds;
            if (one.peak_mib > worst.peak_mib)
                worst.peak_mib = one.peak_mib;
            if (one.status != 2)
                worst.status = one.status;
            else if (worst.status == 0)
                worst.status = 2;
        }
        std::printf("%-30s %10.3f %10.1f %8d\n", c.name, worst.seconds, worst.peak_mib,
                    worst.status);
    }
    unlink(other);
    return 0;
}
