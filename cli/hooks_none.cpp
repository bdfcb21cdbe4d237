#include "cli/cli.h"

namespace cotejo::cli {

// A build without the report: no --pdf.
Hooks installed_hooks() {
    return {};
}

} // namespace cotejo::cli
