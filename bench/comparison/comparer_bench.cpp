// bench_comparer: the command-line comparer against `wc -l` and GNU diff on the same generated
// module pairs, each command a process of its own, timed in interleaved rounds, with the
// comparer's peak memory. Ordinary pairs, the crafted pairs whose tables' listings overlap,
// and one table of ten million field lines.
//
//   bench_comparer [--rounds N] [--only NAME] [--keep]
//
// The generated files go to a temporary folder that is removed at the end.

#include "../support/process_run.h"
#include "modules.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::Shape;
namespace fs = std::filesystem;

using bench::Run;

Run run(const std::vector<std::string>& argv) {
    return bench::run_process(argv);
}

struct Pair {
    std::string name;
    Shape shape;
    std::string clean; // the ordinary pair of the same size, for the crafted ones
    fs::path dir;
    double mb = 0;
    long long lines1 = 0; // module 1's lines from the region start on
    Run wc, diff, comparer;
};

long long region_lines(const std::string& text) {
    const std::size_t at = text.find("!region File Declaration");
    return static_cast<long long>(
        std::count(text.begin() + static_cast<std::ptrdiff_t>(at == std::string::npos ? 0 : at),
                   text.end(), '\n'));
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    std::string only;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (a == "--keep")
            keep = true;
        else {
            std::fprintf(stderr, "usage: bench_comparer [--rounds N] [--only NAME] [--keep]\n");
            return 2;
        }
    }
    const std::string comparer = COTEJO_COMPARER;

    const auto shape = [](int tables, int keys_lines = 0, int end_lines = 0) {
        Shape s;
        s.tables = tables;
        s.changed = tables / 10;
        s.file_lines_in_keys = keys_lines;
        s.long_file_lines_at_end = end_lines;
        return s;
    };
    Shape single;
    single.single_table_fields = 10000000;
    std::vector<Pair> pairs = {
        {"3000", shape(3000), "", {}, 0, 0, {}, {}, {}},
        {"3000+1300keys", shape(3000, 1300), "3000", {}, 0, 0, {}, {}, {}},
        {"1000", shape(1000), "", {}, 0, 0, {}, {}, {}},
        {"1000+2000keys", shape(1000, 2000), "1000", {}, 0, 0, {}, {}, {}},
        {"30000", shape(30000), "", {}, 0, 0, {}, {}, {}},
        {"30000+3600end", shape(30000, 0, 3600), "30000", {}, 0, 0, {}, {}, {}},
        {"1table-1e7fields", single, "", {}, 0, 0, {}, {}, {}},
    };
    if (!only.empty())
        std::erase_if(pairs, [&](const Pair& p) {
            return p.name != only && p.clean != only && p.name != "tiny";
        });

    std::string pattern = (fs::temp_directory_path() / "cotejo-comparer-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    // The comparer's own footprint, on two one-line modules: what the pairs add is measured above
    // it. It is taken in every round beside the pairs and kept as theirs is, the highest, so that
    // both are the same statistic of the same number of runs.
    bench::write_file(root / "tiny.clw", "!region File Declaration\r\n!endregion\r\n");
    const std::string tiny = (root / "tiny.clw").string();
    double base_mib = run({comparer, tiny, tiny}).peak_mib;

    // The pairs are made in a child of their own: a process's peak memory counts what its
    // parent held when it forked, so the parent stays small.
    for (Pair& p : pairs) {
        p.dir = root / p.name;
        fs::create_directories(p.dir);
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string one = bench::module_text(1, p.shape);
            bench::write_file(p.dir / "modulo1.clw", one);
            bench::write_file(p.dir / "modulo2.clw", bench::module_text(2, p.shape));
            const long long lines = region_lines(one);
            std::FILE* f = std::fopen((p.dir / "lines").c_str(), "w");
            std::fprintf(f, "%lld\n", lines);
            std::fclose(f);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::FILE* f = std::fopen((p.dir / "lines").c_str(), "r");
        if (f == nullptr || std::fscanf(f, "%lld", &p.lines1) != 1) {
            std::fprintf(stderr, "%s: the pair could not be made\n", p.name.c_str());
            return 1;
        }
        std::fclose(f);
        p.mb = static_cast<double>(fs::file_size(p.dir / "modulo1.clw") +
                                   fs::file_size(p.dir / "modulo2.clw")) /
               1e6;
    }
    std::printf("comparer %s, %d interleaved rounds, best time and highest peak of each\n\n",
                comparer.c_str(), rounds);
    std::fflush(stdout);

    for (int r = 0; r < rounds; ++r) {
        if (r > 0)
            base_mib = std::max(base_mib, run({comparer, tiny, tiny}).peak_mib);
        for (Pair& p : pairs) {
            const std::string m1 = (p.dir / "modulo1.clw").string();
            const std::string m2 = (p.dir / "modulo2.clw").string();
            const Run wc = run({"wc", "-l", m1, m2});
            const Run diff = run({"diff", m1, m2});
            const Run cmp = run({comparer, m1, m2});
            if (cmp.status > 1) {
                std::fprintf(stderr, "%s: the comparer failed with status %d\n", p.name.c_str(),
                             cmp.status);
                return 1;
            }
            const auto best = [&](Run& kept, const Run& got) {
                if (r == 0 || got.seconds < kept.seconds)
                    kept.seconds = got.seconds;
                kept.peak_mib = std::max(kept.peak_mib, got.peak_mib);
            };
            best(p.wc, wc);
            best(p.diff, diff);
            best(p.comparer, cmp);
        }
    }

    std::printf("own footprint (two one-line modules): %.1f MiB\n\n", base_mib);
    std::printf("%-18s %8s %10s %9s %9s %9s %8s %8s %9s %11s\n", "pair", "MB", "lines1", "wc -l",
                "diff", "comparer", "x wc", "x diff", "peak MiB", "B/line1");
    for (const Pair& p : pairs) {
        const double growth = std::max(0.0, p.comparer.peak_mib - base_mib) * 1048576.0;
        std::printf("%-18s %8.1f %10lld %8.4fs %8.4fs %8.4fs %7.2fx %7.2fx %9.1f %11.2f\n",
                    p.name.c_str(), p.mb, p.lines1, p.wc.seconds, p.diff.seconds,
                    p.comparer.seconds, p.comparer.seconds / p.wc.seconds,
                    p.comparer.seconds / p.diff.seconds, p.comparer.peak_mib,
                    growth / static_cast<double>(p.lines1));
    }

    std::printf("\nTargets:\n");
    const auto find = [&](const std::string& name) -> const Pair* {
        for (const Pair& p : pairs)
            if (p.name == name)
                return &p;
        return nullptr;
    };
    for (const char* name : {"3000", "30000"}) {
        if (const Pair* p = find(name)) {
            const double vs_wc = p->comparer.seconds / p->wc.seconds;
            const double vs_diff = p->comparer.seconds / p->diff.seconds;
            std::printf("  %-16s within 8x wc -l: %6.2fx %-8s  at most half of diff: %5.2fx %s\n",
                        name, vs_wc, vs_wc <= 8 ? "met" : "NOT MET", vs_diff,
                        vs_diff <= 0.5 ? "met" : "NOT MET");
        }
    }
    for (const Pair& p : pairs) {
        if (p.clean.empty())
            continue;
        if (const Pair* clean = find(p.clean)) {
            const double ratio = p.comparer.seconds / clean->comparer.seconds;
            std::printf("  %-16s within 2x its clean pair: %5.2fx %s\n", p.name.c_str(), ratio,
                        ratio <= 2 ? "met" : "NOT MET");
        }
    }
    if (const Pair* p = find("30000"))
        std::printf("  30000            peak under 64 MiB: %.1f MiB %s\n", p->comparer.peak_mib,
                    p->comparer.peak_mib < 64 ? "met" : "NOT MET");
    for (const Pair& p : pairs) {
        const double per_line = std::max(0.0, p.comparer.peak_mib - base_mib) * 1048576.0 /
                                static_cast<double>(p.lines1);
        std::printf(
            "  %-16s under 16 bytes per region line of module 1 (above the footprint): %.2f %s\n",
            p.name.c_str(), per_line, per_line < 16 ? "met" : "NOT MET");
    }

    if (!keep) {
        std::error_code ec;
        fs::remove_all(root, ec);
    } else {
        std::printf("\nkept %s\n", root.c_str());
    }
    return 0;
}
