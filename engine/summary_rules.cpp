#include "engine/summary_rules.h"

#include "engine/fixed_text.h"

namespace cotejo {

bool lines_differ(std::string_view line1, std::string_view line2) {
    // Texts of one length are the same once clipped exactly when their bytes are.
    if (line1.size() == line2.size())
        return line1 != line2;
    return !same_text(line1, line2);
}

std::string_view without_comment(std::string_view line) {
    const auto bang = line.find('!');
    return clip(bang == std::string_view::npos ? line : line.substr(0, bang));
}

bool lines_differ_without_comments(std::string_view line1, std::string_view line2) {
    return lines_differ(without_comment(line1), without_comment(line2));
}

} // namespace cotejo
