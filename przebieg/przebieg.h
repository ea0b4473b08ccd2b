#pragma once

#include "core/lista_startowa.h"
#include "core/opcje.h"
#include "core/opis.h"
#include "core/pomiar.h"
#include "core/ustawienia.h"
#include "dziennik/dziennik.h"
#include "dziennik/dziennik_wiersze.h"
#include "kolejka_zapisow.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace czasomer {

// What one change of the run did, announced once to everything that shows or
// keeps the run.
struct Zmiana {
    enum class Rodzaj {
        Dopisane,    // records appended, from `od` on
        Zmienione,   // the records from `od` on are not what they were
        Zastapione,  // the whole store is new: emptied, or put back from a journal
        Zatrzymanie, // the run stopped; the records stay as they are
        Opcje,       // the columns
        Folder,      // the save folder
        Cel,         // the target time
        Lista,       // the start list
        Status,      // a competitor's status, by `numer`
    };
    Rodzaj rodzaj = Rodzaj::Zastapione;
    std::int32_t od = 0;
    // Zmienione: how many records changed in place, as many as before (0:
    // the store from `od` on may be another), and whether only their notes
    // or numbers did, every time as it was.
    std::int32_t ile = 0;
    bool teSameCzasy = false;
    std::uint32_t numer = 0;

    bool operator==(const Zmiana&) const = default;
};

// How the program names record i to the user (menus, dialog titles): by the
// number the list shows it with, its index; the first record, a start that
// the list does not show, is "start". With `dopelniacz`, in the genitive
// ("zapisu 3", "startu").
std::string nazwaZapisu(std::int32_t i, bool dopelniacz = false);

// What a helper's page asks for, each action with the identity the page
// gave it (core/zrodlo.h) and the moment of its tap on our monotonic clock.
struct AkcjaPomocnika {
    enum class Rodzaj {
        Zapis, // a split
        Numer, // a number for the finish, as the finish window's field takes it
        Fala,  // a wave start of `kategorie`
    };
    Rodzaj rodzaj = Rodzaj::Zapis;
    std::string id = {};
    Chwila chwila{};
    std::uint32_t numer = 0;
    std::vector<std::string> kategorie = {};
};

// What became of it.
struct OdpowiedzPomocnikowi {
    enum class Wynik {
        Przyjeta,    // done now
        JuzPrzyjeta, // its identity was taken before: nothing done again
        Odrzucona,   // not done, for `powod`
    };
    Wynik wynik = Wynik::Odrzucona;
    std::string powod = {};  // in Polish, lower case: "bieg jest zatrzymany"
    std::int32_t zapis = -1; // the record it made or numbered
};

// One run of the program: the stopwatch with its records, the columns, the
// save folder, the journal and the saves asked for. Every change goes through
// it and is announced to the observers, the journal first; whatever the source
// of a press, it enters through nacisnij() with the moment of its event.
class Przebieg {
public:
    using Obserwator = std::function<void(const Zmiana&)>;

    explicit Przebieg(ZrodloCzasu zrodlo = odczytZegarow,
                      UstawieniaRegionalne ustawienia = UstawieniaRegionalne{},
                      KolejkaZapisow::Zapisujacy zapisujacy = zapiszAtomowo);
    // Every save asked for is written first, for at most
    // KolejkaZapisow::NaKoniec; a journal whose every record a file holds is
    // removed, unless a save is still under way.
    ~Przebieg();

    Przebieg(const Przebieg&) = delete;
    Przebieg& operator=(const Przebieg&) = delete;

    const Pomiar& pomiar() const { return pomiar_; }
    const OpcjeZapisu& opcje() const { return opcje_; }
    const std::string& folder() const { return folder_; }
    const UstawieniaRegionalne& ustawienia() const { return ustawienia_; }
    const Dziennik* dziennik() const { return dziennik_.get(); }
    Dziennik* dziennik() { return dziennik_.get(); }

    void obserwuj(Obserwator obserwator);

    Nacisniecie nacisnij(std::optional<ZnacznikZdarzenia> znacznik = std::nullopt);
    // A press sent by the command line or another process, at the moment it
    // read there where it sent one.
    Nacisniecie nacisnijPolecenie(std::optional<ChwilaPolecenia> polecenie);
    void zatrzymaj();
    void wyczysc();

    // Mending. Each change of the records or of the run's state above can be
    // taken back, the latest first, up to NajdluzszaHistoria of them, and
    // done again until the next change.
    static constexpr std::size_t NajdluzszaHistoria = 1000;
    // The longest note, in characters.
    static constexpr std::size_t NajdluzszyOpis = czasomer::NajdluzszyOpis;
    // Deletes record i (Pomiar::Usun).
    void usun(std::int32_t i);
    // The note of record i: one line of printable characters (opisJednejLinii),
    // at most NajdluzszyOpis of them.
    void opisz(std::int32_t i, const std::string& opis);
    bool cofnij();
    bool ponow();
    // What cofnij() and ponow() would take back or do again, as a menu names
    // it ("zapis 12", "czyszczenie"); empty when there is nothing.
    std::string doCofniecia() const;
    std::string doPonowienia() const;
    // The columns take effect at the next press (the list) and the next save (the file).
    void ustawOpcje(const OpcjeZapisu& opcje);
    void ustawFolder(std::string folder);
    // The target time that the run is counted down to, in whole seconds; none at first.
    const std::optional<std::int32_t>& czasDocelowy() const { return czasDocelowy_; }
    void ustawCzasDocelowy(std::optional<std::int32_t> sekund);
    // The competitors; kept whole in the journal at each change.
    const ListaStartowa& lista() const { return lista_; }
    void ustawListe(ListaStartowa lista);
    // The list replaced as one step that Cofnij takes back (a file read,
    // "Nowa lista"), named for the menu by `nazwa`.
    void zastapListe(ListaStartowa lista, std::string nazwa);
    // "Wyniki oficjalne", kept with the list.
    void ustawOficjalne(bool oficjalne);
    // "Punktacja drużyn": the rules of the team scores, kept with the list.
    void ustawZasadyDruzyn(ZasadyDruzyn zasady);
    // The status of the competitor with this number, a change that can be
    // taken back; nothing for a number the list does not have.
    void ustawStatus(std::uint32_t numer, Status status);
    // The finish. Record i's competitor number (0 takes it off), a change
    // that can be taken back.
    void numeruj(std::int32_t i, std::uint32_t numer);
    // A number typed at the finish: it goes to the oldest record of the run
    // that waits for one (Meta::oczekujacy); when none waits, a press at the
    // moment of its event records a split with it. The record numbered; -1
    // when the press found the store full.
    std::int32_t numerNaMecie(std::uint32_t numer,
                              std::optional<ZnacznikZdarzenia> znacznik = std::nullopt);
    // A press that is the start of these categories (a wave start).
    Nacisniecie startFali(std::vector<std::string> kategorie,
                          std::optional<ZnacznikZdarzenia> znacznik = std::nullopt);
    // A press that is the late start of the competitor of this number: their
    // time counts from it. Only while a run is timed: Pominiete otherwise.
    Nacisniecie spoznionyStart(std::uint32_t numer,
                               std::optional<ZnacznikZdarzenia> znacznik = std::nullopt);
    // An action of a helper's page. A split goes in among the records of the
    // latest run by the moment of its tap, which must lie within that run
    // (from its start, to its stop when it has stopped) and not after now (a
    // later one counts now); a number goes to the record that waits for one,
    // or when none waits is a split of its own at its moment; a wave start
    // starts the run when none is timed. Each identity is done once: the
    // program keeps those it has taken, in the journal too. The helper is
    // known by the page's part of it.
    OdpowiedzPomocnikowi pomocnik(const AkcjaPomocnika& akcja);
    // Puts back what a journal of an ended run kept, stopped.
    void przywroc(const OdczytDziennika& odczyt);
    // The journal of this run; it is given at once what the run now holds.
    // True once that is on the disk.
    bool ustawDziennik(std::unique_ptr<Dziennik> dziennik);
    // Called on the journal's thread whenever bladDziennika() changes.
    void ustawBudzikDziennika(std::function<void()> budzik);
    // The errno of the journal's latest failed write; 0 while it keeps up or
    // when there is no journal.
    int bladDziennika() const;

    std::string sciezkaPlikuCzasow() const;
    // Asks for czasy.txt from the whole store; false, and nothing asked,
    // while the latest interval is 0.
    bool zapiszPlikCzasow();
    void eksportujCsv(std::string sciezka);
    // Called on the writing thread whenever a save has ended.
    void ustawBudzik(std::function<void()> budzik);
    // The saves ended since the last call, in the order they were asked for;
    // the journal is told what each successful czasy.txt holds.
    std::vector<WykonanyZapis> odbierzZapisy();
    bool dokonczZapisy(std::chrono::milliseconds najdluzej = std::chrono::hours(24 * 365));

private:
    // A press whose record `dopisz` completes before anyone hears of it.
    Nacisniecie nacisnij(std::optional<ZnacznikZdarzenia> znacznik,
                         const std::function<void(SzczegolyRekordu&)>& dopisz);
    // A press the stopwatch took becomes a step of the history, announced;
    // `dopisz` completes its record first.
    Nacisniecie zapamietajNacisniecie(const StanPomiaru& przed, Nacisniecie wynik,
                                      const std::function<void(SzczegolyRekordu&)>& dopisz = {});
    // A split at a moment already past, in its place by moment (Pomiar::Wstaw),
    // completed by `dopisz`; the record, or -1 with `powod` said.
    std::int32_t wstaw(Chwila chwila, const std::function<void(SzczegolyRekordu&)>& dopisz,
                       std::string& powod);
    OdpowiedzPomocnikowi wykonajPomocnika(const AkcjaPomocnika& akcja, std::uint32_t zrodlo);
    std::int32_t startFaliPomocnika(const AkcjaPomocnika& akcja, std::uint32_t zrodlo,
                                    std::string& powod);
    void przyjmijTozsamosc(const std::string& id);
    // Whether `chwila` is not after the latest run's end: the run is timed,
    // or it stopped after that moment.
    bool doZatrzymania(Chwila chwila) const;

    // One change that can be taken back: the records it replaced from `od`
    // on, those it put in their place, and the run's state before and after.
    struct Krok {
        std::string nazwa;
        std::int32_t od = 0;
        std::vector<Rekord> przed;
        std::vector<Rekord> po;
        StanPomiaru stanPrzed;
        StanPomiaru stanPo;
        // A competitor's status it set instead: their number, and the
        // status before and after.
        struct ZmianaStatusu {
            std::uint32_t numer = 0;
            Status przed = Status::Brak;
            Status po = Status::Brak;
        };
        std::optional<ZmianaStatusu> status = std::nullopt;
        // The start list it replaced instead: the list before and after.
        struct ZmianaListy {
            ListaStartowa przed;
            ListaStartowa po;
        };
        std::shared_ptr<const ZmianaListy> lista = nullptr;
    };
    void zapamietaj(Krok krok);
    // Moves the latest step of `skad` to `dokad`, taking it back (wstecz) or
    // doing it again; false when `skad` is empty.
    bool przestaw(std::deque<Krok>& skad, std::deque<Krok>& dokad, bool wstecz);
    // The journal's lines for a change: the records `stare` replaced by
    // `nowe`, and the run stopped or going on again where `przed` had it otherwise.
    void zmianaDoDziennika(const std::vector<Rekord>& stare, const std::vector<Rekord>& nowe,
                           const StanPomiaru& przed);
    // Puts `nowe` in place of `ile` records from `od` on, and the run in
    // `stan`, and journals it; the caller announces it once the history is
    // what the change left.
    void zastosuj(std::int32_t od, std::size_t ile, const std::vector<Rekord>& nowe,
                  const StanPomiaru& stan);
    void oglos(const Zmiana& zmiana);
    void doDziennika(const Zmiana& zmiana);
    void rekordyDoDziennika(std::int32_t od);
    // The lines of the notes, numbers and wave starts of a record that are
    // not what they were in `bylo`.
    void dopiskiDoDziennika(const SzczegolyRekordu& s, const SzczegolyRekordu& bylo);

    Pomiar pomiar_;
    const UstawieniaRegionalne ustawienia_;
    OpcjeZapisu opcje_;
    std::string folder_;
    std::optional<std::int32_t> czasDocelowy_;
    ListaStartowa lista_;
    // Records at the start of the store that a file already held when it was put back.
    std::int32_t zapisanePrzywrocone_ = 0;
    // The notes of a store put back were in a CSV file.
    bool opisyZapisanePrzywrocone_ = false;
    std::unique_ptr<Dziennik> dziennik_;
    std::function<void()> budzikDziennika_;
    std::vector<Obserwator> obserwatorzy_;
    // The moment of the latest stop, while the run it stopped is the latest.
    std::optional<std::int64_t> zatrzymanieNs_;
    // The helpers' identities taken, in the order taken, and each helper's
    // page, in the order first heard from.
    std::vector<std::string> przyjeteKolejno_;
    std::unordered_set<std::string> przyjete_;
    std::vector<std::string> pomocnicy_;
    std::deque<Krok> historia_;
    std::deque<Krok> ponowienia_;
    KolejkaZapisow zapisy_;
};

} // namespace czasomer
