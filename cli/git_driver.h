#pragma once

#include "cli/options.h"

#include <ostream>
#include <string>
#include <string_view>

namespace cotejo::cli {

// git's external-diff mode meets every file its attributes send: a module without a
// file-declaration region (a procedure module, a binary file) is shown as git's own diff
// would show it, and git goes on to the next file.

// Whether a side lacks the region line, read with either line end ("/dev/null" never does);
// false too when it cannot be read, which the comparison then reports.
bool lacks_region(const std::string& file);

// The side's bytes whole; on failure false with a one-line *error.
bool read_side(const std::string& file, std::string& bytes, std::string* error);

// git's unified diff of the two sides: its header lines, then the hunks with 3 lines of
// context, or "Binary files ... differ" when either side has a NUL in its first 8,000 bytes.
void write_git_line_diff(std::ostream& out, const GitDiff& git, const std::string& old_file,
                         std::string_view old_bytes, const std::string& new_file,
                         std::string_view new_bytes);

// git names a file of the work tree by no hash. Where its lines end in CR LF and the stored side
// holds no CR LF, git with core.autocrlf (the default on Windows) compares it as it would store
// it, with LF line ends, and so does this; a file with a NUL or a lone CR stays as it is.
void as_git_stores(const GitDiff& git, std::string_view old_bytes, std::string& new_bytes);

// git's name of a blob: the SHA-1 of "blob SIZE\0" and the bytes, in hex.
std::string blob_id(std::string_view bytes);

// A message with the driver's temporary files named as git names the sides, a/PATH and b/PATH.
std::string with_git_names(const Options& o, std::string message);

} // namespace cotejo::cli
