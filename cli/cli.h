#pragma once

#include "cli/comparer.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace cotejo::cli {

enum ExitCode { kSame = 0, kDifferent = 1, kFailure = 2 };

// What a PDF report of one table's summary needs: the rows as RESUMIR left them and the
// globals the report's page header prints.
struct SummaryExport {
    const SummaryResult& summary; // summary.RESUMEN and summary.label (ARCHIVO_RESUMEN)
    const std::string& NOMBREARCHIVO1;
    const std::string& NOMBREARCHIVO2;
    const std::string& path; // the --pdf FILE
};

// Writes the report; on failure returns false with a one-line *error.
using PdfExporter = std::function<bool(const SummaryExport& data, std::string* error)>;

// A run with --pdf handed whole to another program; answers the exit status.
using PdfProgram = std::function<int()>;

struct Hooks {
    PdfExporter pdf;        // when set, --pdf FILE is accepted together with --table
    PdfProgram pdf_program; // or else, when this is set, such a run goes to it after parsing
};

// The hooks this build of the program has: hooks_none.cpp, or the PDF report's library
// `cli_pdf` when the build has it (see CMakeLists.txt).
Hooks installed_hooks();

// What the comparer needs to know of where it runs, for --color=auto.
struct Terminal {
    bool stdout_is_terminal = false;
    bool no_color = false; // NO_COLOR is set and not empty
};

// The whole comparer: args without the program name; returns the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const Hooks& hooks = {}, const Terminal& terminal = {});

} // namespace cotejo::cli
