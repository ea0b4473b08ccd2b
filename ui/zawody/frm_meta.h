#pragma once

#include "core/zegar.h"
#include "model/model_przebiegu.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;

namespace czasomer::historia {
class Historia;
}

namespace czasomer::ui {

class Dzialania;
class PrzyciskNatychmiastowy;
class TabelaWierszy;

// The records of the latest run as the finish reads them, a row each, the
// newest at the bottom: the record's number in the list, the time since its
// category's start, the competitor's number, name and category (or "— bez
// numeru —"), and what is amiss, in words.
class ModelMety : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY(ModelMety)

public:
    // Rekord, Poprzednio and NowyRekord while the history knows earlier
    // events of the list's name.
    enum Kolumna {
        Zapis,
        Czas,
        Numer,
        Zawodnik,
        Kategoria,
        Uwagi,
        Rekord,
        Poprzednio,
        NowyRekord,
        Kolumn
    };

    // `historia`: the finishers' records beside their rows; none without it.
    explicit ModelMety(const ModelPrzebiegu& model, const historia::Historia* historia = nullptr,
                       QObject* rodzic = nullptr);

    int rowCount(const QModelIndex& rodzic = {}) const override;
    int columnCount(const QModelIndex& rodzic = {}) const override;
    QVariant data(const QModelIndex& indeks, int rola) const override;
    QVariant headerData(int sekcja, Qt::Orientation kierunek, int rola) const override;
    // The record of row r.
    std::int32_t rekord(int r) const { return poczatek_ + r; }
    // The warnings of row r: "nieznany numer", "już na mecie", "kategoria nie wystartowała".
    QString uwagi(int r) const;
    // Whether row r gives its competitor a new record: the record of their
    // result, which beats their best earlier time.
    bool nowyRekord(int r) const;

private:
    void pokaz(const ZmianaZapisow& zmiana);
    void zmienione(const Meta& m);
    void statusZmieniony(std::uint32_t numer);
    // The rows of the competitors flagged, by their place in the start list.
    void odswiezWiersze(const std::vector<bool>& czyj);
    void odNowa();
    // The competitor of row r by their place in the start list; none for a
    // record without one (a start, a number not on the list).
    std::optional<std::size_t> zawodnik(int r) const;

    const ModelPrzebiegu& model_;
    const historia::Historia* historia_;
    int kolumn_ = Rekord; // counted at a reset, never at a press
    int wierszy_ = 0;
    std::int32_t poczatek_ = 0; // the run's first record, the first row
};

// "Meta": the numbers at the finish. Digits typed go into the field
// "Numer"; Enter gives the number to the oldest record of the run waiting for
// one, or records a split with it at that Enter when none waits. A row chosen
// (a click, the arrows, Page Up and Down, Home) is a correction: the next
// number goes to it, and then the choice ends. End returns to the newest row
// without choosing it. Space, Alt+S and its own button press "Start /
// Zapis"; Delete takes the chosen row's number off; Ctrl+Z and Ctrl+Y take
// back and do again; Esc empties the field, then ends the choice, then closes
// the window. A row of the categories with "Start fali" starts those ticked;
// the ticks stay for the next wave. F8 or "Spóźniony start" records the
// late start of the number typed, or of the competitor due at the start line.
class FrmMeta : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(FrmMeta)

public:
    FrmMeta(const ModelPrzebiegu& model, Dzialania& dzialania, QWidget* rodzic = nullptr);

    QString numer() const;
    TabelaWierszy* tabela() const { return tabela_; }
    ModelMety* modelMety() const { return modelMety_; }
    // The number typed, at the moment of the Enter's event.
    void zatwierdz(std::optional<czasomer::ZnacznikZdarzenia> znacznik);
    // "Start fali" for the categories ticked.
    void startFali(std::optional<czasomer::ZnacznikZdarzenia> znacznik);
    // "Spóźniony start": of the number typed, else of the one due.
    void spoznionyStart(std::optional<czasomer::ZnacznikZdarzenia> znacznik);
    // The categories' boxes, in the start list's order.
    const std::vector<QCheckBox*>& kategorie() const { return kategorie_; }
    // "Poprawka zapisu N" by the field while a row is chosen; the status line.
    QString poprawka() const;
    QString stan() const;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    QLayout* zbudujNumer();
    void zbudujTabele();
    bool klawisz(QKeyEvent& zdarzenie);
    bool przedPolem(const QObject* obiekt, const QKeyEvent& zdarzenie) const;
    void pokazKategorie();
    void pokazWybor(int r);

    const ModelPrzebiegu& model_;
    Dzialania& dzialania_;
    QLineEdit* numer_ = nullptr;
    QLabel* poprawka_ = nullptr;
    QLabel* stan_ = nullptr;
    PrzyciskNatychmiastowy* zapis_ = nullptr;
    PrzyciskNatychmiastowy* fala_ = nullptr;
    PrzyciskNatychmiastowy* spozniony_ = nullptr;
    QHBoxLayout* wierszKategorii_ = nullptr;
    std::vector<QCheckBox*> kategorie_;
    ModelMety* modelMety_ = nullptr;
    TabelaWierszy* tabela_ = nullptr;
};

} // namespace czasomer::ui
