/*
 * Shows the records of the latest run as table rows and turns the keys and buttons of the finish
 * window into actions. The table model keeps only its first record, row count and column count;
 * cell contents are read from ModelPrzebiegu when the view asks. Its signals are answered with the
 * narrowest notice that fits: inserted rows, changed rows or a full reset. The window filters the
 * key events of its children, collects digits in a read-only field and hands numbers, presses and
 * wave starts to Dzialania, with the event's time stamp where a time is recorded.
 */
#include "frm_meta.h"

#include "core/wyswietlacz.h"
#include "dzialania.h"
#include "historia/historia.h"
#include "platform/klawiatura_x11.h"
#include "platform/platforma.h"
#include "platform/przycisk.h"
#include "zawody/tabela_wierszy.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace czasomer::ui {

namespace {

// Kept by klawisz, which drops a sixth digit, so the field's text always fits the 32 bits that
// toUInt reads it into.
constexpr int NajdluzszyNumer = 5; // digits: 99999

const QColor KolorUwagi(255, 214, 153);
const QColor KolorRekordu(200, 240, 200); // as in the results

} // namespace

// --- The records -------------------------------------------------------------

ModelMety::ModelMety(const ModelPrzebiegu& model, const historia::Historia* historia,
                     QObject* rodzic)
    : QAbstractTableModel(rodzic), model_(model), historia_(historia) {
    // The first filling is done by hand: the signals connected below tell of later changes only.
    odNowa();
    connect(&model_, &ModelPrzebiegu::zapisy, this, &ModelMety::pokaz);
    connect(&model_, &ModelPrzebiegu::listaZmieniona, this, &ModelMety::odNowa);
    connect(&model_, &ModelPrzebiegu::statusZmieniony, this, &ModelMety::statusZmieniony);
    // Without a history kolumn_ stays at Rekord, and that is what keeps the other methods from
    // following a null historia_.
    if (historia_) {
        connect(historia_, &historia::Historia::rekordyZmienione, this, &ModelMety::odNowa);
    }
}

// The only place where the number of columns changes, hence a full reset. The enum's values serve
// as counts: Rekord is 6, so columns 0 to 5 show; Kolumn is 9, so the three record columns show
// too.
void ModelMety::odNowa() {
    beginResetModel();
    wierszy_ = model_.meta().koniec() - model_.meta().poczatek();
    poczatek_ = model_.meta().poczatek();
    kolumn_ = historia_ && historia_->saRekordy() ? Kolumn : Rekord;
    endResetModel();
}

// When this runs, model_ already holds the new state while wierszy_ and poczatek_ still describe
// what the view knows; comparing the two picks the notice. A reset makes a view drop its
// selection, so it is kept for what the two narrow cases don't cover.
void ModelMety::pokaz(const ZmianaZapisow& zmiana) {
    const Meta& m = model_.meta();
    const int wierszy = m.koniec() - m.poczatek();
    // An equal first record is not enough to prove the same run: a change marked nowe leads to the
    // reset as well.
    const bool tenSamBieg = m.poczatek() == poczatek_ && !zmiana.nowe;
    // A split of the same run appended: its rows alone.
    if (tenSamBieg && zmiana.dopisane && zmiana.od > m.poczatek() && wierszy > wierszy_) {
        // With 5 rows known and 6 now, row 5 alone is inserted. wierszy_ has to change between the
        // two calls, because rowCount answers from it and the view expects the old count before
        // and the new one after.
        beginInsertRows({}, wierszy_, wierszy - 1);
        wierszy_ = wierszy;
        endInsertRows();
        // Only after the insertion is closed: index() gives an invalid index for a row beyond
        // rowCount, and the changed range may reach into the new rows.
        zmienione(m);
        return;
    }
    // The same rows, some read otherwise (a number given, changed or taken
    // off, and the laps that follow it): those rows alone.
    if (tenSamBieg && !zmiana.dopisane && wierszy == wierszy_) {
        zmienione(m);
        return;
    }
    // Left for the reset: another run, a row count that shrank, or an append that begins with the
    // run's first record.
    beginResetModel();
    wierszy_ = wierszy;
    poczatek_ = m.poczatek();
    endResetModel();
}

// The rows that read otherwise since the reading before (a wave start
// appended moves its category's earlier times too). A new record's mark may
// move between a competitor's rows (a later lap, a number taken off): the
// rows of everyone whose result changed are read again too, all of them
// when the results were counted afresh.
void ModelMety::zmienione(const Meta& m) {
    // A half-open range of record numbers, not of rows. With poczatek_ at 40, a range from 43 to
    // 45 means records 43 and 44, thus rows 3 and 4.
    const auto [od, doZapisu] = m.zmienione();
    if (od >= doZapisu) {
        return;
    }
    emit dataChanged(index(od - poczatek_, 0), index(doZapisu - 1 - poczatek_, kolumn_ - 1));
    // Without the record columns nowyRekord is false for every row, so no mark can have moved.
    if (kolumn_ != Kolumn) {
        return;
    }
    const std::vector<std::uint32_t>& zmienieni = model_.wyniki().zmienieni();
    if (zmienieni.empty()) {
        emit dataChanged(index(0, 0), index(wierszy_ - 1, kolumn_ - 1));
        return;
    }
    // One flag per place in the start list, so that a single pass over the rows serves all the
    // changed competitors. A place beyond the list's end is passed over below.
    std::vector<bool> czyj(model_.przebieg().lista().zawodnicy().size());
    for (const std::uint32_t i : zmienieni) {
        if (i < czyj.size()) {
            czyj[i] = true;
        }
    }
    odswiezWiersze(czyj);
}

// A status given or taken off (a disqualification) takes a new record's
// mark with it, or gives it back: that competitor's rows are read again.
void ModelMety::statusZmieniony(std::uint32_t numer) {
    if (kolumn_ != Kolumn) {
        return;
    }
    // Turns the number into flags by place, the form odswiezWiersze takes. A number not on the
    // list flags nobody and no row is read again.
    const auto& zawodnicy = model_.przebieg().lista().zawodnicy();
    std::vector<bool> czyj(zawodnicy.size());
    for (std::size_t i = 0; i < zawodnicy.size(); ++i) {
        czyj[i] = zawodnicy[i].numer == numer;
    }
    odswiezWiersze(czyj);
}

void ModelMety::odswiezWiersze(const std::vector<bool>& czyj) {
    const Meta& m = model_.meta();
    // The place is the distance from the list's first element, so w.zawodnik must point into this
    // very vector: an entry pointing at data() + 7 is tested against czyj[7].
    const czasomer::Zawodnik* pierwszy = model_.przebieg().lista().zawodnicy().data();
    for (int r = 0; r < wierszy_; ++r) {
        const Meta::Wpis& w = m.wpis(poczatek_ + r);
        // Records without a competitor and late starts are left out, as in zawodnik(): they can't
        // bear a new record's mark. Each row is told separately, since one competitor's laps need
        // not be adjacent.
        if (w.zawodnik && !w.spozniony && czyj[std::size_t(w.zawodnik - pierwszy)]) {
            emit dataChanged(index(r, 0), index(r, kolumn_ - 1));
        }
    }
}

int ModelMety::rowCount(const QModelIndex& rodzic) const {
    // A flat table: only the invalid root index has rows, as Qt expects of a table model.
    return rodzic.isValid() ? 0 : wierszy_;
}

int ModelMety::columnCount(const QModelIndex& rodzic) const {
    return rodzic.isValid() ? 0 : kolumn_;
}

std::optional<std::size_t> ModelMety::zawodnik(int r) const {
    const Meta::Wpis& w = model_.meta().wpis(rekord(r));
    const auto& zawodnicy = model_.przebieg().lista().zawodnicy();
    if (!w.zawodnik || w.spozniony || zawodnicy.empty()) {
        return std::nullopt;
    }
    return std::size_t(w.zawodnik - zawodnicy.data());
}

bool ModelMety::nowyRekord(int r) const {
    // True only for 9 columns (9 > 8), which odNowa sets only with a history present; that guards
    // historia_ below.
    const auto z = kolumn_ > NowyRekord ? zawodnik(r) : std::nullopt;
    // The place is checked against ile() before wynik() is asked. Of a competitor's several rows
    // only the one holding their result is marked: with laps at records 47 and 52 and the result
    // at 52, the row of 47 stays plain.
    return z && *z < model_.wyniki().ile() && model_.wyniki().wynik(*z).rekord == rekord(r) &&
           historia_->porownanie(*z).nowyRekord;
}

QString ModelMety::uwagi(int r) const {
    return zUtf8(Meta::tekstUwag(model_.meta().wpis(rekord(r))));
}

QVariant ModelMety::data(const QModelIndex& indeks, int rola) const {
    if (!indeks.isValid()) {
        return {};
    }
    const std::int32_t i = rekord(indeks.row());
    const Meta::Wpis& w = model_.meta().wpis(i);
    const bool uwaga = Meta::uwaga(w);
    // Both roles take the same choice of colour, so the text is always matched to the background
    // it stands on. With no colour chosen an empty value leaves the view its own.
    if (rola == Qt::BackgroundRole || rola == Qt::ForegroundRole) {
        // What is amiss first; else a new record, in words too ("tak").
        const std::optional<QColor> tlo = uwaga                      ? std::optional(KolorUwagi)
                                          : nowyRekord(indeks.row()) ? std::optional(KolorRekordu)
                                                                     : std::nullopt;
        return !tlo                         ? QVariant()
               : rola == Qt::BackgroundRole ? QVariant(*tlo)
                                            : QVariant(tekstNa(*tlo));
    }
    if (rola == Qt::TextAlignmentRole &&
        (indeks.column() == Rekord || indeks.column() == Poprzednio)) {
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (rola != Qt::DisplayRole) {
        return {};
    }
    switch (indeks.column()) {
    case Zapis:
        // The number is the record's place in the whole list, not the row: in a run that begins at
        // 40, row 0 reads "start" and row 1 reads "41".
        return i == model_.meta().poczatek() ? QStringLiteral("start") : QString::number(i);
    case Czas:
        return zUtf8(strCzasZawodnika(w.odStartuNs, model_.ustawienia()));
    case Numer:
        return zUtf8(Meta::tekstNumeru(w));
    case Zawodnik: {
        // A late start is looked up in the list by what spozniony holds; when nothing is found the
        // cell stays empty.
        const czasomer::Zawodnik* z =
            w.spozniony ? model_.przebieg().lista().znajdz(w.spozniony) : w.zawodnik;
        return z ? zUtf8(z->nazwisko) : QString();
    }
    case Kategoria:
        // Szczegoly is indexed by record number, so i and not the row goes in.
        return zUtf8(Meta::tekstKategorii(w, model_.pomiar().Szczegoly()[std::size_t(i)]));
    case Uwagi:
        return uwagi(indeks.row());
    case Rekord:
    case Poprzednio: {
        // These columns exist only while kolumn_ is 9, so historia_ is set here. A row without a
        // competitor has nothing to compare and stays blank.
        const auto z = zawodnik(indeks.row());
        if (!z) {
            return {};
        }
        const Porownanie p = historia_->porownanie(*z);
        return zUtf8(
            tekstRekordu(indeks.column() == Rekord ? p.rekord : p.poprzednio, model_.ustawienia()));
    }
    case NowyRekord:
        return nowyRekord(indeks.row()) ? QStringLiteral("tak") : QString();
    default:
        return {};
    }
}

QVariant ModelMety::headerData(int sekcja, Qt::Orientation kierunek, int rola) const {
    if (rola != Qt::DisplayRole || kierunek != Qt::Horizontal) {
        return {};
    }
    // Must follow the order of the enum Kolumna, whose values are the indices here.
    static const QString naglowki[Kolumn] = {
        QStringLiteral("Zapis"),    QStringLiteral("Czas"),       QStringLiteral("Nr"),
        QStringLiteral("Zawodnik"), QStringLiteral("Kategoria"),  QStringLiteral("Uwagi"),
        QStringLiteral("Rekord"),   QStringLiteral("Poprzednio"), QStringLiteral("Nowy rekord")};
    return naglowki[sekcja];
}

// --- The window --------------------------------------------------------------

FrmMeta::FrmMeta(const ModelPrzebiegu& model, Dzialania& dzialania, QWidget* rodzic)
    : QWidget(rodzic), model_(model), dzialania_(dzialania) {
    setObjectName(QStringLiteral("FrmMeta"));
    setWindowTitle(QStringLiteral("Meta"));
    resize(720, 520);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(zbudujNumer());
    wierszKategorii_ = new QHBoxLayout;
    fala_ = new PrzyciskNatychmiastowy(QStringLiteral("Start &fali"), this);
    fala_->setObjectName(QStringLiteral("StartFali"));
    spozniony_ = new PrzyciskNatychmiastowy(QStringLiteral(u"Spóźniony start (F8)"), this);
    spozniony_->setObjectName(QStringLiteral("SpoznionyStart"));
    // The stretch comes first, at index 0. pokazKategorie inserts its boxes from 0 upwards and so
    // pushes it right: with two boxes it stands at 2, the buttons after it.
    wierszKategorii_->addStretch(1);
    wierszKategorii_->addWidget(fala_);
    wierszKategorii_->addWidget(spozniony_);
    uklad->addLayout(wierszKategorii_);
    zbudujTabele();
    uklad->addWidget(tabela_, 1);
    stan_ = new QLabel(this);
    stan_->setObjectName(QStringLiteral("Stan"));
    uklad->addWidget(stan_);

    connect(zapis_, &PrzyciskNatychmiastowy::nacisniety, &dzialania_, &Dzialania::nacisnij);
    connect(fala_, &PrzyciskNatychmiastowy::nacisniety, this, &FrmMeta::startFali);
    connect(spozniony_, &PrzyciskNatychmiastowy::nacisniety, this, &FrmMeta::spoznionyStart);
    connect(&model_, &ModelPrzebiegu::listaZmieniona, this, &FrmMeta::pokazKategorie);
    // A key goes first to the widget with the focus, so each of them needs the filter for the keys
    // to work from anywhere. The category boxes get theirs in pokazKategorie.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(numer_),
                       static_cast<QWidget*>(tabela_), static_cast<QWidget*>(zapis_),
                       static_cast<QWidget*>(fala_), static_cast<QWidget*>(spozniony_)}) {
        w->installEventFilter(this);
    }
    pokazKategorie();
    numer_->setFocus();
}

// The field "Numer" in large type, the correction's line beside it, "Start / Zapis".
QLayout* FrmMeta::zbudujNumer() {
    auto* gora = new QHBoxLayout;
    auto* etykieta = new QLabel(QStringLiteral("Numer"), this);
    numer_ = new QLineEdit(this);
    numer_->setObjectName(QStringLiteral("Numer"));
    numer_->setAccessibleName(QStringLiteral("Numer"));
    numer_->setReadOnly(true); // the window's keys fill it
    QFont duza = numer_->font();
    duza.setPointSizeF(duza.pointSizeF() * 3);
    duza.setBold(true);
    numer_->setFont(duza);
    etykieta->setFont(duza);
    etykieta->setBuddy(numer_);
    zapis_ = new PrzyciskNatychmiastowy(QStringLiteral("&Start / Zapis"), this);
    zapis_->setObjectName(QStringLiteral("StartZapis"));
    poprawka_ = new QLabel(this);
    poprawka_->setObjectName(QStringLiteral("Poprawka"));
    gora->addWidget(etykieta);
    gora->addWidget(numer_, 1);
    gora->addWidget(poprawka_);
    gora->addWidget(zapis_);
    return gora;
}

// The records of the run; room for the widest text of each narrow column,
// a longer one cut and shown whole in its tooltip.
void FrmMeta::zbudujTabele() {
    modelMety_ = new ModelMety(model_, &dzialania_.historia(), this);
    tabela_ = new TabelaWierszy(this);
    tabela_->setObjectName(QStringLiteral("Zapisy"));
    tabela_->setAccessibleName(QStringLiteral(u"Zapisy na mecie"));
    tabela_->ustawModel(modelMety_);
    tabela_->naglowek()->setSectionResizeMode(ModelMety::Zawodnik, QHeaderView::Stretch);
    // Measured in the table's own font as it is at building; "Zawodnik" takes whatever width is
    // left.
    const QFontMetrics miary = tabela_->fontMetrics();
    for (const auto& [kolumna, najszerszy] :
         {std::pair{ModelMety::Zapis, QStringLiteral("99999")},
          std::pair{ModelMety::Czas, QStringLiteral("99:99:99,9")},
          std::pair{ModelMety::Numer, QStringLiteral(u"— bez numeru —")},
          std::pair{ModelMety::Kategoria, QStringLiteral(u"fala: Dziewczęta")},
          std::pair{ModelMety::Uwagi, QStringLiteral(u"kategoria nie wystartowała")}}) {
        tabela_->naglowek()->resizeSection(kolumna, miary.horizontalAdvance(najszerszy) + 16);
    }
    connect(tabela_, &TabelaWierszy::wybrano, this, &FrmMeta::pokazWybor);
}

QString FrmMeta::numer() const {
    return numer_->text();
}

QString FrmMeta::poprawka() const {
    return poprawka_->text();
}

QString FrmMeta::stan() const {
    return stan_->text();
}

void FrmMeta::pokazWybor(int r) {
    // A negative row means that none is chosen, as in zatwierdz, and empties the line.
    poprawka_->setText(r < 0 ? QString()
                             : QStringLiteral("Poprawka zapisu %1").arg(modelMety_->rekord(r)));
}

void FrmMeta::pokazKategorie() {
    // The ticks stay with their categories when the list is read again.
    QStringList zaznaczone;
    for (QCheckBox* k : kategorie_) {
        if (k->isChecked()) {
            // The name is kept in a property because the label differs from it: it may carry a
            // shortcut prefix, or "(bez kategorii)" for an empty name.
            zaznaczone << k->property("kategoria").toString();
        }
        delete k;
    }
    kategorie_.clear();
    int miejsce = 0;
    for (const std::string& k : model_.przebieg().lista().kategorie()) {
        // The first nine with Alt and their digit: a wave is started from the keyboard.
        const QString nazwa = k.empty() ? QStringLiteral("(bez kategorii)") : zUtf8(k);
        // The third category "Juniorzy" becomes "&3: Juniorzy", reached with Alt+3; the tenth
        // shows its plain name. miejsce is raised only at the insertion below, so it serves both
        // the digit and the place in the row.
        auto* pole = new QCheckBox(
            miejsce < 9 ? QStringLiteral("&%1: %2").arg(miejsce + 1).arg(nazwa) : nazwa, this);
        pole->setProperty("kategoria", zUtf8(k));
        pole->setChecked(zaznaczone.contains(zUtf8(k)));
        pole->installEventFilter(this);
        wierszKategorii_->insertWidget(miejsce++, pole);
        kategorie_.push_back(pole);
    }
}

void FrmMeta::zatwierdz(std::optional<ZnacznikZdarzenia> znacznik) {
    // toUInt gives 0 for an empty text, and for "000" too, so 0 stands for no number.
    const std::uint32_t n = numer_->text().toUInt();
    if (n == 0) {
        return; // an empty field does nothing here
    }
    numer_->clear();
    const int r = tabela_->wybrany();
    if (r < 0) {
        if (!stan_->text().isEmpty()) {
            stan_->clear(); // an empty line cleared again would be laid out anew
        }
        dzialania_.numerNaMecie(n, znacznik);
        return;
    }
    // A correction is one act: the next number goes to the next waiting record.
    const std::int32_t i = modelMety_->rekord(r);
    // Read before numeruj, which gives the record its new number; the line below needs the old
    // one.
    const std::uint32_t byl = model_.meta().wpis(i).numer;
    dzialania_.numeruj(i, n);
    tabela_->doKonca();
    // Only a replaced number is told: 12 changed to 21 on record 41 reads "Zapis 41: nr 12 → 21".
    // A first number, or the same one again, empties the line.
    stan_->setText(byl == 0 || byl == n
                       ? QString()
                       : QStringLiteral(u"Zapis %1: nr %2 → %3").arg(i).arg(byl).arg(n));
}

void FrmMeta::startFali(std::optional<ZnacznikZdarzenia> znacznik) {
    std::vector<std::string> kategorie;
    for (QCheckBox* k : kategorie_) {
        if (k->isChecked()) {
            kategorie.push_back(k->property("kategoria").toString().toStdString());
        }
    }
    // With nothing ticked the wave is not passed on at all. After a start the boxes are left as
    // they are.
    if (kategorie.empty()) {
        komunikat(this, QStringLiteral(u"Zaznacz kategorie, które startują w tej fali."));
        return;
    }
    dzialania_.startFali(std::move(kategorie), znacznik);
}

void FrmMeta::spoznionyStart(std::optional<ZnacznikZdarzenia> znacznik) {
    const std::uint32_t n = numer_->text().toUInt();
    // Emptied whether or not it held a number; n was read before. Zero goes on as no number, and
    // the text that comes back fills the status line.
    numer_->clear();
    stan_->setText(dzialania_.spoznionyStart(n ? std::optional(n) : std::nullopt, znacznik));
}

bool FrmMeta::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (zdarzenie->type() == QEvent::KeyPress && isActiveWindow()) {
        auto& z = *static_cast<QKeyEvent*>(zdarzenie);
        // The rows are chosen from anywhere in the window.
        const bool bezModyfikatorow = (z.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool wybor =
            bezModyfikatorow &&
            (z.key() == Qt::Key_Up || z.key() == Qt::Key_Down || z.key() == Qt::Key_PageUp ||
             z.key() == Qt::Key_PageDown || z.key() == Qt::Key_Home);
        if (bezModyfikatorow && z.key() == Qt::Key_End) {
            tabela_->doKonca(); // back to the newest row, not chosen
            return true;
        }
        if (wybor && obiekt != tabela_) {
            // The event sent comes through this filter again, now with obiekt equal to tabela_, so
            // it is not sent a second time; klawisz has no use for it and the table receives it.
            QCoreApplication::sendEvent(tabela_, &z);
            return true;
        }
        // The order matters: przedPolem would stop digits at the number field before klawisz could
        // use them.
        return klawisz(z) || przedPolem(obiekt, z);
    }
    if ((zdarzenie->type() == QEvent::KeyRelease ||
         zdarzenie->type() == QEvent::ShortcutOverride) &&
        obiekt == numer_) {
        return przedPolem(obiekt, *static_cast<QKeyEvent*>(zdarzenie));
    }
    return QWidget::eventFilter(obiekt, zdarzenie);
}

// The number field is read-only and filled by the window's keys: a key it
// has no use for stops before it, as each would have it redraw its cursor;
// all but Tab and Shift+Tab, which move the focus.
bool FrmMeta::przedPolem(const QObject* obiekt, const QKeyEvent& z) const {
    return obiekt == numer_ && z.key() != Qt::Key_Tab && z.key() != Qt::Key_Backtab;
}

bool FrmMeta::klawisz(QKeyEvent& z) {
    const auto modyfikatory = z.modifiers() & ~Qt::KeypadModifier;
    const int k = z.key();
    // Undo and redo are tested before the modifiers, as they need Ctrl. Past that test a key with
    // Ctrl, Alt or Shift is not taken here.
    if (z.matches(QKeySequence::Undo)) {
        dzialania_.cofnij->trigger();
        return true;
    }
    // Ctrl+Y is named outright because the platform's own Redo keys need not include it.
    if (z.matches(QKeySequence::Redo) || (k == Qt::Key_Y && modyfikatory == Qt::ControlModifier)) {
        dzialania_.ponow->trigger();
        return true;
    }
    if (modyfikatory != Qt::NoModifier) {
        return false;
    }
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        if (numer_->text().size() < NajdluzszyNumer) {
            // The key codes of the digits are consecutive: Key_7 - Key_0 is 7, which added to '0'
            // gives '7'. With the field full the key is still consumed.
            numer_->setText(numer_->text() + QChar(u'0' + (k - Qt::Key_0)));
        }
        return true;
    }
    switch (k) {
    case Qt::Key_Backspace:
        // chopped must not be asked for more characters than there are, so an empty field is cut
        // by 0.
        numer_->setText(numer_->text().chopped(std::min<qsizetype>(1, numer_->text().size())));
        return true;
    case Qt::Key_Escape:
        if (!numer_->text().isEmpty()) {
            numer_->clear();
        } else if (tabela_->wybrany() >= 0) {
            tabela_->doKonca();
        } else {
            close();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!powtorzenieKlawisza(z)) {
            // The stamp comes from the key event itself, so a split recorded by this Enter needn't
            // take the time at which the event was handled.
            zatwierdz(znacznikZdarzenia(z));
        }
        return true;
    case Qt::Key_Space:
        // A held key sends repeated presses; without this test one long Space would press "Start /
        // Zapis" over and over. The repeats are still consumed.
        if (!powtorzenieKlawisza(z)) {
            dzialania_.nacisnij(znacznikZdarzenia(z));
        }
        return true;
    case Qt::Key_F8:
        if (!powtorzenieKlawisza(z)) {
            spoznionyStart(znacznikZdarzenia(z));
        }
        return true;
    case Qt::Key_Delete:
        // Number 0 takes the number off. The record is looked up before doKonca ends the choice;
        // with no row chosen the key does nothing.
        if (const int r = tabela_->wybrany(); r >= 0) {
            dzialania_.numeruj(modelMety_->rekord(r), 0);
            tabela_->doKonca();
        }
        return true;
    default:
        return false;
    }
}

} // namespace czasomer::ui
