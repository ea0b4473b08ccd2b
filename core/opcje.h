#pragma once

#include <array>

namespace czasomer {

// Which columns the window list (CzyPodawac...) and the times file
// (CzyZapisywac...) carry. All of them are on when the program starts.
struct OpcjeZapisu {
    bool CzyPodawacNumerKolejny = true;
    bool CzyPodawacCzas = true;
    bool CzyPodawacMiedzyczas = true;
    bool CzyZapisywacNumerKolejny = true;
    bool CzyZapisywacCzas = true;
    bool CzyZapisywacMiedzyczas = true;

    bool operator==(const OpcjeZapisu&) const = default;
};

// Every flag, in one order for everything that goes through them all: the
// window list's three (number, time, split), then the file's three.
inline constexpr std::array<bool OpcjeZapisu::*, 6> FlagiOpcji = {
    &OpcjeZapisu::CzyPodawacNumerKolejny, &OpcjeZapisu::CzyPodawacCzas,
    &OpcjeZapisu::CzyPodawacMiedzyczas,   &OpcjeZapisu::CzyZapisywacNumerKolejny,
    &OpcjeZapisu::CzyZapisywacCzas,       &OpcjeZapisu::CzyZapisywacMiedzyczas,
};

} // namespace czasomer
