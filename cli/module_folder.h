#pragma once

#include <string>
#include <vector>

namespace cotejo::cli {

struct FolderModule {
    std::string relative; // with "/" between folders, as the reports name it
    std::string path;     // to open
};

// The .clw files (extension in any case) directly in dir or, recursive, anywhere below it,
// in order of their relative paths without regard to case. False with a one-line *error when
// the folder cannot be read.
bool list_modules(const std::string& dir, bool recursive, std::vector<FolderModule>& modules,
                  std::string* error);

// The key modules of two folders pair by: the relative path upper-cased, as Windows matches.
std::string pairing_key(const std::string& relative);

bool is_folder(const std::string& path);

// A path (UTF-8) as markdown inline code: pipes escaped, a fence longer than any backtick run.
std::string markdown_path(const std::string& path);

} // namespace cotejo::cli
