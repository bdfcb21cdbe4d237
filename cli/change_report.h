#pragma once

#include "engine/declarations/changes.h"

#include <ostream>
#include <string>

namespace cotejo::cli {

enum class ChangeFormat { Text, Tsv, Json, Markdown };

struct ChangeReportOptions {
    bool comments = false; // list the comment-only changes too
    bool lf_ends = false;  // a lone LF ends a module's line
};

// Parses both modules and compares them. A module that cannot be opened or read gives false
// and a one-line *error that names the file.
bool run_changes(const std::string& module1, const std::string& module2,
                 const ChangeReportOptions& options, decl::ChangeReport& report,
                 std::string* error);

void write_changes(std::ostream& out, ChangeFormat format, const decl::ChangeReport& report,
                   const ChangeReportOptions& options);

} // namespace cotejo::cli
