#pragma once

#include "core/start.h"
#include "core/zegar.h"
#include "historia/historia.h"
#include "model/model_przebiegu.h"
#include "okno/pytania.h"
#include "platform/polecenia.h"
#include "przebieg/plan_odzyskiwania.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;

namespace czasomer::ui {

class SerwerPolecen;
class SkrotGlobalny;

// The program's commands, the one place where the run is changed: the actions
// of its menus, each with its name, caption and shortcut, enabled while it can
// be done, and those that change the run carried out here (the windows' own
// actions, which open a window, are the program's window registry's); and the
// one way in of a press, whatever its source (the window's button and keys,
// the big readout, the global shortcut, another process, the command line),
// with the moment of its event. Every window adds the same actions.
class Dzialania : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Dzialania)

public:
    // The one that changes `przebieg`, which `model` shows.
    Dzialania(const ModelPrzebiegu& model, Przebieg& przebieg, QObject* rodzic = nullptr);
    ~Dzialania() override;

    // The main window: the questions and messages of the commands show over
    // it, or over the program's window that is active; and what it tells of
    // the record that "Usuń zapis" and "Opis zapisu" act on (-1: none).
    void ustawOkno(QWidget& okno, std::function<std::int32_t()> wskazanyZapis);

    // A press at the moment of its input event (none: at the moment of handling).
    void nacisnij(std::optional<czasomer::ZnacznikZdarzenia> znacznik);
    // A press from another process or the command line, at the moment read
    // there when it sent one.
    void nacisnijPolecenie(std::optional<czasomer::ChwilaPolecenia> chwila);
    // The finish's presses: a number typed, to the record waiting for one or
    // with a press (Przebieg::numerNaMecie); a wave start of these categories.
    void numerNaMecie(std::uint32_t numer, std::optional<czasomer::ZnacznikZdarzenia> znacznik);
    void startFali(std::vector<std::string> kategorie,
                   std::optional<czasomer::ZnacznikZdarzenia> znacznik);
    // "Spóźniony start": the press the late start of the competitor of this
    // number, or of the one due at the start line (the latest whose start
    // has come). What to show at the start line: who and how late, or why
    // nothing was recorded.
    QString spoznionyStart(std::optional<std::uint32_t> numer,
                           std::optional<czasomer::ZnacznikZdarzenia> znacznik);
    // A helper's action from their page: a split, a number, a wave start,
    // each at the moment of its tap (Przebieg::pomocnik).
    czasomer::OdpowiedzPomocnikowi pomocnik(const czasomer::AkcjaPomocnika& akcja);
    // Record i given a number (0: taken off).
    void numeruj(std::int32_t i, std::uint32_t numer);
    // A start list file read in place of the list, all or nothing, as one
    // step that "Cofnij" takes back: whether it was, and what to tell of it.
    struct WczytanieListy {
        bool przyjete = false;
        QString stan;  // the list window's line: "Wczytano 28 zawodników; …"
        QString tekst; // a message to show, when any: the refusal or the rows passed over
    };
    WczytanieListy wczytajListe(const QString& plik);
    // "Nowa lista": the list emptied, as one step that "Cofnij" takes back.
    void nowaLista();
    // The start list as edited in its window (a competitor, the event's
    // name), a competitor's status, "Wyniki oficjalne".
    void ustawListe(ListaStartowa lista);
    void ustawStatus(std::uint32_t numer, Status status);
    void ustawOficjalne(bool oficjalne);
    void ustawZasadyDruzyn(ZasadyDruzyn zasady);
    // "Rozstaw starty": every competitor's start set, as one step that
    // "Cofnij" takes back.
    void rozstawStarty(const Rozstawienie& r);
    // What another process asks: a press (at its moment when it sent one),
    // a stop, the window shown and raised.
    void wykonaj(czasomer::ui::Polecenie polecenie,
                 std::optional<czasomer::ChwilaPolecenia> chwila);
    // "Zatrzymaj" and "Wyczyść".
    void zatrzymaj();
    void wyczysc();
    // "Zapis do pliku": the whole store to czasy.txt in the save folder, told
    // once the file is in place; the window works on meanwhile.
    void zapiszPlik();
    // The save folder, and the columns (from the next press for the list,
    // the next save for the file).
    QString folderZapisu() const;
    void ustawFolder(const QString& sciezka);
    void ustawOpcje(const OpcjeZapisu& kolumny);
    // Record i deleted; its note; the target time (none: no target).
    void usun(std::int32_t i);
    void opisz(std::int32_t i, const QString& opis);
    void ustawCzasDocelowy(std::optional<std::int32_t> sekund);
    // The journal of this run: opened from the plan for the journals of ended
    // runs, once the main window is on the screen (the restore's questions
    // over `okno`), or given.
    void uruchomDziennik(QWidget& okno, PlanOdzyskiwania plan);
    bool ustawDziennik(std::unique_ptr<Dziennik> dziennik);
    // The records of an ended run's journal put back in place of these.
    void przywroc(const OdczytDziennika& odczyt);
    // The history of events, which "Zapisz do historii" writes and the
    // results read their records from.
    const historia::Historia& historia() const { return *historia_; }
    // "Zapisz do historii": whether it was, and what to tell of it.
    using ZapisHistorii = historia::Zapis;
    ZapisHistorii zapiszDoHistorii();
    // An event deleted from the history ("Usuń…" in "Historia"), and the
    // latest deleted put back.
    ZapisHistorii usunZHistorii(std::int64_t id);
    ZapisHistorii przywrocDoHistorii();
    // The norms of this file (CSV), kept with the history.
    ZapisHistorii wczytajNormy(const QString& plik);
    // Presses and commands from these sources come in here from now on.
    void sluchaj(SerwerPolecen& serwer);
    void sluchaj(SkrotGlobalny& skrot);

    // "Plik".
    QAction* const zapis;
    QAction* const folder;
    QAction* const opcje;
    QAction* const eksportCsv;
    QAction* const kopiujTabele;
    QAction* const wykres;
    QAction* const duzy;
    // "Pokaż na ekranie": the big readout on the screen chosen; its menu is
    // made by the window registry, which knows the screens as they are.
    QAction* const ekrany;
    QAction* const czasDocelowy;
    // Greyed out until the program has a global shortcut.
    QAction* const skrotGlobalny;
    // Shown by the program's network layer, which the main window knows nothing of.
    QAction* const udostepnij;
    // "Dźwięki", checked when on: a tone as the target turns amber, two as it
    // turns red; a click at every press.
    QAction* const sygnaly;
    QAction* const klik;
    QAction* const wyjscie;
    // "Edycja": named by what they would take back or do again, greyed out
    // when there is nothing to.
    QAction* const cofnij;
    QAction* const ponow;
    QAction* const usunZapis;
    QAction* const opisZapisu;
    // "Zawody": the start list, the finish.
    QAction* const listaStartowa;
    QAction* const meta;
    QAction* const wyniki;
    // "Tryb startu", checked while the big readout is the start line.
    QAction* const trybStartu;
    // "Zapisz do historii": the latest run's results kept in the history;
    // "Normy…": the norms the results are graded by.
    QAction* const zapisHistorii;
    QAction* const normy;
    // "Historia…": the events kept; the window registry opens its window.
    QAction* const historiaZawodow;
    // "Pomoc", and F1 from any of the program's windows.
    QAction* const pomoc;
    QAction* const oProgramie;
    QAction* const pomocF1;

signals:
    // A press refused: the store is full.
    void pominieto();
    void pokazOkno();
    // A start list file read at another process's asking (already in place).
    void wczytanoListe(const czasomer::ui::Dzialania::WczytanieListy& wynik);

private:
    void polaczPlik();
    void polaczEdycje();
    void pokazEdycje();
    void poNacisnieciu(Nacisniecie wynik);
    // Over the program's window that is active, else over the main window.
    QWidget* rodzic() const;
    void wybierzFolder();
    void eksportuj();
    void skopiujTabele();
    void pytajOCzasDocelowy();
    void usunWskazany();
    void opiszWskazany();

    const ModelPrzebiegu& model_;
    Przebieg& przebieg_;
    QWidget* okno_ = nullptr;
    std::function<std::int32_t()> wskazanyZapis_;
    OknaPlikow oknaPlikow_;
    std::unique_ptr<historia::Historia> historia_;
};

} // namespace czasomer::ui
