/*
 * Presents the team scores kept by the run's model as a flat table. odNowa() lists the (category,
 * team) pairs in wiersze_, and data() looks a row's pair up in the run's model when asked, so no
 * texts are stored here. A change signal leads to a full reset while sledz_ is set and is passed
 * over otherwise. The run's model is held by reference and must outlive this one.
 */
#include "model_druzyn.h"

#include "model/tekst.h"

namespace czasomer::ui {

ModelDruzyn::ModelDruzyn(const ModelPrzebiegu& model, QObject* rodzic)
    : QAbstractTableModel(rodzic), model_(model) {
    const auto zmiana = [this] {
        if (sledz_) {
            odNowa();
        }
    };
    connect(&model_, &ModelPrzebiegu::listaZmieniona, this, zmiana);
    connect(&model_, &ModelPrzebiegu::zapisy, this, zmiana);
    connect(&model_, &ModelPrzebiegu::statusZmieniony, this, zmiana);
}

// Switching on rereads at once, since changes signalled while it was off were passed over;
// switching off keeps the rows last read.
void ModelDruzyn::ustawSledzenie(bool sledz) {
    sledz_ = sledz;
    if (sledz_) {
        odNowa();
    }
}

// A team's place in the table moves with every change of its runners'
// places: the table is read afresh, a hundred rows at most for a school's
// race, and drawn again as one.
void ModelDruzyn::odNowa() {
    beginResetModel();
    wiersze_.clear();
    const auto& druzyny = model_.druzyny();
    // Categories with 2 and 1 teams give the rows (0, 0), (0, 1) and (1, 0); a category without
    // teams gives none.
    for (std::size_t k = 0; k < druzyny.size(); ++k) {
        for (std::size_t d = 0; d < druzyny[k].size(); ++d) {
            wiersze_.emplace_back(k, d);
        }
    }
    endResetModel();
}

int ModelDruzyn::rowCount(const QModelIndex& rodzic) const {
    // A flat table: a valid parent is a cell, and cells have no children.
    return rodzic.isValid() ? 0 : int(wiersze_.size());
}

int ModelDruzyn::columnCount(const QModelIndex& rodzic) const {
    return rodzic.isValid() ? 0 : 5;
}

QVariant ModelDruzyn::data(const QModelIndex& indeks, int rola) const {
    if (!indeks.isValid() || std::size_t(indeks.row()) >= wiersze_.size() ||
        (rola != Qt::DisplayRole && rola != Qt::TextAlignmentRole)) {
        return {};
    }
    // Place and points line up on the right.
    const bool doPrawej = indeks.column() == 0 || indeks.column() == 3;
    if (rola == Qt::TextAlignmentRole) {
        return int((doPrawej ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    const auto [k, d] = wiersze_[std::size_t(indeks.row())];
    const WynikDruzyny& w = model_.druzyny()[k][d];
    const ZasadyDruzyn::Rodzaj rodzaj = model_.przebieg().lista().zasadyDruzyn().rodzaj;
    switch (indeks.column()) {
    case 0:
        return zUtf8(tekstMiejsca(w.miejsce));
    case 1:
        return zUtf8(w.druzyna);
    case 2:
        return zUtf8(model_.wyniki().kategorie()[k]);
    case 3:
        return zUtf8(tekstPunktow(w, rodzaj, model_.ustawienia()));
    default:
        return zUtf8(tekstZawodnikow(w, rodzaj, model_.ustawienia()));
    }
}

QVariant ModelDruzyn::headerData(int sekcja, Qt::Orientation o, int rola) const {
    if (o != Qt::Horizontal || rola != Qt::DisplayRole) {
        return {};
    }
    switch (sekcja) {
    case 0:
        return QStringLiteral("Miejsce");
    case 1:
        return QStringLiteral(u"Drużyna");
    case 2:
        return QStringLiteral("Kategoria");
    case 3:
        return QString::fromUtf8(naglowekPunktow(model_.przebieg().lista().zasadyDruzyn().rodzaj));
    default:
        return QStringLiteral("Zawodnicy");
    }
}

} // namespace czasomer::ui
