#pragma once

#include "core/historia.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace czasomer::historia {

// One event as the history keeps it: what identifies it (the same event
// saved again replaces its copy), its name and date, and each competitor's
// result.
struct Zawody {
    std::string klucz; // the run's first press: its monotonic moment and time of day
    std::string nazwa;
    std::string data; // YYYY-MM-DD
    struct Wynik {
        std::string tozsamosc; // empty: no history for them
        std::uint32_t numer = 0;
        std::string nazwisko;
        std::string kategoria;
        std::uint32_t okrazenia = 0;
        std::optional<std::int64_t> czasNs; // none: a status or no time
        std::optional<std::int64_t> dziesiate;
        std::string status; // "NU", "DSQ", "NS", or empty
        std::uint32_t miejsce = 0;
        bool operator==(const Wynik&) const = default;
    };
    std::vector<Wynik> wyniki;
    bool operator==(const Zawody&) const = default;
};

// An event in the list of the history: "Historia…".
struct Pozycja {
    std::int64_t id = 0;
    std::string nazwa;
    std::string data;
    std::int64_t zawodnikow = 0;
};

// One event of a competitor's: "Historia zawodnika".
struct WpisZawodnika {
    std::string data;
    std::string nazwa;
    std::optional<std::int64_t> dziesiate;
    std::string status;
    std::uint32_t miejsce = 0;
};

// The history in an SQLite file through Qt SQL: written only by the
// history's actions, each in one transaction, with a WAL journal, the file
// its owner's alone. A lock held by another copy of the program is waited
// for up to 5 s. A file that is no database, or a damaged one, is kept aside
// under a name of its own, never written over, and a new one is begun. Every
// failure is told in Polish.
class BazaHistorii {
public:
    ~BazaHistorii();
    BazaHistorii(const BazaHistorii&) = delete;
    BazaHistorii& operator=(const BazaHistorii&) = delete;

    // `$XDG_DATA_HOME/czasomer/historia.sqlite`.
    static QString domyslnaSciezka();
    // A school's one history on a PostgreSQL server (Qt SQL's QPSQL driver),
    // in the same tables: its host (a name, an address, or the folder of its
    // Unix socket), port (0: libpq's default), database and user. The password
    // is never in the settings: libpq reads it from ~/.pgpass.
    struct Serwer {
        QString host;
        int port = 0;
        QString baza;
        QString uzytkownik;
    };
    static std::unique_ptr<BazaHistorii> otworzSerwer(const Serwer& serwer, QString& blad);
    // The database at `sciezka`, its folder made; none, with `blad` said,
    // when it cannot be opened. `uwaga` tells a damaged file kept aside.
    static std::unique_ptr<BazaHistorii> otworz(const QString& sciezka, QString& blad,
                                                QString& uwaga);

    // The event saved, replacing any earlier copy of it; false with `blad`.
    bool zapisz(const Zawody& z, QString& blad);
    // Every event, the newest first.
    std::vector<Pozycja> lista(QString& blad);
    std::optional<Zawody> wczytaj(std::int64_t id, QString& blad);
    bool usun(std::int64_t id, QString& blad);
    // The norms' CSV as "Normy…" read it, kept with the history; none before.
    bool zapiszNormy(const std::string& csv, QString& blad);
    std::optional<std::string> normy(QString& blad);
    // Every event of one competitor's, by date.
    std::vector<WpisZawodnika> zawodnik(const std::string& tozsamosc, QString& blad);
    // The events of one name, as the records are counted from them.
    std::vector<ZawodyHistorii> historia(const std::string& nazwa, QString& blad);

private:
    explicit BazaHistorii(QString polaczenie);
    QString polaczenie_;
};

} // namespace czasomer::historia
