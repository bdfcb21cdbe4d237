#pragma once

#include <string>

namespace cotejo::cli {

// A file the comparer could not write, worded as its read errors are: the quoted name and the
// system's reason in its words ("cannot write report 'x.pdf': Is a directory"). The storage
// layer answers in its own error numbers, the ones the windows show; storage_error is that
// number, and the reason is the system's for it, or for what the name leads to.
std::string write_failure(const std::string& what, const std::string& path, int storage_error);

} // namespace cotejo::cli
