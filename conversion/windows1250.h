// Text between UTF-8 and Windows-1250, the code page of the statement files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirvano {

// UTF-8 text in Windows-1250. A character that the code page lacks becomes a
// close one ("ø" gives "o", "ñ" gives "n", "æ" gives "ae"), and "?" when no
// close one is known; a byte that is not UTF-8 becomes "?" too. Never a byte
// that stands for another character.
std::string Utf8NaWindows1250(std::string_view utf8);

// The next character of the UTF-8 text `text` from byte `i`: its code point,
// with `i` moved past it; nothing, with `i` moved by one byte, where the
// bytes there are not well-formed UTF-8.
std::optional<char32_t> DalsiZnakUtf8(std::string_view text, std::size_t& i);

// The byte of `znak` in Windows-1250; nothing when the code page lacks it.
std::optional<unsigned char> BajtWindows1250(char32_t znak);

// Windows-1250 text in UTF-8; the five bytes that the code page leaves
// unassigned become "?".
std::string Windows1250NaUtf8(std::string_view text);

}  // namespace mirvano
