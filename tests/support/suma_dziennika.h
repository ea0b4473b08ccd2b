#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace czasomer::testy {

// A journal line as a program writes it: its FNV-1a checksum and a line end.
inline std::string zSuma(std::string_view linia) {
    std::uint32_t h = 2166136261u;
    for (const char c : linia) {
        h = (h ^ std::uint8_t(c)) * 16777619u;
    }
    char suma[16];
    std::snprintf(suma, sizeof suma, " #%08x\n", h);
    return std::string(linia) + suma;
}

} // namespace czasomer::testy
