// folders_bench: two folders of a whole application compared, on one thread and on as many as
// the processors the process may use (run it under taskset -c 0-3 for four).
//
//   folders_bench [--modules N] [--tables N] [--keep]
//
// Each folder holds N modules (20 by default) of --tables tables each (3,000 by default: a key,
// a group and 12 fields); the second folder changes one table in fifty of every module (a field
// retyped, one added). Times the change report (--changes) and the table list, each the best of
// five runs of the whole command after one untimed run, output written to a discarding stream.

#include "cli/cli.h"
#include "platform/processors.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>

namespace fs = std::filesystem;

namespace {

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::string pad(const std::string& text, std::size_t column) {
    return text.size() + 1 >= column ? text + ' '
                                     : text + std::string(column - 1 - text.size(), ' ');
}

void write_module(const fs::path& path, int module, int tables, bool changed) {
    std::string out = "   PROGRAM\r\n\r\n   MAP\r\n   END\r\n\r\n!region File Declaration\r\n";
    for (int t = 0; t < tables; ++t) {
        const bool edit = changed && t % 50 == 7;
        const std::string label = "M" + std::to_string(module) + "T" + std::to_string(t);
        const std::string pre = "P" + std::to_string(t);
        out += pad(label, 22) + "FILE,DRIVER('TOPSPEED'),NAME('" + label + ".tps'),PRE(" + pre +
               "),CREATE,BINDABLE,THREAD\r\n";
        out += pad(pre + ":PorCodigo", 26) + "KEY(" + pre + ":Codigo),NOCASE,OPT,PRIMARY\r\n";
        out += pad("Record", 26) + "RECORD,PRE()\r\n";
        for (int f = 0; f < 12; ++f) {
            const char* type = f == 3 && edit ? "STRING(60)" : f % 3 == 0 ? "STRING(40)" : "LONG";
            out += pad("Campo" + std::to_string(f), 29) + type + "\r\n";
            if (f == 5) {
                out += pad("Grupo", 29) + "GROUP\r\n" + pad("Dia", 31) + "BYTE\r\n" + pad("", 29) +
                       "END\r\n";
            }
        }
        if (edit)
            out += pad("Nuevo", 29) + "LONG\r\n";
        out += pad("", 26) + "END\r\n" + pad("", 22) + "END\r\n\r\n";
    }
    out += "!endregion\r\n";
    std::ofstream(path, std::ios::binary) << out;
}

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

void set_threads(const char* value) {
#ifdef _WIN32
    _putenv_s("COTEJO_THREADS", value);
#else
    setenv("COTEJO_THREADS", value, 1);
#endif
}

} // namespace

int main(int argc, char** argv) {
    int modules = 20, tables = 3000;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--modules" && i + 1 < argc)
            modules = std::atoi(argv[++i]);
        else if (arg == "--tables" && i + 1 < argc)
            tables = std::atoi(argv[++i]);
        else if (arg == "--keep")
            keep = true;
    }
    const fs::path root = fs::temp_directory_path() / "cotejo-folders-bench";
    fs::remove_all(root);
    for (const char* side : {"v1", "v2"}) {
        fs::create_directories(root / side);
        for (int m = 0; m < modules; ++m)
            write_module(root / side / ("modulo" + std::to_string(m) + ".clw"), m, tables,
                         std::string(side) == "v2");
    }
    std::printf("%d modules of %d tables per folder; %u processors usable\n", modules, tables,
                cotejo::platform::usable_processors());

    NullBuffer null;
    std::ostream out(&null), err(&null);
    const std::string one = (root / "v1").string(), two = (root / "v2").string();
    for (const bool changes : {true, false}) {
        std::vector<std::string> args;
        if (changes)
            args.push_back("--changes");
        args.insert(args.end(), {one, two});
        int status = -1;
        set_threads("1");
        cotejo::cli::run(args, out, err); // the folders read once into the system's cache
        const double serial = best_of_five([&] { status = cotejo::cli::run(args, out, err); });
        set_threads(""); // as many as the processors
        const double parallel = best_of_five([&] { status = cotejo::cli::run(args, out, err); });
        std::printf("%-12s one thread %7.3f s   parallel %7.3f s   %.1fx   (exit %d)\n",
                    changes ? "--changes" : "table list", serial, parallel, serial / parallel,
                    status);
    }
    if (!keep)
        fs::remove_all(root);
    return 0;
}
