#pragma once

#include "model/model_przebiegu.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLayout;
class QTabBar;

namespace czasomer::ui {

class Dzialania;
class ModelDruzyn;
class ModelWynikow;
class TabelaWierszy;

// "Wyniki": the results by category, live. A tab for everyone, then one per
// category in the start list's order; the row of a result just changed is
// marked for a few seconds. A row's context menu sets its competitor's
// status; Ctrl+Z and Ctrl+Y take back and do again, as in the main window. The results are saved as
// CSV (Ctrl+S), printed (Ctrl+P) and saved as a PDF (Ctrl+Shift+P), "nieoficjalne" until "Wyniki
// oficjalne" is ticked. With a team column in the start list, a tab "Drużyny"
// after the categories shows the team scores ("Punktacja drużyn…" sets their
// rules), saved as CSV (Ctrl+Shift+S) and printed after each category's results.
class FrmWyniki : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(FrmWyniki)

public:
    FrmWyniki(const ModelPrzebiegu& model, Dzialania& dzialania, QWidget* rodzic = nullptr);

    ModelWynikow* modelWynikow() const { return wyniki_; }
    TabelaWierszy* tabela() const { return tabela_; }
    QTabBar* zakladki() const { return zakladki_; }
    bool oficjalne() const;
    // The results written to a file, and the user told; false when they
    // could not be, the file as it was.
    bool zapiszCsv(const QString& plik);
    // "Karty postępów (PDF)…": a page for each competitor of the list.
    bool zapiszKarty(const QString& plik);
    // "Historia zawodnika…" of the competitor of this place in the start list.
    QWidget* pokazHistorieZawodnika(std::uint32_t zawodnik);
    bool zapiszPdf(const QString& plik);
    bool zapiszCsvDruzyn(const QString& plik);
    TabelaWierszy* tabelaDruzyn() const { return tabelaDruzyn_; }
    // The status of the competitor in the chosen row.
    void ustawStatusWybranego(Status status);

protected:
    void showEvent(QShowEvent* zdarzenie) override;
    void hideEvent(QHideEvent* zdarzenie) override;
    void keyPressEvent(QKeyEvent* zdarzenie) override;

private:
    void zbudujTabele();
    QLayout* zbudujDol();
    void pokazZakladki();
    void wybierzZakladke(int k);
    bool druzynyWybrane() const;
    void ustawPunktacje();
    void zapiszDruzyny();
    void ustawSzerokosci();
    void zmiescNazwiska();
    void menuWiersza(const QPoint& gdzie);
    void zapiszWyniki();
    void drukuj();
    void zapiszJakoPdf();
    void zapiszJakoKarty();
    QString wFolderze(const QString& nazwa) const;
    void zapiszJako(const QString& tytul, const QString& nazwa,
                    bool (FrmWyniki::*zapisz)(const QString&));
    void powiedzOZapisie(const QString& plik, int blad);

    const ModelPrzebiegu& model_;
    Dzialania& dzialania_;
    ModelWynikow* wyniki_ = nullptr;
    QTabBar* zakladki_ = nullptr;
    TabelaWierszy* tabela_ = nullptr;
    ModelDruzyn* druzyny_ = nullptr;
    TabelaWierszy* tabelaDruzyn_ = nullptr;
    QCheckBox* oficjalne_ = nullptr;
};

} // namespace czasomer::ui
