/*
 * Holds one timed run together with its start list, options, undo history, journal and queue of
 * file saves. A change first alters pomiar_ or lista_, is remembered as a Krok if it can be
 * undone, and is then announced through oglos, which writes the journal before it calls the
 * observers. Changes to existing records are the exception: they write their own journal lines
 * beforehand, and doDziennika skips their announcement. Saves are written by zapisy_ in the
 * background and count as saved in the journal only when odbierzZapisy collects their results. A
 * journal of an ended run comes in through przywroc, and ustawDziennik copies the whole present
 * state into a new one.
 */
#include "przebieg.h"

#include "core/meta.h"
#include "core/zrodlo.h"
#include "pliki/eksport_csv.h"
#include "pliki/plik_czasow.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace czasomer {

// Record 0 is the start and has a word of its own. dopelniacz picks the form that follows a noun:
// "usunięcie startu" or "usunięcie zapisu 3", against plain "start" and "zapis 3".
std::string nazwaZapisu(std::int32_t i, bool dopelniacz) {
    if (i == 0) {
        return dopelniacz ? "startu" : "start";
    }
    return (dopelniacz ? "zapisu " : "zapis ") + std::to_string(i);
}

Przebieg::Przebieg(ZrodloCzasu zrodlo, UstawieniaRegionalne ustawienia,
                   KolejkaZapisow::Zapisujacy zapisujacy)
    : pomiar_(std::move(zrodlo)), ustawienia_(std::move(ustawienia)),
      zapisy_(std::move(zapisujacy)) {}

Przebieg::~Przebieg() {
    // Both wake-up callbacks are dropped first, so that nothing is called back while the object is
    // being taken down.
    zapisy_.ustawBudzik({});
    if (dziennik_) {
        dziennik_->ustawBudzik({});
    }
    // A save that hangs (a network folder gone) is left to the system; the
    // journal keeps what it was to write.
    if (!zapisy_.dokoncz(KolejkaZapisow::NaKoniec)) {
        return;
    }
    // Collecting the results marks the finished saves in the journal, which the count of unsaved
    // records below depends on.
    odbierzZapisy();
    // The journal is removed only when no record is unsaved and its own writing succeeded;
    // otherwise it stays for a later start to offer back.
    if (dziennik_ && dziennik_->niezapisane() == 0 && dziennik_->oproznij()) {
        dziennik_->usun();
    }
}

void Przebieg::obserwuj(Obserwator obserwator) {
    obserwatorzy_.push_back(std::move(obserwator));
}

// The journal comes first, so an observer that reacts to the change finds it already journaled.
// Observers are called in the order they were added.
void Przebieg::oglos(const Zmiana& zmiana) {
    doDziennika(zmiana);
    for (const auto& o : obserwatorzy_) {
        o(zmiana);
    }
}

// Journals the records from od to the end as new ones. The record's line goes before its notes,
// which refer to it by id; comparing with an empty SzczegolyRekordu writes only the notes that
// differ from the defaults.
void Przebieg::rekordyDoDziennika(std::int32_t od) {
    for (std::int32_t i = od; i < pomiar_.IloscCzasow(); ++i) {
        const auto k = std::size_t(i);
        const SzczegolyRekordu& s = pomiar_.Szczegoly()[k];
        dziennik_->rekord(pomiar_.Czasy()[k], pomiar_.Interwaly()[k], s);
        dopiskiDoDziennika(s, SzczegolyRekordu{});
    }
}

// Writes one line for each field that differs between s and bylo. A note that was emptied differs
// too, so its clearing is journaled.
void Przebieg::dopiskiDoDziennika(const SzczegolyRekordu& s, const SzczegolyRekordu& bylo) {
    if (s.opis != bylo.opis) {
        dziennik_->opis(s.id, s.opis);
    }
    if (s.numer != bylo.numer) {
        dziennik_->numer(s.id, s.numer);
    }
    if (s.fala != bylo.fala) {
        dziennik_->fala(s.id, s.fala);
    }
    if (s.spozniony != bylo.spozniony) {
        dziennik_->spozniony(s.id, s.spozniony);
    }
    if (s.zrodlo != bylo.zrodlo) {
        dziennik_->zrodlo(s.id, s.zrodlo);
    }
}

// Journals the replacement of stare by nowe, matched by id. Removing record 3 of five gives stare
// {3, 4} and nowe {the old 4}: one delete for the removed id and one insert that overwrites the
// other. Call it after pomiar_ has changed, since the new running state is read from there and
// compared with przed.
void Przebieg::zmianaDoDziennika(const std::vector<Rekord>& stare, const std::vector<Rekord>& nowe,
                                 const StanPomiaru& przed) {
    if (!dziennik_) {
        return;
    }
    // A record put back or changed takes the place of the one of its
    // identity; only those that do not come back are deleted.
    for (const Rekord& r : stare) {
        const auto id = r.szczegoly.id;
        if (std::none_of(nowe.begin(), nowe.end(),
                         [id](const Rekord& n) { return n.szczegoly.id == id; })) {
            dziennik_->usuniecie(id);
        }
    }
    for (const Rekord& r : nowe) {
        dziennik_->wstawienie(r);
        dopiskiDoDziennika(r.szczegoly, SzczegolyRekordu{});
    }
    // Only a real switch between running and stopped gets a line; undoing a stop, for example,
    // writes a resume.
    if (przed.pomiarTrwa != pomiar_.PomiarTrwa()) {
        if (pomiar_.Zatrzymany()) {
            dziennik_->zatrzymanie();
        } else {
            dziennik_->wznowienie();
        }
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
        break; // its lines went in with the change (zmianaDoDziennika)
    case Zmiana::Rodzaj::Zastapione:
        // A new store: the journal has it afresh.
        dziennik_->wyczyszczenie();
        rekordyDoDziennika(0);
        if (pomiar_.IloscCzasow() > 0 && pomiar_.Zatrzymany()) {
            dziennik_->zatrzymanie(); // a store put back is stopped
        }
        // Counted back from the journal's present number, past the records no file holds: with
        // five records of which three were saved, the mark lies 5 - 3 = 2 below that number.
        if (zapisanePrzywrocone_ > 0) {
            dziennik_->zapis(dziennik_->numer() -
                             std::uint64_t(pomiar_.IloscCzasow() - zapisanePrzywrocone_));
        }
        if (opisyZapisanePrzywrocone_) {
            dziennik_->zapisCsv(dziennik_->numerOpisu());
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
    case Zmiana::Rodzaj::Cel:
        dziennik_->cel(czasDocelowy_);
        break;
    case Zmiana::Rodzaj::Lista:
    case Zmiana::Rodzaj::Status:
        // A change of one status also writes the whole list.
        dziennik_->lista(lista_);
        break;
    }
}

Nacisniecie Przebieg::nacisnij(std::optional<ZnacznikZdarzenia> znacznik) {
    return nacisnij(znacznik, {});
}

Nacisniecie Przebieg::nacisnij(std::optional<ZnacznikZdarzenia> znacznik,
                               const std::function<void(SzczegolyRekordu&)>& dopisz) {
    // Taken before the press changes anything, because the undo step must hold the earlier state.
    const StanPomiaru przed = pomiar_.Stan();
    return zapamietajNacisniecie(przed, pomiar_.StartZapis(znacznik), dopisz);
}

Nacisniecie Przebieg::nacisnijPolecenie(std::optional<ChwilaPolecenia> polecenie) {
    const StanPomiaru przed = pomiar_.Stan();
    const Nacisniecie wynik = polecenie ? pomiar_.StartZapis(*polecenie) : pomiar_.StartZapis();
    return zapamietajNacisniecie(przed, wynik,
                                 [](SzczegolyRekordu& s) { s.zrodlo = ZrodloPolecenie; });
}

// The common end of every kind of press. It expects pomiar_ to have taken the press already, so
// the new record is the last one; przed is the state from before it.
Nacisniecie Przebieg::zapamietajNacisniecie(const StanPomiaru& przed, Nacisniecie wynik,
                                            const std::function<void(SzczegolyRekordu&)>& dopisz) {
    if (wynik == Nacisniecie::Start) {
        // The stop of the earlier stretch no longer limits the helpers' late taps, as the run is
        // timed again.
        zatrzymanieNs_.reset();
    }
    if (wynik != Nacisniecie::Pominiete) {
        const std::int32_t nowy = pomiar_.IloscCzasow() - 1;
        // The extra details go in before the step is remembered and announced, so that redo and
        // the journal both have them.
        if (dopisz) {
            Rekord r = pomiar_.RekordNr(nowy);
            dopisz(r.szczegoly);
            pomiar_.Zamien(nowy, 1, {r});
        }
        zapamietaj({nazwaZapisu(nowy), nowy, {}, {pomiar_.RekordNr(nowy)}, przed, pomiar_.Stan()});
        oglos({Zmiana::Rodzaj::Dopisane, nowy});
    }
    return wynik;
}

void Przebieg::ustawListe(ListaStartowa lista) {
    // Not undoable, unlike zastapListe, so the undo history is left as it is.
    lista_ = std::move(lista);
    oglos({Zmiana::Rodzaj::Lista});
}

void Przebieg::zastapListe(ListaStartowa lista, std::string nazwa) {
    // The run is not touched, so both states are the same and there are no records. The step keeps
    // both whole lists, and lista_ must be copied into it before the move below.
    Krok krok{std::move(nazwa), pomiar_.IloscCzasow(), {}, {}, pomiar_.Stan(), pomiar_.Stan()};
    krok.lista = std::make_shared<const Krok::ZmianaListy>(Krok::ZmianaListy{lista_, lista});
    lista_ = std::move(lista);
    zapamietaj(std::move(krok));
    oglos({Zmiana::Rodzaj::Lista});
}

void Przebieg::ustawOficjalne(bool oficjalne) {
    if (lista_.oficjalne() != oficjalne) {
        // Announced only on a real change, which spares the journal a copy of the same list.
        lista_.ustawOficjalne(oficjalne);
        oglos({Zmiana::Rodzaj::Lista});
    }
}

void Przebieg::ustawZasadyDruzyn(ZasadyDruzyn zasady) {
    const ZasadyDruzyn przed = lista_.zasadyDruzyn();
    lista_.ustawZasadyDruzyn(std::move(zasady));
    // Compares what the list has actually kept, not what was passed in.
    if (lista_.zasadyDruzyn() != przed) {
        oglos({Zmiana::Rodzaj::Lista});
    }
}

void Przebieg::ustawStatus(std::uint32_t numer, Status status) {
    const Zawodnik* z = lista_.znajdz(numer);
    if (!z || z->status == status) {
        return;
    }
    // The step is built before the list changes, because z points into the list and its old status
    // is needed for undo.
    Krok krok{"status zawodnika " + std::to_string(numer),
              pomiar_.IloscCzasow(),
              {},
              {},
              pomiar_.Stan(),
              pomiar_.Stan(),
              Krok::ZmianaStatusu{numer, z->status, status}};
    lista_.ustawStatus(numer, status);
    zapamietaj(std::move(krok));
    Zmiana zmiana{Zmiana::Rodzaj::Status};
    zmiana.numer = numer;
    oglos(zmiana);
}

void Przebieg::numeruj(std::int32_t i, std::uint32_t numer) {
    // An index out of range or a number above the largest is ignored without a word; 0 is let
    // through.
    if (i < 0 || i >= pomiar_.IloscCzasow() || numer > ListaStartowa::NajwiekszyNumer) {
        return;
    }
    Rekord rekord = pomiar_.RekordNr(i);
    if (rekord.szczegoly.numer == numer) {
        return;
    }
    Krok krok{"numer " + nazwaZapisu(i, true), i, {rekord}, {}, pomiar_.Stan(), {}};
    rekord.szczegoly.numer = numer;
    krok.po = {rekord};
    // With the same state on both sides and only the number changed, zastosuj takes its notes-only
    // path and journals a single number line.
    krok.stanPo = krok.stanPrzed;
    zastosuj(i, 1, krok.po, krok.stanPo);
    zapamietaj(std::move(krok));
    oglos({Zmiana::Rodzaj::Zmienione, i, 1, true});
}

// Gives the number to the record that waits for one, or else makes a new record that carries it.
// Returns the record's index, or -1 when the press was skipped.
std::int32_t Przebieg::numerNaMecie(std::uint32_t numer,
                                    std::optional<ZnacznikZdarzenia> znacznik) {
    if (const std::int32_t i = zapisOczekujacy(pomiar_); i >= 0) {
        numeruj(i, numer);
        return i;
    }
    const Nacisniecie wynik = nacisnij(znacznik, [numer](SzczegolyRekordu& s) { s.numer = numer; });
    return wynik == Nacisniecie::Pominiete ? -1 : pomiar_.IloscCzasow() - 1;
}

Nacisniecie Przebieg::startFali(std::vector<std::string> kategorie,
                                std::optional<ZnacznikZdarzenia> znacznik) {
    // The lambda moves the categories out, so it may run only once; zapamietajNacisniecie calls it
    // at most once.
    return nacisnij(znacznik, [&kategorie](SzczegolyRekordu& s) { s.fala = std::move(kategorie); });
}

Nacisniecie Przebieg::spoznionyStart(std::uint32_t numer,
                                     std::optional<ZnacznikZdarzenia> znacznik) {
    // Not a start of the run: a stopped one stays stopped.
    if (numer == 0 || pomiar_.Zatrzymany()) {
        return Nacisniecie::Pominiete;
    }
    return nacisnij(znacznik, [numer](SzczegolyRekordu& s) { s.spozniony = numer; });
}

// Puts a record at a past moment, among the existing ones if need be. Returns its index, or -1
// with the reason in powod, in which case nothing has changed.
std::int32_t Przebieg::wstaw(Chwila chwila, const std::function<void(SzczegolyRekordu&)>& dopisz,
                             std::string& powod) {
    const std::int32_t n = pomiar_.IloscCzasow();
    const Odczyt teraz = pomiar_.Teraz();
    // A moment ahead of this clock is taken as now.
    chwila = std::min(chwila, teraz.monotoniczny);
    if (n == Pomiar::NajwiekszaIloscCzasow) {
        powod = "lista zapisów jest pełna";
        return -1;
    }
    if (!doZatrzymania(chwila)) {
        powod = n == 0 ? "bieg się jeszcze nie zaczął" : "bieg jest zatrzymany";
        return -1;
    }
    const StanPomiaru przed = pomiar_.Stan();
    const std::int32_t i = pomiar_.MiejsceWstawienia(chwila);
    if (i < 0) {
        powod = "chwila sprzed startu biegu";
        return -1;
    }
    // Everything from the place of insertion on goes into the step. With n = 5 and i = 3, two
    // records are kept from before and three (n + 1 - i) from after.
    Krok krok{nazwaZapisu(i), i, pomiar_.Rekordy(i, n - i), {}, przed, {}};
    pomiar_.Wstaw(chwila, teraz);
    Rekord r = pomiar_.RekordNr(i);
    dopisz(r.szczegoly);
    // Replaced with its details filled in before krok.po is read, or redo would bring the record
    // back without them.
    pomiar_.Zamien(i, 1, {r});
    krok.po = pomiar_.Rekordy(i, n + 1 - i);
    krok.stanPo = pomiar_.Stan();
    // After every record while the run is timed, it is journaled as a press is.
    const bool dopisany = i == n && przed.pomiarTrwa;
    // Either this or the Dopisane announcement journals the record, never both. A record put at
    // the end of a stopped run takes this path too.
    if (!dopisany) {
        zmianaDoDziennika(krok.przed, krok.po, przed);
    }
    zapamietaj(std::move(krok));
    oglos({dopisany ? Zmiana::Rodzaj::Dopisane : Zmiana::Rodzaj::Zmienione, i});
    return i;
}

// Whether a record at this moment still belongs to the run: while it is timed, yes; once stopped,
// only up to and including the moment of the stop, and with no such moment known, no.
bool Przebieg::doZatrzymania(Chwila chwila) const {
    return pomiar_.PomiarTrwa() || (zatrzymanieNs_ && nanosekundy(chwila) <= *zatrzymanieNs_);
}

// The set finds repeats quickly, while przyjeteKolejno_ keeps the order for a later journal. A
// helper's position in pomocnicy_ is the number stored in its records' zrodlo, so entries are only
// appended here, and replaying the identities in the same order gives the same numbers.
void Przebieg::przyjmijTozsamosc(const std::string& id) {
    if (!przyjete_.insert(id).second) {
        return;
    }
    przyjeteKolejno_.push_back(id);
    const std::string_view strona = stronaTozsamosci(id);
    if (std::find(pomocnicy_.begin(), pomocnicy_.end(), strona) == pomocnicy_.end()) {
        pomocnicy_.emplace_back(strona);
    }
    if (dziennik_) {
        dziennik_->pomocnik(id);
    }
}

// Carries out a helper's action at most once. A repeat of an accepted id is answered JuzPrzyjeta
// without a second record, whereas a rejected id is not remembered and may be sent again.
OdpowiedzPomocnikowi Przebieg::pomocnik(const AkcjaPomocnika& akcja) {
    using Wynik = OdpowiedzPomocnikowi::Wynik;
    if (!poprawnaTozsamosc(akcja.id)) {
        return {Wynik::Odrzucona, "nieprawidłowy identyfikator"};
    }
    if (przyjete_.contains(akcja.id)) {
        return {Wynik::JuzPrzyjeta};
    }
    const auto strona = std::find(pomocnicy_.begin(), pomocnicy_.end(), stronaTozsamosci(akcja.id));
    // The limit stops only new helpers; those already known go on.
    if (strona == pomocnicy_.end() && pomocnicy_.size() >= NajwiecejPomocnikow) {
        return {Wynik::Odrzucona, "zbyt wielu pomocników"};
    }
    // For a new helper strona is the end, so nr equals the present size, the very place where
    // przyjmijTozsamosc will append it. With two helpers known, the third gets 2.
    const auto nr = std::uint32_t(strona - pomocnicy_.begin());
    // The record and the identity reach the journal together.
    if (dziennik_) {
        dziennik_->zacznijRazem();
    }
    OdpowiedzPomocnikowi o = wykonajPomocnika(akcja, ZrodloPomocnika + nr);
    if (o.wynik == Wynik::Przyjeta) {
        przyjmijTozsamosc(akcja.id);
    }
    if (dziennik_) {
        dziennik_->skonczRazem();
    }
    return o;
}

// Does the work without looking at the identity. The outcome follows from o.zapis: an index means
// accepted, a negative one rejected with the reason in o.powod.
OdpowiedzPomocnikowi Przebieg::wykonajPomocnika(const AkcjaPomocnika& a, std::uint32_t zrodlo) {
    using Wynik = OdpowiedzPomocnikowi::Wynik;
    OdpowiedzPomocnikowi o;
    switch (a.rodzaj) {
    case AkcjaPomocnika::Rodzaj::Zapis:
        o.zapis = wstaw(
            a.chwila, [zrodlo](SzczegolyRekordu& s) { s.zrodlo = zrodlo; }, o.powod);
        break;
    case AkcjaPomocnika::Rodzaj::Numer:
        if (a.numer == 0 || a.numer > ListaStartowa::NajwiekszyNumer) {
            return {Wynik::Odrzucona, "nieprawidłowy numer"};
        }
        if (const std::int32_t i = zapisOczekujacy(pomiar_); i >= 0) {
            // The waiting record keeps its own time and source; the action's moment is used only
            // when a new record is made below.
            numeruj(i, a.numer);
            o.zapis = i;
            break;
        }
        o.zapis = wstaw(
            a.chwila,
            [&a, zrodlo](SzczegolyRekordu& s) {
                s.zrodlo = zrodlo;
                s.numer = a.numer;
            },
            o.powod);
        break;
    case AkcjaPomocnika::Rodzaj::Fala:
        o.zapis = startFaliPomocnika(a, zrodlo, o.powod);
        break;
    }
    o.wynik = o.zapis >= 0 ? Wynik::Przyjeta : Wynik::Odrzucona;
    return o;
}

// Starts a wave for the given categories, each of which must be on the start list now. Within the
// run it is inserted like any other record; otherwise it starts the timing.
std::int32_t Przebieg::startFaliPomocnika(const AkcjaPomocnika& a, std::uint32_t zrodlo,
                                          std::string& powod) {
    if (a.kategorie.empty()) {
        powod = "nie wybrano kategorii";
        return -1;
    }
    const std::vector<std::string> kategorie = lista_.kategorie();
    for (const std::string& k : a.kategorie) {
        if (std::find(kategorie.begin(), kategorie.end(), k) == kategorie.end()) {
            powod = "nie ma kategorii " + k;
            return -1;
        }
    }
    const auto dopisz = [&a, zrodlo](SzczegolyRekordu& s) {
        s.zrodlo = zrodlo;
        s.fala = a.kategorie;
    };
    if (doZatrzymania(a.chwila)) {
        return wstaw(a.chwila, dopisz, powod);
    }
    // No run is timed: the wave starts one at its moment, unless a record
    // came after it.
    const Odczyt teraz = pomiar_.Teraz();
    const Chwila chwila = std::min(a.chwila, teraz.monotoniczny);
    const auto& sz = pomiar_.Szczegoly();
    // Only a moment strictly before the last record is refused; an equal one passes.
    if (!sz.empty() && nanosekundy(chwila) < sz.back().chwilaNs) {
        powod = "chwila sprzed ostatniego zapisu";
        return -1;
    }
    const StanPomiaru przed = pomiar_.Stan();
    // ZapisWChwili has made the record by the time zapamietajNacisniecie adds the details, the
    // undo step and the announcement, just as for a press.
    const Nacisniecie wynik = pomiar_.ZapisWChwili(chwila, teraz);
    if (wynik == Nacisniecie::Pominiete) {
        powod = "lista zapisów jest pełna";
        return -1;
    }
    zapamietajNacisniecie(przed, wynik, dopisz);
    return pomiar_.IloscCzasow() - 1;
}

// Stopping a run that is not timed leaves the undo history and the remembered stop moment alone,
// but is announced all the same.
void Przebieg::zatrzymaj() {
    const StanPomiaru przed = pomiar_.Stan();
    pomiar_.Zatrzymaj();
    if (przed.pomiarTrwa) {
        // A helper's tap may be on its way from before the stop.
        zatrzymanieNs_ = nanosekundy(pomiar_.Teraz().monotoniczny);
        zapamietaj({"zatrzymanie", pomiar_.IloscCzasow(), {}, {}, przed, pomiar_.Stan()});
    }
    oglos({Zmiana::Rodzaj::Zatrzymanie});
}

void Przebieg::wyczysc() {
    // A clear taken back gives the records back stopped.
    pomiar_.Zatrzymaj();
    Krok krok{"czyszczenie", 0, pomiar_.Rekordy(0, pomiar_.IloscCzasow()), {}, pomiar_.Stan(), {}};
    pomiar_.Wyczysc();
    krok.stanPo = pomiar_.Stan();
    // Clearing an empty list leaves no step, so the redo steps survive it.
    if (!krok.przed.empty()) {
        zapamietaj(std::move(krok));
    }
    // Reset before the announcement, since doDziennika reads both to mark restored records and
    // notes as already saved, and those are gone now.
    zapisanePrzywrocone_ = 0;
    opisyZapisanePrzywrocone_ = false;
    zatrzymanieNs_.reset();
    oglos({Zmiana::Rodzaj::Zastapione});
}

// Removes one record as an undoable step; an index out of range is ignored.
void Przebieg::usun(std::int32_t i) {
    if (i < 0 || i >= pomiar_.IloscCzasow()) {
        return;
    }
    // The step holds the removed record and the one after it, if there is one. Of five records,
    // removing number 3 keeps two before and one after, and removing number 4 keeps one and none.
    const std::int32_t ile = std::min(2, pomiar_.IloscCzasow() - i);
    Krok krok{
        "usunięcie " + nazwaZapisu(i, true), i, pomiar_.Rekordy(i, ile), {}, pomiar_.Stan(), {}};
    pomiar_.Usun(i);
    krok.po = pomiar_.Rekordy(i, ile - 1);
    krok.stanPo = pomiar_.Stan();
    // Comes after Usun, as the state is compared with the one pomiar_ has now; the Zmienione
    // announcement will not journal this.
    zmianaDoDziennika(krok.przed, krok.po, krok.stanPrzed);
    zapamietaj(std::move(krok));
    oglos({Zmiana::Rodzaj::Zmienione, i});
}

void Przebieg::opisz(std::int32_t i, const std::string& opis) {
    if (i < 0 || i >= pomiar_.IloscCzasow()) {
        return;
    }
    Rekord rekord = pomiar_.RekordNr(i);
    std::string nowy = opisJednejLinii(opis, NajdluzszyOpis);
    // Compared after the text was brought to one line and to length, so a note that ends up the
    // same makes no step.
    if (nowy == rekord.szczegoly.opis) {
        return;
    }
    Krok krok{"opis " + nazwaZapisu(i, true), i, {rekord}, {}, pomiar_.Stan(), {}};
    rekord.szczegoly.opis = std::move(nowy);
    krok.po = {rekord};
    krok.stanPo = krok.stanPrzed;
    zastosuj(i, 1, krok.po, krok.stanPo);
    zapamietaj(std::move(krok));
    oglos({Zmiana::Rodzaj::Zmienione, i, 1, true});
}

// Adds a step and drops the oldest one past the limit. The redo steps are thrown away because
// their indexes and states fit only the run as it was before this change.
void Przebieg::zapamietaj(Krok krok) {
    historia_.push_back(std::move(krok));
    if (historia_.size() > NajdluzszaHistoria) {
        historia_.pop_front();
    }
    ponowienia_.clear();
}

bool Przebieg::cofnij() {
    return przestaw(historia_, ponowienia_, true);
}

bool Przebieg::ponow() {
    return przestaw(ponowienia_, historia_, false);
}

namespace {

// Whether the records differ in their notes or numbers alone.
bool teSameCzasy(const std::vector<Rekord>& a, const std::vector<Rekord>& b) {
    // This form of std::equal is also false when the two lists differ in length.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Rekord& x, const Rekord& y) {
        return x.czas == y.czas && x.interwal == y.interwal &&
               x.szczegoly.chwilaNs == y.szczegoly.chwilaNs &&
               x.szczegoly.czasDniaUs == y.szczegoly.czasDniaUs &&
               x.szczegoly.start == y.szczegoly.start && x.szczegoly.id == y.szczegoly.id;
    });
}

} // namespace

// Moves the last step from one stack to the other and applies its earlier or later side. The step
// is not altered, so it can go back and forth; false means there was nothing to move.
bool Przebieg::przestaw(std::deque<Krok>& skad, std::deque<Krok>& dokad, bool wstecz) {
    if (skad.empty()) {
        return false;
    }
    dokad.push_back(std::move(skad.back()));
    skad.pop_back();
    const Krok& k = dokad.back();
    // Steps of the list and of a status do not concern the records, so they end before the run is
    // touched.
    if (k.lista) {
        lista_ = wstecz ? k.lista->przed : k.lista->po;
        oglos({Zmiana::Rodzaj::Lista});
        return true;
    }
    if (k.status) {
        lista_.ustawStatus(k.status->numer, wstecz ? k.status->przed : k.status->po);
        Zmiana zmiana{Zmiana::Rodzaj::Status};
        zmiana.numer = k.status->numer;
        oglos(zmiana);
        return true;
    }
    if (wstecz) {
        // Undo replaces as many records as the change left with those it found, and redo the
        // reverse. Taking back a removal with two records before and one after replaces one record
        // by two.
        zastosuj(k.od, k.po.size(), k.przed, k.stanPrzed);
    } else {
        zastosuj(k.od, k.przed.size(), k.po, k.stanPo);
    }
    // With equal counts the observers learn how many records changed in place; 0 tells them that
    // the later ones have moved.
    const bool wMiejscu = k.przed.size() == k.po.size();
    oglos({Zmiana::Rodzaj::Zmienione, k.od, wMiejscu ? std::int32_t(k.po.size()) : 0,
           teSameCzasy(k.przed, k.po)});
    return true;
}

std::string Przebieg::doCofniecia() const {
    return historia_.empty() ? std::string() : historia_.back().nazwa;
}

std::string Przebieg::doPonowienia() const {
    return ponowienia_.empty() ? std::string() : ponowienia_.back().nazwa;
}

// Puts nowe in place of ile records from od, restores the given state and journals the difference.
// Numbering, noting, undo and redo all go through here.
void Przebieg::zastosuj(std::int32_t od, std::size_t ile, const std::vector<Rekord>& nowe,
                        const StanPomiaru& stan) {
    const StanPomiaru przed = pomiar_.Stan();
    // Notes and numbers alone are journaled as such: czasy.txt, which has
    // neither, still holds the records.
    bool tylkoDopiski = ile == nowe.size() && przed == stan;
    // Copies the five note fields from the new record into the present one; if the two are then
    // equal, nothing but notes differs. The first record that fails ends the check.
    for (std::size_t j = 0; tylkoDopiski && j < ile; ++j) {
        Rekord r = pomiar_.RekordNr(od + std::int32_t(j));
        r.szczegoly.opis = nowe[j].szczegoly.opis;
        r.szczegoly.numer = nowe[j].szczegoly.numer;
        r.szczegoly.fala = nowe[j].szczegoly.fala;
        r.szczegoly.spozniony = nowe[j].szczegoly.spozniony;
        r.szczegoly.zrodlo = nowe[j].szczegoly.zrodlo;
        tylkoDopiski = r == nowe[j];
    }
    // What is replaced: for the journal's deletes, or the notes and numbers
    // that changed.
    const std::vector<Rekord> stare =
        dziennik_ ? pomiar_.Rekordy(od, std::int32_t(ile)) : std::vector<Rekord>{};
    pomiar_.Zamien(od, std::int32_t(ile), nowe);
    pomiar_.UstawStan(stan);
    if (tylkoDopiski) {
        for (std::size_t j = 0; dziennik_ && j < ile; ++j) {
            dopiskiDoDziennika(nowe[j].szczegoly, stare[j].szczegoly);
        }
        return;
    }
    // Has to follow UstawStan, because it compares przed with the state now in force.
    zmianaDoDziennika(stare, nowe, przed);
}

void Przebieg::ustawOpcje(const OpcjeZapisu& opcje) {
    // The field is set before the announcement, here and in the next two setters, because
    // doDziennika reads the field and not the message.
    opcje_ = opcje;
    oglos({Zmiana::Rodzaj::Opcje});
}

void Przebieg::ustawFolder(std::string folder) {
    folder_ = std::move(folder);
    oglos({Zmiana::Rodzaj::Folder});
}

void Przebieg::ustawCzasDocelowy(std::optional<std::int32_t> sekund) {
    czasDocelowy_ = sekund;
    oglos({Zmiana::Rodzaj::Cel});
}

// Takes over the run read from a journal. The records are announced last, when the options,
// folder, target and list are already in place for the observers.
void Przebieg::przywroc(const OdczytDziennika& odczyt) {
    pomiar_.Przywroc(odczyt.czasy, odczyt.interwaly, odczyt.szczegoly, odczyt.interwal);
    // The records a file already holds: five with two unsaved give 3. The min keeps the result
    // from going negative should the unsaved count exceed the records.
    zapisanePrzywrocone_ =
        pomiar_.IloscCzasow() -
        std::int32_t(std::min<std::size_t>(odczyt.niezapisane, std::size_t(pomiar_.IloscCzasow())));
    opisyZapisanePrzywrocone_ = !odczyt.opisyNiezapisane;
    // The old steps refer to records that have just been replaced.
    historia_.clear();
    ponowienia_.clear();
    // A run timed when its program ended takes the helpers' taps that were
    // on their way, up to now: when it ended is not known.
    zatrzymanieNs_ =
        odczyt.trwal ? std::optional(std::numeric_limits<std::int64_t>::max()) : std::nullopt;
    // In journal order, so that each helper gets back the number its restored records carry.
    for (const std::string& id : odczyt.pomocnicy) {
        przyjmijTozsamosc(id);
    }
    ustawOpcje(odczyt.opcje);
    // A folder or list that the journal does not have leaves the present one in force, whereas the
    // target time is taken over even when empty.
    if (odczyt.jestFolder) {
        ustawFolder(odczyt.folder);
    }
    ustawCzasDocelowy(odczyt.czasDocelowy);
    if (odczyt.jestLista) {
        ustawListe(odczyt.lista);
    }
    oglos({Zmiana::Rodzaj::Zastapione});
}

// Takes a journal, which must not be null, and writes the whole present state into it. This goes
// through doDziennika rather than oglos, because nothing has changed for the observers. Returns
// whether it all reached the disk.
bool Przebieg::ustawDziennik(std::unique_ptr<Dziennik> dziennik) {
    dziennik_ = std::move(dziennik);
    dziennik_->ustawBudzik(budzikDziennika_);
    doDziennika({Zmiana::Rodzaj::Opcje});
    doDziennika({Zmiana::Rodzaj::Folder});
    if (czasDocelowy_) {
        doDziennika({Zmiana::Rodzaj::Cel});
    }
    if (!lista_.pusta() || !lista_.nazwaZawodow().empty()) {
        doDziennika({Zmiana::Rodzaj::Lista});
    }
    doDziennika({Zmiana::Rodzaj::Zastapione});
    // The identities go in the order they were accepted, which the helpers' numbers depend on.
    for (const std::string& id : przyjeteKolejno_) {
        dziennik_->pomocnik(id);
    }
    const bool naDysku = dziennik_->oproznij();
    // The journal before it may have failed, or this one before anyone listened.
    if (budzikDziennika_) {
        budzikDziennika_();
    }
    return naDysku;
}

void Przebieg::ustawBudzikDziennika(std::function<void()> budzik) {
    // Kept here as well, so that a journal set later gets it too.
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

// Queues the save and returns at once; true does not mean that the file is written, which only
// odbierzZapisy tells. With an interval of 0 nothing is queued.
bool Przebieg::zapiszPlikCzasow() {
    if (pomiar_.Interwal() == 0.0f) {
        return false;
    }
    // The bytes and the journal's number are taken at the same moment, so records added while the
    // file is being written are not counted as saved.
    zapisy_.zlec({RodzajZapisu::PlikCzasow, sciezkaPlikuCzasow(),
                  bajtyPlikuCzasow(pomiar_, opcje_, ustawienia_),
                  dziennik_ ? std::optional(dziennik_->numer()) : std::nullopt});
    return true;
}

void Przebieg::eksportujCsv(std::string sciezka) {
    // A CSV file holds the notes; the records count as saved in czasy.txt only.
    zapisy_.zlec({RodzajZapisu::Csv, std::move(sciezka), bajtyCsv(pomiar_, ustawienia_, &lista_),
                  dziennik_ ? std::optional(dziennik_->numerOpisu()) : std::nullopt});
}

void Przebieg::ustawBudzik(std::function<void()> budzik) {
    zapisy_.ustawBudzik(std::move(budzik));
}

// Hands over the finished saves, failed ones included, and marks the successful ones in the
// journal. A failed save leaves its records unsaved there, and one requested without a journal has
// no number to mark.
std::vector<WykonanyZapis> Przebieg::odbierzZapisy() {
    std::vector<WykonanyZapis> wykonane = zapisy_.odbierz();
    for (const WykonanyZapis& w : wykonane) {
        if (dziennik_ && w.obejmuje && w.wynik.udany()) {
            if (w.rodzaj == RodzajZapisu::PlikCzasow) {
                dziennik_->zapis(*w.obejmuje);
            } else {
                dziennik_->zapisCsv(*w.obejmuje);
            }
        }
    }
    return wykonane;
}

bool Przebieg::dokonczZapisy(std::chrono::milliseconds najdluzej) {
    // Only waits: the results still have to be collected with odbierzZapisy before the journal
    // counts them.
    return zapisy_.dokoncz(najdluzej);
}

} // namespace czasomer
