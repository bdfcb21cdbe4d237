/*
 * Compares the .clw modules of two git revisions, or of one revision and the work tree, by running
 * git as a child process for each question. A revision word is resolved to a tree hash, the tree
 * is listed, and its blobs are read in one batch into a map from path to bytes. The two maps are
 * then joined by path, or by a rename git reports, into a sorted list that compare_module_pairs
 * turns into output and exit status. Both sides are held in memory whole, so sizes are checked
 * before bytes are read. A GitError from the helpers ends the run with one line on err and
 * kFailure.
 */
#include "cli/git_revisions.h"

#include "cli/cli.h"
#include "cli/comparer.h"
#include "cli/folders.h"
#include "cli/module_file.h"
#include "cli/module_folder.h"
#include "platform/native_path.h"
#include "platform/program_run.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

namespace cotejo::cli {

namespace {

constexpr const char* kProgram = "cotejotabs-cli: ";

// Thrown by the helpers with a bare message; run_revisions puts the program's name before it when
// it catches it.
struct GitError {
    std::string message;
};

// git's output, or GitError with what went wrong; git's own message is on stderr already.
std::string git(const std::vector<std::string>& args, const std::string& input = {}) {
    // The arguments stay separate strings from here on. args must not be empty, since the failure
    // message names its first word as the git command.
    std::vector<std::string> argv{"git"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string output, why;
    int status = 0;
    if (!platform::run_program(argv, input, output, status, &why))
        throw GitError{"cannot run git: " + why};
    if (status != 0)
        throw GitError{"git " + args.front() + " failed (exit status " + std::to_string(status) +
                       ")"};
    return output;
}

// Each NUL ends a field, so "a\0b\0" gives two fields and no empty third. A last field without its
// NUL is kept too: substr cuts the overlong count at the end of the text.
std::vector<std::string> nul_fields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\0', at);
        fields.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return fields;
}

// The size test keeps a file named just ".clw" out: there must be at least one character before
// the extension.
bool is_module_path(const std::string& path) {
    return path.size() > 4 && pairing_key(path.substr(path.size() - 4)) == ".CLW";
}

// A revision as git names its tree. A word that begins with "-" would be read by git as an
// option, so it is no revision here.
std::string tree_of(const std::string& rev) {
    if (rev.empty() || rev[0] == '-')
        throw GitError{"'" + terminal_text(rev) + "' is not a revision"};
    std::string out;
    try {
        // "^{tree}" makes git follow a tag or a commit down to its tree, and refuse an object that
        // has none, such as a blob. What comes back is a hash, so later commands can take it as a
        // plain argument.
        out = git({"rev-parse", "--verify", "--quiet", "--end-of-options", rev + "^{tree}"});
    } catch (const GitError&) {
        throw GitError{"'" + terminal_text(rev) + "' names no revision of this repository"};
    }
    // The line end must go, or it would become part of the argument given to ls-tree and diff.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

std::vector<std::string> with_paths(std::vector<std::string> args,
                                    const std::vector<std::string>& paths) {
    // After "--" git reads the rest as paths only, even one that begins with "-" or is spelled
    // like a branch. With no paths the command is not limited.
    args.push_back("--");
    args.insert(args.end(), paths.begin(), paths.end());
    return args;
}

// The modules of a tree, path to blob, paths relative to the current folder; those larger than
// the bound go to too_large instead, with their size, and are not read.
std::map<std::string, std::string> tree_modules(const std::string& tree,
                                                const std::vector<std::string>& paths,
                                                std::uint64_t bound,
                                                std::map<std::string, std::uint64_t>& too_large) {
    std::map<std::string, std::string> modules;
    // With -z git writes paths raw; otherwise it would quote names with unusual characters and
    // they would match neither the other side nor the disk.
    for (const std::string& entry :
         nul_fields(git(with_paths({"ls-tree", "-r", "-z", "-l", tree}, paths)))) {
        // MODE SP TYPE SP OBJECT SP SIZE TAB PATH
        const std::size_t tab = entry.find('\t');
        if (tab == std::string::npos)
            continue;
        std::istringstream head(entry.substr(0, tab));
        std::string mode, type, object;
        std::uint64_t size = 0;
        // A submodule entry has "-" for its size, so this extraction leaves no usable number; its
        // type is "commit", which the tests below drop.
        head >> mode >> type >> object >> size;
        const std::string path = entry.substr(tab + 1);
        // A module of exactly the bound is still read. The listing already gives the size, so a
        // larger one is set aside before cat-file loads it.
        if (type == "blob" && mode != "120000" && is_module_path(path) && size > bound) {
            too_large.emplace(path, size);
            continue;
        }
        // A symbolic link's blob is the link's target, not a module.
        if (type == "blob" && mode != "120000" && is_module_path(path))
            modules.emplace(path, object);
    }
    return modules;
}

// Every blob's bytes through one "git cat-file --batch".
std::map<std::string, std::string> blobs(const std::map<std::string, std::string>& modules) {
    std::string request;
    // One hash a line, in the map's order. git answers in the order asked, so the loop below, over
    // the same map, gives each answer to its path. Two paths with the same blob ask twice and get
    // two answers.
    for (const auto& [path, object] : modules)
        request += object + '\n';
    const std::string out = request.empty() ? std::string() : git({"cat-file", "--batch"}, request);
    std::map<std::string, std::string> bytes;
    std::size_t at = 0;
    for (const auto& [path, object] : modules) {
        // OBJECT SP TYPE SP SIZE LF, the bytes, LF
        const std::size_t end = out.find('\n', at);
        if (end == std::string::npos)
            throw GitError{"git cat-file gave less than asked for"};
        std::istringstream head(out.substr(at, end - at));
        std::string id, type;
        std::size_t size = 0;
        head >> id >> type >> size;
        // For an object it lacks git answers "HASH missing", which fails the type test. The size
        // test keeps a cut-off answer from passing as a shorter module.
        if (type != "blob" || end + 1 + size > out.size())
            throw GitError{"git cat-file gave no blob for '" + terminal_text(path) + "'"};
        bytes.emplace(path, out.substr(end + 1, size));
        // Steps over the bytes and the LF git adds after them. With a 40-digit hash and size 5,
        // the header's LF is at 47, the bytes at 48 to 52, the added LF at 53, and the next header
        // at 54.
        at = end + 1 + size + 1;
    }
    return bytes;
}

// The work tree's modules git knows or would add (not those it ignores), as they are on disk.
std::map<std::string, std::string>
work_tree_modules(const std::vector<std::string>& paths, std::uint64_t bound,
                  std::map<std::string, std::uint64_t>& too_large) {
    std::map<std::string, std::string> modules;
    for (const std::string& path : nul_fields(git(with_paths(
             {"ls-files", "-z", "--cached", "--others", "--exclude-standard"}, paths)))) {
        // During an unresolved merge git lists a path once for each stage in the index; the file
        // on disk is read just once.
        if (!is_module_path(path) || modules.count(path) != 0)
            continue;
        std::error_code ec;
        const std::uint64_t size = std::filesystem::file_size(platform::native_path(path), ec);
        if (ec)
            continue; // deleted in the work tree
        if (size > bound) {
            too_large.emplace(path, size);
            continue;
        }
        // Binary, so that CR LF line ends arrive as they are on disk on Windows as well.
        std::ifstream file(platform::native_path(path), std::ios::binary);
        if (!file)
            continue;
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (file.bad())
            throw GitError{"cannot read '" + terminal_text(path) + "'"};
        modules.emplace(path, std::move(bytes));
    }
    return modules;
}

// Renames git finds between the two sides: old path to new path.
std::map<std::string, std::string> renames(const std::string& tree1, const std::string* tree2,
                                           const std::vector<std::string>& paths) {
    // --relative gives paths from the current folder, the form the other two listings use, so they
    // can serve as keys. --no-ext-diff keeps git from starting a configured diff program. A file
    // git does not track is not part of this diff, so it cannot be the new name of a rename.
    std::vector<std::string> args{
        "diff",          "-z", "--name-status", "-M", "--diff-filter=R", "--relative",
        "--no-ext-diff", tree1};
    if (tree2)
        args.push_back(*tree2);
    std::map<std::string, std::string> moved;
    const std::vector<std::string> fields = nul_fields(git(with_paths(args, paths)));
    // With -z a rename takes three fields: "R100", "old.clw", "new.clw" moves old.clw to new.clw.
    // The filter lets only renames through, which keeps the steps of three aligned.
    for (std::size_t i = 0; i + 2 < fields.size(); i += 3)
        if (!fields[i].empty() && fields[i][0] == 'R')
            moved.emplace(fields[i + 1], fields[i + 2]);
    return moved;
}

} // namespace

int run_revisions(const Options& o, std::ostream& out, std::ostream& err, bool color) {
    try {
        git({"rev-parse", "--git-dir"});
    } catch (const GitError& e) {
        err << kProgram << "--revisions compares the revisions of the git repository it runs in ("
            << e.message << ")\n";
        return kFailure;
    }
    std::string rev1 = o.modules[0];
    std::optional<std::string> rev2;
    if (o.modules.size() == 2) {
        rev2 = o.modules[1];
    } else if (const std::size_t dots = rev1.find(".."); dots != std::string::npos) {
        // A bare range, as git diff takes it: A..B, or A...B from their merge base; an empty
        // side is HEAD.
        const bool three = rev1.compare(dots, 3, "...") == 0;
        // "v1..v2" has its dots at 2, so b starts at 4; in "v1...v2" it starts at 5.
        std::string a = rev1.substr(0, dots), b = rev1.substr(dots + (three ? 3 : 2));
        if (a.empty())
            a = "HEAD";
        if (b.empty())
            b = "HEAD";
        rev2 = b;
        rev1 = a;
        if (three) {
            try {
                // Called for their checks alone: a bad side is named in the message, and a word
                // that begins with "-" is refused, before merge-base runs. Sides with no common
                // ancestor make merge-base fail, which ends the run below.
                tree_of(a);
                tree_of(b);
                std::string base = git({"merge-base", "--end-of-options", a, b});
                while (!base.empty() && (base.back() == '\n' || base.back() == '\r'))
                    base.pop_back();
                rev1 = base;
            } catch (const GitError& e) {
                err << kProgram << e.message << '\n';
                return kFailure;
            }
        }
    }

    std::vector<ModulePair> pairs;
    try {
        // Resolved once, so the listing and the rename search see the same tree even if a branch
        // moves meanwhile.
        const std::string tree1 = tree_of(rev1);
        const std::optional<std::string> tree2 =
            rev2 ? std::optional<std::string>(tree_of(*rev2)) : std::nullopt;
        std::uint64_t bound = 0;
        if (std::string why; !module_bound(bound, &why))
            throw GitError{why};
        std::map<std::string, std::uint64_t> large1, large2;
        std::map<std::string, std::string> one = blobs(tree_modules(tree1, o.paths, bound, large1));
        std::map<std::string, std::string> two =
            tree2 ? blobs(tree_modules(*tree2, o.paths, bound, large2))
                  : work_tree_modules(o.paths, bound, large2);
        const std::map<std::string, std::string> moved =
            renames(tree1, tree2 ? &*tree2 : nullptr, o.paths);

        const std::string name2 = rev2 ? *rev2 : std::string("work tree");
        const auto held = [](const std::string& rev, const std::string& path) {
            return rev + ":" + path;
        };
        // First the old side: each module takes its partner out of two, so that what is left there
        // afterwards was added.
        for (auto& [path, bytes] : one) {
            ModulePair p;
            p.held = true;
            p.relative = path;
            p.path1 = held(rev1, path);
            p.bytes1 = std::move(bytes);
            std::string path2 = path;
            // A rename counts only when the new path was read and the old path is gone from the
            // second side. If a.clw still exists there, it is compared with itself.
            if (const auto m = moved.find(path);
                m != moved.end() && two.count(m->second) != 0 && two.count(path) == 0) {
                path2 = m->second;
                p.relative = path + " -> " + path2;
            }
            if (const auto it = two.find(path2); it != two.end()) {
                p.path2 = rev2 ? held(*rev2, path2) : path2;
                p.bytes2 = std::move(it->second);
                two.erase(it);
            } else {
                p.status = PairStatus::Removed;
            }
            pairs.push_back(std::move(p));
        }
        for (auto& [path, bytes] : two) {
            ModulePair p;
            p.held = true;
            p.relative = path;
            p.path2 = rev2 ? held(*rev2, path) : path;
            p.bytes2 = std::move(bytes);
            p.status = PairStatus::Added;
            pairs.push_back(std::move(p));
        }
        // A module larger than the bound is trouble, as it is for two files.
        for (auto* large : {&large1, &large2})
            for (const auto& [path, size] : *large) {
                ModulePair p;
                p.relative = path;
                p.status = PairStatus::Trouble;
                p.error = "module '" + terminal_text(path) + "' of " +
                          (large == &large1 ? rev1 : name2) + " is larger than " +
                          size_words(bound) + " (" + std::to_string(size) + " bytes)";
                // A named copy: a lambda may not capture a structured binding in every compiler.
                const std::string& relative = path;
                // The other side may already stand in the list as added or removed, which would be
                // misleading, so the trouble entry replaces it. A module too large on both sides
                // ends as one entry, with the second side's message.
                pairs.erase(
                    std::remove_if(pairs.begin(), pairs.end(),
                                   [&](const ModulePair& q) { return q.relative == relative; }),
                    pairs.end());
                pairs.push_back(std::move(p));
            }
        // The list was filled in groups (old side, added, too large); sorting brings them into one
        // order by path.
        std::stable_sort(pairs.begin(), pairs.end(), [](const ModulePair& a, const ModulePair& b) {
            return a.relative < b.relative;
        });
        Options lf = o;
        lf.ends = LineEnds::crlf_or_lf; // what git gives with core.autocrlf ends in LF
        return compare_module_pairs(pairs, lf, "revisions", rev1, name2, out, err, color);
    } catch (const GitError& e) {
        err << kProgram << e.message << '\n';
        return kFailure;
    }
}

} // namespace cotejo::cli
