#pragma once

#include "dzialania.h"
#include "model/model_przebiegu.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <string>

class QLabel;
class QMenu;

namespace czasomer::ui {

class ListaZapisow;
class PrzyciskNatychmiastowy;

// The main window: the clock, the elapsed time of the run, the latest split,
// the record list, and the buttons and menus of the commands. It shows the
// model and hands every action to the commands.
class Form1 : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY(Form1)

public:
    Form1(const ModelPrzebiegu& model, Dzialania& dzialania, QWidget* rodzic = nullptr);
    ~Form1() override;

    // The record that "Usuń zapis" and "Opis zapisu" act on: the one at the
    // list's cursor line, the latest when the list has not the focus; -1 when none.
    std::int32_t wskazanyZapis() const;

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void zbudujOkno();
    void zbudujPrzyciski(QWidget* tlo);
    void zbudujEtykiety(QWidget* tlo);
    void zbudujListe(QWidget* tlo);
    void zbudujMenu();
    QMenu* zbudujMenuDzwieki(QWidget* rodzic);
    void zbudujMenuEdycja();
    void zbudujMenuZawody();
    // A menu closed gives the keyboard back to the control that had it.
    void oddawajKlawiatureZMenu();
    // The labels and the list follow every change of the records, and the
    // clock and the elapsed time every tick.
    void pokazZapisy(const ZmianaZapisow& zmiana);
    void pokazInterwal();
    void pokazCzas();
    static void ustawTekst(QLabel* etykieta, const std::string& tekst);

    const ModelPrzebiegu& model_;
    Dzialania& dzialania_;

    PrzyciskNatychmiastowy* command1_ = nullptr;
    PrzyciskNatychmiastowy* command2_ = nullptr;
    PrzyciskNatychmiastowy* command4_ = nullptr;
    PrzyciskNatychmiastowy* zapis_ = nullptr;
    QLabel* lblinterval_ = nullptr;
    QLabel* lblsum_ = nullptr;
    QLabel* lblczas_ = nullptr;
    ListaZapisow* text1_ = nullptr;
    // The control that had the keyboard when a menu opened.
    QPointer<QWidget> przedMenu_;
};

} // namespace czasomer::ui
