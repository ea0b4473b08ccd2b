#pragma once

#include "core/ustawienia.h"

#include <string>

namespace czasomer::testy {

inline UstawieniaRegionalne ustawieniaKropka() {
    return {".", ",", "HH:mm:ss", "AM", "PM"};
}

// Polish: decimal comma, a no-break space between thousands.
inline UstawieniaRegionalne ustawieniaPolskie() {
    return {",", "\u00A0", "HH:mm:ss", "AM", "PM"};
}

// A text as Polish settings write it: decimal comma, no-break space between thousands.
inline std::string poPolsku(const std::string& s) {
    std::string wynik;
    for (const char c : s) {
        if (c == '.') {
            wynik += ',';
        } else if (c == ',') {
            wynik += "\u00A0";
        } else {
            wynik += c;
        }
    }
    return wynik;
}

} // namespace czasomer::testy
