#include "form1.h"

#include "core/formatowanie.h"
#include "core/wyswietlacz.h"
#include "ekran/dzwieki.h"
#include "ekran/frm_duzy.h"
#include "ekran/frm_wykres.h"
#include "ikona.h"
#include "okno/frm_about.h"
#include "okno/frm_options.h"
#include "okno/frm_skrot.h"
#include "okno/lista_zapisow.h"
#include "platform/platforma.h"
#include "platform/podglad_pomocy.h"
#include "platform/przycisk.h"
#include "platform/skrot_globalny.h"
#include "platform/twipsy.h"
#include "platform/zmiana_zegara.h"
#include "pliki/eksport_csv.h"
#include "zawody/frm_lista_startowa.h"
#include "zawody/frm_meta.h"
#include "zawody/frm_wyniki.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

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

// Qt's file dialog completes a typed name from a model that reads folders in
// the background. A dialog answered before the folder was read would open the
// completion list once it is, though the dialog is gone; that list takes the
// keyboard, and the first keys pressed in the main window (a split) would be
// lost. So the dialog's fields let go of their completers as soon as it is
// answered, before anything else is handled, and get them back when it is
// shown again.
constexpr const char* Podpowiedz = "czasomerPodpowiedz";

void bezPodpowiedziPoOdpowiedzi(QFileDialog& okno) {
    QObject::connect(&okno, &QDialog::finished, &okno, [&okno] {
        for (QLineEdit* pole : okno.findChildren<QLineEdit*>()) {
            if (QCompleter* podpowiedz = pole->completer()) {
                pole->setProperty(Podpowiedz, QVariant::fromValue(QPointer<QObject>(podpowiedz)));
                pole->setCompleter(nullptr);
            }
        }
    });
}

void zPodpowiedziami(QFileDialog& okno) {
    for (QLineEdit* pole : okno.findChildren<QLineEdit*>()) {
        const auto podpowiedz = pole->property(Podpowiedz).value<QPointer<QObject>>();
        if (auto* c = qobject_cast<QCompleter*>(podpowiedz.data())) {
            pole->setCompleter(c);
        }
    }
}

// A file dialog kept for the program's run, made at its first use. Qt's
// dialog writes its state to QtProject.conf when it is destroyed, behind a
// lock file, each flushed with fdatasync: on a busy disk that held the window
// (its clock, its presses) for a sixth of a second and more at every dialog,
// answered or cancelled. Kept, it writes once, when the program ends.
QFileDialog& oknoPliku(QPointer<QFileDialog>& okno, QWidget* rodzic,
                       const std::function<void(QFileDialog&)>& ustaw) {
    if (!okno) {
        okno = new QFileDialog(rodzic);
        ustaw(*okno);
        bezPodpowiedziPoOdpowiedzi(*okno);
    }
    zPodpowiedziami(*okno);
    return *okno;
}

// An empty label that a screen reader names by what it shows.
QLabel* etykietaZOpisem(QWidget* rodzic, const char* nazwa, const QString& opis, QRect miejsce) {
    auto* l = etykietaOdLewej(rodzic, nazwa, QString(), miejsce);
    l->setAccessibleName(opis);
    return l;
}

} // namespace

Form1::Form1(ZrodloCzasu zrodlo, UstawieniaRegionalne ustawienia, QWidget* rodzic)
    : QMainWindow(rodzic), przebieg_(std::move(zrodlo), std::move(ustawienia)) {
    zbudujOkno();
    zbudujMenu();
    connect(&model_, &ModelPrzebiegu::zapisy, this, &Form1::pokazZapisy);
    connect(&dzialania_, &Dzialania::pominieto, &komunikaty_, &Komunikaty::powiedzOPominieciu);
    connect(&dzialania_, &Dzialania::pokazOkno, this, &Form1::pokazOkno);
    connect(&dzialania_, &Dzialania::wczytanoListe, this, &Form1::pokazWczytanie);
    Form_Load();
    // The start list lasts between runs, kept at every change after the one
    // read at the start.
    connect(&model_, &ModelPrzebiegu::listaZmieniona, this, [this] {
        if (!zachowajListe(przebieg_.lista())) {
            uwaga(*this, QStringLiteral("UwagaListy"), QMessageBox::Warning,
                  QStringLiteral(u"Nie udało się zachować listy startowej w pliku: ") +
                      plikListyStartowej() + QStringLiteral(u". Dziennik zapisów ją przechowuje."));
        }
    });
}

Form1::~Form1() {
    // The dialogs have no owner window, so they go with the main window here.
    delete frmOptions_;
    delete frmAbout_;
    delete frmWykres_;
    delete frmDuzy_;
    delete frmListaStartowa_;
    delete frmMeta_;
    delete frmWyniki_;
    delete podgladPomocy_;
}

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

    // The timer is aimed at the next change of a label's text, so the program
    // sleeps in between: once a second while stopped, eleven times while timing.
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setSingleShot(true);
    timer1_->setTimerType(Qt::PreciseTimer);
    connect(timer1_, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(new ZmianaZegara(this), &ZmianaZegara::zmieniony, this, &Form1::Timer1_Timer);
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
    connect(command2_, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(command4_, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(zapis_, &QPushButton::clicked, this, &Form1::Zapis_Click);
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
    const std::pair<QAction*, void (Form1::*)()> pozycje[] = {
        {d.zapis, &Form1::mnu_pli_zap_Click},
        {d.folder, &Form1::mnuzmnFolderu_Click},
        {d.opcje, &Form1::mnuOpcje_Click},
        // For spreadsheets: every record, whatever the columns of czasy.txt.
        {d.eksportCsv, &Form1::mnuEksportCsv_Click},
        {d.kopiujTabele, &Form1::mnuKopiujTabele_Click},
        {d.wykres, &Form1::mnuWykres_Click},
        {d.duzy, &Form1::mnuDuzy_Click},
        {d.czasDocelowy, &Form1::mnuCzasDocelowy_Click},
        {d.skrotGlobalny, &Form1::mnuSkrotGlobalny_Click},
        {d.wyjscie, &Form1::mnu_wyj_Click},
    };
    for (const auto& [akcja, obsluga] : pozycje) {
        plik->addAction(akcja);
        connect(akcja, &QAction::triggered, this, obsluga);
    }
    plik->insertAction(d.wyjscie, d.udostepnij);
    plik->insertMenu(d.wyjscie, zbudujMenuDzwieki(plik));
    plik->insertMenu(d.czasDocelowy, zbudujMenuEkranow(plik));
    zbudujMenuEdycja();
    zbudujMenuZawody();

    QMenu* pomoc = menuBar()->addMenu(QStringLiteral("Pomo&c"));
    pomoc->setObjectName(QStringLiteral("mnuHelp"));
    pomoc->addActions({d.pomoc, d.oProgramie});
    connect(d.pomoc, &QAction::triggered, this, &Form1::mnu_pomoc_Click);
    connect(d.oProgramie, &QAction::triggered, this, &Form1::mnu_about_Click);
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
    dzwieki_ = new Dzwieki(model_, this);
    {
        const QSettings u(plikUstawien(), QSettings::IniFormat);
        d.sygnaly->setChecked(u.value(QStringLiteral("dzwieki/sygnaly"), false).toBool());
        d.klik->setChecked(u.value(QStringLiteral("dzwieki/klik"), false).toBool());
        dzwieki_->ustaw(d.sygnaly->isChecked(), d.klik->isChecked());
    }
    for (QAction* a : {d.sygnaly, d.klik}) {
        connect(a, &QAction::toggled, this, [this] {
            const Dzialania& z = dzialania_;
            dzwieki_->ustaw(z.sygnaly->isChecked(), z.klik->isChecked());
            przygotujUstawienia(plikUstawien());
            QSettings u(plikUstawien(), QSettings::IniFormat);
            u.setValue(QStringLiteral("dzwieki/sygnaly"), z.sygnaly->isChecked());
            u.setValue(QStringLiteral("dzwieki/klik"), z.klik->isChecked());
        });
    }
    return dzwieki;
}

// The screens as they are when the menu opens: a projector comes and goes.
QMenu* Form1::zbudujMenuEkranow(QWidget* rodzic) {
    QMenu* ekrany = new QMenu(QStringLiteral(u"&Pokaż na ekranie"), rodzic);
    ekrany->setObjectName(QStringLiteral("mnuEkrany"));
    connect(ekrany, &QMenu::aboutToShow, this, [this, ekrany] {
        ekrany->clear();
        menuEkranow(*ekrany, frmDuzy_ ? frmDuzy_->screen() : nullptr, [this](QScreen* ekran) {
            mnuDuzy_Click();
            frmDuzy_->pokazNaEkranie(ekran);
        });
    });
    return ekrany;
}

void Form1::zbudujMenuEdycja() {
    const Dzialania& d = dzialania_;
    QMenu* edycja = menuBar()->addMenu(QStringLiteral("E&dycja"));
    edycja->setObjectName(QStringLiteral("mnuEdycja"));
    edycja->addActions({d.cofnij, d.ponow});
    edycja->addSeparator();
    edycja->addActions({d.usunZapis, d.opisZapisu});
    connect(d.usunZapis, &QAction::triggered, this, &Form1::mnuUsunZapis_Click);
    connect(d.opisZapisu, &QAction::triggered, this, &Form1::mnuOpisZapisu_Click);
}

void Form1::zbudujMenuZawody() {
    const Dzialania& d = dzialania_;
    QMenu* zawody = menuBar()->addMenu(QStringLiteral("Zaw&ody"));
    zawody->setObjectName(QStringLiteral("mnuZawody"));
    zawody->addActions({d.listaStartowa, d.meta, d.wyniki});
    connect(d.listaStartowa, &QAction::triggered, this, &Form1::mnuListaStartowa_Click);
    connect(d.meta, &QAction::triggered, this, &Form1::mnuMeta_Click);
    connect(d.wyniki, &QAction::triggered, this, &Form1::mnuWyniki_Click);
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
    const std::int32_t ilosc = przebieg_.pomiar().IloscCzasow();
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

void Form1::mnuUsunZapis_Click() {
    if (const std::int32_t i = wskazanyZapis(); i >= 0) {
        przebieg_.usun(i);
    }
}

void Form1::mnuOpisZapisu_Click() {
    const std::int32_t i = wskazanyZapis();
    if (i < 0) {
        return;
    }
    QInputDialog okno(this);
    okno.setObjectName(QStringLiteral("OpisZapisu"));
    okno.setWindowTitle(QStringLiteral("Opis ") + zUtf8(nazwaZapisu(i, true)));
    okno.setLabelText(QStringLiteral("Opis (np. numer zawodnika, prelegent, próbka):"));
    okno.setTextValue(zUtf8(przebieg_.pomiar().Szczegoly()[std::size_t(i)].opis));
    if (auto* pole = okno.findChild<QLineEdit*>()) {
        pole->setMaxLength(int(Przebieg::NajdluzszyOpis));
    }
    if (okno.exec() != QDialog::Accepted) {
        return;
    }
    // The store may have changed meanwhile (presses go on while it is open).
    if (i < przebieg_.pomiar().IloscCzasow()) {
        przebieg_.opisz(i, okno.textValue().toStdString());
    }
}

void Form1::Form_Load() {
    Timer1_Timer();
    przebieg_.ustawFolder(QFile::encodeName(folderZapisuNaStart()).toStdString());
    plikPomocy_ = sciezkaPomocy();
    przebieg_.ustawOpcje(OpcjeZapisu{});
    if (ListaStartowa lista = zapisanaLista(); !lista.pusta() || !lista.nazwaZawodow().empty()) {
        przebieg_.ustawListe(std::move(lista));
    }
    command1_->setFocus();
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

void Form1::Timer1_Timer() {
    const Pomiar& pomiar = przebieg_.pomiar();
    const UstawieniaRegionalne& ustawienia = przebieg_.ustawienia();
    const Odczyt teraz = pomiar.Teraz();
    ustawTekst(lblczas_, strCzasZegara(teraz.czasDnia, ustawienia));
    // The clock's text changes at the next whole second of the wall clock.
    double doZmiany = std::floor(teraz.czasDnia) + 1 - teraz.czasDnia;
    if (model_.trwa()) {
        model_.tyknij(teraz.monotoniczny);
        const double odStartu = model_.odStartu();
        ustawTekst(lblsum_,
                   FormatujLiczbe(static_cast<float>(odStartu), WzorSekundGrupowany, ustawienia));
        doZmiany = std::min(
            doZmiany, nastepnaZmianaTekstu(odStartu, WzorSekundGrupowany, ustawienia) - odStartu);
    }
    // Never early, for a timer that fires before the change would only fire
    // again; the moment found is exact to within a microsecond.
    const auto ms = static_cast<int>(std::ceil(doZmiany * 1000 - 0.01));
    timer1_->start(std::clamp(ms, 1, 1000));
}

void Form1::pokazOkno() {
    if (isMinimized()) {
        showNormal();
    }
    show();
    raise();
    activateWindow();
}

void Form1::Command2_Click() {
    przebieg_.zatrzymaj();
}

void Form1::Command4_Click() {
    przebieg_.wyczysc();
}

void Form1::pokazZapisy(const ZmianaZapisow& zmiana) {
    const Pomiar& pomiar = przebieg_.pomiar();
    if (zmiana.nowe) {
        // Emptied, or put back stopped with its latest split.
        lblsum_->clear();
        pokazInterwal();
    } else if (zmiana.dopisane) {
        if (!pomiar.Szczegoly().back().start) {
            ustawTekst(lblinterval_, FormatujLiczbe(pomiar.Interwal(), WzorSekundGrupowany,
                                                    przebieg_.ustawienia()));
        } else {
            timer1_->start(0); // the elapsed time counts from the next tick
        }
    } else {
        // Mended: the latest interval, and the elapsed time of a run going on again.
        pokazInterwal();
        if (pomiar.PomiarTrwa()) {
            timer1_->start(0);
        }
    }
    text1_->pokaz(model_, zmiana);
}

// The latest interval, unless there is none or it is 0.
void Form1::pokazInterwal() {
    const Pomiar& pomiar = przebieg_.pomiar();
    if (pomiar.IloscCzasow() > 0 && pomiar.Interwal() != 0.0f) {
        ustawTekst(lblinterval_,
                   FormatujLiczbe(pomiar.Interwal(), WzorSekundGrupowany, przebieg_.ustawienia()));
    } else {
        lblinterval_->clear();
    }
}

void Form1::Zapis_Click() {
    Zapis_do_pliku();
}

void Form1::mnu_pli_zap_Click() {
    Zapis_do_pliku();
}

void Form1::Zapis_do_pliku() {
    // The store as it is now; the disk's part runs off this thread, and the
    // message comes when the file is in place.
    if (!przebieg_.zapiszPlikCzasow()) {
        komunikat(this, QStringLiteral(u"Wartość czasu wynosi zero - zapisywanie anulowano"));
    }
}

QString Form1::FolderZapisu() const {
    return QFile::decodeName(QByteArray::fromStdString(przebieg_.folder()));
}

void Form1::mnuEksportCsv_Click() {
    QFileDialog& okno = oknoPliku(oknoCsv_, this, [](QFileDialog& o) {
        o.setWindowTitle(QStringLiteral("Eksport do CSV"));
        o.setObjectName(QStringLiteral("EksportCsv"));
        o.setAcceptMode(QFileDialog::AcceptSave);
        o.setOptions(QFileDialog::DontUseNativeDialog);
        o.setNameFilter(QStringLiteral("Pliki CSV (*.csv)"));
        o.setDefaultSuffix(QStringLiteral("csv"));
    });
    okno.setDirectory(FolderZapisu());
    okno.selectFile(QStringLiteral("czasy.csv"));
    if (okno.exec() != QDialog::Accepted || okno.selectedFiles().isEmpty()) {
        return;
    }
    // The same writer and messages as czasy.txt.
    przebieg_.eksportujCsv(QFile::encodeName(okno.selectedFiles().constFirst()).toStdString());
}

void Form1::mnuWykres_Click() {
    // Built only when asked for: the chart costs nothing until then.
    pokazJedno<FrmWykres>(
        frmWykres_, [this] { return new FrmWykres(model_); }, this);
}

void Form1::mnuDuzy_Click() {
    pokazJedno<FrmDuzy>(
        frmDuzy_,
        [this] {
            auto* okno = new FrmDuzy(model_, this);
            okno->ustawDzwieki({dzialania_.sygnaly, dzialania_.klik});
            connect(okno, &FrmDuzy::nacisniety, &dzialania_, &Dzialania::nacisnij);
            connect(okno, &FrmDuzy::celWybierany, this, &Form1::mnuCzasDocelowy_Click);
            return okno;
        },
        this);
}

void Form1::mnuCzasDocelowy_Click() {
    const std::optional<std::int32_t>& przed = przebieg_.czasDocelowy();
    QString tekst = przed ? zUtf8(strCzasDocelowy(*przed)) : QString();
    std::optional<std::int32_t> cel;
    // Until the text reads as a time, or the dialog is cancelled: a text that
    // does not is told, and comes back in the dialog to be mended.
    for (;;) {
        QInputDialog okno(frmDuzy_ && frmDuzy_->isActiveWindow() ? static_cast<QWidget*>(frmDuzy_)
                                                                 : this);
        okno.setObjectName(QStringLiteral("CzasDocelowy"));
        okno.setWindowTitle(QStringLiteral("Czas docelowy"));
        okno.setLabelText(QStringLiteral(u"Czas docelowy (np. 5:00 albo 1:30:00; puste pole – "
                                         u"bez czasu docelowego):"));
        okno.setTextValue(tekst);
        if (okno.exec() != QDialog::Accepted) {
            return;
        }
        tekst = okno.textValue().trimmed();
        cel = tekst.isEmpty() ? std::nullopt : czytajCzasDocelowy(tekst.toStdString());
        if (cel || tekst.isEmpty()) {
            break;
        }
        komunikat(&okno, QStringLiteral(u"Nie rozumiem czasu docelowego „%1”. Wpisz minuty "
                                        u"i sekundy (np. 5:00) albo godziny, minuty i "
                                        u"sekundy (np. 1:30:00).")
                             .arg(tekst));
    }
    przebieg_.ustawCzasDocelowy(cel);
}

void Form1::mnuKopiujTabele_Click() {
    QGuiApplication::clipboard()->setText(
        zUtf8(tabelaTsv(przebieg_.pomiar(), przebieg_.ustawienia(), &przebieg_.lista())));
    uwaga(*this, QStringLiteral("UwagaSchowka"), QMessageBox::Information,
          QStringLiteral(u"Tabelę zapisów (%1) skopiowano do schowka.")
              .arg(przebieg_.pomiar().IloscCzasow()),
          true);
}

QString Form1::PobierzNazweFolderu() {
    // Qt's own dialog, so that it looks and behaves the same on every desktop.
    QFileDialog& okno = oknoPliku(przegladarkaFolderow_, this, [](QFileDialog& o) {
        o.setWindowTitle(QStringLiteral("C:\\"));
        o.setObjectName(QStringLiteral("PrzegladarkaFolderow"));
        o.setFileMode(QFileDialog::Directory);
        o.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog |
                     QFileDialog::DontResolveSymlinks);
    });
    okno.setDirectory(QDir::rootPath());
    if (okno.exec() != QDialog::Accepted || okno.selectedFiles().isEmpty()) {
        return {};
    }
    return QDir(okno.selectedFiles().constFirst()).absolutePath();
}

void Form1::mnuzmnFolderu_Click() {
    // A cancelled choice keeps the folder chosen before.
    const QString folder = PobierzNazweFolderu();
    if (!folder.isEmpty()) {
        przebieg_.ustawFolder(QFile::encodeName(folder).toStdString());
    }
}

void Form1::mnuOpcje_Click() {
    pokazJedno<FrmOptions>(
        frmOptions_,
        [this] {
            auto* okno = new FrmOptions(przebieg_.opcje());
            connect(okno, &FrmOptions::zastosowano, this, &Form1::ustawOpcje);
            return okno;
        },
        this);
}

void Form1::mnuListaStartowa_Click() {
    pokazJedno<FrmListaStartowa>(
        frmListaStartowa_, [this] { return new FrmListaStartowa(model_, dzialania_); }, this);
}

void Form1::otworzListe(const QString& plik) {
    pokazWczytanie(dzialania_.wczytajListe(plik));
}

void Form1::pokazWczytanie(const Dzialania::WczytanieListy& wynik) {
    mnuListaStartowa_Click();
    frmListaStartowa_->pokazWczytanie(wynik);
}

void Form1::mnuMeta_Click() {
    pokazJedno<FrmMeta>(
        frmMeta_, [this] { return new FrmMeta(model_, dzialania_); }, this);
}

void Form1::mnuWyniki_Click() {
    pokazJedno<FrmWyniki>(
        frmWyniki_, [this] { return new FrmWyniki(model_, dzialania_); }, this);
}

void Form1::mnu_pomoc_Click() {
    pokazJedno<PodgladPomocy>(
        podgladPomocy_,
        [this] {
            auto* podglad = new PodgladPomocy;
            podglad->obok(frameGeometry());
            return podglad;
        },
        this)
        ->pokaz(plikPomocy_);
}

void Form1::ustawSkrotGlobalny(SkrotGlobalny* skrot) {
    skrotGlobalny_ = skrot;
    if (skrot) {
        dzialania_.sluchaj(*skrot);
    }
}

void Form1::mnuSkrotGlobalny_Click() {
    if (!skrotGlobalny_) {
        return;
    }
    pokazJedno<FrmSkrot>(
        frmSkrot_, [this] { return new FrmSkrot(*skrotGlobalny_); }, this);
}

void Form1::mnu_about_Click() {
    pokazJedno<FrmAbout>(
        frmAbout_, [] { return new FrmAbout; }, this);
}

void Form1::mnu_wyj_Click() {
    natychmiastowyKoniec();
}

void Form1::closeEvent(QCloseEvent* zdarzenie) {
    zdarzenie->accept();
    natychmiastowyKoniec();
}

} // namespace czasomer::ui
