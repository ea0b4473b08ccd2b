#pragma once

#include "core/opcje.h"
#include "core/pomiar.h"
#include "core/ustawienia.h"
#include "export/dziennik.h"
#include "export/zapis_pliku.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

class QLabel;
class QTimer;

namespace czasomer::ui {

class FrmAbout;
class FrmOptions;
class FrmWykres;
class ListaZapisow;
class PodgladPomocy;
class PrzyciskNatychmiastowy;
class ZapisWTle;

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

    const Pomiar& pomiar() const { return pomiar_; }
    const OpcjeZapisu& opcje() const { return opcje_; }
    // The columns take effect at the next press (the list) and the next save (the file).
    void ustawOpcje(const OpcjeZapisu& opcje);
    // The journal of this run; it is given at once what the window now holds.
    // True once that is on the disk.
    bool ustawDziennik(std::unique_ptr<Dziennik> dziennik);
    // Puts back what a journal of an ended run kept: the store, the list, the
    // options and the save folder; the run stays stopped.
    void przywroc(const OdczytDziennika& odczyt);
    const QString& FolderZapisu() const { return folderZapisu_; }
    const QString& PlikPomocy() const { return plikPomocy_; }

    void Command1_Click();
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
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void zbudujOkno();
    void zbudujPrzyciski(QWidget* tlo);
    void zbudujEtykiety(QWidget* tlo);
    void zbudujListe(QWidget* tlo);
    void zbudujMenu();
    void Form_Load();
    void pokazWynikZapisu(const std::string& sciezka, const WynikZapisu& wynik);
    static void ustawTekst(QLabel* etykieta, const std::string& tekst);

    Pomiar pomiar_;
    const UstawieniaRegionalne ustawienia_;
    OpcjeZapisu opcje_;
    QString folderZapisu_;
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
    ZapisWTle* zapisWTle_ = nullptr;
    std::unique_ptr<Dziennik> dziennik_;
    // For each save under way: how many records of the journal it holds.
    std::deque<std::optional<std::uint64_t>> zapisywane_;
    bool zamykanie_ = false;
    QPointer<FrmOptions> frmOptions_;
    QPointer<FrmAbout> frmAbout_;
    QPointer<FrmWykres> frmWykres_;
    QPointer<PodgladPomocy> podgladPomocy_;
};

} // namespace czasomer::ui
