/*
 * Shows an event's results on screen and sends them to a file or a printer. Two tables share one
 * place in the window: the tab bar decides which of them is seen and which category the results
 * model holds. pokazZakladki builds the tabs anew when the window is shown or the data behind them
 * change, and ends in wybierzZakladke. Changes leave through dzialania_ and are read back from
 * model_, which is const here. Saving goes from a button or shortcut through zapiszJako to a
 * method that makes the whole file in memory, writes it and tells the user.
 */
#include "frm_wyniki.h"

#include "frm_zawodnik.h"
#include "historia/historia.h"

#include "dzialania.h"
#include "model/moduly.h"

#include "zawody/menu_statusu.h"

#include "platform/platforma.h"
#include "pliki/bledy.h"
#include "pliki/druzyny_csv.h"
#include "pliki/wyniki_csv.h"
#include "pliki/zapis_pliku.h"
#include "zawody/druk_wynikow.h"
#include "zawody/drukarka.h"
#include "zawody/model_druzyn.h"
#include "zawody/model_wynikow.h"
#include "zawody/punktacja_druzyn.h"
#include "zawody/tabela_wierszy.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace czasomer::ui {

// The tab bar stays empty here: showEvent fills it. The tables must exist before they go into the
// layout, and before currentChanged is connected, since wybierzZakladke uses both tables and both
// models without a check.
FrmWyniki::FrmWyniki(const ModelPrzebiegu& model, Dzialania& dzialania, QWidget* rodzic)
    : QWidget(rodzic), model_(model), dzialania_(dzialania) {
    setObjectName(QStringLiteral("FrmWyniki"));
    setWindowTitle(QStringLiteral("Wyniki"));
    resize(820, 560);
    auto* uklad = new QVBoxLayout(this);
    zakladki_ = new QTabBar(this);
    zakladki_->setObjectName(QStringLiteral("Kategorie"));
    zakladki_->setExpanding(false);
    uklad->addWidget(zakladki_);
    zbudujTabele();
    uklad->addWidget(tabela_, 1);
    uklad->addWidget(tabelaDruzyn_, 1);
    uklad->addLayout(zbudujDol());
    // A status set here is taken back here: the main window's "Edycja".
    addActions({dzialania.cofnij, dzialania.ponow});
    connect(zakladki_, &QTabBar::currentChanged, this, &FrmWyniki::wybierzZakladke);
    // A list with a team column, or without one any more: its tab comes or goes.
    connect(&model_, &ModelPrzebiegu::listaZmieniona, this, [this] {
        // A hidden window can skip this, because showEvent builds the tabs from the list as it is
        // then.
        if (isVisible()) {
            pokazZakladki();
        }
    });
}

// Rows of one height drawn by the program: a status given to the first
// moves every row in sight, and each is drawn again at little cost.
void FrmWyniki::zbudujTabele() {
    // The models and tables are children of the window and go with it. Both tables stay for the
    // window's whole life; changing tabs only shows one and hides the other.
    wyniki_ = new ModelWynikow(model_, &dzialania_.historia(), this);
    tabela_ = new TabelaWierszy(this);
    tabela_->setObjectName(QStringLiteral("Wyniki"));
    tabela_->setAccessibleName(QStringLiteral("Wyniki"));
    tabela_->ustawSledzenieKonca(false);
    tabela_->ustawModel(wyniki_);
    tabela_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(wyniki_, &ModelWynikow::przesuniety, tabela_, &TabelaWierszy::przesun);
    connect(wyniki_, &ModelWynikow::kategorieZmienione, this, &FrmWyniki::pokazZakladki);
    // Column widths are worked out again on each reset of the model, as the set of columns and the
    // texts in them may differ after it.
    connect(wyniki_, &QAbstractItemModel::modelReset, this, &FrmWyniki::ustawSzerokosci);
    connect(tabela_, &QWidget::customContextMenuRequested, this, &FrmWyniki::menuWiersza);
    druzyny_ = new ModelDruzyn(model_, this);
    tabelaDruzyn_ = new TabelaWierszy(this);
    tabelaDruzyn_->setObjectName(QStringLiteral("Druzyny"));
    tabelaDruzyn_->setAccessibleName(QStringLiteral(u"Drużyny"));
    tabelaDruzyn_->ustawSledzenieKonca(false);
    tabelaDruzyn_->ustawModel(druzyny_);
    tabelaDruzyn_->naglowek()->setStretchLastSection(true);
    tabelaDruzyn_->hide();
}

// "Wyniki oficjalne" (kept with the event, in the journal: a restore keeps
// it too) and the buttons, each with its shortcut in the window.
QLayout* FrmWyniki::zbudujDol() {
    // Made without a parent: addLayout in the constructor takes it over.
    auto* dol = new QHBoxLayout;
    oficjalne_ = new QCheckBox(QStringLiteral("Wyniki &oficjalne"), this);
    oficjalne_->setObjectName(QStringLiteral("Oficjalne"));
    oficjalne_->setChecked(model_.przebieg().lista().oficjalne());
    // The tick only asks for the change. What the window shows and prints is read from the start
    // list, so the box follows the list by the connection below.
    connect(oficjalne_, &QCheckBox::toggled, &model_,
            [this](bool tak) { dzialania_.ustawOficjalne(tak); });
    connect(&model_, &ModelPrzebiegu::listaZmieniona, this, [this] {
        // setChecked emits toggled when the state changes; unblocked, a value that came from the
        // list would be sent to dzialania_ again as if the user had ticked the box.
        const QSignalBlocker cicho(oficjalne_);
        oficjalne_->setChecked(model_.przebieg().lista().oficjalne());
    });
    dol->addWidget(oficjalne_);
    dol->addStretch(1);
    // Text, shortcut and method of each button, from left to right. An empty QKeySequence stands
    // for no shortcut, and the loop then makes no action for it.
    const std::tuple<const char16_t*, QKeySequence, void (FrmWyniki::*)()> przyciski[] = {
        {u"P&unktacja drużyn…", QKeySequence(), &FrmWyniki::ustawPunktacje},
        {u"Zapisz wyniki d&rużyn…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         &FrmWyniki::zapiszDruzyny},
        {u"&Zapisz wyniki…", QKeySequence(Qt::CTRL | Qt::Key_S), &FrmWyniki::zapiszWyniki},
        {u"&Drukuj…", QKeySequence(Qt::CTRL | Qt::Key_P), &FrmWyniki::drukuj},
        {u"Zapisz jako &PDF…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
         &FrmWyniki::zapiszJakoPdf},
        {u"&Karty postępów (PDF)…", QKeySequence(), &FrmWyniki::zapiszJakoKarty},
    };
    for (const auto& [tekst, skrot, slot] : przyciski) {
        auto* p = new QPushButton(QString::fromUtf16(tekst), this);
        p->setAutoDefault(false);
        dol->addWidget(p);
        connect(p, &QPushButton::clicked, this, slot);
        if (skrot.isEmpty()) {
            continue;
        }
        // The shortcut sits on an action of the window, not on the button, so the button only
        // names it in its tooltip. Without addAction the action would belong to no widget and its
        // keys would do nothing. Button and action call the same method.
        auto* a = new QAction(this);
        a->setShortcut(skrot);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, slot);
        p->setToolTip(skrot.toString(QKeySequence::NativeText));
    }
    return dol;
}

// Read from the start list and not from the check box, so saved and printed results agree with the
// event's own state even when it was changed elsewhere.
bool FrmWyniki::oficjalne() const {
    return model_.przebieg().lista().oficjalne();
}

// The order matters: pokazZakladki settles which tab is current, and druzynyWybrane on the next
// line reads that tab to decide whether the teams' model follows the event.
void FrmWyniki::showEvent(QShowEvent* zdarzenie) {
    QWidget::showEvent(zdarzenie);
    wyniki_->ustawSledzenie(true);
    pokazZakladki();
    druzyny_->ustawSledzenie(druzynyWybrane());
    // A row for the keyboard from the first: the Menu key sets its status.
    if (tabela_->wybrany() < 0) {
        tabela_->wybierz(0);
    }
}

// Neither model follows the event while the window is hidden; showEvent starts them again.
void FrmWyniki::hideEvent(QHideEvent* zdarzenie) {
    wyniki_->ustawSledzenie(false);
    druzyny_->ustawSledzenie(false);
    QWidget::hideEvent(zdarzenie);
}

void FrmWyniki::keyPressEvent(QKeyEvent* zdarzenie) {
    if (zdarzenie->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // The Menu key and Shift+F10 open the chosen row's menu, as a right click does.
    const bool menu =
        (zdarzenie->key() == Qt::Key_Menu && zdarzenie->modifiers() == Qt::NoModifier) ||
        (zdarzenie->key() == Qt::Key_F10 && zdarzenie->modifiers() == Qt::ShiftModifier);
    // The middle of the chosen row stands in for the mouse position, so menuWiersza finds the same
    // row again from the point. With no row chosen the key goes on to QWidget.
    if (menu && tabela_->wybrany() >= 0) {
        menuWiersza(tabela_->prostokatWiersza(tabela_->wybrany()).center());
        return;
    }
    QWidget::keyPressEvent(zdarzenie);
}

// Each column as wide as its widest text, the names' column taking the rest:
// measured from the texts a column can hold, not from every row.
void FrmWyniki::ustawSzerokosci() {
    using K = ModelWynikow::Kolumna;
    const QFontMetrics miary = tabela_->fontMetrics();
    QHeaderView* naglowek = tabela_->naglowek();
    const auto& wyniki = model_.wyniki();
    for (int k = 0; k < wyniki_->columnCount(); ++k) {
        // The heading is always among the texts, so a column is never narrower than its title,
        // within the limit below. The kinds that add nothing in the switch are measured by their
        // heading alone.
        QStringList teksty{wyniki_->headerData(k, Qt::Horizontal).toString()};
        switch (wyniki_->rodzaj(k)) {
        case K::Miejsce:
        case K::MiejsceWKategorii:
            teksty << QStringLiteral("9999");
            break;
        case K::Nr:
            teksty << QStringLiteral("99999");
            break;
        case K::Kategoria:
            for (const std::string& kategoria : wyniki.kategorie()) {
                teksty << zUtf8(kategoria);
            }
            break;
        case K::Dodatkowa:
            // As wide as its values: a class is "4a", a school may be long.
            for (int r = 0; r < wyniki_->rowCount(); ++r) {
                teksty << wyniki_->index(r, k).data().toString();
            }
            break;
        case K::Okrazenia:
            teksty << QStringLiteral("999/999");
            break;
        case K::Czas:
            teksty << QStringLiteral(u"0:00:00,0 (nowy)");
            break;
        case K::Strata:
            teksty << QStringLiteral("+0:00:00,0");
            break;
        case K::Rekord:
        case K::Poprzednio:
            teksty << QStringLiteral("0:00:00,0");
            break;
        case K::NowyRekord:
        case K::Ocena:
            break;
        case K::Uwagi:
            teksty << QStringLiteral(u"start spóźniony o 0:00,0");
            break;
        case K::Nazwisko:
            // The header sets the size of a stretched section itself, so the rest of the loop,
            // which gives a fixed width, is passed over.
            naglowek->setSectionResizeMode(k, QHeaderView::Stretch);
            continue;
        }
        int szerokosc = 0;
        for (const QString& t : teksty) {
            szerokosc = std::max(szerokosc, miary.horizontalAdvance(t));
        }
        // Column k may have held the names before and still be stretched, and a width set on a
        // stretched section does not hold; so the mode is changed first.
        naglowek->setSectionResizeMode(k, QHeaderView::Interactive);
        // The widest text, cut at 20 letters M, plus one M of room. With an M of 10 pixels a text
        // of 130 gets 140, and one of 350 gets 200 + 10 = 210.
        naglowek->resizeSection(k, std::min(szerokosc, miary.horizontalAdvance(u'M') * 20) +
                                       miary.horizontalAdvance(u'M'));
    }
    // Has to come last: it adds up the section sizes set in the loop.
    zmiescNazwiska();
}

// The names' column takes what the others leave, and the window is at least
// as wide as the longest name needs (up to a limit and the screen's width;
// a longer name is cut and shown whole in its tooltip).
void FrmWyniki::zmiescNazwiska() {
    const QFontMetrics miary = tabela_->fontMetrics();
    QHeaderView* naglowek = tabela_->naglowek();
    // Starts from the heading's width, so an empty start list still leaves room for the title. All
    // names on the list are measured, not just those in the chosen category, so changing tabs does
    // not change this part of the width.
    int nazwisko = miary.horizontalAdvance(QStringLiteral("Nazwisko i imię"));
    for (const Zawodnik& z : model_.przebieg().lista().zawodnicy()) {
        nazwisko = std::max(nazwisko, miary.horizontalAdvance(zUtf8(z.nazwisko)));
    }
    nazwisko =
        std::min(nazwisko, miary.horizontalAdvance(u'M') * 24) + miary.horizontalAdvance(u'M');
    int inne = 0;
    for (int k = 0; k < wyniki_->columnCount(); ++k) {
        if (wyniki_->rodzaj(k) != ModelWynikow::Kolumna::Nazwisko) {
            inne += naglowek->sectionSize(k);
        }
    }
    // What is round the table: the layout's margins, the frame, the scroll bar.
    const int wokol = width() - tabela_->viewport()->width();
    // Without a screen to ask, the limit is the largest size Qt allows a widget, which in effect
    // is no limit.
    const int ekran = screen() ? screen()->availableGeometry().width() : QWIDGETSIZE_MAX;
    // A window narrower than this is widened at once; a wider one is left alone. Other columns of
    // 430, names of 250 and 40 round the table ask for 720, or for the screen's width if that is
    // less.
    setMinimumWidth(std::min(inne + nazwisko + wokol, ekran));
}

// "Wszyscy", then each category, then "Drużyny" where the list names teams;
// the tab chosen stays when it is still there.
void FrmWyniki::pokazZakladki() {
    // Must be read before the tabs are removed: the answer is kept in the data of the current tab
    // and goes with it.
    const bool druzyny = druzynyWybrane();
    // Removing and adding tabs moves the current index. Each move would call wybierzZakladke
    // through currentChanged, and the category the user chose would be lost halfway through the
    // rebuilding.
    const QSignalBlocker cicho(zakladki_);
    const auto& kategorie = model_.wyniki().kategorie();
    while (zakladki_->count() > 0) {
        zakladki_->removeTab(0);
    }
    zakladki_->addTab(QStringLiteral("Wszyscy"));
    for (const std::string& k : kategorie) {
        zakladki_->addTab(k.empty() ? QStringLiteral("(bez kategorii)") : zUtf8(k));
    }
    const bool saDruzyny = kolumnaDruzyny(model_.przebieg().lista()).has_value();
    if (saDruzyny) {
        // The value true marks this tab as the teams' one. The others carry no data, which reads
        // as false, so the tab is known without comparing its text or its place.
        zakladki_->setTabData(zakladki_->addTab(QStringLiteral(u"Drużyny")), true);
    }
    // Tab 0 is everyone and category c stands at tab c + 1, so category 2 is tab 3 and -1 is
    // "Wszyscy". When the teams' tab was chosen but the list has no team column any more, the
    // choice falls back to the category the results model still holds.
    zakladki_->setCurrentIndex(druzyny && saDruzyny ? zakladki_->count() - 1
                                                    : wyniki_->kategoria() + 1);
    // The signals are blocked, so the tables would not hear of the new tab; the method is called
    // by hand, even when the index came out the same.
    wybierzZakladke(zakladki_->currentIndex());
}

// With no tabs yet the current index is -1, its data are empty and the answer is false.
bool FrmWyniki::druzynyWybrane() const {
    return zakladki_->tabData(zakladki_->currentIndex()).toBool();
}

// The teams' table in place of the results', and followed only while shown.
void FrmWyniki::wybierzZakladke(int k) {
    const bool druzyny = druzynyWybrane();
    tabela_->setVisible(!druzyny);
    tabelaDruzyn_->setVisible(druzyny);
    // The tabs can be rebuilt while the window is hidden, by a change of categories; isVisible
    // keeps the teams' model from following the event then.
    druzyny_->ustawSledzenie(druzyny && isVisible());
    // On the teams' tab the results model keeps its category, which pokazZakladki relies on. A
    // category already set is not set again, so rebuilding the tabs does not disturb the table for
    // nothing.
    if (!druzyny && k - 1 != wyniki_->kategoria()) {
        wyniki_->ustawKategorie(k - 1);
    }
}

void FrmWyniki::ustawPunktacje() {
    // An empty answer leaves the rules as they were.
    if (auto z = zapytajOPunktacje(this, model_.przebieg().lista())) {
        dzialania_.ustawZasadyDruzyn(std::move(*z));
    }
}

void FrmWyniki::menuWiersza(const QPoint& gdzie) {
    // A point below the last row or on an empty table gives a negative number, and no menu is
    // opened.
    const int r = tabela_->wierszPod(gdzie);
    if (r < 0) {
        return;
    }
    // ustawStatusWybranego works on the chosen row, so the row under the pointer has to be chosen
    // before the menu is offered.
    tabela_->wybierz(r);
    // A row number is only a place in the table as now sorted and filtered; the model turns it
    // into the competitor's place in the start list. The history entry captures that place, so it
    // stays with this competitor even if the rows move.
    const std::uint32_t i = wyniki_->zawodnik(r);
    const Zawodnik& z = model_.przebieg().lista().zawodnicy()[i];
    menuStatusu(
        tabela_->viewport(), gdzie, z.status, [this](Status s) { ustawStatusWybranego(s); },
        {{QStringLiteral(u"&Historia zawodnika…"), [this, i] { pokazHistorieZawodnika(i); }}});
}

QWidget* FrmWyniki::pokazHistorieZawodnika(std::uint32_t zawodnik) {
    const ListaStartowa& lista = model_.przebieg().lista();
    // The place comes from the caller and may lie past the end of the list; then nothing is opened
    // and the result is null.
    if (zawodnik >= lista.zawodnicy().size()) {
        return nullptr;
    }
    QString blad;
    auto wpisy = dzialania_.historia().zawodnika(zawodnik, blad);
    // An error is told but does not stop the window: it opens with whatever entries came back,
    // perhaps none.
    if (!blad.isEmpty()) {
        komunikat(this, blad);
    }
    // The window deletes itself when closed, so a caller may use the returned pointer only until
    // then.
    auto* okno = new FrmZawodnika(zUtf8(lista.zawodnicy()[zawodnik].nazwisko), std::move(wpisy),
                                  model_.ustawienia(), this);
    okno->show();
    return okno;
}

void FrmWyniki::ustawStatusWybranego(Status status) {
    if (tabela_->wybrany() < 0) {
        return;
    }
    const Zawodnik& z =
        model_.przebieg().lista().zawodnicy()[wyniki_->zawodnik(tabela_->wybrany())];
    // The competitor is named by start number here, not by row or by place in the list.
    dzialania_.ustawStatus(z.numer, status);
}

// An event without a folder falls back to the user's home folder. The result is only what the
// dialog offers at first; the user may pick another place.
QString FrmWyniki::wFolderze(const QString& nazwa) const {
    const QString folder = zUtf8(model_.przebieg().folder());
    return (folder.isEmpty() ? QDir::homePath() : folder) + u'/' + nazwa;
}

// A code of 0 means success; any other is turned into a reason in Polish. Both texts of the
// failure message go in by one call of arg, so a "%2" inside a file name is not taken for a place
// to fill.
void FrmWyniki::powiedzOZapisie(const QString& plik, int blad) {
    komunikat(this, blad == 0 ? QStringLiteral(u"Wyniki zapisano w pliku: %1.").arg(plik)
                              : QStringLiteral(u"Nie udało się zapisać pliku: %1.\n%2")
                                    .arg(plik, zUtf8(powodPoPolsku(blad))));
}

bool FrmWyniki::zapiszCsv(const QString& plik) {
    // Built from model_ and not from the table, so the file does not depend on the tab chosen.
    const std::string bajty =
        bajtyWynikow(model_.wyniki(), model_.przebieg().lista(), model_.ustawienia(), oficjalne(),
                     dzialania_.historia().dodatki());
    const WynikZapisu w = zapiszAtomowo(QFile::encodeName(plik).toStdString(), bajty);
    powiedzOZapisie(plik, w.udany() ? 0 : w.kod);
    return w.udany();
}

bool FrmWyniki::zapiszPdf(const QString& plik) {
    QBuffer bufor;
    bufor.open(QIODevice::WriteOnly);
    {
        // The writer lives only in this block: the buffer is read after it is gone, when the
        // document in it is complete.
        QPdfWriter pdf(&bufor);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Wyniki"));
        pdf.setCreator(QStringLiteral("Czasomer"));
        rysujDruk(pdf, drukWynikow(model_.wyniki(), model_.przebieg().lista(), model_.ustawienia(),
                                   oficjalne(), QDate::currentDate(), model_.druzyny(),
                                   dzialania_.historia().dodatki()));
    }
    // The view points into bufor, which must outlive the call. Its length is given outright
    // because a PDF may hold zero bytes, at which a plain C string would end.
    const WynikZapisu w =
        zapiszAtomowo(QFile::encodeName(plik).toStdString(),
                      std::string_view(bufor.data().constData(), std::size_t(bufor.data().size())));
    powiedzOZapisie(plik, w.udany() ? 0 : w.kod);
    return w.udany();
}

bool FrmWyniki::zapiszCsvDruzyn(const QString& plik) {
    const std::string bajty = bajtyDruzyn(model_.druzyny(), model_.wyniki().kategorie(),
                                          model_.przebieg().lista(), model_.ustawienia());
    const WynikZapisu w = zapiszAtomowo(QFile::encodeName(plik).toStdString(), bajty);
    powiedzOZapisie(plik, w.udany() ? 0 : w.kod);
    return w.udany();
}

void FrmWyniki::zapiszDruzyny() {
    // The button and its shortcut work whatever the list holds, so the team column is checked
    // here, before a file name is asked for.
    if (!kolumnaDruzyny(model_.przebieg().lista())) {
        komunikat(this, QStringLiteral(u"Lista startowa nie ma kolumny drużyn („Drużyna”, "
                                       u"„Szkoła”, „Klub” albo „Klasa”)."));
        return;
    }
    zapiszJako(QStringLiteral(u"Zapisz wyniki drużyn"), QStringLiteral("druzyny.csv"),
               &FrmWyniki::zapiszCsvDruzyn);
}

void FrmWyniki::zapiszWyniki() {
    zapiszJako(QStringLiteral("Zapisz wyniki"), QStringLiteral("wyniki.csv"),
               &FrmWyniki::zapiszCsv);
}

void FrmWyniki::zapiszJakoPdf() {
    zapiszJako(QStringLiteral("Zapisz wyniki jako PDF"), QStringLiteral("wyniki.pdf"),
               &FrmWyniki::zapiszPdf);
}

void FrmWyniki::zapiszJakoKarty() {
    zapiszJako(QStringLiteral(u"Karty postępów"), QStringLiteral("karty.pdf"),
               &FrmWyniki::zapiszKarty);
}

bool FrmWyniki::zapiszKarty(const QString& plik) {
    const ListaStartowa& lista = model_.przebieg().lista();
    QBuffer bufor;
    bufor.open(QIODevice::WriteOnly);
    QString blad;
    {
        QPdfWriter pdf(&bufor);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral(u"Karty postępów"));
        pdf.setCreator(QStringLiteral("Czasomer"));
        // Declared after the writer and so destroyed before it: painting must end while its device
        // still exists.
        QPainter p(&pdf);
        for (std::size_t i = 0; i < lista.zawodnicy().size(); ++i) {
            // The writer already stands on its first page, so a new one is begun only before the
            // second card and later ones: three competitors take two calls.
            if (i > 0) {
                pdf.newPage();
            }
            const Zawodnik& z = lista.zawodnicy()[i];
            // The rectangle starts at 0, 0 because the painter's origin lies inside the margins.
            // At 300 dots per inch A4 less 15 mm on each side is about 2125 wide and 3150 high.
            rysujKartePostepow(p, QRectF(0, 0, pdf.width(), pdf.height()), zUtf8(z.nazwisko),
                               zUtf8(z.kategoria), dzialania_.historia().zawodnika(i, blad),
                               model_.ustawienia());
        }
    }
    // Checked before anything is written: with an error set after the loop, the file on disk is
    // not touched.
    if (!blad.isEmpty()) {
        komunikat(this, QStringLiteral(u"Nie zapisano kart postępów: ") + blad);
        return false;
    }
    const WynikZapisu w =
        zapiszAtomowo(QFile::encodeName(plik).toStdString(),
                      std::string_view(bufor.data().constData(), std::size_t(bufor.data().size())));
    powiedzOZapisie(plik, w.udany() ? 0 : w.kod);
    return w.udany();
}

// A file offered by its name in the save folder, of the kind its name ends
// in, and written by `zapisz` unless the dialog is cancelled.
void FrmWyniki::zapiszJako(const QString& tytul, const QString& nazwa,
                           bool (FrmWyniki::*zapisz)(const QString&)) {
    const QString filtr = nazwa.endsWith(QStringLiteral(".pdf"))
                              ? QStringLiteral("Pliki PDF (*.pdf)")
                              : QStringLiteral("Pliki CSV (*.csv)");
    const QString plik = QFileDialog::getSaveFileName(this, tytul, wFolderze(nazwa), filtr, nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    // An empty name means the dialog was cancelled. The bool that comes back is not needed, since
    // the method called tells the user of success or failure itself.
    if (!plik.isEmpty()) {
        (this->*zapisz)(plik);
    }
}

void FrmWyniki::drukuj() {
    QString blad;
    // Printing is looked up in its module only when asked for, so when that cannot be loaded the
    // rest of the window still works and the message points to the PDF.
    const auto drukarka = funkcjaModulu<FunkcjaDruku>("druk", NazwaFunkcjiDruku, &blad);
    if (!drukarka) {
        komunikat(this, QStringLiteral(u"Nie można drukować: nie udało się wczytać modułu "
                                       u"drukowania (%1). Wyniki można zapisać jako PDF.")
                            .arg(blad));
        return;
    }
    // The results as they are once the printer is chosen.
    const auto rysuj = [this](QPagedPaintDevice& strony) {
        return rysujDruk(strony, drukWynikow(model_.wyniki(), model_.przebieg().lista(),
                                             model_.ustawienia(), oficjalne(), QDate::currentDate(),
                                             model_.druzyny(), dzialania_.historia().dodatki()));
    };
    // Only 0 counts as a failure and brings the message; any other result passes in silence.
    if (drukarka(this, QStringLiteral("Drukuj wyniki"), QStringLiteral("Wyniki"), rysuj) == 0) {
        komunikat(this, QStringLiteral(u"Nie udało się wydrukować wyników."));
    }
}

} // namespace czasomer::ui
