#pragma once

#include <string>
#include <string_view>

namespace cotejo {

// Module bytes as Windows-1252, re-encoded as UTF-8. The five positions the code page leaves
// undefined keep their C1 code points, as the windows show them.
std::string cp1252_to_utf8(std::string_view bytes);
void append_cp1252_char(std::string& out, unsigned char byte);

} // namespace cotejo
