#pragma once

#include <string_view>

namespace cotejo {

// The two ways a row of RESUMEN is read: the marks and the browser compare the lines as
// stored, comments included; the report compares them with their comments cut.

// Case-sensitive, trailing blanks ignored.
bool lines_differ(std::string_view line1, std::string_view line2);

// The text before the first "!", wherever it stands (inside quotes too), clipped.
std::string_view without_comment(std::string_view line);

bool lines_differ_without_comments(std::string_view line1, std::string_view line2);

} // namespace cotejo
