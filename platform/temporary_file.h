#pragma once

#include <cstdio>

namespace cotejo::platform {

// A new file with no name, open for reading and writing, in the system's temporary folder: it
// is gone when closed, or when the process ends in any way. nullptr on failure (errno set on
// POSIX).
std::FILE* unnamed_temporary_file();

} // namespace cotejo::platform
