// The journal reader on raw bytes: whatever a file holds.
#include "dziennik/dziennik_wiersze.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    const czasomer::OdczytDziennika o =
        czasomer::czytajWiersze(std::string_view(reinterpret_cast<const char*>(dane), rozmiar));
    // What the reader promises whatever it read: one value of each kind a record.
    if (o.czasy.size() != o.szczegoly.size() || o.interwaly.size() != o.szczegoly.size() ||
        o.szczegoly.size() > std::size_t(czasomer::Pomiar::NajwiekszaIloscCzasow)) {
        std::abort();
    }
    return 0;
}
