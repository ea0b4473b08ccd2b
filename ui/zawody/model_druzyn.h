#pragma once

#include "model/model_przebiegu.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

namespace czasomer::ui {

// The team scores as a table, each category's teams in their order:
// "Miejsce", "Drużyna", "Kategoria", "Punkty" (or "Czas", by time),
// "Zawodnicy". It follows the run's model only while it is followed
// (ustawSledzenie): with the tab shut it reads nothing.
class ModelDruzyn : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModelDruzyn(const ModelPrzebiegu& model, QObject* rodzic = nullptr);

    void ustawSledzenie(bool sledz);

    int rowCount(const QModelIndex& rodzic = {}) const override;
    int columnCount(const QModelIndex& rodzic = {}) const override;
    QVariant data(const QModelIndex& indeks, int rola = Qt::DisplayRole) const override;
    QVariant headerData(int sekcja, Qt::Orientation o, int rola = Qt::DisplayRole) const override;

private:
    void odNowa();

    const ModelPrzebiegu& model_;
    bool sledz_ = false;
    // Each row's category and its team's place in that category's scores.
    std::vector<std::pair<std::size_t, std::size_t>> wiersze_;
};

} // namespace czasomer::ui
