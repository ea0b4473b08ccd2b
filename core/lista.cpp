/*
 * Builds the text of recorded times. Both public functions hand a record to dopiszWiersz, which
 * appends the columns chosen by the CzyPodawac flags and, if asked, the note, so a lone row reads
 * the same as that row in a list with notes. Line ends are added by strCzasyZebrane alone.
 */
#include "lista.h"

#include "formatowanie.h"

namespace czasomer {

namespace {

void dopiszWiersz(std::string& tekst, const Pomiar& pomiar, const OpcjeZapisu& opcje,
                  const UstawieniaRegionalne& u, std::int32_t i, bool zOpisami) {
    const auto k = std::size_t(i);
    if (opcje.CzyPodawacNumerKolejny) {
        dopiszNumerKolejny(tekst, i);
    }
    if (opcje.CzyPodawacCzas) {
        dopiszCzasZapisu(tekst, pomiar.Czasy()[k], u);
    }
    if (opcje.CzyPodawacMiedzyczas) {
        dopiszMiedzyczas(tekst, pomiar.Interwaly()[k], u);
    }
    if (zOpisami && !pomiar.Szczegoly()[k].opis.empty()) {
        tekst += "  ";
        tekst += pomiar.Szczegoly()[k].opis;
    }
}

} // namespace

std::string strCzasyZebrane(const Pomiar& pomiar, const OpcjeZapisu& opcje,
                            const UstawieniaRegionalne& u, std::int32_t indeksPoczatkowy,
                            std::string_view koniecWiersza, bool zOpisami) {
    const std::int32_t pierwszy = indeksPoczatkowy < 1 ? 1 : indeksPoczatkowy;
    const std::int32_t ostatni = pomiar.IloscCzasow() - 1;
    std::string tekst;
    // Zero or one record puts ostatni at -1 or 0, below the smallest pierwszy of 1; leaving here
    // also keeps a negative count out of the size_t cast below.
    if (pierwszy > ostatni) {
        return tekst;
    }
    // A full row is at most about 40 bytes.
    tekst.reserve(std::size_t(ostatni - pierwszy + 1) * 40);
    for (std::int32_t i = pierwszy; i <= ostatni; ++i) {
        dopiszWiersz(tekst, pomiar, opcje, u, i, zOpisami);
        tekst += koniecWiersza;
    }
    return tekst;
}

std::string strWierszZapisu(const Pomiar& pomiar, const OpcjeZapisu& opcje,
                            const UstawieniaRegionalne& u, std::int32_t indeks) {
    std::string tekst;
    if (indeks >= 1 && indeks < pomiar.IloscCzasow()) {
        dopiszWiersz(tekst, pomiar, opcje, u, indeks, true);
    }
    return tekst;
}

} // namespace czasomer
