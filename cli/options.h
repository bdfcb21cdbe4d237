#pragma once

#include "engine/line_reader.h"

#include <optional>
#include <string>
#include <vector>

namespace cotejo::cli {

enum class Format { Text, Tsv, Json, Markdown }; // markdown: --changes only
enum class Color { Auto, Always, Never };

// git's external-diff call: PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE (and two
// more words after a rename), or PATH alone for an unmerged path.
struct GitDiff {
    std::string path;
    bool unmerged = false;
    std::string old_hex, old_mode, new_hex, new_mode; // "." for a missing side
    std::string new_path; // after a rename, with git's lines about it (rename_lines)
    std::string rename_lines;
};

struct Options {
    Format format = Format::Text;
    std::optional<std::string> table; // --table LABEL, as the modules write it (Windows-1252)
    std::optional<std::string> pdf;   // --pdf FILE; accepted only when a PDF exporter is plugged in
    std::string module1;
    std::string module2;
    LineEnds ends = LineEnds::crlf; // --lf: a lone LF ends a line too
    Color color = Color::Auto;
    bool quiet = false;
    bool changes = false;  // --changes: the change report
    bool comments = false; // --comments: with it, the comment-only changes too
    bool align = false;    // --align: with --table, the listings lined up by a line diff
    std::optional<GitDiff> git_diff;
    // --whole-module: each module's data section, up to its first CODE, stands for its region
    bool whole_module = false;
    bool solution = false;            // --solution: the shared tables of one version's modules
    bool verbose = false;             // --verbose: with --solution, what does not count listed too
    bool recursive = false;           // --recursive: a folder's modules below it too
    std::vector<std::string> modules; // --solution's MODULE... or DIR; --revisions' REV...
    bool revisions = false;           // --revisions: the modules of two git revisions
    std::vector<std::string> paths;   // --revisions' PATH... after "--"
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error; // empty when the arguments are usable
};

// args excludes the program name. allow_pdf says whether --pdf is known.
ParseResult parse_arguments(const std::vector<std::string>& args, bool allow_pdf);

// A --table argument typed on a UTF-8 terminal, in the modules' Windows-1252 when it is valid
// UTF-8 that the code page can write; otherwise its bytes as given.
std::string label_argument(const std::string& arg);

// What --help prints, for a build with or without --pdf.
std::string help_text(bool with_pdf);

} // namespace cotejo::cli
