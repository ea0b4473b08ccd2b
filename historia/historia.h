#pragma once

#include "baza_historii.h"
#include "core/historia.h"
#include "model/model_przebiegu.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace czasomer::historia {

// What became of one of the history's actions, and what to tell of it.
struct Zapis {
    bool zapisane = false;
    QString tekst;
};

// The history as the program uses it: the database opened when first
// needed (and read only when its file is there), the latest run's results
// kept at "Zapisz do historii", and each competitor's record and previous
// time beside the results, read at the first need after each change of the
// start list: never at the start before anything asks, never at a press.
class Historia : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Historia)

public:
    // The history in the SQLite file `sciezka`, or on the server that
    // czasomer.conf names (historia/serwer/host, port, baza, uzytkownik; the
    // database named makes it the server's).
    Historia(const ui::ModelPrzebiegu& model, QString sciezka, QObject* rodzic = nullptr);
    ~Historia() override;

    // The latest run's results kept (its earlier copy replaced).
    Zapis zapisz();

    // Whether earlier events of the list's name are known: the results show
    // "Rekord", "Poprzednio" and "Nowy rekord".
    bool saRekordy() const;
    // By the competitor's place in the start list, with their result now.
    Porownanie porownanie(std::size_t zawodnik) const;

    // "Historia…": the events kept, the newest first; one read whole; one
    // deleted, its copy kept for the session so that the latest deleted can
    // be put back.
    std::vector<Pozycja> lista(QString& blad) const;
    std::optional<Zawody> wczytaj(std::int64_t id, QString& blad) const;
    Zapis usun(std::int64_t id);
    Zapis przywrocUsuniete();
    bool saUsuniete() const { return !usuniete_.empty(); }

    // "Normy…": the norms of a CSV file's bytes, kept with the history; what
    // to tell (the rows passed over, or why nothing was read).
    Zapis ustawNormy(const std::string& bajty);
    // Whether norms are known: the results show "Ocena".
    bool saOceny() const;
    // The grade of the competitor's time now; empty for none.
    std::string ocena(std::size_t zawodnik) const;
    // "Historia zawodnika": every event of the competitor's (by their place in
    // the list), by date; none without an identity.
    std::vector<WpisZawodnika> zawodnika(std::size_t zawodnik, QString& blad) const;
    // Both for every competitor, as the results' file and printout take them.
    DodatkiHistorii dodatki() const;

signals:
    // The records were read again: the results' columns may change.
    void rekordyZmienione();
    // A finisher's result, just given, beats their record: "Rekord życiowy!
    // 12 Kowalska Zofia, 0:00:09,3".
    void nowyRekord(const QString& tekst);

private:
    // The database, opened at the first call; none, with `blad`, when it cannot be.
    BazaHistorii* baza(QString& blad) const;
    // At a change of the list: the identities anew, the history to be read
    // again when first asked for.
    void wczytajRekordy();
    // The events of the list's name and the norms, read from the database
    // at the first need after a change of the list (never at the start
    // before anything asks, never at a press).
    void przeczytaj() const;
    // After a change of the records: who has just beaten their record.
    void sprawdzNowe(const ui::ZmianaZapisow& zmiana);
    // The records of the run now: counted again from the history read when
    // the run is another than at the latest count.
    void przygotujRekordy() const;
    // The latest run's first record; none before a press.
    const SzczegolyRekordu* startBiegu() const;
    // What tells the latest run apart, the same however late it is asked,
    // after midnight or a restart too: its first press's monotonic moment and
    // time of day, as the journal keeps them; empty before a press.
    std::string klucz() const;
    // The day of the latest run's first press, YYYY-MM-DD.
    std::string dataStartu() const;

    const ui::ModelPrzebiegu& model_;
    QString sciezka_;
    std::optional<BazaHistorii::Serwer> serwer_;
    // Whether there is a history to read: its file, or a server.
    bool jest() const;
    mutable std::unique_ptr<BazaHistorii> baza_;
    mutable bool przeczytana_ = false;
    mutable bool normyPrzeczytane_ = false;
    mutable std::vector<ZawodyHistorii> historia_; // the events of the list's name
    mutable std::vector<Norma> normy_;
    std::vector<Zawody> usuniete_;        // deleted this session, the latest last
    std::vector<std::string> tozsamosci_; // by competitor; empty: no history for them
    mutable std::optional<std::pair<std::int64_t, std::int64_t>> biegRekordow_;
    mutable RekordyHistorii rekordy_;
    mutable bool saRekordy_ = false;
};

} // namespace czasomer::historia
