#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cotejo::cli {

// A report file (--pdf) is never to replace a module. The file target names, or standard
// output for "-", is compared by device and file number with each module's, standard input's
// for "-": no other name, link or redirection of the same file gets past. Answers the message
// when it is one of them.
std::optional<std::string> report_would_overwrite(const std::string& target,
                                                  const std::vector<std::string>& modules);

} // namespace cotejo::cli
