#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cotejo::cli {

enum class Format { Text, Tsv, Json, Markdown }; // markdown: --changes only

struct Options {
    Format format = Format::Text;
    std::optional<std::string> table; // --table LABEL, as given
    std::optional<std::string> pdf;   // --pdf FILE; accepted only when a PDF exporter is plugged in
    bool changes = false;  // --changes: the change report
    bool comments = false; // --comments: with it, the comment-only changes too
    bool align = false;    // --align: with --table, the listings lined up by a line diff
    std::string module1;
    std::string module2;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error; // empty when the arguments are usable
};

// args excludes the program name. allow_pdf says whether --pdf is known.
ParseResult parse_arguments(const std::vector<std::string>& args, bool allow_pdf);

// The synopsis, printed on stderr after a usage error; --help prints the whole help.
std::string usage_text(bool with_pdf);
std::string help_text(bool with_pdf);

} // namespace cotejo::cli
