#pragma once

#include <string>
#include <string_view>

namespace czasomer {

// Appends UTF-8 text as Windows-1250 bytes. A character that Windows-1250
// cannot hold, and any malformed UTF-8 sequence, becomes "?".
void dopiszWindows1250(std::string& out, std::string_view utf8);
// Windows-1250 bytes as UTF-8; a byte that the code page leaves without a
// character becomes U+FFFD.
std::string zWindows1250(std::string_view bajty);

} // namespace czasomer
