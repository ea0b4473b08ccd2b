#pragma once

#include "support/suma_dziennika.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace czasomer::fuzz {

// The fuzzer's bytes as journal lines that each pass their checksum, so that
// it reaches the values behind it: every line gets " #" and its FNV-1a sum,
// and the first byte picks the header (version 1, 2 or 3, or none).
inline std::string zSumami(std::string_view dane) {
    static constexpr const char* Naglowki[] = {"czasomer-dziennik 1", "czasomer-dziennik 2",
                                               "czasomer-dziennik 3", ""};
    std::string tekst;
    const auto dopisz = [&tekst](std::string_view linia) { tekst += testy::zSuma(linia); };
    if (dane.empty()) {
        return tekst;
    }
    if (const char* naglowek = Naglowki[std::uint8_t(dane.front()) % 4]; *naglowek) {
        dopisz(naglowek);
    }
    dane.remove_prefix(1);
    for (std::size_t koniec = dane.find('\n'); !dane.empty(); koniec = dane.find('\n')) {
        dopisz(dane.substr(0, koniec));
        dane.remove_prefix(koniec == std::string_view::npos ? dane.size() : koniec + 1);
    }
    return tekst;
}

} // namespace czasomer::fuzz
