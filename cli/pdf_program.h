#pragma once

#include <ostream>

namespace cotejo::cli {

// The lean comparer links no Qt; a run with --pdf goes whole to the build's second program,
// which has the report. It is looked for next to this program (build tree, Windows) and then
// in the package's private folder relative to it (relative_dir, e.g. ../libexec/cotejotabs).
// POSIX: replaces this process with it (same arguments, environment and standard streams) and
// returns only on failure. Windows: runs it with this command line and the same standard
// handles, and answers its exit status. Failures are told on err and answer kFailure.
int run_pdf_program(const char* name, const char* relative_dir, char** argv, std::ostream& err);

} // namespace cotejo::cli
