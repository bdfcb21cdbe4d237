#pragma once

#include "cli/comparer.h"
#include "cli/output.h"
#include "engine/declarations/changes.h"

#include <ostream>
#include <string>
#include <vector>

namespace cotejo::cli {

enum class ChangeFormat { Text, Tsv, Json, Markdown };

struct ChangeReportOptions {
    bool comments = false; // list the comment-only changes too
    bool lf_ends = false;  // a lone LF ends a module's line
    RegionRule region = RegionRule::Marked;
};

// Parses both modules and compares them; the modules pass the runs' own checks first. On
// trouble: the kind and a one-line *error.
Trouble run_changes(const std::string& module1, const std::string& module2,
                    const ChangeReportOptions& options, decl::ChangeReport& report,
                    std::string* error);

Trouble run_changes(const HeldModule& one, const HeldModule& two,
                    const ChangeReportOptions& options, decl::ChangeReport& report,
                    std::string* error);

// head: the modules and the exit status, for the json document's common keys.
void write_changes(std::ostream& out, ChangeFormat format, const decl::ChangeReport& report,
                   const ChangeReportOptions& options, const Report& head);

// Lists of changes as the reports above word them, for other reports: the text lines (two
// blanks in), the json array, and the markdown table with its two sides' headers.
void write_change_lines(std::ostream& out, const std::vector<decl::Change>& changes, bool color);
nlohmann::ordered_json change_list_json(const std::vector<decl::Change>& changes);
void write_change_table(std::ostream& out, const std::vector<decl::Change>& changes,
                        const char* side1, const char* side2);

} // namespace cotejo::cli
