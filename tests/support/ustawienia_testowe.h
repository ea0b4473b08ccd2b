#pragma once

#include "core/ustawienia.h"

namespace czasomer::testy {

inline UstawieniaRegionalne ustawieniaKropka() {
    return {".", ",", "HH:mm:ss", "AM", "PM"};
}

// Polish: decimal comma, a no-break space between thousands.
inline UstawieniaRegionalne ustawieniaPolskie() {
    return {",", "\u00A0", "HH:mm:ss", "AM", "PM"};
}

} // namespace czasomer::testy
