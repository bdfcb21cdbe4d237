#pragma once

#include <string>

namespace help_test {

// "line 1" to "line <count>", each ending CR LF: "line 1\r\n" is 8 bytes.
inline std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

} // namespace help_test
