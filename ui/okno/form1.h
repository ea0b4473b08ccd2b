#pragma once

#include "dzialania.h"
#include "komunikaty.h"
#include "model/model_przebiegu.h"
#include "przebieg/przebieg.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <optional>

class QLabel;
class QMenu;
class QTimer;

namespace czasomer::ui {

class FrmAbout;
class FrmOptions;
class FrmWykres;
class FrmDuzy;
class Dzwieki;
class FrmListaStartowa;
class FrmMeta;
class FrmWyniki;
class FrmSkrot;
class SkrotGlobalny;
class ListaZapisow;
class PodgladPomocy;
class PrzyciskNatychmiastowy;

// The main window: the clock, the elapsed time of the run, the latest split,
// the record list, and the buttons and menus that drive the stopwatch.
class Form1 : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY(Form1)

public:
    explicit Form1(ZrodloCzasu zrodlo = odczytZegarow,
                   UstawieniaRegionalne ustawienia = UstawieniaRegionalne{},
                   QWidget* rodzic = nullptr);
    ~Form1() override;

    // The run that the window shows; every change of it goes through here.
    Przebieg& przebieg() { return przebieg_; }
    // The run as every window of the program shows it.
    ModelPrzebiegu& model() { return model_; }
    // The commands of the menus, and the one way in of a press.
    Dzialania& dzialania() { return dzialania_; }
    Komunikaty& komunikaty() { return komunikaty_; }
    const Pomiar& pomiar() const { return przebieg_.pomiar(); }
    const OpcjeZapisu& opcje() const { return przebieg_.opcje(); }
    // The columns take effect at the next press (the list) and the next save (the file).
    void ustawOpcje(const OpcjeZapisu& opcje) { przebieg_.ustawOpcje(opcje); }
    QString FolderZapisu() const;
    const QString& PlikPomocy() const { return plikPomocy_; }

    // "Stop" and "Wyczyść" (a press of "Start / Zapis" is the commands' nacisnij).
    void Command2_Click();
    void Command4_Click();
    void Zapis_Click();
    // Sets the clock and, while a run is timed, the elapsed time, then aims
    // the timer at the next moment one of their texts changes.
    void Timer1_Timer();
    void mnu_pli_zap_Click();
    void mnuzmnFolderu_Click();
    void mnuOpcje_Click();
    // Every record as CSV into a file the user names; every record to the
    // clipboard as tab-separated rows.
    void mnuEksportCsv_Click();
    void mnuKopiujTabele_Click();
    void mnuWykres_Click();
    // "Duży wyświetlacz" (F11), and the target time that it counts down to.
    void mnuDuzy_Click();
    void mnuCzasDocelowy_Click();
    // The global shortcut that "Skrót globalny…" chooses; the item is greyed
    // out until the program gives the window one.
    void ustawSkrotGlobalny(SkrotGlobalny* skrot);
    void mnuSkrotGlobalny_Click();
    // "Edycja" (besides taking back and doing again): delete the record at
    // the list's cursor line (the latest when the list has not the focus),
    // edit its note.
    void mnuUsunZapis_Click();
    void mnuOpisZapisu_Click();
    // The record that "Usuń zapis" and "Opis zapisu" act on; -1 when none.
    std::int32_t wskazanyZapis() const;
    // "Zawody": the start list and the finish, each one window.
    void mnuListaStartowa_Click();
    void mnuMeta_Click();
    void mnuWyniki_Click();
    // The start list window, showing the list read from `plik` (or what
    // was wrong with the file).
    void otworzListe(const QString& plik);
    void pokazWczytanie(const Dzialania::WczytanieListy& wynik);
    void mnu_pomoc_Click();
    void mnu_about_Click();
    void mnu_wyj_Click();

    // Writes the whole store to czasy.txt in FolderZapisu and tells the user
    // how it went once the file is in place; the window works on meanwhile.
    void Zapis_do_pliku();
    // Asks for a folder; empty when the user cancels.
    QString PobierzNazweFolderu();

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void zbudujOkno();
    void zbudujPrzyciski(QWidget* tlo);
    void zbudujEtykiety(QWidget* tlo);
    void zbudujListe(QWidget* tlo);
    void zbudujMenu();
    QMenu* zbudujMenuDzwieki(QWidget* rodzic);
    QMenu* zbudujMenuEkranow(QWidget* rodzic);
    void zbudujMenuEdycja();
    void zbudujMenuZawody();
    // A menu closed gives the keyboard back to the control that had it.
    void oddawajKlawiatureZMenu();
    void Form_Load();
    // The labels and the list follow every change of the records.
    void pokazZapisy(const ZmianaZapisow& zmiana);
    void pokazInterwal();
    void pokazOkno();
    static void ustawTekst(QLabel* etykieta, const std::string& tekst);

    Przebieg przebieg_;
    ModelPrzebiegu model_{przebieg_};
    // A child of the window, so that its actions are found among the window's.
    Dzialania dzialania_{model_, przebieg_, this};
    Komunikaty komunikaty_{przebieg_, *this};
    QString plikPomocy_;

    PrzyciskNatychmiastowy* command1_ = nullptr;
    PrzyciskNatychmiastowy* command2_ = nullptr;
    PrzyciskNatychmiastowy* command4_ = nullptr;
    PrzyciskNatychmiastowy* zapis_ = nullptr;
    QLabel* lblinterval_ = nullptr;
    QLabel* lblsum_ = nullptr;
    QLabel* lblczas_ = nullptr;
    ListaZapisow* text1_ = nullptr;
    QTimer* timer1_ = nullptr;
    // The file dialogs, kept for the program's run once made (form1.cpp says why).
    QPointer<QFileDialog> oknoCsv_;
    QPointer<QFileDialog> przegladarkaFolderow_;
    QPointer<FrmOptions> frmOptions_;
    QPointer<FrmAbout> frmAbout_;
    QPointer<FrmWykres> frmWykres_;
    QPointer<FrmDuzy> frmDuzy_;
    Dzwieki* dzwieki_ = nullptr;
    QPointer<FrmListaStartowa> frmListaStartowa_;
    QPointer<FrmMeta> frmMeta_;
    QPointer<FrmWyniki> frmWyniki_;
    QPointer<FrmSkrot> frmSkrot_;
    QPointer<SkrotGlobalny> skrotGlobalny_;
    // The control that had the keyboard when a menu opened.
    QPointer<QWidget> przedMenu_;
    QPointer<PodgladPomocy> podgladPomocy_;
};

} // namespace czasomer::ui
