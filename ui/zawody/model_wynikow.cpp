/*
 * Turns the run's results into rows and columns and keeps a view in step with little redrawing.
 * odNowa() rereads everything and picks the columns; odswiez() signals just the changed rows, and
 * falls back to odNowa() when the categories, the row count or certain optional columns differ.
 * Cell texts are not stored: data() finds the row's competitor in the live order and tekst()
 * formats the value. Changed competitors stay in oznaczeni_ with the time of the change until
 * zdejmijOznaczenia() drops them, prompted by the run's signals or by a timer. While sledz_ is
 * off, no rows are reread or signalled.
 */
#include "model_wynikow.h"

#include "historia/historia.h"
#include "platform/platforma.h"

#include <QColor>

#include <algorithm>

namespace czasomer::ui {

// Both sources are kept by address and must outlive this model. `historia` may be null: the record
// and grade columns then stay out.
ModelWynikow::ModelWynikow(const ModelPrzebiegu& model, const historia::Historia* historia,
                           QObject* rodzic)
    : QAbstractTableModel(rodzic), model_(model), historia_(historia) {
    if (historia_) {
        connect(historia_, &historia::Historia::rekordyZmienione, this, [this] {
            if (sledz_) {
                odNowa();
            }
        });
    }
    // Started before any result can be marked: marks are stored as this clock's milliseconds.
    zegar_.start();
    zdejmowanie_.setSingleShot(true);
    connect(&zdejmowanie_, &QTimer::timeout, this, &ModelWynikow::zdejmijOznaczenia);
    // While the run is timed the clock ticks anyway: the marks end at its
    // ticks, together, and wake the program no more often than it wakes.
    for (const auto sygnal : {&ModelPrzebiegu::tykniete, &ModelPrzebiegu::zatrzymany}) {
        connect(&model_, sygnal, this, [this] {
            if (!oznaczeni_.empty()) {
                zdejmijOznaczenia();
            }
        });
    }
    connect(&model_, &ModelPrzebiegu::zapisy, this, &ModelWynikow::odswiez);
    connect(&model_, &ModelPrzebiegu::statusZmieniony, this, &ModelWynikow::odswiez);
    // A changed list may bring other extra columns or laps, which odswiez() does not compare, so
    // it takes a full reread.
    connect(&model_, &ModelPrzebiegu::listaZmieniona, this, [this] {
        if (sledz_) {
            odNowa();
        }
    });
}

void ModelWynikow::ustawKategorie(int kategoria) {
    kategoria_ = kategoria;
    // The columns depend on the category as well as the rows, so a reset is needed here, not
    // dataChanged.
    if (sledz_) {
        odNowa();
    }
}

void ModelWynikow::ustawSledzenie(bool sledz) {
    sledz_ = sledz;
    if (sledz_) {
        odNowa();
    }
}

void ModelWynikow::odNowa() {
    beginResetModel();
    const Wyniki& w = model_.wyniki();
    const ListaStartowa& lista = model_.przebieg().lista();
    // Compared before the copy is replaced; afterwards the two would be equal and
    // kategorieZmienione would never be sent.
    const bool inne = kategorie_ != w.kategorie();
    kategorie_ = w.kategorie();
    // An index past the end of the new categories falls back to everyone: with 3 categories left,
    // 3 becomes -1 while 2 stays.
    if (kategoria_ >= int(kategorie_.size())) {
        kategoria_ = -1;
    }
    const bool ogolem = kategoria_ < 0;
    kolumny_.clear();
    if (ogolem) {
        kolumny_.push_back({Kolumna::Miejsce});
    }
    kolumny_.push_back({Kolumna::MiejsceWKategorii});
    kolumny_.push_back({Kolumna::Nr});
    kolumny_.push_back({Kolumna::Nazwisko});
    if (ogolem) {
        kolumny_.push_back({Kolumna::Kategoria});
    }
    for (std::size_t k = 0; k < lista.dodatkoweKolumny().size(); ++k) {
        kolumny_.push_back({Kolumna::Dodatkowa, k});
    }
    const auto& kolejnosc = w.kolejnosc(kategoria_);
    // Only the competitors of the shown view count, so one tab may have this column and another
    // not.
    if (std::any_of(kolejnosc.begin(), kolejnosc.end(),
                    [&](std::uint32_t i) { return lista.zawodnicy()[i].okrazenia > 1; })) {
        kolumny_.push_back({Kolumna::Okrazenia});
    }
    kolumny_.push_back({Kolumna::Czas});
    kolumny_.push_back({Kolumna::Strata});
    if (rekordy()) {
        kolumny_.push_back({Kolumna::Rekord});
        kolumny_.push_back({Kolumna::Poprzednio});
        kolumny_.push_back({Kolumna::NowyRekord});
    }
    if (oceny()) {
        kolumny_.push_back({Kolumna::Ocena});
    }
    if (saUwagi(w, kolejnosc)) {
        kolumny_.push_back({Kolumna::Uwagi});
    }
    wierszy_ = int(kolejnosc.size());
    endResetModel();
    // Sent after endResetModel(), so a listener already finds the new rows, columns and
    // kategoria_.
    if (inne) {
        emit kategorieZmienione();
    }
}

void ModelWynikow::odswiez() {
    if (!sledz_) {
        return;
    }
    const Wyniki& w = model_.wyniki();
    const auto& kolejnosc = w.kolejnosc(kategoria_);
    // dataChanged can tell a view neither of another row count nor of columns added or removed, so
    // each of these differences ends in a reset.
    if (w.kategorie() != kategorie_ || int(kolejnosc.size()) != wierszy_ ||
        saUwagi(w, kolejnosc) != ma(Kolumna::Uwagi) || rekordy() != ma(Kolumna::Rekord) ||
        oceny() != ma(Kolumna::Ocena)) {
        odNowa();
        return;
    }
    // A competitor who changes again gets a new time, so the mark lasts its full length from the
    // latest change.
    for (const std::uint32_t i : w.zmienieni()) {
        oznaczeni_[i] = zegar_.elapsed();
    }
    // While trwa() holds, the ticks clear the marks; otherwise this timer must. One already
    // running is left alone, since it waits for an older mark, and zdejmijOznaczenia() sets it
    // again for those that remain.
    if (!w.zmienieni().empty() && !zdejmowanie_.isActive() && !model_.trwa()) {
        zdejmowanie_.start(OznaczenieMs);
    }
    // The range is half-open: 3 and 6 mean rows 3, 4 and 5, hence the - 1 when it is signalled. An
    // empty range needs no redrawing in this view.
    const auto [od, doWiersza] = w.zmienione(kategoria_);
    if (od >= doWiersza) {
        return;
    }
    const auto ruch = w.ruch(kategoria_);
    if (!ruch) {
        emit dataChanged(index(int(od), 0), index(int(doWiersza) - 1, columnCount() - 1));
        return;
    }
    // One competitor moved: the rows between hold their neighbours, whose
    // places and times behind alone may read otherwise, as may those of
    // every other row in the range.
    emit przesuniety(int(ruch->first), int(ruch->second));
    // The view has been told of the move first, so it can shift the rows it holds. Then the
    // mover's new row is redrawn in full, and the whole range only in the columns that depend on
    // rank or on the first one's time.
    emit dataChanged(index(int(ruch->second), 0), index(int(ruch->second), columnCount() - 1));
    for (int k = 0; k < columnCount(); ++k) {
        const Kolumna r = rodzaj(k);
        if (r == Kolumna::Miejsce || r == Kolumna::MiejsceWKategorii || r == Kolumna::Strata) {
            emit dataChanged(index(int(od), k), index(int(doWiersza) - 1, k));
        }
    }
}

void ModelWynikow::zdejmijOznaczenia() {
    const qint64 teraz = zegar_.elapsed();
    qint64 najstarszy = teraz;
    for (auto it = oznaczeni_.begin(); it != oznaczeni_.end();) {
        if (teraz - it->second >= OznaczenieMs) {
            // Looked up before erase() ends the iterator's life. A competitor outside the shown
            // category gives -1 and needs no redraw; with sledz_ off the mark goes silently.
            const int r = sledz_ ? wiersz(it->first) : -1;
            it = oznaczeni_.erase(it);
            if (r >= 0) {
                emit dataChanged(index(r, 0), index(r, columnCount() - 1));
            }
        } else {
            najstarszy = std::min(najstarszy, it->second);
            ++it;
        }
    }
    // A timer of its own only while no tick comes.
    if (oznaczeni_.empty() || model_.trwa()) {
        zdejmowanie_.stop();
    } else if (!zdejmowanie_.isActive()) {
        // Waits for the oldest mark left: at 10000, with marks from 7500 and 9000, that is 7500 +
        // 4000 - 10000 = 1500 ms.
        zdejmowanie_.start(int(std::max<qint64>(1, najstarszy + OznaczenieMs - teraz)));
    }
}

// The age is tested here too, so a mark still awaiting its removal already reads as over: one set
// at 2000 holds at 5999 and no longer at 6000.
bool ModelWynikow::oznaczony(std::uint32_t zawodnik) const {
    const auto it = oznaczeni_.find(zawodnik);
    return it != oznaczeni_.end() && zegar_.elapsed() - it->second < OznaczenieMs;
}

// The row must lie within the current order; data() tests its row against wierszy_ before calling.
std::uint32_t ModelWynikow::zawodnik(int wiersz) const {
    return model_.wyniki().kolejnosc(kategoria_)[std::size_t(wiersz)];
}

// The inverse of zawodnik(), by linear search; -1 when the competitor is not in the shown
// category.
int ModelWynikow::wiersz(std::uint32_t zawodnik) const {
    const auto& k = model_.wyniki().kolejnosc(kategoria_);
    const auto it = std::find(k.begin(), k.end(), zawodnik);
    return it == k.end() ? -1 : int(it - k.begin());
}

bool ModelWynikow::ma(Kolumna k) const {
    return std::any_of(kolumny_.begin(), kolumny_.end(),
                       [k](const Opis& o) { return o.rodzaj == k; });
}

bool ModelWynikow::rekordy() const {
    return historia_ && historia_->saRekordy();
}

bool ModelWynikow::nowyRekord(std::uint32_t zawodnik) const {
    // rekordy() comes first because it also rules out a null historia_.
    return rekordy() && historia_->porownanie(zawodnik).nowyRekord;
}

bool ModelWynikow::oceny() const {
    return historia_ && historia_->saOceny();
}

int ModelWynikow::rowCount(const QModelIndex& rodzic) const {
    return rodzic.isValid() ? 0 : wierszy_;
}

int ModelWynikow::columnCount(const QModelIndex& rodzic) const {
    return rodzic.isValid() ? 0 : int(kolumny_.size());
}

QString ModelWynikow::tekst(const Opis& k, std::uint32_t i, bool nowy) const {
    const Wyniki& w = model_.wyniki();
    const Wyniki::Wynik& x = w.wynik(i);
    const Zawodnik& z = model_.przebieg().lista().zawodnicy()[i];
    switch (k.rodzaj) {
    case Kolumna::Miejsce:
        return zUtf8(tekstMiejsca(x.miejsce));
    case Kolumna::MiejsceWKategorii:
        return zUtf8(tekstMiejsca(x.miejsceWKategorii));
    case Kolumna::Nr:
        return QString::number(z.numer);
    case Kolumna::Nazwisko:
        return zUtf8(z.nazwisko);
    case Kolumna::Kategoria:
        return zUtf8(z.kategoria);
    case Kolumna::Dodatkowa:
        // A competitor with fewer extra fields than the list has columns gets an empty cell.
        return k.dodatkowa < z.dodatkowe.size() ? zUtf8(z.dodatkowe[k.dodatkowa]) : QString();
    case Kolumna::Okrazenia:
        return zUtf8(tekstOkrazen(x, z));
    case Kolumna::Czas: {
        const QString czas = zUtf8(tekstCzasu(x, z, model_.ustawienia()));
        return nowy ? czas + QStringLiteral(u" (nowy)") : czas;
    }
    case Kolumna::Strata:
        // Measured against the first of the shown view, so the same competitor may have one gap
        // among everyone and another within the category.
        return zUtf8(tekstStraty(x, w.czasPierwszego(kategoria_), model_.ustawienia()));
    case Kolumna::Rekord:
        // No null test is needed in the cases that read historia_: odNowa() adds their columns
        // only when rekordy() or oceny() held, which requires the pointer, and it is not
        // reassigned afterwards.
        return zUtf8(tekstRekordu(historia_->porownanie(i).rekord, model_.ustawienia()));
    case Kolumna::Poprzednio:
        return zUtf8(tekstRekordu(historia_->porownanie(i).poprzednio, model_.ustawienia()));
    case Kolumna::NowyRekord:
        return nowyRekord(i) ? QStringLiteral("tak") : QString();
    case Kolumna::Ocena:
        return zUtf8(historia_->ocena(i));
    case Kolumna::Uwagi:
        return zUtf8(tekstUwag(x, model_.ustawienia()));
    }
    return {};
}

QVariant ModelWynikow::data(const QModelIndex& indeks, int rola) const {
    if (!indeks.isValid() || indeks.row() >= wierszy_) {
        return {};
    }
    // The row leads to a competitor's index in the start list, and that index is the key for the
    // results, the marks and the history alike.
    const std::uint32_t i = zawodnik(indeks.row());
    const Zawodnik& z = model_.przebieg().lista().zawodnicy()[i];
    const Opis& k = kolumny_[std::size_t(indeks.column())];
    const bool nowy = oznaczony(i);
    switch (rola) {
    case Qt::DisplayRole:
        return tekst(k, i, nowy);
    case Qt::ToolTipRole:
        if (k.rodzaj == Kolumna::Czas && z.status != Status::Brak) {
            return zUtf8(std::string(opisStatusu(z.status)));
        }
        return {};
    case Qt::BackgroundRole:
        // A result just changed, else a new record (in words too: "Nowy rekord").
        return nowy            ? QVariant(QColor(255, 236, 150))
               : nowyRekord(i) ? QVariant(QColor(200, 240, 200))
                               : QVariant();
    case Qt::ForegroundRole:
        // Both backgrounds are light, so the text is forced to black; a palette with light text
        // would be hard to read on them.
        return nowy || nowyRekord(i) ? QVariant(QColor(Qt::black)) : QVariant();
    case Qt::TextAlignmentRole:
        switch (k.rodzaj) {
        case Kolumna::Miejsce:
        case Kolumna::MiejsceWKategorii:
        case Kolumna::Nr:
        case Kolumna::Czas:
        case Kolumna::Strata:
        case Kolumna::Rekord:
        case Kolumna::Poprzednio:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

QVariant ModelWynikow::headerData(int sekcja, Qt::Orientation o, int rola) const {
    if (o != Qt::Horizontal || rola != Qt::DisplayRole || sekcja >= int(kolumny_.size())) {
        // Row numbers and the other roles are left to Qt's default.
        return QAbstractTableModel::headerData(sekcja, o, rola);
    }
    const Opis& k = kolumny_[std::size_t(sekcja)];
    switch (k.rodzaj) {
    case Kolumna::Miejsce:
        return QStringLiteral("Miejsce");
    case Kolumna::MiejsceWKategorii:
        // A category's own tab has no overall place column, so the short heading is unambiguous
        // there.
        return kategoria_ < 0 ? QStringLiteral("Miejsce w kategorii") : QStringLiteral("Miejsce");
    case Kolumna::Nr:
        return QStringLiteral("Nr");
    case Kolumna::Nazwisko:
        return QStringLiteral(u"Nazwisko i imię");
    case Kolumna::Kategoria:
        return QStringLiteral("Kategoria");
    case Kolumna::Dodatkowa: {
        const auto& n = model_.przebieg().lista().dodatkoweKolumny();
        return k.dodatkowa < n.size() ? zUtf8(n[k.dodatkowa]) : QString();
    }
    case Kolumna::Okrazenia:
        return QStringLiteral(u"Okrążenia");
    case Kolumna::Czas:
        return QStringLiteral("Czas");
    case Kolumna::Strata:
        return QStringLiteral("Strata");
    case Kolumna::Rekord:
        return QStringLiteral("Rekord");
    case Kolumna::Poprzednio:
        return QStringLiteral("Poprzednio");
    case Kolumna::NowyRekord:
        return QStringLiteral("Nowy rekord");
    case Kolumna::Ocena:
        return QStringLiteral("Ocena");
    case Kolumna::Uwagi:
        return QStringLiteral("Uwagi");
    }
    return {};
}

} // namespace czasomer::ui
