#pragma once

#include "cli/comparer.h"
#include "cli/options.h"
#include "engine/declarations/changes.h"

#include <ostream>
#include <string>
#include <vector>

namespace cotejo::cli {

// The modules of one version of a multi-DLL solution: one application (the data DLL) owns
// each table and declares it plainly; the others declare it again with EXTERNAL, and an
// application compiled against an older dictionary shares record buffers of another layout.

struct SolutionOptions {
    RunSettings settings;
};

// One declaration of a shared table compared with the owner's, owner first.
struct SolutionDeclaration {
    std::size_t module = 0; // index into SolutionCheck::modules
    std::uint32_t line = 0;
    std::vector<decl::Change> layout; // what makes the record buffers or keys differ
    std::vector<decl::Change> apart;  // EXTERNAL, NAME, OWNER, driver options, comments...
};

struct SharedTable {
    std::string label;                         // as the first module that declares it writes it
    std::vector<std::size_t> owners;           // modules that declare it without EXTERNAL
    std::vector<std::size_t> declared;         // every module that declares it, in order
    std::uint32_t owner_line = 0;              // of the first owner's declaration
    std::vector<SolutionDeclaration> compared; // every other declaration (none without owner)
    bool agrees() const;
};

struct SolutionModule {
    std::string path;      // as given, or relative to the folder
    std::string error;     // trouble: the one-line message; the module is left out of the check
    std::size_t owned = 0; // shared tables it owns
    std::size_t out_of_step = 0; // shared tables whose declaration here differs from the owner's
};

struct SolutionCheck {
    std::vector<SolutionModule> modules;
    std::vector<SharedTable> tables; // declared by more than one module, first module's order
    bool trouble() const;
    bool agrees() const; // every shared table has one owner and every declaration agrees
};

// Reads every module (display names beside their paths) and checks each table declared by
// more than one of them; a module in trouble is reported and left out.
SolutionCheck check_solution(const std::vector<std::string>& paths,
                             const std::vector<std::string>& names, const SolutionOptions& options);

enum class SolutionFormat { Text, Json, Markdown };

// verbose: the differences that do not count are listed too.
void write_solution(std::ostream& out, SolutionFormat format, const SolutionCheck& check,
                    bool verbose, int exit_status, bool color);

// The --solution run over o.modules (or the one folder among them): writes the check to out
// and each module's trouble to err; answers the exit status.
int run_solution(const Options& o, std::ostream& out, std::ostream& err, bool color);

} // namespace cotejo::cli
