#include "lista.h"

#include "formatowanie.h"

namespace czasomer {

std::string strCzasyZebrane(const Pomiar& pomiar, const OpcjeZapisu& opcje,
                            const UstawieniaRegionalne& u, std::int32_t indeksPoczatkowy,
                            std::string_view koniecWiersza, bool zOpisami) {
    const std::int32_t pierwszy = indeksPoczatkowy < 1 ? 1 : indeksPoczatkowy;
    const std::int32_t ostatni = pomiar.IloscCzasow() - 1;
    std::string tekst;
    if (pierwszy > ostatni) {
        return tekst;
    }
    // A full row is at most about 40 bytes.
    tekst.reserve(std::size_t(ostatni - pierwszy + 1) * 40);
    const auto& czasy = pomiar.Czasy();
    const auto& interwaly = pomiar.Interwaly();
    for (std::int32_t i = pierwszy; i <= ostatni; ++i) {
        if (opcje.CzyPodawacNumerKolejny) {
            dopiszNumerKolejny(tekst, i);
        }
        if (opcje.CzyPodawacCzas) {
            dopiszCzasZapisu(tekst, czasy[std::size_t(i)], u);
        }
        if (opcje.CzyPodawacMiedzyczas) {
            dopiszMiedzyczas(tekst, interwaly[std::size_t(i)], u);
        }
        if (zOpisami && !pomiar.Szczegoly()[std::size_t(i)].opis.empty()) {
            tekst += "  ";
            tekst += pomiar.Szczegoly()[std::size_t(i)].opis;
        }
        tekst += koniecWiersza;
    }
    return tekst;
}

} // namespace czasomer
