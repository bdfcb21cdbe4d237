// changes_bench: the change report against the plain comparison on a generated pair of modules,
// and the aligned listing of one very long table.
//
//   changes_bench [--tables N] [--changed N] [--lines N] [--keep]
//
// First the comparison benchmark's own pair, made by its generator with N tables and --changed
// of them changed (bench/comparison/modules.h: tables in one module only, keys added, fields
// retyped ...). Then a pair of this program's: N tables (5 keys, 40 fields and a group each),
// --changed of them changed (300 by default, as the comparison benchmark changes them; spread
// evenly; a field retyped, one added, a key added, a comment), and then again with one table in ten
// changed. The long table has --lines fields (100,000 by default), with a line inserted or removed
// every 1,000 lines; a second, pathological case has two field lines alternating in different
// rhythms. Each time is the best of five runs, output written to a discarding stream.
// Last, the memory of long and crafted tables, each in child processes of its own: one table of
// 1,000,000 fields under --changes and --align, 200,000 GROUPs nested, a FILE statement of 200,000
// attributes, one field line of 200 MB (under --changes and --align), and this program's pair of
// 30,000 tables.

#include "bench/comparison/modules.h"
#include "cli/aligned_listing.h"
#include "cli/change_report.h"
#include "cli/comparer.h"
#include "cli/output.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace cotejo::cli;

namespace {

// Lets the timed code do all its formatting without the cost of a device. No put area is set, so
// characters arrive through the two overrides.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    // Claiming that all n characters were taken keeps the stream in a good state; a smaller number
    // would set badbit and later output would be skipped.
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Takes the minimum because interference from the rest of the system only makes a run longer.
double best_of_five(const std::function<void()>& work) {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Pads so that the next text starts at the given column, counted from 1: "Record" with 26 gets 19
// blanks and the next word starts at column 26. A text too long for that still gets one blank, so
// the two words never run together.
std::string pad(const std::string& text, std::size_t column) {
    return text.size() + 1 >= column ? text + ' '
                                     : text + std::string(column - 1 - text.size(), ' ');
}

// Both generators pick from this list with a remainder of 7, which has to stay equal to its
// length.
const char* const kTypes[] = {"LONG",          "SHORT", "STRING(20)", "STRING(40)",
                              "DECIMAL(12,2)", "DATE",  "REAL"};

void write_table(std::string& out, int t, int version, int every) {
    // The changed tables sit in the middle of each stretch of every tables: with 10 they are 5,
    // 15, 25 and so on. With 1 all of them change. A value of 0 would divide by zero, and main
    // handles that case without calling this function.
    const bool changed = version == 2 && t % every == every / 2;
    const std::string label = "TABLA" + std::to_string(t);
    const std::string pre = "T" + std::to_string(t);
    out += pad(label, 22) + "FILE,DRIVER('TOPSPEED'),PRE(" + pre +
           "),CREATE,BINDABLE,THREAD  !Tabla " + std::to_string(t) +
           (changed ? " (revisada)" : "") + "\r\n";
    // The added key is Clave5 over Campo5, a field that exists in both versions.
    for (int k = 0; k < 5 + (changed ? 1 : 0); ++k)
        out += pad(pre + ":Clave" + std::to_string(k), 26) + "KEY(" + pre + ":Campo" +
               std::to_string(k) + "),DUP,NOCASE\r\n";
    out += pad("Record", 26) + "RECORD,PRE()\r\n";
    // 34 plain fields and the 6 group members make the 40; a changed table gets Campo34 at the end
    // as one more.
    for (int f = 0; f < 34 + (changed ? 1 : 0); ++f) {
        // The group goes in just before Campo17, so it has fields on both sides.
        if (f == 17) {
            out += pad("Grupo", 29) + "GROUP,PRE()\r\n";
            for (int m = 0; m < 6; ++m)
                out += pad("Miembro" + std::to_string(m), 31) + "LONG\r\n";
            out += std::string(28, ' ') + "END\r\n";
        }
        // STRING(99) is not in kTypes, so the retyped Campo5 differs whatever type the table
        // number would have given it.
        const char* type = (changed && f == 5) ? "STRING(99)" : kTypes[(f + t) % 7];
        out += pad("Campo" + std::to_string(f), 29) + type + "\r\n";
    }
    // The two END words line up with the RECORD and FILE they close, at columns 26 and 22.
    out += std::string(25, ' ') + "END\r\n" + std::string(21, ' ') + "END\r\n\r\n";
}

void write_file(const fs::path& path, const std::string& bytes) {
    // Binary mode keeps the \r\n endings as generated on every platform. The temporary stream
    // closes at the end of the statement, so the file is complete before a comparison opens it.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string long_table(int lines, int version, bool pathological) {
    std::string out =
        "!region File Declaration\r\nLARGA                FILE,DRIVER('TOPSPEED'),PRE(LAR)\r\n"
        "Record                   RECORD,PRE()\r\n";
    for (int i = 0; i < lines; ++i) {
        if (pathological) {
            // Version 1 alternates on each line (B, A, B, A) and version 2 on every third (B, B,
            // B, A, A, A). With only two different field lines, a match has many candidates.
            out += (version == 1 ? i % 2 : (i / 3) % 2) ? "A LONG\r\n" : "B SHORT\r\n";
            continue;
        }
        // Version 2 lacks fields 500, 1500 and so on, and gains a line after fields 0, 1000 and so
        // on. From each gain to the next loss the lines sit one place off, so about half the
        // fields no longer match by position, though both versions have equal length for a
        // multiple of 1000 lines.
        if (version == 2 && i % 1000 == 500)
            continue; // removed
        out += pad("Campo" + std::to_string(i), 29) + kTypes[i % 7] + "\r\n";
        if (version == 2 && i % 1000 == 0)
            out += pad("Nuevo" + std::to_string(i), 29) + "LONG\r\n";
    }
    return out + std::string(25, ' ') + "END\r\n                     END\r\n!endregion\r\n";
}

// depth GROUPs around one field; each_changed: each with a PRE continued onto a second line and
// changed, else only the field differs.
std::string nested_table(int depth, int version, bool each_changed) {
    std::string out = "!region File Declaration\r\nT FILE,DRIVER('DOS')\r\nRecord RECORD\r\n";
    for (int i = 0; i < depth; ++i)
        out += "G" + std::to_string(i) +
               (each_changed ? " GROUP,|\r\n   PRE(P" + std::to_string(i + version) + ")\r\n"
                             : std::string(" GROUP\r\n"));
    out += version == 1 ? "F LONG\r\n" : "F SHORT\r\n";
    for (int i = 0; i < depth + 2; ++i)
        out += "END\r\n";
    return out + "!endregion\r\n";
}

std::string attribute_table(int attributes, int version) {
    std::string out = "!region File Declaration\r\nT FILE";
    // 100 a line, continued: a line past 4 KiB would be cut and read as a line not understood.
    for (int i = 0; i < attributes; ++i)
        out += std::string(i % 100 == 99 ? ", |\r\n  " : ",") + "A" + std::to_string(i) + "('" +
               std::to_string(i + version) + "')";
    return out + "\r\nRecord RECORD\r\nF LONG\r\nEND\r\nEND\r\n!endregion\r\n";
}

struct Measured {
    double seconds;
    double peak_mib;
};

// The comparer run once with these arguments, its output dropped: its time and its peak
// resident set. A child counts the pages it is forked with as its own, so the comparer is
// forked by a fresh copy of this program (--measure), small, not by this process.
Measured run_comparer(const std::vector<std::string>& args) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return {0, 0};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_ends[1], 1);
        close(pipe_ends[0]);
        std::vector<char*> argv{const_cast<char*>("/proc/self/exe"),
                                const_cast<char*>("--measure")};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(pipe_ends[1]);
    char text[128] = {};
    std::size_t got = 0;
    for (ssize_t n;
         got + 1 < sizeof text && (n = read(pipe_ends[0], text + got, sizeof text - 1 - got)) > 0;)
        got += static_cast<std::size_t>(n);
    close(pipe_ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Measured m{0, 0};
    std::sscanf(text, "%lf %lf", &m.seconds, &m.peak_mib);
    return m;
}

// --measure: the comparer forked from this small process, its time and peak on stdout.
int measure(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> args{const_cast<char*>(COTEJO_CLI_PATH)};
        for (int i = 2; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execv(COTEJO_CLI_PATH, args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::printf("%f %f\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                double(usage.ru_maxrss) / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--measure")
        return measure(argc, argv);
    int tables = 30000;
    int changed_tables = 300;
    int lines = 100000;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--tables" && i + 1 < argc)
            tables = std::stoi(argv[++i]);
        else if (a == "--changed" && i + 1 < argc)
            changed_tables = std::stoi(argv[++i]);
        else if (a == "--lines" && i + 1 < argc)
            lines = std::stoi(argv[++i]);
        else if (a == "--keep")
            keep = true;
    }
    const fs::path dir = fs::temp_directory_path() / "cotejo-changes-bench";
    fs::create_directories(dir);
    const std::string one = (dir / "uno.clw").string(), two = (dir / "dos.clw").string();
    NullBuffer null_buffer;
    std::ostream null(&null_buffer);
    std::string error;
    for (const int every : {0, std::max(1, tables / std::max(1, changed_tables)), 10}) {
        for (int version : {1, 2}) {
            if (every == 0) {
                bench::Shape shape;
                shape.tables = tables;
                shape.changed = changed_tables;
                write_file(version == 1 ? one : two, bench::module_text(version, shape));
                continue;
            }
            std::string bytes = "   PROGRAM\r\n!region File Declaration\r\n";
            for (int t = 0; t < tables; ++t)
                write_table(bytes, t, version, every);
            write_file(version == 1 ? one : two, bytes + "!endregion\r\n");
        }
        if (every == 0)
            std::printf(
                "the comparison benchmark's pair: %d tables, %d changed, %.1f MB per module\n",
                tables, changed_tables, double(fs::file_size(one)) / 1e6);
        else
            std::printf("pair: %d tables, one in %d changed, %.1f MB per module\n", tables, every,
                        double(fs::file_size(one)) / 1e6);
        const double plain = best_of_five([&] {
            ComparisonResult r;
            if (run_comparison(one, two, {}, r, &error) != Trouble::None)
                std::fprintf(stderr, "%s\n", error.c_str());
            write_comparison(null, Format::Text, r, Report{});
        });
        std::size_t changed = 0;
        const double report = best_of_five([&] {
            cotejo::decl::ChangeReport r;
            if (run_changes(one, two, {}, r, &error) != Trouble::None)
                std::fprintf(stderr, "%s\n", error.c_str());
            write_changes(null, ChangeFormat::Text, r, {}, Report{});
            changed = r.tables.size();
        });
        std::printf("  %-42s %8.3f s\n", "plain comparison (text output)", plain);
        std::printf("  %-42s %8.3f s   %.2fx   (%zu tables changed)\n",
                    "change report (text output)", report, report / plain, changed);
    }

    for (const bool pathological : {false, true}) {
        const std::string l1 = (dir / "larga1.clw").string(), l2 = (dir / "larga2.clw").string();
        write_file(l1, long_table(lines, 1, pathological));
        write_file(l2, long_table(lines, 2, pathological));
        std::size_t rows = 0;
        const double positional = best_of_five([&] {
            SummaryResult s;
            run_summary(l1, l2, "LARGA", {}, s, &error);
            write_summary(null, Format::Text, s, Report{});
        });
        const double aligned = best_of_five([&] {
            SummaryResult s;
            run_summary(l1, l2, "LARGA", {}, s, &error);
            const AlignedResult a = align_summary(s);
            write_aligned(null, Format::Text, a, Report{});
            rows = a.rows.size();
        });
        std::printf(
            "%-44s %8.3f s\n",
            (std::string(pathological ? "pathological" : "long") + " table, positional listing")
                .c_str(),
            positional);
        std::printf(
            "%-44s %8.3f s   (%zu rows of %d lines)\n",
            (std::string(pathological ? "pathological" : "long") + " table, aligned listing")
                .c_str(),
            aligned, rows, lines);
    }
    // Memory: each case the comparer itself, three times, its highest peak above that of the
    // comparer on two one-line modules (taken in every round, the highest), per line of
    // module 1's region.
    const std::string c1 = (dir / "crafted1.clw").string(), c2 = (dir / "crafted2.clw").string();
    struct MemoryCase {
        const char* name;
        std::function<std::string(int)> module;
        bool align;
    };
    // Different past the first part kept of a line.
    const auto huge_line = [](int v) {
        return "!region File Declaration\r\nLARGA FILE\r\nRecord RECORD\r\nA STRING(1),NAME('" +
               std::string(200 * 1000 * 1000, 'x') + (v == 1 ? "a" : "b") +
               "')\r\nEND\r\nEND\r\n!endregion\r\n";
    };
    const std::vector<MemoryCase> cases = {
        {"--changes, one table of 1,000,000 fields",
         [&](int v) { return long_table(1000000, v, false); }, false},
        {"--table --align, the same table", [&](int v) { return long_table(1000000, v, false); },
         true},
        {"--changes, 200,000 GROUPs nested, a PRE changed in each",
         [&](int v) { return nested_table(200000, v, true); }, false},
        {"--changes, 200,000 GROUPs nested, the field inside changed",
         [&](int v) { return nested_table(200000, v, false); }, false},
        {"--changes, 200,000 attributes on a FILE statement",
         [&](int v) { return attribute_table(200000, v); }, false},
        {"--changes, one field line of 200 MB", huge_line, false},
        {"--table --align, the same line", huge_line, true},
        {"--changes, own pair of 30,000 tables, 300 changed",
         [&](int v) {
             std::string bytes = "   PROGRAM\r\n!region File Declaration\r\n";
             for (int t = 0; t < 30000; ++t)
                 write_table(bytes, t, v, 100);
             return bytes + "!endregion\r\n";
         },
         false},
    };
    for (const MemoryCase& c : cases) {
        std::size_t lines = 0;
        {
            const std::string one = c.module(1);
            for (const char ch : one)
                lines += ch == '\n' ? 1 : 0;
            write_file(c1, one);
        }
        write_file(c2, c.module(2));
        const std::string e1 = (dir / "empty1.clw").string(), e2 = (dir / "empty2.clw").string();
        write_file(e1, "!region File Declaration\r\nLARGA FILE\r\nEND\r\n");
        write_file(e2, "!region File Declaration\r\nLARGA FILE\r\nEND\r\n");
        const auto args = [&](const std::string& a, const std::string& b) {
            return c.align ? std::vector<std::string>{"--table", "LARGA", "--align", a, b}
                           : std::vector<std::string>{"--changes", a, b};
        };
        Measured footprint{0, 0}, best{1e9, 0};
        for (int round = 0; round < 3; ++round) {
            footprint.peak_mib = std::max(footprint.peak_mib, run_comparer(args(e1, e2)).peak_mib);
            const Measured m = run_comparer(args(c1, c2));
            best.seconds = std::min(best.seconds, m.seconds);
            best.peak_mib = std::max(best.peak_mib, m.peak_mib);
        }
        const double above = (best.peak_mib - footprint.peak_mib) * 1024 * 1024;
        std::printf("%-58s %7.3f s  %7.1f MiB peak  %6.0f bytes per line of module 1 (%zu lines, "
                    "footprint %.1f MiB)\n",
                    c.name, best.seconds, best.peak_mib, above / double(lines), lines,
                    footprint.peak_mib);
    }
    if (!keep)
        fs::remove_all(dir);
    return 0;
}
