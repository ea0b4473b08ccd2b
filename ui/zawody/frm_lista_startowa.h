#pragma once

#include "dzialania.h"
#include "model/model_przebiegu.h"

#include <QAbstractTableModel>
#include <QWidget>

class QLabel;
class QLayout;
class QLineEdit;
class QTableView;

namespace czasomer::ui {

// The start list as a table: a row for each competitor, the columns "Nr",
// "Nazwisko i imię", "Kategoria", "Okrążenia" and the further columns. An
// edit goes to the run whole (Przebieg::ustawListe); one the list refuses is
// told by odmowa.
class ModelListy : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY(ModelListy)

public:
    ModelListy(const ModelPrzebiegu& model, Dzialania& dzialania, QObject* rodzic = nullptr);

    int rowCount(const QModelIndex& rodzic = {}) const override;
    int columnCount(const QModelIndex& rodzic = {}) const override;
    QVariant data(const QModelIndex& indeks, int rola) const override;
    QVariant headerData(int sekcja, Qt::Orientation kierunek, int rola) const override;
    Qt::ItemFlags flags(const QModelIndex& indeks) const override;
    bool setData(const QModelIndex& indeks, const QVariant& wartosc, int rola) override;

signals:
    void odmowa(const QString& powod);

private:
    const ModelPrzebiegu& model_;
    Dzialania& dzialania_;
};

// "Lista startowa": the competitors of the event, its name above them. Read
// from a CSV file or pasted from a spreadsheet (rows of tab-separated
// fields, a header row or none), added, removed and edited in place, saved
// back as CSV. The list lasts, in the program's data folder, across clears
// and program runs until "Nowa lista" empties it.
class FrmListaStartowa : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(FrmListaStartowa)

public:
    FrmListaStartowa(const ModelPrzebiegu& model, Dzialania& dzialania, QWidget* rodzic = nullptr);

    // Reads the list from a file in place of the one there was, all or
    // nothing; Ctrl+Z brings the one before back. What was passed over, or
    // why nothing was read, is told. False when the list stays as it was.
    bool wczytaj(const QString& plik);
    // A file's reading as the window tells it: its line, and its message,
    // which waits for no answer.
    void pokazWczytanie(const Dzialania::WczytanieListy& wynik);
    // Asks for a file and reads it.
    void wybierzPlik();
    // Adds the rows of a text pasted from a spreadsheet; of the clipboard's.
    void wklej(const QString& tekst);
    void wklejSchowek();
    void dodaj();
    void usun();
    void zapiszListe();
    // Asks first, when there is a list to lose; Ctrl+Z brings it back.
    void nowaLista();
    void rozstawStarty();

    QTableView* tabela() const { return tabela_; }
    // The window's line of what was done last: "Wczytano 28 zawodników; …".
    QString stan() const;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    void keyPressEvent(QKeyEvent* zdarzenie) override;

private:
    QLayout* zbudujNazwe();
    void zbudujTabele();
    QLayout* zbudujPrzyciski();
    void pokazNazwe();
    void powiedz(const QString& tekst);

    // The rows passed over, in one message.
    void powiedzOPominietych(const std::vector<std::string>& uwagi);

    const ModelPrzebiegu& model_;
    Dzialania& dzialania_;
    ModelListy* modelListy_ = nullptr;
    QLabel* stan_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QTableView* tabela_ = nullptr;
};

} // namespace czasomer::ui
