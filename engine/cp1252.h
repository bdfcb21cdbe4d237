#pragma once

#include <string>
#include <string_view>

namespace cotejo {

// Module bytes are Windows-1252 text: one table for every place that shows them. The five positions the code page leaves
// undefined keep their C1 code points, as the windows show them.
char16_t cp1252_code_point(unsigned char byte);
std::string cp1252_to_utf8(std::string_view bytes);
void append_cp1252_char(std::string& out, unsigned char byte);

} // namespace cotejo
