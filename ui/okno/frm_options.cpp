#include "frm_options.h"

#include "platform/platforma.h"
#include "platform/twipsy.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>

namespace czasomer::ui {

namespace {

constexpr int LewoWidocznej = 210;
constexpr int LewoUkrytej = -20000;

QPushButton* przyciskBezDomyslnego(QWidget* rodzic, const char* nazwa, const QString& napis,
                                   QRect miejsce) {
    auto* b = utworz<QPushButton>(rodzic, nazwa, napis, miejsce);
    // Enter presses the focused button; there is no default button.
    b->setAutoDefault(true);
    b->setDefault(false);
    return b;
}

} // namespace

FrmOptions::FrmOptions(const OpcjeZapisu& opcje, QWidget* rodzic) : QWidget(rodzic), opcje_(opcje) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Opcje"));
    // A tool window stays out of the taskbar; no minimise or maximise button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(czcionkaOkna(8));
    setFixedSize(rozmiar(4050, 4050));

    zbudujZakladki();
    zbudujStrony();
    zbudujPrzyciski();

    QWidget* kolejnosc[] = {cmdCancel_, cmdApply_, zakladki_, pola_[3], pola_[4],
                            pola_[5],   pola_[0],  pola_[1],  pola_[2], cmdOk_};
    for (std::size_t i = 0; i + 1 < std::size(kolejnosc); ++i) {
        setTabOrder(kolejnosc[i], kolejnosc[i + 1]);
    }

    // Key preview: the dialog sees every key before the focused control does.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->installEventFilter(this);
    }
    installEventFilter(this);

    Form_Load();
}

void FrmOptions::zbudujZakladki() {
    tbsOptions_ = new QFrame(this);
    tbsOptions_->setObjectName(QStringLiteral("tbsOptions"));
    tbsOptions_->setGeometry(prostokat(105, 120, 3855, 3285));
    tbsOptions_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    tbsOptions_->setFocusPolicy(Qt::NoFocus);
    zakladki_ = new QTabBar(tbsOptions_);
    zakladki_->setObjectName(QStringLiteral("tbsOptionsTabs"));
    zakladki_->setFont(czcionkaOkna(8.25));
    zakladki_->setDrawBase(false);
    zakladki_->setExpanding(false);
    const struct {
        const char16_t* napis;
        const char* klucz;
        const char16_t* podpowiedz;
    } zakladki[] = {
        {u"Zapis w oknie", "Group1", u"Opcje zapisu danych w oknie czasomera"},
        {u"Zapis do pliku", "Group2", u"Opcje zapisu do pliku"},
    };
    for (const auto& z : zakladki) {
        const int i = zakladki_->addTab(QString::fromUtf16(z.napis));
        zakladki_->setTabData(i, QLatin1String(z.klucz));
        zakladki_->setTabToolTip(i, QString::fromUtf16(z.podpowiedz));
    }
    zakladki_->move(2, 0);
    zakladki_->resize(zakladki_->sizeHint());
    connect(zakladki_, &QTabBar::currentChanged, this, &FrmOptions::tbsOptions_Click);
}

// A page of the dialog: a frame with a caption, a line of text and three
// check boxes, positions in twips.
struct Kontrolka {
    const char* nazwa;
    const char16_t* napis;
    QRect miejsce;
};
struct OpisStrony {
    const char* nazwa;
    QRect miejsce;
    Kontrolka ramka;
    Kontrolka etykieta;
    std::array<Kontrolka, 3> pola;
};

std::array<QCheckBox*, 3> FrmOptions::zbudujStrone(std::size_t i, const OpisStrony& opis) {
    const auto tekst = [](const Kontrolka& k) { return QString::fromUtf16(k.napis); };
    auto* s = new QWidget(this);
    s->setObjectName(QLatin1String(opis.nazwa));
    s->setGeometry(opis.miejsce);
    picOptions_[i] = s;
    auto* ramka = utworz<QGroupBox>(s, opis.ramka.nazwa, tekst(opis.ramka), opis.ramka.miejsce);
    utworz<QLabel>(ramka, opis.etykieta.nazwa, tekst(opis.etykieta), opis.etykieta.miejsce);
    std::array<QCheckBox*, 3> pola{};
    for (std::size_t j = 0; j < pola.size(); ++j) {
        const Kontrolka& k = opis.pola[j];
        pola[j] = utworz<QCheckBox>(ramka, k.nazwa, tekst(k), k.miejsce);
    }
    return pola;
}

// The pages lie in front of the tab strip; the page switch moves them in and out of view.
void FrmOptions::zbudujStrony() {
    const OpisStrony okno{
        "picOptions0",
        prostokat(LewoWidocznej, 480, 3640, 2820),
        {"fraSample1", u"Opcje wyświetlania czasów", prostokat(90, 120, 3495, 2625)},
        {"Label2", u"Wyświetlaj na liście zapisów w oknie", prostokat(120, 360, 2775, 255)},
        {{{"ChkCzyPodawacNumer", u"Numer kolejny", prostokat(240, 720, 1695, 375)},
          {"ChkCzyPodawacCzas", u"Czas zapisu", prostokat(240, 1095, 1935, 375)},
          {"ChkCzyPodawacMiedzyczas", u"Międzyczasy", prostokat(240, 1470, 1815, 375)}}},
    };
    const OpisStrony plik{
        "picOptions1",
        prostokat(LewoUkrytej, 480, 3640, 2865),
        {"fraSample2", u"Opcje zapisu do pliku", prostokat(100, 60, 3495, 2625)},
        {"Label1", u"Zapisuj do pliku", prostokat(240, 360, 1335, 255)},
        {{{"ChkCzyZapisywacNumer", u"Numer kolejny", prostokat(360, 700, 1695, 375)},
          {"ChkCzyZapisywacCzas", u"Czas", prostokat(360, 1150, 975, 255)},
          {"ChkCzyZapisywacMiedzyczas", u"Międzyczas", prostokat(360, 1500, 1575, 255)}}},
    };
    const auto wOknie = zbudujStrone(0, okno);
    const auto wPliku = zbudujStrone(1, plik);
    std::copy(wOknie.begin(), wOknie.end(), pola_.begin());
    std::copy(wPliku.begin(), wPliku.end(), pola_.begin() + wOknie.size());
    // Out of view from the start, and out of reach of the Tab key too.
    picOptions_[1]->setEnabled(false);
}

void FrmOptions::zbudujPrzyciski() {
    cmdOk_ =
        przyciskBezDomyslnego(this, "CmdOk", QStringLiteral("Ok"), prostokat(120, 3600, 1095, 375));
    cmdCancel_ = przyciskBezDomyslnego(this, "cmdCancel", QStringLiteral("Anuluj"),
                                       prostokat(1320, 3600, 1095, 375));
    cmdApply_ = przyciskBezDomyslnego(this, "cmdApply", QStringLiteral("Zastosuj"),
                                      prostokat(2520, 3600, 1095, 375));
    connect(cmdApply_, &QPushButton::clicked, this, &FrmOptions::cmdApply_Click);
    connect(cmdOk_, &QPushButton::clicked, this, &FrmOptions::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &FrmOptions::cmdCancel_Click);
}

void FrmOptions::Form_Load() {
    naSrodkuEkranu(*this);
    for (std::size_t k = 0; k < FlagiOpcji.size(); ++k) {
        pola_[k]->setChecked(opcje_.*FlagiOpcji[k]);
    }
    cmdCancel_->setFocus();
}

int FrmOptions::wybranaZakladka() const {
    return zakladki_->currentIndex() + 1;
}

void FrmOptions::tbsOptions_Click() {
    for (int i = 0; i < zakladki_->count(); ++i) {
        const bool wybrana = i == wybranaZakladka() - 1;
        QWidget* s = picOptions_[std::size_t(i)];
        // The focus on a page going out of view moves to the tab strip first:
        // else it would be lost with the page, and the key that switched the
        // tab delivered again to its next holder.
        if (!wybrana && s->isAncestorOf(QApplication::focusWidget())) {
            zakladki_->setFocus(Qt::OtherFocusReason);
        }
        s->move(piksele(wybrana ? LewoWidocznej : LewoUkrytej), s->y());
        s->setEnabled(wybrana);
    }
}

void FrmOptions::Form_KeyDown(int kodKlawisza, int zmiana) {
    if (kodKlawisza != KlawiszTab || zmiana != ZmianaCtrl) {
        return;
    }
    const int i = wybranaZakladka();
    const int cel = i == zakladki_->count() ? 1 : i + 1;
    zakladki_->setCurrentIndex(cel - 1);
}

void FrmOptions::cmdApply_Click() {
    // Only the flags of the page in view.
    const std::size_t naStronie = FlagiOpcji.size() / picOptions_.size();
    const std::size_t od = std::size_t(wybranaZakladka() - 1) * naStronie;
    for (std::size_t k = od; k < od + naStronie; ++k) {
        opcje_.*FlagiOpcji[k] = pola_[k]->isChecked();
    }
    emit zastosowano(opcje_);
}

void FrmOptions::cmdOK_Click() {
    cmdApply_Click();
    close();
}

void FrmOptions::cmdCancel_Click() {
    close();
}

void FrmOptions::closeEvent(QCloseEvent* zdarzenie) {
    // The close box closes like "Anuluj": nothing is written.
    zdarzenie->accept();
}

bool FrmOptions::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    // A key that its first receiver leaves unhandled travels on to the parents:
    // it is previewed once, at the focused control.
    QWidget* pierwszy = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (zdarzenie->type() == QEvent::KeyPress && obiekt == pierwszy) {
        const auto* k = static_cast<QKeyEvent*>(zdarzenie);
        const Qt::KeyboardModifiers m = k->modifiers();
        const int zmiana = (m & Qt::ShiftModifier ? ZmianaShift : 0) |
                           (m & Qt::ControlModifier ? ZmianaCtrl : 0) |
                           (m & Qt::AltModifier ? ZmianaAlt : 0);
        if (k->key() == Qt::Key_Escape && zmiana == 0) {
            cmdOK_Click(); // "Ok" is the dialog's cancel button
            return true;
        }
        Form_KeyDown(k->key() == Qt::Key_Tab ? KlawiszTab : k->key(), zmiana);
    }
    return QWidget::eventFilter(obiekt, zdarzenie);
}

} // namespace czasomer::ui
