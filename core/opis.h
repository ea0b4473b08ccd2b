#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace czasomer {

// The longest note on a record, in characters.
inline constexpr std::size_t NajdluzszyOpis = 200;

// A note as the program keeps it, whatever it was typed, pasted or read
// from: one line of at most `znakow` printable characters of UTF-8. Control
// characters (C0, DEL, C1) and the Unicode line and paragraph separators
// become spaces; a byte that is not UTF-8 becomes U+FFFD.
std::string opisJednejLinii(std::string_view tekst, std::size_t znakow = NajdluzszyOpis);

// Whether the bytes are well-formed UTF-8 through and through.
bool poprawnyUtf8(std::string_view tekst);
// Appends a code point as UTF-8.
void dopiszUtf8(std::string& out, char32_t znak);

} // namespace czasomer
