// Any bytes as a pair of modules, through the whole comparer as a run of it: the table list,
// --changes (with and without --comments), --table and --table --align, in every format, with
// and without --lf. A run ends with a status of 0, 1 or 2, trouble says why, the status does
// not depend on the format, and JSON output is JSON. libFuzzer's memory and time limits per
// input stand for what a user's machine can give.
#include "cli/cli.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A folder of its own for the two modules, removed at exit (a name of fixed storage, which
// outlives every destructor that runs before the exit handler).
char g_folder[] = "/tmp/cotejo-fuzz-XXXXXX";

std::string folder() {
    static const bool made = [] {
        if (!mkdtemp(g_folder))
            std::abort();
        std::atexit([] {
            for (const char* file : {"/one.clw", "/two.clw"})
                std::remove((std::string(g_folder) + file).c_str());
            rmdir(g_folder);
        });
        return true;
    }();
    (void)made;
    return g_folder;
}

std::string write_module(const std::string& name, const std::string& bytes) {
    const std::string path = folder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

// The label of the first line that declares a table, or one that none declares.
std::string first_label(const std::string& module) {
    std::istringstream lines(module);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("FILE") == std::string::npos)
            continue;
        const std::size_t end = line.find_first_of(" \t\r");
        if (end != 0 && end != std::string::npos)
            return line.substr(0, end);
    }
    return "NINGUNA";
}

struct Outcome {
    int status;
    std::string out, err;
};

Outcome run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = cotejo::cli::run(args, out, err);
    return {status, out.str(), err.str()};
}

void check(const std::vector<std::string>& mode, const std::vector<std::string>& formats,
           const std::vector<std::string>& modules) {
    int status = -1;
    for (const std::string& format : formats) {
        std::vector<std::string> args = mode;
        args.push_back("--format=" + format);
        args.insert(args.end(), modules.begin(), modules.end());
        const Outcome o = run(args);
        if (o.status < 0 || o.status > 2)
            std::abort();
        if (o.status == 2 && (o.err.empty() || !o.out.empty()))
            std::abort(); // trouble says why, and prints no half result
        if (status != -1 && o.status != status)
            std::abort(); // one answer, whatever the format
        status = o.status;
        if (o.status != 2 && format == "json" && !nlohmann::json::accept(o.out))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Split at the first "\x01\x02" (or in the middle) into module 1 and module 2.
    const std::size_t split = bytes.find("\x01\x02");
    const std::string one =
        split == std::string::npos ? bytes.substr(0, size / 2) : bytes.substr(0, split);
    const std::string two =
        split == std::string::npos ? bytes.substr(size / 2) : bytes.substr(split + 2);
    const std::vector<std::string> modules{write_module("one.clw", one),
                                           write_module("two.clw", two)};
    const std::string label = first_label(one);
    const std::vector<std::string> plain{"text", "tsv", "json"};
    const std::vector<std::string> all{"text", "tsv", "json", "markdown"};
    for (const std::vector<std::string>& ends :
         {std::vector<std::string>{}, std::vector<std::string>{"--lf"}}) {
        const auto with = [&](std::vector<std::string> mode) {
            mode.insert(mode.end(), ends.begin(), ends.end());
            return mode;
        };
        check(with({}), plain, modules);
        check(with({"--changes"}), all, modules);
        check(with({"--changes", "--comments"}), all, modules);
        check(with({"--table", label}), plain, modules);
        check(with({"--table", label, "--align"}), plain, modules);
    }
    return 0;
}
