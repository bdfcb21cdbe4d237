// analysis_bench: opens the analysis window ("Analizar") on a pair with one table of 100,000
// field lines, presses "Ver Diferencias" on it, and times both against the command-line
// comparer on the same pair, in interleaved rounds.
//
//   analysis_bench [--rounds N] [--lines N]

#include "modules.h"
#include "window_harness.h"

#include "ui/procedures.h"
#include "ui/windows/analizar_window.h"
#include "ui/windows/ver_resumen_window.h"

#include <QApplication>
#include <QElapsedTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace cotejo;
using namespace cotejo::ui;

namespace {

// posix_spawn rather than fork: a forked copy of this process would leave its pages shared, and
// the windows of the next round would pay a fault for each page they write first.
double comparer_seconds(const std::string& m1, const std::string& m2) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string program = COTEJO_COMPARER;
    std::string one = m1;
    std::string two = m2;
    char* args[] = {program.data(), one.data(), two.data(), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    const auto t1 = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double>(t1 - t0).count();
}

struct Times {
    double analizar = 0; // from the window's opening to its list, the comparison run included
    double ver = 0;      // "Ver Diferencias" through the browser's opening
    int rows = 0;
};

Times run_windows(testing::Harness& h) {
    Times t;
    QElapsedTimer clock;
    h.on_open["analizar"] = [&](ThisWindow& w) {
        t.analizar = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        auto& a = static_cast<AnalizarWindow&>(w);
        a.list()->highlight_row(1);
        QElapsedTimer ver;
        ver.start();
        h.on_open["ver_resumen"] = [&](ThisWindow& v) {
            t.ver = static_cast<double>(ver.nsecsElapsed()) / 1e9;
            t.rows = static_cast<int>(h.app->DICTIONARY().ACCESS_RESUMEN().count());
            v.press(VerResumenWindow::OKBUTTON);
        };
        w.press(AnalizarWindow::BUTTON3);
        w.press(AnalizarWindow::OKBUTTON);
    };
    clock.start();
    ANALIZAR(*h.app);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int rounds = 5;
    long long lines = 100000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--lines")
            lines = std::max(1LL, std::atoll(argv[i + 1]));
    }
    QApplication app(argc, argv);
    testing::Harness h;
    bench::Shape shape;
    shape.single_table_fields = lines;
    const std::string m1 = h.path("m1.clw");
    const std::string m2 = h.path("m2.clw");
    bench::write_file(m1, bench::module_text(1, shape));
    bench::write_file(m2, bench::module_text(2, shape));
    h.app->globals.NOMBREARCHIVO1 = m1;
    h.app->globals.NOMBREARCHIVO2 = m2;

    Times best;
    double comparer = 0;
    for (int r = 0; r < rounds; ++r) {
        const Times t = run_windows(h);
        const double c = comparer_seconds(m1, m2);
        if (r == 0 || t.analizar + t.ver < best.analizar + best.ver)
            best = t;
        comparer = r == 0 ? c : std::min(comparer, c);
    }
    const double windows = best.analizar + best.ver;
    std::printf(
        "one table of %lld field lines, %d rows in the summary; best of %d interleaved rounds\n",
        lines, best.rows, rounds);
    std::printf("  Analizar (window open, comparison run, list)   %8.4f s\n", best.analizar);
    std::printf("  Ver Diferencias (summary, browser open)        %8.4f s\n", best.ver);
    std::printf("  both                                           %8.4f s\n", windows);
    std::printf("  the comparer on the same pair (whole process)  %8.4f s\n", comparer);
    std::printf("Target: both within 2x the comparer: %.2fx %s\n", windows / comparer,
                windows <= 2 * comparer ? "met" : "NOT MET");
    return 0;
}
