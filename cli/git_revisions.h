#pragma once

#include "cli/options.h"

#include <ostream>

namespace cotejo::cli {

// The modules of two revisions of the git repository the current folder lies in (the second
// the work tree when it is not given), compared as two folders are: every .clw that git
// lists, read through git itself (no file written anywhere), renamed modules paired by git's
// rename detection. Answers the exit status.
int run_revisions(const Options& o, std::ostream& out, std::ostream& err, bool color);

} // namespace cotejo::cli
