/*
 * Turns the run's announcements into signals and keeps the figures derived from its records.
 * pokaz() first marks what has gone stale and only then emits, so a slot that asks at once gets
 * fresh answers. The costly readings wait for a caller and build on each other: druzyny() asks
 * wyniki(), which asks meta().
 */
#include "model_przebiegu.h"

#include "core/formatowanie.h"
#include "tekst.h"

#include <algorithm>

namespace czasomer::ui {

ModelPrzebiegu::ModelPrzebiegu(Przebieg& przebieg, QObject* rodzic)
    : QObject(rodzic), przebieg_(przebieg) {
    statystyka_.przelicz(pomiar());
    przebieg.obserwuj([this](const Zmiana& zmiana) { pokaz(zmiana); });
}

void ModelPrzebiegu::pokaz(const Zmiana& zmiana) {
    using R = Zmiana::Rodzaj;
    if (zmiana.rodzaj == R::Dopisane) {
        // Several appends before a reading keep the earliest start: from 5 and then from 6 leaves
        // 5, so no record is skipped. A value of -1 is lower still and goes on asking for a full
        // reading.
        metaAktualnaDo_ = std::min(metaAktualnaDo_, zmiana.od);
    } else if (zmiana.rodzaj == R::Zmienione || zmiana.rodzaj == R::Zastapione ||
               zmiana.rodzaj == R::Lista) {
        metaAktualnaDo_ = -1;
    }
    // A status changes the results but not the reading in meta_, which therefore stays valid.
    if (zmiana.rodzaj == R::Dopisane || zmiana.rodzaj == R::Zmienione ||
        zmiana.rodzaj == R::Zastapione || zmiana.rodzaj == R::Lista || zmiana.rodzaj == R::Status) {
        wynikiAktualne_ = false;
        druzynyAktualne_ = false;
    }
    switch (zmiana.rodzaj) {
    case R::Dopisane:
        statystyka_.dolicz(pomiar(), zmiana.od);
        // A new run counts from 0.
        if (pomiar().Szczegoly().back().start) {
            ustawOdStartu(0);
        }
        emit zapisy({zmiana.od, true, false});
        break;
    case R::Zmienione:
        if (!zmiana.teSameCzasy) {
            statystyka_.przelicz(pomiar());
        }
        emit zapisy({zmiana.od, false, false, zmiana.ile});
        break;
    case R::Zastapione:
        statystyka_.przelicz(pomiar());
        ustawOdStartu(0);
        emit zapisy({0, false, true});
        break;
    case R::Zatrzymanie:
        emit zatrzymany();
        break;
    case R::Cel:
        emit celZmieniony();
        break;
    case R::Lista:
        emit listaZmieniona();
        break;
    case R::Status:
        emit statusZmieniony(zmiana.numer);
        break;
    case R::Opcje:
    case R::Folder:
        break;
    }
}

void ModelPrzebiegu::tyknij(const Odczyt& teraz) {
    czasDnia_ = teraz.czasDnia;
    // Once the run is stopped the elapsed time stays at its last reading, while the clock still
    // moves.
    if (trwa()) {
        ustawOdStartu(pomiar().SekundyOdStartu(teraz.monotoniczny));
        emit tykniete();
    }
    emit zegar();
}

void ModelPrzebiegu::ustawOdStartu(double sekundy) {
    const std::int64_t przed = dziesiate();
    odStartu_ = sekundy;
    // Slots hear only of a change they can show: going from 1.21 to 1.23 s stays silent, going on
    // to 1.41 s emits.
    if (dziesiate() != przed) {
        emit czasZmieniony();
    }
}

QString ModelPrzebiegu::tekstZapisu() const {
    const std::int32_t ostatni = ostatniMiedzyczas();
    if (ostatni < 0) {
        return {};
    }
    return QStringLiteral("Zapis %1: %2 s")
        .arg(ostatni)
        .arg(zUtf8(FormatujLiczbe(pomiar().Interwaly()[std::size_t(ostatni)], WzorSekundGrupowany,
                                  ustawienia())));
}

QString ModelPrzebiegu::tekstRoznic() const {
    const auto poprzedni = odPoprzedniego();
    if (!poprzedni) {
        return {};
    }
    // odSredniej() has a value whenever odPoprzedniego() has one, as both need a latest split and
    // at least two splits; hence no second check.
    return zUtf8(strRoznica(*poprzedni, ustawienia())) + QStringLiteral(" od poprzedniego   ") +
           zUtf8(strRoznica(*odSredniej(), ustawienia())) + QStringLiteral(u" od średniej");
}

std::int32_t ModelPrzebiegu::ostatniMiedzyczas() const {
    const std::int32_t ostatni = pomiar().IloscCzasow() - 1;
    // The count is tested first because back() needs a non-empty list. With a start, two splits
    // and a new start, the latest record is 3 but the last split is 2, so the answer is -1.
    return statystyka_.ilosc() > 0 && statystyka_.rekordy().back() == ostatni ? ostatni : -1;
}

std::optional<double> ModelPrzebiegu::odPoprzedniego() const {
    const std::size_t n = statystyka_.ilosc();
    if (ostatniMiedzyczas() < 0 || n < 2) {
        return std::nullopt;
    }
    return statystyka_.miedzyczasy()[n - 1] - statystyka_.miedzyczasy()[n - 2];
}

std::optional<double> ModelPrzebiegu::odSredniej() const {
    if (ostatniMiedzyczas() < 0 || statystyka_.ilosc() < 2) {
        return std::nullopt;
    }
    return statystyka_.miedzyczasy().back() - statystyka_.srednia();
}

const Meta& ModelPrzebiegu::meta() const {
    // With 7 records, -1 reads all of them, 5 adds only records 5 and 6, and 7 does nothing.
    if (metaAktualnaDo_ < 0) {
        meta_.przelicz(pomiar(), przebieg_.lista());
    } else if (metaAktualnaDo_ < pomiar().IloscCzasow()) {
        meta_.dolicz(pomiar(), przebieg_.lista(), metaAktualnaDo_);
    }
    metaAktualnaDo_ = pomiar().IloscCzasow();
    return meta_;
}

const Wyniki& ModelPrzebiegu::wyniki() const {
    if (!wynikiAktualne_) {
        wyniki_.odswiez(meta(), przebieg_.lista());
        wynikiAktualne_ = true;
    }
    return wyniki_;
}

const std::vector<std::vector<WynikDruzyny>>& ModelPrzebiegu::druzyny() const {
    if (!druzynyAktualne_) {
        druzyny_ = czasomer::druzyny(wyniki(), przebieg_.lista());
        druzynyAktualne_ = true;
    }
    return druzyny_;
}

bool ModelPrzebiegu::saOpisy() const {
    const auto& s = pomiar().Szczegoly();
    return std::any_of(s.begin(), s.end(),
                       [](const SzczegolyRekordu& r) { return !r.opis.empty(); });
}

} // namespace czasomer::ui
