/*
 * Shows the start list in an editable table, with the event's name above and the commands below.
 * The table's model keeps no copy: it reads the list from ModelPrzebiegu on each call. Cell edits,
 * the name, pasting, adding and removing take a copy of the whole list, change it and hand it to
 * ustawListe; listaZmieniona then brings the table and the name up to date. An edit that is
 * refused ends before that step, and its reason goes through odmowa to powiedz.
 */
#include "frm_lista_startowa.h"

#include "core/start.h"
#include "platform/platforma.h"
#include "pliki/bledy.h"
#include "pliki/lista_startowa_csv.h"
#include "zawody/menu_statusu.h"
#include "zawody/rozstawienie.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace czasomer::ui {

namespace {

// The further columns follow these, so table column 5 is dodatkowe[1]. The labels in headerData
// and the switches in data and setData rely on the same order.
constexpr int Stalych = 4; // Nr, Nazwisko i imię, Kategoria, Okrążenia

// lista must be the one that refused: for a taken number the holder is looked up there and used
// without a check. For Brak the text is empty.
QString powodOdmowy(ListaStartowa::Blad blad, std::uint32_t numer, const ListaStartowa& lista) {
    switch (blad) {
    case ListaStartowa::Blad::ZlyNumer:
        return QStringLiteral(u"Numer musi być liczbą całkowitą od 1 do 99999.");
    case ListaStartowa::Blad::ZajetyNumer:
        return QStringLiteral(u"Numer %1 ma już: %2.")
            .arg(numer)
            .arg(zUtf8(lista.znajdz(numer)->nazwisko));
    case ListaStartowa::Blad::ZleOkrazenia:
        return QStringLiteral(u"Liczba okrążeń musi być liczbą całkowitą od 1 do 999.");
    case ListaStartowa::Blad::Brak:
        break;
    }
    return {};
}

// A whole number typed in a cell; 0 for any other text.
std::uint32_t liczbaZTekstu(const QString& tekst) {
    // toUInt refuses "-3", "1.5" and an empty cell alike, while " 12 " gives 12. The 0 lies
    // outside both ranges named in powodOdmowy.
    bool dobra = false;
    const uint n = tekst.trimmed().toUInt(&dobra);
    return dobra ? std::uint32_t(n) : 0;
}

} // namespace

// --- The table --------------------------------------------------------------

ModelListy::ModelListy(const ModelPrzebiegu& model, Dzialania& dzialania, QObject* rodzic)
    : QAbstractTableModel(rodzic), model_(model), dzialania_(dzialania) {
    connect(&model_, &ModelPrzebiegu::listaZmieniona, this, [this] {
        // Rows and columns may both have changed, so the whole table is read anew. A view loses
        // its current cell and selection, and indexes taken before are void.
        beginResetModel();
        endResetModel();
    });
}

int ModelListy::rowCount(const QModelIndex& rodzic) const {
    // The table is flat: a cell, asked as a parent, has no rows under it.
    return rodzic.isValid() ? 0 : int(model_.przebieg().lista().zawodnicy().size());
}

int ModelListy::columnCount(const QModelIndex& rodzic) const {
    return rodzic.isValid() ? 0
                            : Stalych + int(model_.przebieg().lista().dodatkoweKolumny().size());
}

QVariant ModelListy::data(const QModelIndex& indeks, int rola) const {
    // The same value is shown and given to the editor, so an edit starts from what the cell holds.
    if (!indeks.isValid() || (rola != Qt::DisplayRole && rola != Qt::EditRole)) {
        return {};
    }
    const Zawodnik& z = model_.przebieg().lista().zawodnicy()[std::size_t(indeks.row())];
    switch (indeks.column()) {
    case 0:
        return z.numer;
    case 1:
        return zUtf8(z.nazwisko);
    case 2:
        return zUtf8(z.kategoria);
    case 3:
        return z.okrazenia;
    default:
        // Relies on each competitor having a value for each further column of the list.
        return zUtf8(z.dodatkowe[std::size_t(indeks.column() - Stalych)]);
    }
}

QVariant ModelListy::headerData(int sekcja, Qt::Orientation kierunek, int rola) const {
    if (rola != Qt::DisplayRole) {
        return {};
    }
    if (kierunek == Qt::Vertical) {
        return sekcja + 1;
    }
    static const QString stale[Stalych] = {QStringLiteral("Nr"), QStringLiteral(u"Nazwisko i imię"),
                                           QStringLiteral("Kategoria"),
                                           QStringLiteral(u"Okrążenia")};
    return sekcja < Stalych
               ? stale[sekcja]
               : zUtf8(model_.przebieg().lista().dodatkoweKolumny()[std::size_t(sekcja - Stalych)]);
}

Qt::ItemFlags ModelListy::flags(const QModelIndex& indeks) const {
    return QAbstractTableModel::flags(indeks) | Qt::ItemIsEditable;
}

bool ModelListy::setData(const QModelIndex& indeks, const QVariant& wartosc, int rola) {
    if (!indeks.isValid() || rola != Qt::EditRole) {
        return false;
    }
    // The edit is made on copies of the list and of the competitor, so a return of false before
    // ustawListe leaves the model's own list as it was.
    ListaStartowa lista = model_.przebieg().lista();
    Zawodnik z = lista.zawodnicy()[std::size_t(indeks.row())];
    const QString tekst = wartosc.toString();
    switch (indeks.column()) {
    case 0:
        z.numer = liczbaZTekstu(tekst);
        break;
    case 1:
        z.nazwisko = tekst.toStdString();
        break;
    case 2:
        z.kategoria = tekst.toStdString();
        break;
    case 3:
        z.okrazenia = liczbaZTekstu(tekst);
        break;
    default: {
        // The start column is numbered among the further columns, as k is: table column 4 gives k
        // = 0. A blank text skips the check and is stored as no start.
        const std::size_t k = std::size_t(indeks.column() - Stalych);
        // A start is a start's text or none; anything else stays out.
        if (const auto start = kolumnaStartu(lista);
            start && start->kolumna == k && !tekst.trimmed().isEmpty() &&
            !czytajStart(tekst.toStdString(), start->rodzaj)) {
            emit odmowa(start->rodzaj == RodzajStartu::Godzina
                            ? QStringLiteral(u"Nie rozumiem godziny startu „%1”. Wpisz godzinę, "
                                             u"minuty i sekundy, np. 10:15:30.")
                                  .arg(tekst)
                            : QStringLiteral(u"Nie rozumiem startu „%1”. Wpisz minuty i sekundy "
                                             u"po starcie biegu, np. 1:30, albo godziny, minuty "
                                             u"i sekundy, np. 1:02:30,5.")
                                  .arg(tekst));
            return false;
        }
        z.dodatkowe[k] = tekst.toStdString();
        break;
    }
    }
    // Kept apart because z is moved into zmien, while the message about a refusal still needs the
    // number.
    const std::uint32_t numer = z.numer;
    if (const auto blad = lista.zmien(std::size_t(indeks.row()), std::move(z));
        blad != ListaStartowa::Blad::Brak) {
        emit odmowa(powodOdmowy(blad, numer, lista));
        return false;
    }
    // No dataChanged is sent here: the table shows the edit once listaZmieniona resets it.
    dzialania_.ustawListe(std::move(lista));
    return true;
}

// --- The window -------------------------------------------------------------

FrmListaStartowa::FrmListaStartowa(const ModelPrzebiegu& model, Dzialania& dzialania,
                                   QWidget* rodzic)
    : QWidget(rodzic), model_(model), dzialania_(dzialania) {
    setObjectName(QStringLiteral("FrmListaStartowa"));
    setWindowTitle(QStringLiteral("Lista startowa"));
    resize(640, 480);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(zbudujNazwe());
    zbudujTabele();
    uklad->addWidget(tabela_, 1);
    uklad->addLayout(zbudujPrzyciski());
    stan_ = new QLabel(this);
    stan_->setObjectName(QStringLiteral("Stan"));
    uklad->addWidget(stan_);
    // Ctrl+Z and Ctrl+Y here are the main window's "Edycja", in the event's
    // name too while it has no typing of its own to take back.
    addActions({dzialania_.cofnij, dzialania_.ponow});
    nazwa_->installEventFilter(this);
    tabela_->setFocus();
    connect(&model_, &ModelPrzebiegu::listaZmieniona, this, &FrmListaStartowa::pokazNazwe);
    // The signal tells only of later changes, so the name is filled in once here.
    pokazNazwe();
}

// The event's name, kept in the list as it is left.
QLayout* FrmListaStartowa::zbudujNazwe() {
    auto* wiersz = new QHBoxLayout;
    auto* etykieta = new QLabel(QStringLiteral(u"&Nazwa zawodów:"), this);
    nazwa_ = new QLineEdit(this);
    nazwa_->setObjectName(QStringLiteral("NazwaZawodow"));
    nazwa_->setMaxLength(int(ListaStartowa::NajdluzszePole));
    etykieta->setBuddy(nazwa_);
    wiersz->addWidget(etykieta);
    wiersz->addWidget(nazwa_, 1);
    connect(nazwa_, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter and again when the field loses the focus; without this
        // comparison the same name would be set twice.
        if (nazwa_->text().toStdString() != model_.przebieg().lista().nazwaZawodow()) {
            ListaStartowa lista = model_.przebieg().lista();
            lista.ustawNazweZawodow(nazwa_->text().toStdString());
            dzialania_.ustawListe(std::move(lista));
        }
    });
    return wiersz;
}

// The competitors, edited in place; a row's context menu sets its status,
// as in the results.
void FrmListaStartowa::zbudujTabele() {
    modelListy_ = new ModelListy(model_, dzialania_, this);
    tabela_ = new QTableView(this);
    tabela_->setObjectName(QStringLiteral("Zawodnicy"));
    tabela_->setAccessibleName(QStringLiteral("Zawodnicy"));
    tabela_->setModel(modelListy_);
    tabela_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela_->horizontalHeader()->setStretchLastSection(true);
    tabela_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabela_, &QWidget::customContextMenuRequested, this, [this](const QPoint& gdzie) {
        // gdzie is in the viewport's coordinates, as indexAt expects, which is why the menu is
        // given the viewport too and not the table.
        const QModelIndex indeks = tabela_->indexAt(gdzie);
        const auto& zawodnicy = model_.przebieg().lista().zawodnicy();
        if (!indeks.isValid() || std::size_t(indeks.row()) >= zawodnicy.size()) {
            return;
        }
        // The number is kept and not the row: it still means the same competitor if the rows move
        // before a status is chosen.
        const std::uint32_t numer = zawodnicy[std::size_t(indeks.row())].numer;
        menuStatusu(tabela_->viewport(), gdzie, zawodnicy[std::size_t(indeks.row())].status,
                    [this, numer](Status s) { dzialania_.ustawStatus(numer, s); });
    });
    connect(modelListy_, &ModelListy::odmowa, this, &FrmListaStartowa::powiedz);
}

QLayout* FrmListaStartowa::zbudujPrzyciski() {
    auto* przyciski = new QHBoxLayout;
    const std::pair<QString, void (FrmListaStartowa::*)()> polecenia[] = {
        {QStringLiteral(u"&Wczytaj z pliku…"), &FrmListaStartowa::wybierzPlik},
        {QStringLiteral("W&klej"), &FrmListaStartowa::wklejSchowek},
        {QStringLiteral("&Dodaj"), &FrmListaStartowa::dodaj},
        {QStringLiteral(u"&Usuń"), &FrmListaStartowa::usun},
        {QStringLiteral(u"&Zapisz listę…"), &FrmListaStartowa::zapiszListe},
        {QStringLiteral("N&owa lista"), &FrmListaStartowa::nowaLista},
        {QStringLiteral(u"Rozstaw s&tarty…"), &FrmListaStartowa::rozstawStarty},
    };
    for (const auto& [napis, obsluga] : polecenia) {
        auto* b = new QPushButton(napis, this);
        b->setAutoDefault(false);
        przyciski->addWidget(b);
        connect(b, &QPushButton::clicked, this, obsluga);
    }
    return przyciski;
}

void FrmListaStartowa::rozstawStarty() {
    if (model_.przebieg().lista().pusta()) {
        powiedz(QStringLiteral(u"Lista startowa jest pusta: nie ma komu rozstawić startów."));
        return;
    }
    // Without an answer nothing is spaced out, and the list and the label stay as they are.
    if (const auto r = zapytajORozstawienie(this)) {
        dzialania_.rozstawStarty(*r);
        stan_->setText(QStringLiteral(u"Starty rozstawiono; poprzednie przywraca Ctrl+Z"));
    }
}

void FrmListaStartowa::pokazNazwe() {
    const QString nazwa = zUtf8(model_.przebieg().lista().nazwaZawodow());
    // setText clears the field's own undo history and moves its cursor, so it is spared when the
    // name is the same; eventFilter decides by that history.
    if (nazwa_->text() != nazwa) {
        nazwa_->setText(nazwa);
    }
}

void FrmListaStartowa::powiedz(const QString& tekst) {
    komunikat(this, tekst);
}

void FrmListaStartowa::powiedzOPominietych(const std::vector<std::string>& uwagi) {
    if (uwagi.empty()) {
        return;
    }
    QString tekst = QStringLiteral(u"Nie wszystkie wiersze listy startowej wczytano:");
    for (const std::string& u : uwagi) {
        tekst += u'\n' + zUtf8(u);
    }
    powiedz(tekst);
}

QString FrmListaStartowa::stan() const {
    return stan_->text();
}

bool FrmListaStartowa::wczytaj(const QString& plik) {
    const Dzialania::WczytanieListy wynik = dzialania_.wczytajListe(plik);
    pokazWczytanie(wynik);
    return wynik.przyjete;
}

void FrmListaStartowa::pokazWczytanie(const Dzialania::WczytanieListy& wynik) {
    stan_->setText(wynik.stan);
    if (!wynik.tekst.isEmpty()) {
        // Without a loop of its own: the window goes on while it is read.
        auto* okno = new QMessageBox(QMessageBox::NoIcon, tytulProgramu(), wynik.tekst,
                                     QMessageBox::Ok, this);
        // open returns at once, so the box cannot be a local variable; it deletes itself when it
        // is closed.
        okno->setAttribute(Qt::WA_DeleteOnClose);
        okno->open();
    }
}

void FrmListaStartowa::wybierzPlik() {
    const QString plik = QFileDialog::getOpenFileName(
        this, QStringLiteral(u"Wczytaj listę startową"), QDir::homePath(),
        QStringLiteral("Pliki CSV (*.csv *.txt);;Wszystkie pliki (*)"), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (!plik.isEmpty()) {
        wczytaj(plik);
    }
}

void FrmListaStartowa::wklejSchowek() {
    wklej(QGuiApplication::clipboard()->text());
}

// The pasted competitors join those already listed. With 7 on the list, a paste of 7 and 8 adds 8
// and leaves a remark on 7, told together with the reader's own remarks in one message.
void FrmListaStartowa::wklej(const QString& tekst) {
    const OdczytListy o = czytajListeStartowa(tekst.toStdString());
    ListaStartowa lista = model_.przebieg().lista();
    std::vector<std::string> uwagi = o.uwagi;
    // The pasted columns are taken over only while the list has neither columns nor competitors,
    // so a list in use keeps its layout.
    if (lista.dodatkoweKolumny().empty() && lista.pusta()) {
        lista.ustawDodatkoweKolumny(o.lista.dodatkoweKolumny());
    }
    for (Zawodnik z : o.lista.zawodnicy()) {
        const std::uint32_t numer = z.numer;
        if (lista.dodaj(std::move(z)) == ListaStartowa::Blad::ZajetyNumer) {
            uwagi.push_back("numer " + std::to_string(numer) + " jest już na liście; pominięto");
        }
    }
    dzialania_.ustawListe(std::move(lista));
    powiedzOPominietych(uwagi);
}

void FrmListaStartowa::dodaj() {
    ListaStartowa lista = model_.przebieg().lista();
    // One above the highest number, with gaps left alone: 3 and 10 give 11, and an empty list
    // gives 1.
    std::uint32_t numer = 1;
    for (const Zawodnik& z : lista.zawodnicy()) {
        numer = std::max(numer, z.numer + 1);
    }
    if (numer > ListaStartowa::NajwiekszyNumer) {
        powiedz(QStringLiteral(u"Lista ma już numer 99999: nowemu zawodnikowi nie ma numeru."));
        return;
    }
    lista.dodaj({numer, {}, {}});
    dzialania_.ustawListe(std::move(lista));
    // The index is made only after ustawListe, as the table's reset would void an earlier one. The
    // new competitor is expected in the last row; column 1 is the name, which is still to be
    // typed, while the number is already set.
    const QModelIndex nowy = modelListy_->index(modelListy_->rowCount() - 1, 1);
    tabela_->setCurrentIndex(nowy);
    tabela_->edit(nowy);
}

void FrmListaStartowa::usun() {
    const QModelIndexList wiersze = tabela_->selectionModel()->selectedRows();
    // These are row numbers in the table, not the competitors' numbers.
    std::vector<int> numery;
    for (const QModelIndex& w : wiersze) {
        numery.push_back(w.row());
    }
    // With no whole row selected, the current cell's row is removed.
    if (numery.empty() && tabela_->currentIndex().isValid()) {
        numery.push_back(tabela_->currentIndex().row());
    }
    // From the highest down, so that a removal does not shift the rows still to go: of rows 1 and
    // 4, removing 1 first would turn 4 into 3.
    std::sort(numery.rbegin(), numery.rend());
    ListaStartowa lista = model_.przebieg().lista();
    for (const int r : numery) {
        lista.usun(std::size_t(r));
    }
    // With nothing chosen the list is not set again, so no change is announced for it.
    if (!numery.empty()) {
        dzialania_.ustawListe(std::move(lista));
    }
}

void FrmListaStartowa::zapiszListe() {
    const QString plik = QFileDialog::getSaveFileName(
        this, QStringLiteral(u"Zapisz listę startową"),
        QDir::homePath() + QStringLiteral("/lista-startowa.csv"),
        QStringLiteral("Pliki CSV (*.csv)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (plik.isEmpty()) {
        return;
    }
    // encodeName turns the path into the bytes that the file system's encoding expects, so Polish
    // letters in it survive.
    const WynikZapisu w = zapiszAtomowo(QFile::encodeName(plik).toStdString(),
                                        bajtyListyStartowej(model_.przebieg().lista()));
    powiedz(w.udany() ? QStringLiteral(u"Listę startową zapisano w pliku: %1.").arg(plik)
                      : QStringLiteral(u"Nie udało się zapisać pliku: %1.\n%2")
                            .arg(plik, zUtf8(powodPoPolsku(w.kod))));
}

void FrmListaStartowa::nowaLista() {
    // Counted before the list is replaced, since the label's text afterwards depends on it. With
    // no competitors nothing is asked, yet dzialania_.nowaLista() still runs.
    const std::size_t ile = model_.przebieg().lista().zawodnicy().size();
    if (ile > 0 &&
        QMessageBox::question(
            this, tytulProgramu(),
            QStringLiteral(u"Usunąć z listy startowej wszystkich zawodników (%1)?").arg(ile)) !=
            QMessageBox::Yes) {
        return;
    }
    dzialania_.nowaLista();
    stan_->setText(ile > 0 ? QStringLiteral(u"Nowa lista; poprzednią przywraca Ctrl+Z")
                           : QString());
}

bool FrmListaStartowa::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    // Qt sends this event to the focused field before it runs a shortcut, and a field that accepts
    // it gets the key itself. Ignoring it and returning true keeps the line edit from claiming the
    // key, so the window's undo or redo runs. While the field has typing to take back or repeat,
    // the event goes on to it as usual.
    if (obiekt == nazwa_ && zdarzenie->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(zdarzenie);
        // Redo is compared with the action's own shortcuts, which need not be the platform's
        // standard redo keys.
        if ((k->matches(QKeySequence::Undo) && !nazwa_->isUndoAvailable()) ||
            (dzialania_.ponow->shortcuts().contains(QKeySequence(k->keyCombination())) &&
             !nazwa_->isRedoAvailable())) {
            zdarzenie->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(obiekt, zdarzenie);
}

// A key comes here only when the focused child has left it: in the name's field Ctrl+V pastes into
// the field, and Escape in an open cell editor only ends the editing.
void FrmListaStartowa::keyPressEvent(QKeyEvent* zdarzenie) {
    if (zdarzenie->matches(QKeySequence::Paste)) {
        wklejSchowek();
        return;
    }
    if (zdarzenie->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(zdarzenie);
}

// --- Kept between runs --------------------------------------------------------

} // namespace czasomer::ui
