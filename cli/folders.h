#pragma once

#include "cli/options.h"

#include <ostream>
#include <string>

namespace cotejo::cli {

// Two folders of modules (two versions of a whole application), compared module by module in
// parallel, with the table list or, with --changes, the change report; writes one summary and
// each changed module's report, in folder order. Answers the exit status over all modules.
int run_folders(const Options& o, std::ostream& out, std::ostream& err, bool color);

} // namespace cotejo::cli
