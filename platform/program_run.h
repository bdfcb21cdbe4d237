#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cotejo::platform {

// Runs a program found on the PATH with its arguments as they are (no shell in between, so
// no word of them is ever read as a command), writes input to its standard input and reads
// its whole standard output; its standard error stays this process's. False with *error when
// it cannot be started; otherwise *status is its exit status (-1 when it was killed).
bool run_program(const std::vector<std::string>& argv, std::string_view input, std::string& output,
                 int& status, std::string* error);

} // namespace cotejo::platform
