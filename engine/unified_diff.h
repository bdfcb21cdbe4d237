#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cotejo {

// The hunks of a unified diff of two texts, as git prints them: lines end at LF (a CR stays
// part of its line), `context` lines around each change, changes closer than twice that in one
// hunk, "\ No newline at end of file" after a last line without its LF, and after each "@@"
// the nearest line above the hunk in text a that begins with a letter, "_" or "$" (git's
// default function line, cut to 80 bytes). A group of added or deleted lines that could stand
// a few lines higher or lower goes where git puts it. Empty when the texts are equal.
std::string unified_hunks(std::string_view a, std::string_view b, std::size_t context = 3);

} // namespace cotejo
