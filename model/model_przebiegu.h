#pragma once

#include "core/druzyny.h"
#include "core/meta.h"
#include "core/statystyka.h"
#include "core/wyniki.h"
#include "core/wyswietlacz.h"
#include "przebieg/przebieg.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace czasomer::ui {

// What changed among the records, as a window follows it.
struct ZmianaZapisow {
    std::int32_t od = 0;   // the first record that is not what it was
    bool dopisane = false; // the records from `od` on were appended; those before stay
    bool nowe = false;     // the whole store is new: emptied, or put back from a journal
    // Records changed in place from `od` on, as many as before; 0: the
    // records from `od` on may be others.
    std::int32_t ile = 0;
};

// The run as the windows show it. It follows the run's announcements once,
// keeps what is derived from them (the statistics of the splits, the elapsed
// time the latest tick read), and tells the windows in signals of what they
// show; the windows read it and keep no figure of their own.
class ModelPrzebiegu : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ModelPrzebiegu)

public:
    // Follows `przebieg`, which it shows read-only.
    explicit ModelPrzebiegu(Przebieg& przebieg, QObject* rodzic = nullptr);

    const Przebieg& przebieg() const { return przebieg_; }
    const Pomiar& pomiar() const { return przebieg_.pomiar(); }
    const OpcjeZapisu& opcje() const { return przebieg_.opcje(); }
    const UstawieniaRegionalne& ustawienia() const { return przebieg_.ustawienia(); }
    const StatystykaMiedzyczasow& statystyka() const { return statystyka_; }

    bool trwa() const { return pomiar().PomiarTrwa(); }
    // The elapsed time as the latest tick read it, in seconds: 0 until a
    // new run's first tick, and for a store emptied or put back.
    double odStartu() const { return odStartu_; }
    // The same in the tenths that the big readout shows.
    std::int64_t dziesiate() const { return dziesiateSekundy(odStartu_); }
    // The wall clock's time of day at the latest tick, in seconds since midnight.
    double czasDnia() const { return czasDnia_; }
    // The tick (Tykanie's): the clock at `teraz` and, while the run goes on,
    // the elapsed time.
    void tyknij(const Odczyt& teraz);

    const std::optional<std::int32_t>& cel() const { return przebieg_.czasDocelowy(); }
    StanCelu stanCelu() const { return czasomer::stanCelu(dziesiate(), cel()); }

    // The latest record when it is a split, by its index; -1 otherwise.
    std::int32_t ostatniMiedzyczas() const;
    // The latest split's difference from the split before it and from the
    // mean; none without two splits or when the latest record is a start.
    std::optional<double> odPoprzedniego() const;
    std::optional<double> odSredniej() const;
    // The latest split as the big readout shows it: "Zapis 4: 1,5 s", and its
    // differences: "−0,5 s od poprzedniego   −0,3 s od średniej"; empty
    // without them.
    QString tekstZapisu() const;
    QString tekstRoznic() const;
    // Whether any record has a note.
    bool saOpisy() const;

    // The finish's reading of the latest run with the start list: read again
    // at the first call after a change of the records or of the list (the
    // records appended alone), so that it costs nothing while no window asks
    // for it.
    const Meta& meta() const;
    // The results by category, the same way: read again, the changed
    // competitors alone, at the first call after a change.
    const Wyniki& wyniki() const;
    // The team scores of each category (by its place in wyniki().kategorie()),
    // the same way: read afresh at the first call after a change of the
    // results; none without a team column.
    const std::vector<std::vector<WynikDruzyny>>& druzyny() const;

signals:
    void zapisy(const czasomer::ui::ZmianaZapisow& zmiana);
    void zatrzymany();
    // The elapsed time's tenth changed.
    void czasZmieniony();
    // The clock ticked while the run is timed (about ten times a second):
    // what has to happen some time soon happens here, without a timer's
    // wake-up of its own.
    void tykniete();
    // Every tick: czasDnia() and, while the run is timed, odStartu() as read now.
    void zegar();
    void celZmieniony();
    void listaZmieniona();
    void statusZmieniony(std::uint32_t numer);

private:
    void pokaz(const Zmiana& zmiana);
    void ustawOdStartu(double sekundy);

    const Przebieg& przebieg_;
    StatystykaMiedzyczasow statystyka_;
    double odStartu_ = 0;
    double czasDnia_ = 0;
    mutable Meta meta_;
    // Since meta_ was read: nothing (Meta::koniec()), records appended from
    // here on, or anything else (-1).
    mutable std::int32_t metaAktualnaDo_ = -1;
    mutable Wyniki wyniki_;
    mutable bool wynikiAktualne_ = false;
    mutable std::vector<std::vector<WynikDruzyny>> druzyny_;
    mutable bool druzynyAktualne_ = false;
};

} // namespace czasomer::ui
