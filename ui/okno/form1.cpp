#include "form1.h"

#include "core/formatowanie.h"
#include "ikona.h"
#include "model/tekst.h"
#include "okno/lista_zapisow.h"
#include "platform/platforma.h"
#include "platform/przycisk.h"
#include "platform/twipsy.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace czasomer::ui {

namespace {

constexpr const char* CzcionkaWzorcowa = "czcionkaWzorcowa";
// A text too wide for its label is drawn in a smaller size, step by step, down to this.
constexpr qreal NajmniejszaCzcionka = 5.0;
constexpr qreal KrokCzcionki = 0.25;

// The fixed picture under the controls, in pixels: a light grey field with a
// band at the top and a line along the client area's top and right edge.
namespace obraz {
constexpr int Szerokosc = 271;
constexpr int Wysokosc = 198;
constexpr int WysokoscPasa = 10;
constexpr int WierszLinii = 13;
constexpr int KolumnaLinii = 264; // the client area's last column
const QColor Tlo(240, 240, 240);
const QColor Pas(222, 222, 180);
const QColor Linia(192, 192, 192);
} // namespace obraz

const QColor KolorPrzyciskow(255, 224, 192);

// The client area: the system's window colour under the fixed picture, drawn
// unscaled at the top left, of which 265 x 198 pixels show.
class TloOkna : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace obraz;
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.fillRect(0, 0, Szerokosc, Wysokosc, Tlo);
        p.fillRect(0, 0, Szerokosc, WysokoscPasa, Pas);
        p.fillRect(0, WierszLinii, KolumnaLinii + 1, 1, Linia);
        p.fillRect(KolumnaLinii, WierszLinii, 1, Wysokosc - WierszLinii, Linia);
    }
};

// A button that a screen reader names by its caption without the access-key mark.
PrzyciskNatychmiastowy* przyciskNatychmiastowy(QWidget* rodzic, const char* nazwa,
                                               const QString& napis, QRect miejsce) {
    auto* b = utworz<PrzyciskNatychmiastowy>(rodzic, nazwa, napis, miejsce);
    b->setAccessibleName(QString(napis).remove(u'&'));
    return b;
}

void pomaranczowy(PrzyciskNatychmiastowy* b) {
    b->setFont(czcionkaArial(9.75, true));
    b->ustawStalyKolor(KolorPrzyciskow);
}

// A label drawn over the fixed picture keeps the text colour that reads on
// it, whatever the desktop's palette.
void naObrazie(QLabel* l) {
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, tekstNa(obraz::Tlo));
    l->setPalette(paleta);
}

// An empty label that a screen reader names by what it shows.
QLabel* etykietaZOpisem(QWidget* rodzic, const char* nazwa, const QString& opis, QRect miejsce) {
    auto* l = etykietaOdLewej(rodzic, nazwa, QString(), miejsce);
    l->setAccessibleName(opis);
    return l;
}

} // namespace

Form1::Form1(const ModelPrzebiegu& model, Dzialania& dzialania, QWidget* rodzic)
    : QMainWindow(rodzic), model_(model), dzialania_(dzialania) {
    zbudujOkno();
    zbudujMenu();
    connect(&model_, &ModelPrzebiegu::zapisy, this, &Form1::pokazZapisy);
    connect(&model_, &ModelPrzebiegu::zegar, this, &Form1::pokazCzas);
    pokazCzas();
    command1_->setFocus();
}

Form1::~Form1() = default;

void Form1::zbudujOkno() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Czasomer"));
    setWindowIcon(ikonaZegara());
    // The window's own font, used by "Zapis do pliku", the clock and the list.
    setFont(czcionkaOkna(8));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* tlo = new TloOkna(this);
    tlo->setObjectName(QStringLiteral("ClientArea"));
    tlo->setFixedSize(rozmiar(3975, 3000));
    setCentralWidget(tlo);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    zbudujPrzyciski(tlo);
    zbudujEtykiety(tlo);
    zbudujListe(tlo);
}

void Form1::zbudujPrzyciski(QWidget* tlo) {
    command1_ = przyciskNatychmiastowy(tlo, "Command1", QStringLiteral("&Start / Zapis"),
                                       prostokat(120, 240, 1380, 375));
    command2_ = przyciskNatychmiastowy(tlo, "Command2", QStringLiteral("Z&atrzymaj"),
                                       prostokat(120, 720, 1380, 375));
    command4_ = przyciskNatychmiastowy(tlo, "Command4", QStringLiteral(u"&Wyczyść"),
                                       prostokat(120, 1200, 1380, 375));
    zapis_ = przyciskNatychmiastowy(tlo, "Zapis", QStringLiteral("&Zapis do pliku"),
                                    prostokat(120, 2520, 1380, 375));
    for (PrzyciskNatychmiastowy* b : {command1_, command2_, command4_}) {
        pomaranczowy(b);
    }
    connect(command1_, &PrzyciskNatychmiastowy::nacisniety, &dzialania_, &Dzialania::nacisnij);
    connect(command2_, &QPushButton::clicked, &dzialania_, &Dzialania::zatrzymaj);
    connect(command4_, &QPushButton::clicked, &dzialania_, &Dzialania::wyczysc);
    connect(zapis_, &QPushButton::clicked, &dzialania_, &Dzialania::zapiszPlik);
}

void Form1::zbudujEtykiety(QWidget* tlo) {
    const QFont pogrubiona = czcionkaOkna(9.75, true);
    lblinterval_ = etykietaZOpisem(tlo, "Lblinterval", QStringLiteral(u"Ostatni międzyczas"),
                                   prostokat(1680, 240, 780, 300));
    lblinterval_->setFont(pogrubiona);
    lblinterval_->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblinterval_->setLineWidth(1);
    lblinterval_->setAlignment(Qt::AlignCenter);
    lblsum_ = etykietaZOpisem(tlo, "Lblsum", QStringLiteral("Czas od startu"),
                              prostokat(2640, 240, 495, 255));
    lblsum_->setFont(pogrubiona);
    lblczas_ =
        etykietaZOpisem(tlo, "Lblczas", QStringLiteral("Zegar"), prostokat(3240, 240, 735, 255));
    for (QLabel* l : {lblinterval_, lblsum_, lblczas_}) {
        l->setFont(bezKsztaltowania(l->font()));
        l->setProperty(CzcionkaWzorcowa, l->font());
        naObrazie(l);
    }
}

void Form1::zbudujListe(QWidget* tlo) {
    text1_ = new ListaZapisow(tlo);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setAccessibleName(QStringLiteral(u"Lista zapisów"));
    text1_->setGeometry(prostokat(1680, 600, 2175, 2325));
    text1_->setFont(bezKsztaltowania(text1_->font()));

    // The Tab order: the timing buttons, the save button, the list.
    setTabOrder(command1_, command2_);
    setTabOrder(command2_, command4_);
    setTabOrder(command4_, zapis_);
    setTabOrder(zapis_, text1_);
}

void Form1::zbudujMenu() {
    const Dzialania& d = dzialania_;
    QMenu* plik = menuBar()->addMenu(QStringLiteral("P&lik"));
    plik->setObjectName(QStringLiteral("mnu_plik"));
    // For spreadsheets, "Eksport do CSV" and "Kopiuj jako tabelę": every
    // record, whatever the columns of czasy.txt.
    plik->addActions({d.zapis, d.folder, d.opcje, d.eksportCsv, d.kopiujTabele, d.wykres, d.duzy,
                      d.ekrany, d.czasDocelowy, d.skrotGlobalny, d.udostepnij});
    plik->addMenu(zbudujMenuDzwieki(plik));
    plik->addAction(d.wyjscie);
    zbudujMenuEdycja();
    zbudujMenuZawody();

    QMenu* pomoc = menuBar()->addMenu(QStringLiteral("Pomo&c"));
    pomoc->setObjectName(QStringLiteral("mnuHelp"));
    pomoc->addActions({d.pomoc, d.oProgramie});
    // F1 opens the help from any of the program's windows, as desktops are wont to.
    addAction(d.pomocF1);
    oddawajKlawiatureZMenu();
}

// The sounds: off until chosen, the choice kept for the next run.
QMenu* Form1::zbudujMenuDzwieki(QWidget* rodzic) {
    const Dzialania& d = dzialania_;
    QMenu* dzwieki = new QMenu(QStringLiteral(u"Dźw&ięki"), rodzic);
    dzwieki->setObjectName(QStringLiteral("mnuDzwieki"));
    dzwieki->addActions({d.sygnaly, d.klik});
    return dzwieki;
}

void Form1::zbudujMenuEdycja() {
    const Dzialania& d = dzialania_;
    QMenu* edycja = menuBar()->addMenu(QStringLiteral("E&dycja"));
    edycja->setObjectName(QStringLiteral("mnuEdycja"));
    edycja->addActions({d.cofnij, d.ponow});
    edycja->addSeparator();
    edycja->addActions({d.usunZapis, d.opisZapisu});
}

void Form1::zbudujMenuZawody() {
    const Dzialania& d = dzialania_;
    QMenu* zawody = menuBar()->addMenu(QStringLiteral("Zaw&ody"));
    zawody->setObjectName(QStringLiteral("mnuZawody"));
    zawody->addActions({d.listaStartowa, d.meta, d.wyniki, d.trybStartu, d.zapisHistorii,
                        d.historiaZawodow, d.normy});
}

// Esc in an open menu leaves the menu bar holding the keyboard, which many
// styles do not show: the next Enter would open "Plik" instead of recording a
// split. A menu closed with no other open gives the keyboard back to the
// control that had it.
void Form1::oddawajKlawiatureZMenu() {
    for (QAction* a : menuBar()->actions()) {
        QMenu* menu = a->menu();
        connect(menu, &QMenu::aboutToShow, this, [this] {
            if (QWidget* w = QApplication::focusWidget(); w && w != menuBar()) {
                przedMenu_ = w;
            }
        });
        connect(menu, &QMenu::aboutToHide, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (QApplication::activePopupWidget() == nullptr && menuBar()->hasFocus()) {
                    QWidget* cel = przedMenu_ ? przedMenu_.data() : command1_;
                    cel->setFocus(Qt::MenuBarFocusReason);
                }
            });
        });
    }
}

std::int32_t Form1::wskazanyZapis() const {
    const std::int32_t ilosc = model_.pomiar().IloscCzasow();
    if (ilosc == 0) {
        return -1;
    }
    const int wiersz = text1_->hasFocus() ? text1_->wierszKursora() : -1;
    if (wiersz < 0) {
        return ilosc - 1;
    }
    // Row k of the list shows record k + 1: the first start press is not listed.
    return std::clamp(wiersz + 1, 0, ilosc - 1);
}

void Form1::ustawTekst(QLabel* etykieta, const std::string& tekst) {
    const QString nowy = zUtf8(tekst);
    if (etykieta->text() == nowy) {
        return;
    }
    etykieta->setText(nowy);
    // A text wider than its label (a long elapsed time, a 12-hour clock) is shown
    // whole in a smaller size of the label's font rather than cut off.
    QFont czcionka = etykieta->property(CzcionkaWzorcowa).value<QFont>();
    const int miejsce = etykieta->contentsRect().width();
    while (czcionka.pointSizeF() > NajmniejszaCzcionka &&
           QFontMetrics(czcionka).horizontalAdvance(nowy) > miejsce) {
        czcionka.setPointSizeF(czcionka.pointSizeF() - KrokCzcionki);
    }
    if (czcionka != etykieta->font()) {
        etykieta->setFont(czcionka);
    }
}

void Form1::pokazCzas() {
    ustawTekst(lblczas_, strCzasZegara(model_.czasDnia(), model_.ustawienia()));
    if (model_.trwa()) {
        ustawTekst(lblsum_, FormatujLiczbe(static_cast<float>(model_.odStartu()),
                                           WzorSekundGrupowany, model_.ustawienia()));
    }
}

void Form1::pokazZapisy(const ZmianaZapisow& zmiana) {
    const Pomiar& pomiar = model_.pomiar();
    if (zmiana.nowe) {
        // Emptied, or put back stopped with its latest split.
        lblsum_->clear();
        pokazInterwal();
    } else if (zmiana.dopisane) {
        // A start's elapsed time counts from the next tick.
        if (!pomiar.Szczegoly().back().start) {
            ustawTekst(lblinterval_,
                       FormatujLiczbe(pomiar.Interwal(), WzorSekundGrupowany, model_.ustawienia()));
        }
    } else {
        // Mended: the latest interval.
        pokazInterwal();
    }
    text1_->pokaz(model_, zmiana);
}

// The latest interval, unless there is none or it is 0.
void Form1::pokazInterwal() {
    const Pomiar& pomiar = model_.pomiar();
    if (pomiar.IloscCzasow() > 0 && pomiar.Interwal() != 0.0f) {
        ustawTekst(lblinterval_,
                   FormatujLiczbe(pomiar.Interwal(), WzorSekundGrupowany, model_.ustawienia()));
    } else {
        lblinterval_->clear();
    }
}

void Form1::closeEvent(QCloseEvent* zdarzenie) {
    zdarzenie->accept();
    natychmiastowyKoniec();
}

} // namespace czasomer::ui
