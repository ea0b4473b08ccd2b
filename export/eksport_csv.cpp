#include "eksport_csv.h"

#include "core/formatowanie.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace czasomer {

namespace {

constexpr std::string_view Naglowki[] = {"Nr", "Godzina", "Międzyczas, s", "Od startu, s"};

// The field, quoted (with its quotes doubled) when it holds the separator, a
// quote or a line end.
void dopiszPole(std::string& out, std::string_view pole, char separator) {
    if (pole.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos) {
        out += pole;
        return;
    }
    out += '"';
    for (const char c : pole) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

std::string liczba(float v, const UstawieniaRegionalne& u) {
    char bufor[32];
    const auto wynik = std::to_chars(bufor, bufor + sizeof bufor, v);
    std::string tekst(bufor, wynik.ptr);
    if (const auto kropka = tekst.find('.'); kropka != std::string::npos) {
        tekst.replace(kropka, 1, u.separatorDziesietny);
    }
    return tekst;
}

std::string godzina(float czasDnia) {
    // A time a hair below midnight stays in its day.
    const auto ms = std::min<std::int64_t>(std::llround(double(czasDnia) * 1000), 86'399'999);
    std::string s;
    const auto sekundy = static_cast<std::int32_t>(ms / 1000);
    dopiszDwieCyfry(s, sekundy / 3600);
    s += ':';
    dopiszDwieCyfry(s, sekundy / 60 % 60);
    s += ':';
    dopiszDwieCyfry(s, sekundy % 60);
    s += '.';
    const auto tysieczne = static_cast<int>(ms % 1000);
    s += char('0' + tysieczne / 100);
    dopiszDwieCyfry(s, tysieczne % 100);
    return s;
}

std::string tabela(const Pomiar& pomiar, const UstawieniaRegionalne& u, char separator) {
    std::string out;
    const auto wiersz = [&](const std::string_view(&pola)[4]) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (i > 0) {
                out += separator;
            }
            dopiszPole(out, pola[i], separator);
        }
        out += "\r\n";
    };
    wiersz(Naglowki);
    // A run starts at a record of interval 0; the time since its start adds up
    // the intervals after it.
    double odStartu = 0;
    for (std::int32_t k = 0; k < pomiar.IloscCzasow(); ++k) {
        const float interwal = pomiar.Interwaly()[std::size_t(k)];
        odStartu = interwal == 0.0f ? 0.0 : odStartu + double(interwal);
        const std::string pola[] = {FormatujLiczbe(k + 1), godzina(pomiar.Czasy()[std::size_t(k)]),
                                    liczba(interwal, u), liczba(float(odStartu), u)};
        wiersz({pola[0], pola[1], pola[2], pola[3]});
    }
    return out;
}

} // namespace

std::string bajtyCsv(const Pomiar& pomiar, const UstawieniaRegionalne& u) {
    return tabela(pomiar, u, u.separatorDziesietny == "," ? ';' : ',');
}

std::string tabelaTsv(const Pomiar& pomiar, const UstawieniaRegionalne& u) {
    return tabela(pomiar, u, '\t');
}

} // namespace czasomer
