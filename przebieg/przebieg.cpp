#include "przebieg.h"

#include "export/eksport_csv.h"
#include "export/plik_czasow.h"

#include <algorithm>
#include <utility>

namespace czasomer {

Przebieg::Przebieg(ZrodloCzasu zrodlo, UstawieniaRegionalne ustawienia,
                   KolejkaZapisow::Zapisujacy zapisujacy)
    : pomiar_(std::move(zrodlo)), ustawienia_(std::move(ustawienia)),
      zapisy_(std::move(zapisujacy)) {}

Przebieg::~Przebieg() {
    zapisy_.ustawBudzik({});
    if (dziennik_) {
        dziennik_->ustawBudzik({});
    }
    // A save that hangs (a network folder gone) is left to the system; the
    // journal keeps what it was to write.
    if (!zapisy_.dokoncz(KolejkaZapisow::NaKoniec)) {
        return;
    }
    odbierzZapisy();
    if (dziennik_ && dziennik_->niezapisane() == 0 && dziennik_->oproznij()) {
        dziennik_->usun();
    }
}

void Przebieg::obserwuj(Obserwator obserwator) {
    obserwatorzy_.push_back(std::move(obserwator));
}

void Przebieg::oglos(const Zmiana& zmiana) {
    doDziennika(zmiana);
    for (const auto& o : obserwatorzy_) {
        o(zmiana);
    }
}

void Przebieg::rekordyDoDziennika(std::int32_t od) {
    for (std::int32_t i = od; i < pomiar_.IloscCzasow(); ++i) {
        const auto k = std::size_t(i);
        dziennik_->rekord(pomiar_.Czasy()[k], pomiar_.Interwaly()[k], pomiar_.Szczegoly()[k]);
    }
}

void Przebieg::doDziennika(const Zmiana& zmiana) {
    if (!dziennik_) {
        return;
    }
    switch (zmiana.rodzaj) {
    case Zmiana::Rodzaj::Dopisane:
        rekordyDoDziennika(zmiana.od);
        break;
    case Zmiana::Rodzaj::Zmienione:
    case Zmiana::Rodzaj::Zastapione:
        // The journal knows only whole stores: it is written afresh.
        dziennik_->wyczyszczenie();
        rekordyDoDziennika(0);
        if (zapisanePrzywrocone_ > 0) {
            dziennik_->zapis(dziennik_->numer() -
                             std::uint64_t(pomiar_.IloscCzasow() - zapisanePrzywrocone_));
        }
        break;
    case Zmiana::Rodzaj::Zatrzymanie:
        dziennik_->zatrzymanie();
        break;
    case Zmiana::Rodzaj::Opcje:
        dziennik_->opcje(opcje_);
        break;
    case Zmiana::Rodzaj::Folder:
        dziennik_->folder(folder_);
        break;
    }
}

Nacisniecie Przebieg::nacisnij(std::optional<ZnacznikZdarzenia> znacznik) {
    const Nacisniecie wynik = pomiar_.StartZapis(znacznik);
    if (wynik != Nacisniecie::Pominiete) {
        oglos({Zmiana::Rodzaj::Dopisane, pomiar_.IloscCzasow() - 1});
    }
    return wynik;
}

void Przebieg::zatrzymaj() {
    pomiar_.Zatrzymaj();
    oglos({Zmiana::Rodzaj::Zatrzymanie});
}

void Przebieg::wyczysc() {
    pomiar_.Wyczysc();
    zapisanePrzywrocone_ = 0;
    oglos({Zmiana::Rodzaj::Zastapione});
}

void Przebieg::ustawOpcje(const OpcjeZapisu& opcje) {
    opcje_ = opcje;
    oglos({Zmiana::Rodzaj::Opcje});
}

void Przebieg::ustawFolder(std::string folder) {
    folder_ = std::move(folder);
    oglos({Zmiana::Rodzaj::Folder});
}

void Przebieg::przywroc(const OdczytDziennika& odczyt) {
    pomiar_.Przywroc(odczyt.czasy, odczyt.interwaly, odczyt.szczegoly, odczyt.interwal);
    zapisanePrzywrocone_ =
        pomiar_.IloscCzasow() -
        std::int32_t(std::min<std::size_t>(odczyt.niezapisane, std::size_t(pomiar_.IloscCzasow())));
    ustawOpcje(odczyt.opcje);
    if (odczyt.jestFolder) {
        ustawFolder(odczyt.folder);
    }
    oglos({Zmiana::Rodzaj::Zastapione});
}

bool Przebieg::ustawDziennik(std::unique_ptr<Dziennik> dziennik) {
    dziennik_ = std::move(dziennik);
    dziennik_->ustawBudzik(budzikDziennika_);
    doDziennika({Zmiana::Rodzaj::Opcje});
    doDziennika({Zmiana::Rodzaj::Folder});
    doDziennika({Zmiana::Rodzaj::Zastapione});
    const bool naDysku = dziennik_->oproznij();
    // The journal before it may have failed, or this one before anyone listened.
    if (budzikDziennika_) {
        budzikDziennika_();
    }
    return naDysku;
}

void Przebieg::ustawBudzikDziennika(std::function<void()> budzik) {
    budzikDziennika_ = std::move(budzik);
    if (dziennik_) {
        dziennik_->ustawBudzik(budzikDziennika_);
    }
}

int Przebieg::bladDziennika() const {
    return dziennik_ ? dziennik_->blad() : 0;
}

std::string Przebieg::sciezkaPlikuCzasow() const {
    return czasomer::sciezkaPlikuCzasow(folder_);
}

bool Przebieg::zapiszPlikCzasow() {
    if (pomiar_.Interwal() == 0.0f) {
        return false;
    }
    zapisy_.zlec({RodzajZapisu::PlikCzasow, sciezkaPlikuCzasow(),
                  bajtyPlikuCzasow(pomiar_, opcje_, ustawienia_),
                  dziennik_ ? std::optional(dziennik_->numer()) : std::nullopt});
    return true;
}

void Przebieg::eksportujCsv(std::string sciezka) {
    // A CSV file is not what the journal counts as saved.
    zapisy_.zlec(
        {RodzajZapisu::Csv, std::move(sciezka), bajtyCsv(pomiar_, ustawienia_), std::nullopt});
}

void Przebieg::ustawBudzik(std::function<void()> budzik) {
    zapisy_.ustawBudzik(std::move(budzik));
}

std::vector<WykonanyZapis> Przebieg::odbierzZapisy() {
    std::vector<WykonanyZapis> wykonane = zapisy_.odbierz();
    for (const WykonanyZapis& w : wykonane) {
        if (dziennik_ && w.obejmuje && w.wynik.udany()) {
            dziennik_->zapis(*w.obejmuje);
        }
    }
    return wykonane;
}

bool Przebieg::dokonczZapisy(std::chrono::milliseconds najdluzej) {
    return zapisy_.dokoncz(najdluzej);
}

} // namespace czasomer
