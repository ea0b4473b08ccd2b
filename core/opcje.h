#pragma once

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

} // namespace czasomer
