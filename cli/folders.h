#pragma once

#include "cli/options.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace cotejo::cli {

// Two folders of modules (two versions of a whole application), compared module by module in
// parallel, with the table list or, with --changes, the change report; writes one summary and
// each changed module's report, in folder order. Answers the exit status over all modules.
int run_folders(const Options& o, std::ostream& out, std::ostream& err, bool color);

enum class PairStatus { Same, Changed, Added, Removed, NoRegion, Trouble };

// One module of a whole application in its two versions.
struct ModulePair {
    std::string relative;     // as the summary names it
    std::string path1, path2; // empty: not in that version; with held, names for the messages
    bool held = false;        // the versions' bytes are below, not in files (git blobs)
    std::string bytes1, bytes2;
    PairStatus status = PairStatus::Same;
    std::size_t changed = 0, added = 0, dropped = 0; // tables
    std::string error;
    std::string report; // the module's own report in the format asked for, when it changed
    nlohmann::ordered_json json;
};

// Compares the pairs in parallel and writes the summary and reports, in the pairs' order;
// kind and the two sides' names head the json document. Answers the exit status.
int compare_module_pairs(std::vector<ModulePair>& pairs, const Options& o, const char* kind,
                         const std::string& side1, const std::string& side2, std::ostream& out,
                         std::ostream& err, bool color);

} // namespace cotejo::cli
