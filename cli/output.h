#pragma once

#include "cli/comparer.h"
#include "cli/options.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace cotejo::cli {

// What every output names besides the result itself.
struct Report {
    std::string module1;
    std::string module2;
    int exit_status = 0;
    bool color = false;           // text only: ANSI colours
    const GitDiff* git = nullptr; // set in the git driver mode
};

inline constexpr int kJsonFormatVersion = 1;

// Text for a terminal: Windows-1252 as UTF-8, with control bytes made visible so that no
// module can move the cursor or break the alignment. Width is in characters.
struct Shown {
    std::string text;
    std::size_t width = 0;
};
Shown shown(std::string_view bytes);
// Right-aligned in a column of `to` characters.
std::string pad_left(const std::string& text, std::size_t to);

// ANSI colours for a terminal: bold red for what the mark or the report's "Dif" flags, yellow
// for what differs otherwise (counts alone, a comment alone, a changed declaration); in the
// change report and the aligned listing, red for what only module 1 has and green for what only
// module 2 has, as diff tools show them.
inline constexpr const char* kMarked = "\x1b[1;31m";
inline constexpr const char* kOther = "\x1b[33m";
inline constexpr const char* kRemoved = "\x1b[31m";
inline constexpr const char* kAdded = "\x1b[32m";
inline constexpr const char* kPlain = "\x1b[0m";
// The line in colour when colours are on and it has one.
std::string painted(const std::string& line, const char* colour, bool color);

// tsv escapes inside a text field: backslash, TAB, LF and CR.
std::string tsv_escape(std::string_view bytes);
// A JSON string literal of bytes decoded as Windows-1252.
std::string json_string(std::string_view bytes);

// The keys every JSON document begins with.
nlohmann::ordered_json json_head(const char* kind, const Report& report);
// The JSON documents, for writers that add keys of their own.
nlohmann::ordered_json comparison_json(const ComparisonResult& result, const Report& report);
nlohmann::ordered_json summary_json(const SummaryResult& result, const Report& report);
void write_json(std::ostream& out, const nlohmann::ordered_json& document);

// git's call for an unmerged path, which has nothing to compare yet.
void write_unmerged(std::ostream& out, Format format, const GitDiff& git);

void write_comparison(std::ostream& out, Format format, const ComparisonResult& result,
                      const Report& report);
void write_summary(std::ostream& out, Format format, const SummaryResult& result,
                   const Report& report);

} // namespace cotejo::cli
