#pragma once

#include <string>
#include <string_view>

namespace cotejo {

// Module bytes are Windows-1252 text: one table for every place that shows them. The five positions
// the code page leaves undefined keep their C1 code points, as the windows show them.
char16_t cp1252_code_point(unsigned char byte);
std::string cp1252_to_utf8(std::string_view bytes);
void append_cp1252_char(std::string& out, unsigned char byte);
// The Windows-1252 bytes of a UTF-8 text; false (out unspecified) when the text is not valid
// UTF-8 or holds a character the code page cannot write.
bool utf8_to_cp1252(std::string_view utf8, std::string& out);
// The length of the valid UTF-8 sequence at text[at], 0 when there is none.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

} // namespace cotejo
