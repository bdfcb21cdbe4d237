// bench_comparison: generates a large pair of modules in a temporary folder and times, each in
// a fresh process of its own (so that its peak memory is its own), one plain read of both
// modules, the comparison run, the table-by-table reference and RESUMIR for one table.
//
//   bench_comparison [--tables N] [--changed N] [--reference-tables N] [--keep]
//
// --reference-tables N runs the reference on a pair of N tables made the same way and scales
// its time up to the full pair (it rereads both modules once per surviving table, so its time
// grows with tables x module size); without it the reference runs on the full pair.

#include "engine/analysis.h"
#include "engine/file_byte_source.h"
#include "engine/line_text_source.h"
#include "modules.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace cotejo;
using bench::module_text;
using bench::Shape;
using bench::write_file;

namespace {

// --- the cases, run inside the child ---

struct Modules {
    // The files are declared before the text sources because the sources are built on them;
    // destruction then runs the other way round.
    FileByteSource f1, f2;
    LineTextSource ARCHIVO1{f1}, ARCHIVO2{f2};
    Modules(const fs::path& dir) {
        if (!f1.open((dir / "modulo1.clw").string()) || !f2.open((dir / "modulo2.clw").string())) {
            std::fprintf(stderr, "cannot open the modules in %s\n", dir.c_str());
            // The non-zero status is what spawn() in the parent recognises as a failed case.
            std::exit(3);
        }
    }
};

// Reads blocks of the line reader's own buffer size, so the line read can be set against the same
// reads without any splitting into lines.
std::uint64_t case_raw_read(const fs::path& dir) {
    std::uint64_t sum = 0;
    std::vector<char> buffer(LineReader::kBufferSize);
    for (const char* name : {"modulo1.clw", "modulo2.clw"}) {
        FileByteSource f;
        f.open((dir / name).string());
        for (std::int64_t n; (n = f.read(buffer.data(), buffer.size())) > 0;)
            sum += static_cast<unsigned char>(buffer[static_cast<std::size_t>(n) - 1]) +
                   static_cast<std::uint64_t>(n);
    }
    return sum;
}

// The yardstick for the comparison run: going through every line of both modules with the engine's
// own reader and doing next to nothing with it.
std::uint64_t case_line_read(const fs::path& dir) {
    Modules m(dir);
    std::uint64_t lines = 0;
    for (TextSource* s :
         {static_cast<TextSource*>(&m.ARCHIVO1), static_cast<TextSource*>(&m.ARCHIVO2)}) {
        s->start();
        while (!s->at_end()) {
            // Looks at one byte of each line; the result is the line count plus the number of
            // lines whose first byte is odd.
            lines += static_cast<unsigned char>(s->read_next().data()[0]) & 1u;
            ++lines;
        }
    }
    return lines;
}

enum class Run { Scan, Comparison, Reference };

// Runs one of three amounts of work on the same set-up. Scan stops after the two ANALIZAR steps,
// and Reference follows the same two steps with DEPURAR_POR_TABLA, so its result can be held
// against that of Comparison.
std::uint64_t case_comparison(const fs::path& dir, Run run) {
    Modules m(dir);
    MemorySummaryTable RESUMEN;
    SummaryName ARCHIVO_RESUMEN;
    NullProgressSink progress;
    Analysis a(m.ARCHIVO1, m.ARCHIVO2, RESUMEN, ARCHIVO_RESUMEN, progress);
    switch (run) {
    case Run::Scan:
        a.ANALIZAR1();
        a.ANALIZAR2();
        break;
    case Run::Comparison:
        a.run_comparison();
        break;
    case Run::Reference:
        a.ANALIZAR1();
        a.ANALIZAR2();
        a.DEPURAR_POR_TABLA();
        progress.refresh_window();
        break;
    }
    std::uint64_t marked = 0;
    // The table list is numbered from 1.
    for (std::int64_t n = 1; n <= a.TABLAS1.count(); ++n)
        marked += a.TABLAS1.at(n).DIFERENTES.equals("*") ? 1 : 0;
    // Packs two numbers into one: 30000 tables with 300 marked give 3000000300, which main takes
    // apart with / and %. The marks must stay below 100000 for this; there are never more marks
    // than tables.
    return static_cast<std::uint64_t>(a.TABLAS1.count()) * 100000u + marked;
}

// The label chooses the table to summarise, and the number of summary rows made serves as the
// check value.
std::uint64_t case_resumir(const fs::path& dir, const std::string& label) {
    Modules m(dir);
    MemorySummaryTable RESUMEN;
    SummaryName ARCHIVO_RESUMEN(label);
    NullProgressSink progress;
    Analysis a(m.ARCHIVO1, m.ARCHIVO2, RESUMEN, ARCHIVO_RESUMEN, progress);
    a.RESUMIR();
    return static_cast<std::uint64_t>(RESUMEN.count());
}

// The clock starts inside the child, so starting the process is left out, while opening the
// modules and setting up the analysis are counted. An unknown case name does no work and reports a
// check of 0.
int run_child(const std::string& which, const fs::path& dir, const std::string& extra) {
    const auto t0 = std::chrono::steady_clock::now();
    std::uint64_t check = 0;
    if (which == "raw")
        check = case_raw_read(dir);
    else if (which == "lines")
        check = case_line_read(dir);
    else if (which == "scan")
        check = case_comparison(dir, Run::Scan);
    else if (which == "comparison")
        check = case_comparison(dir, Run::Comparison);
    else if (which == "reference")
        check = case_comparison(dir, Run::Reference);
    else if (which == "resumir")
        check = case_resumir(dir, extra);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // spawn() parses exactly this line, time first and check second, so a case must not print
    // anything to standard output ahead of it.
    std::printf("%.9f %llu\n", seconds, static_cast<unsigned long long>(check));
    return 0;
}

// --- the parent ---

struct Measure {
    double seconds = 0;
    unsigned long long check = 0;
    double peak_mib = 0;
};

// Runs one case by starting this same program again with --child and reading its one line of
// output through a pipe. Time and check come from that line, the peak memory from the system's
// record of the process.
Measure spawn(const char* self, const std::string& which, const fs::path& dir,
              const std::string& extra = "") {
    int fds[2];
    if (pipe(fds) != 0)
        std::exit(3);
    const pid_t pid = fork();
    if (pid == 0) {
        // The child's standard output becomes the pipe; descriptor 1 stays open across execl.
        dup2(fds[1], 1);
        close(fds[0]);
        execl(self, self, "--child", which.c_str(), dir.c_str(), extra.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves without flushing the output buffers copied
        // from the parent, whose text would otherwise appear twice.
        _exit(127);
    }
    // The parent has to drop its own write end, or the read loop below would never see the end of
    // the data.
    close(fds[1]);
    std::string text;
    char buf[256];
    // Reads to the end before waiting: a child blocked on a full pipe could not exit, and the two
    // would wait for each other.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, where getrusage over all children would mix the
    // cases together.
    wait4(pid, &status, 0, &usage);
    Measure m;
    // A child ended by a signal, a non-zero status and a line that does not parse all end the
    // whole benchmark, so no row is printed from a failed case.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%lf %llu", &m.seconds, &m.check) != 2) {
        std::fprintf(stderr, "case %s failed\n", which.c_str());
        std::exit(3);
    }
    m.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0; // KiB on Linux
    return m;
}

// Keeps the shortest time and the highest peak, which may come from different runs. The check
// value is that of the first run. Even with runs at 0 one process is started.
Measure best_of(const char* self, int runs, const std::string& which, const fs::path& dir,
                const std::string& extra = "") {
    Measure best = spawn(self, which, dir, extra);
    for (int i = 1; i < runs; ++i) {
        const Measure m = spawn(self, which, dir, extra);
        if (m.seconds < best.seconds)
            best.seconds = m.seconds;
        if (m.peak_mib > best.peak_mib)
            best.peak_mib = m.peak_mib;
    }
    return best;
}

struct Pair {
    std::uint64_t bytes1 = 0, bytes2 = 0, lines1 = 0, lines2 = 0;
};

// Writes both modules and counts their line ends. The shape is the same for both and only the
// version number differs.
Pair generate(const fs::path& dir, const Shape& s) {
    fs::create_directories(dir);
    Pair p;
    const std::string m1 = module_text(1, s);
    write_file(dir / "modulo1.clw", m1);
    p.bytes1 = m1.size();
    p.lines1 = static_cast<std::uint64_t>(std::count(m1.begin(), m1.end(), '\n'));
    const std::string m2 = module_text(2, s);
    write_file(dir / "modulo2.clw", m2);
    p.bytes2 = m2.size();
    p.lines2 = static_cast<std::uint64_t>(std::count(m2.begin(), m2.end(), '\n'));
    return p;
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before the option loop, which would refuse --child as unknown. The fifth
    // argument is the table label for resumir and empty for the other cases.
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0)
        return run_child(argv[2], argv[3], argc >= 5 ? argv[4] : "");

    Shape shape;
    int reference_tables = 0;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument by moving i past it. A missing or non-numeric value becomes 0,
        // which is refused below for --tables but means no changes for --changed.
        auto value = [&]() { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (a == "--tables")
            shape.tables = value();
        else if (a == "--changed")
            shape.changed = value();
        else if (a == "--reference-tables")
            reference_tables = value();
        else if (a == "--keep")
            keep = true;
        else {
            std::fprintf(stderr, "usage: bench_comparison [--tables N] [--changed N] "
                                 "[--reference-tables N] [--keep]\n");
            return 2;
        }
    }
    if (shape.tables < 1 || shape.changed < 0) {
        std::fprintf(stderr, "bench_comparison: --tables must be at least 1\n");
        return 2;
    }

    char self[4096];
    // Gives the program's real path, so the children start whatever the current folder or the name
    // it was called by. readlink adds no terminator, hence the byte kept free for it.
    const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0)
        return 3;
    self[len] = '\0';

    std::string pattern = (fs::temp_directory_path() / "cotejo-bench-XXXXXX").string();
    // mkdtemp fills in the X characters inside pattern itself and creates the folder, giving each
    // run one of its own.
    const fs::path root = mkdtemp(pattern.data());
    const fs::path full = root / "full";
    const Pair pair = generate(full, shape);
    std::printf(
        "Modules: %d tables (%d keys, %d fields with a group of %d members each), %d changed\n",
        shape.tables, shape.keys, shape.fields, shape.members, shape.changed);
    std::printf("  module 1: %.2f MB, %llu lines; module 2: %.2f MB, %llu lines  (%s)\n\n",
                static_cast<double>(pair.bytes1) / 1e6,
                static_cast<unsigned long long>(pair.lines1),
                static_cast<double>(pair.bytes2) / 1e6,
                static_cast<unsigned long long>(pair.lines2), full.c_str());
    // Shows the sizes before the long runs begin, even when the output goes to a file or a pipe.
    std::fflush(stdout);

    const Measure raw = best_of(self, 5, "raw", full);
    const Measure lines = best_of(self, 5, "lines", full);
    const Measure scan = best_of(self, 5, "scan", full);
    const Measure comparison = best_of(self, 5, "comparison", full);
    char label[32];
    // Picks the middle table, its number filled to at least four digits: 100 tables give
    // TABLA0050, 30000 give TABLA15000.
    std::snprintf(label, sizeof label, "TABLA%04d", shape.tables / 2);
    const Measure resumir = best_of(self, 5, "resumir", full, label);

    Measure reference;
    double reference_scale = 1;
    std::string reference_note = "full pair, one run";
    // A subset as large as the full pair or larger would save nothing, so the reference then runs
    // on the full pair.
    if (reference_tables > 0 && reference_tables < shape.tables) {
        Shape small = shape;
        small.tables = reference_tables;
        // Keeps the share of changed tables, rounded down: 300 of 30000 become 10 of 1000. The
        // product is made in long long because it can pass the range of int.
        small.changed = static_cast<int>(static_cast<long long>(shape.changed) * reference_tables /
                                         shape.tables);
        const fs::path sub = root / "subset";
        generate(sub, small);
        reference = spawn(self, "reference", sub);
        const Measure sub_comparison = spawn(self, "comparison", sub);
        // The reference rereads both modules once per surviving table: tables x size.
        reference_scale = (static_cast<double>(shape.tables) / reference_tables) *
                          (static_cast<double>(shape.tables) / reference_tables);
        std::printf("Reference on %d tables: %.3f s (comparison run there: %.4f s)\n\n",
                    reference_tables, reference.seconds, sub_comparison.seconds);
        // With 3000 tables and a reference on 300 the factor is 10 x 10 = 100: ten times the
        // rereads, each over modules ten times the size.
        reference_note = "scaled from " + std::to_string(reference_tables) + " tables by (N/n)^2";
    } else {
        reference = spawn(self, "reference", full);
        // Equal checks mean the same number of tables listed and the same number marked. The
        // comparison is possible here because both cases ran on the same modules.
        if (reference.check != comparison.check) {
            std::fprintf(stderr,
                         "the reference and the comparison run disagree: %llu against %llu\n",
                         reference.check, comparison.check);
            return 1;
        }
    }
    const double reference_seconds = reference.seconds * reference_scale;

    std::printf("%-62s %10s %13s %11s\n", "case", "time (s)", "x line read", "peak (MiB)");
    auto row = [&](const char* name, double seconds, double peak) {
        // Every time is set against the line read, so that row shows 1.00x by definition.
        std::printf("%-62s %10.4f %12.2fx %11.1f\n", name, seconds, seconds / lines.seconds, peak);
    };
    row("plain read of both files (bytes)", raw.seconds, raw.peak_mib);
    row("plain read of both files (lines: the limit)", lines.seconds, lines.peak_mib);
    row("comparison run (run_comparison, DEPURAR)", comparison.seconds, comparison.peak_mib);
    row("  ANALIZAR1 + ANALIZAR2 alone", scan.seconds, scan.peak_mib);
    row(("reference (DEPURAR_POR_TABLA; " + reference_note + ")").c_str(), reference_seconds,
        reference.peak_mib);
    row(("RESUMIR for one table (" + std::string(label) + ")").c_str(), resumir.seconds,
        resumir.peak_mib);
    std::printf("\nTables listed: %llu, marked: %llu\n", comparison.check / 100000,
                comparison.check % 100000);

    const double vs_limit = comparison.seconds / lines.seconds;
    // When the reference ran on a subset, this rests on the scaled time, an estimate.
    const double vs_reference = comparison.seconds / reference_seconds;
    // The reference's peak is the one measured on the pair it ran on; unlike its time, it is not
    // scaled.
    const double peak = std::max({comparison.peak_mib, reference.peak_mib, resumir.peak_mib});
    std::printf("\nTargets:\n");
    // The targets are only reported: a missed one does not change the exit status.
    std::printf("  comparison run within 3x the line read:  %.2fx   %s\n", vs_limit,
                vs_limit <= 3 ? "met" : "NOT MET");
    std::printf("  comparison run under 2%% of the reference: %.3f%%  %s\n", vs_reference * 100,
                vs_reference < 0.02 ? "met" : "NOT MET");
    std::printf("  peak memory under 64 MiB:                %.1f MiB  %s\n", peak,
                peak < 64 ? "met" : "NOT MET");

    if (!keep) {
        std::error_code ec;
        // With an error code given, a folder that cannot be removed does not throw and end a
        // finished benchmark with a failure.
        fs::remove_all(root, ec);
    }
    return 0;
}
