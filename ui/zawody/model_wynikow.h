#pragma once

#include "model/model_przebiegu.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace czasomer::historia {
class Historia;
}

namespace czasomer::ui {

// The results of one tab, everyone's (kategoria -1) or one category's, as
// a table: it follows the run's model while it is followed (ustawSledzenie)
// and tells the view of the rows that changed alone. A competitor whose
// result just changed is marked for a few seconds, in words and colour.
class ModelWynikow : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Kolumna : std::uint8_t {
        Miejsce,
        MiejsceWKategorii,
        Nr,
        Nazwisko,
        Kategoria,
        Dodatkowa,
        Okrazenia,
        Czas,
        Strata,
        // While the history knows earlier events of the list's name.
        Rekord,
        Poprzednio,
        NowyRekord,
        Ocena, // while norms are known
        Uwagi, // while anyone shown started late
    };
    // How long a changed result stays marked.
    static constexpr int OznaczenieMs = 4000;

    // `historia`: the records shown beside the results; none without it.
    explicit ModelWynikow(const ModelPrzebiegu& model, const historia::Historia* historia = nullptr,
                          QObject* rodzic = nullptr);

    void ustawKategorie(int kategoria);
    int kategoria() const { return kategoria_; }
    // While the window is shut nothing is read or told.
    void ustawSledzenie(bool sledz);
    // The competitor of a row, by their place in the start list.
    std::uint32_t zawodnik(int wiersz) const;
    Kolumna rodzaj(int kolumna) const { return kolumny_[std::size_t(kolumna)].rodzaj; }
    bool oznaczony(std::uint32_t zawodnik) const;

    int rowCount(const QModelIndex& rodzic = {}) const override;
    int columnCount(const QModelIndex& rodzic = {}) const override;
    QVariant data(const QModelIndex& indeks, int rola = Qt::DisplayRole) const override;
    QVariant headerData(int sekcja, Qt::Orientation o, int rola = Qt::DisplayRole) const override;

signals:
    // The categories are others: the tabs change.
    void kategorieZmienione();
    // The competitor of row z went to row na; the rows between hold whom
    // their neighbour towards z held (TabelaWierszy::przesun).
    void przesuniety(int z, int na);

private:
    struct Opis {
        Kolumna rodzaj;
        std::size_t dodatkowa = 0;
    };
    void odNowa();
    void odswiez();
    // What a cell of competitor i shows.
    QString tekst(const Opis& k, std::uint32_t i, bool nowy) const;
    void zdejmijOznaczenia();
    int wiersz(std::uint32_t zawodnik) const;
    bool ma(Kolumna k) const;
    bool rekordy() const;
    bool oceny() const;
    bool nowyRekord(std::uint32_t zawodnik) const;

    const ModelPrzebiegu& model_;
    const historia::Historia* historia_;
    int kategoria_ = -1;
    bool sledz_ = false;
    std::vector<Opis> kolumny_;
    int wierszy_ = 0;
    std::vector<std::string> kategorie_;
    // When each marked competitor's result changed.
    std::unordered_map<std::uint32_t, qint64> oznaczeni_;
    QElapsedTimer zegar_;
    QTimer zdejmowanie_;
};

} // namespace czasomer::ui
