#include "frm_wykres.h"

#include "core/formatowanie.h"
#include "platform/pasek_przewijania.h"
#include "platform/platforma.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace czasomer::ui {

namespace {

constexpr int SzerokoscSlupka = 8; // with the gap after it
constexpr int Przerwa = 2;
constexpr Wzor WzorStatystyki{"##,##0.000"};

// The summary under the bars. Its text changes with every press; its size
// does not, so that the window's layout does not lay the text out again to
// learn it.
class Podsumowanie : public QLabel {
public:
    explicit Podsumowanie(QWidget* rodzic) : QLabel(rodzic) { zmierz(); }
    QSize sizeHint() const override { return rozmiar_; }
    QSize minimumSizeHint() const override { return rozmiar_; }

protected:
    void changeEvent(QEvent* zdarzenie) override {
        QLabel::changeEvent(zdarzenie);
        if (zdarzenie->type() == QEvent::FontChange) {
            zmierz();
            updateGeometry();
        }
    }

private:
    // Two lines as wide as the widest the numbers of a long run make.
    void zmierz() {
        const QFontMetrics m(font());
        const int szerokosc =
            m.horizontalAdvance(QStringLiteral(u"średnia: 00 000,000 s   mediana: 00 000,000 s   "
                                               u"odchylenie standardowe: 00 000,000 s"));
        rozmiar_ = QSize(szerokosc, 2 * m.lineSpacing()) +
                   QSize(2 * (frameWidth() + margin()), 2 * (frameWidth() + margin()));
    }
    QSize rozmiar_;
};

} // namespace

// The bars themselves: the splits from `pierwszy` on, as many as fit.
class FrmWykres::Pole : public QWidget {
public:
    Pole(const StatystykaMiedzyczasow& s, QWidget* rodzic) : QWidget(rodzic), s_(s) {
        setMinimumSize(200, 120);
        setAttribute(Qt::WA_OpaquePaintEvent); // so that a scroll moves its pixels
    }
    int miesci() const { return std::max(1, width() / SzerokoscSlupka); }
    // Bars already drawn move with the view; only those it uncovers are drawn.
    void ustawPierwszy(int pierwszy) {
        const int przesuniecie = pierwszy - pierwszy_;
        pierwszy_ = pierwszy;
        if (przesuniecie != 0 && std::abs(przesuniecie) < miesci()) {
            scroll(-przesuniecie * SzerokoscSlupka, 0);
        } else {
            update();
        }
    }
    // The splits from `od` on are new; nothing else changed but the mean.
    void pokazNowe(std::size_t od, int ySredniejPrzed) {
        QRegion zmienione;
        for (std::size_t i = od; i < s_.ilosc(); ++i) {
            zmienione +=
                QRect((int(i) - pierwszy_) * SzerokoscSlupka, 0, SzerokoscSlupka, height());
        }
        for (const int y : {ySredniejPrzed, ySredniej()}) {
            zmienione += QRect(0, y - 1, width(), 3);
        }
        update(zmienione);
    }
    double skala() const {
        const auto& v = s_.miedzyczasy();
        return v.empty() ? 0.0 : (height() - 14) / v[s_.najdluzszy()];
    }
    int ySredniej() const { return height() - int(s_.srednia() * skala()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().base());
        const auto& v = s_.miedzyczasy();
        if (v.empty()) {
            return;
        }
        const double skala = this->skala();
        const int koniec = std::min<int>(int(v.size()), pierwszy_ + miesci());
        for (int i = pierwszy_; i < koniec; ++i) {
            const bool znaczony =
                std::size_t(i) == s_.najkrotszy() || std::size_t(i) == s_.najdluzszy();
            const int wysokosc = std::max(1, int(v[std::size_t(i)] * skala));
            const QRect slupek((i - pierwszy_) * SzerokoscSlupka, height() - wysokosc,
                               SzerokoscSlupka - Przerwa, wysokosc);
            p.fillRect(slupek, znaczony ? palette().highlight() : palette().mid());
            if (znaczony) {
                p.setPen(palette().color(QPalette::Text));
                p.drawText(QRect(std::max(0, slupek.left() - 8), slupek.top() - 13,
                                 SzerokoscSlupka + 16, 12),
                           Qt::AlignCenter,
                           std::size_t(i) == s_.najkrotszy() ? QStringLiteral("min")
                                                             : QStringLiteral("max"));
            }
        }
        const int y = ySredniej();
        p.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DashLine));
        p.drawLine(0, y, width(), y);
    }

private:
    const StatystykaMiedzyczasow& s_;
    int pierwszy_ = 0;
};

FrmWykres::FrmWykres(UstawieniaRegionalne ustawienia, QWidget* rodzic)
    : QWidget(rodzic), ustawienia_(std::move(ustawienia)) {
    setObjectName(QStringLiteral("frmWykres"));
    setWindowTitle(QStringLiteral(u"Wykres międzyczasów"));
    setWindowFlags(Qt::Tool);
    setFont(czcionkaOkna(8));
    resize(480, 300);
    pole_ = new Pole(statystyka_, this);
    pole_->setObjectName(QStringLiteral("Slupki"));
    pole_->setAccessibleName(QStringLiteral(u"Słupki międzyczasów"));
    przewijanie_ = new PasekPrzewijania(Qt::Horizontal, this);
    przewijanie_->setObjectName(QStringLiteral("Przewijanie"));
    przewijanie_->setRange(0, 0);
    podsumowanie_ = new Podsumowanie(this);
    podsumowanie_->setObjectName(QStringLiteral("Podsumowanie"));
    // Plain text, drawn as it is: a selectable label would keep a text
    // document of it and lay it out afresh at every press.
    podsumowanie_->setTextFormat(Qt::PlainText);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(pole_, 1);
    uklad->addWidget(przewijanie_);
    uklad->addWidget(podsumowanie_);
    connect(przewijanie_, &QScrollBar::valueChanged, pole_,
            [this](int v) { pole_->ustawPierwszy(v); });
}

void FrmWykres::ustawZakres() {
    // The newest split stays in view while the chart is scrolled to the end.
    const bool naKoncu = przewijanie_->value() == przewijanie_->maximum();
    przewijanie_->setRange(0, std::max(0, int(statystyka_.ilosc()) - pole_->miesci()));
    przewijanie_->setPageStep(pole_->miesci());
    if (naKoncu) {
        przewijanie_->setValue(przewijanie_->maximum());
    }
}

void FrmWykres::resizeEvent(QResizeEvent* zdarzenie) {
    QWidget::resizeEvent(zdarzenie);
    ustawZakres();
}

void FrmWykres::pokaz(const Pomiar& pomiar, const Zmiana& zmiana) {
    const auto& s = statystyka_;
    switch (zmiana.rodzaj) {
    case Zmiana::Rodzaj::Dopisane: {
        // A split that is neither a new fastest nor a new slowest leaves every
        // bar as it was: only the new bars and the mean line are drawn.
        const std::size_t przed = s.ilosc();
        const auto znaczone = std::pair(s.najkrotszy(), s.najdluzszy());
        const int ySredniej = pole_->ySredniej();
        statystyka_.dolicz(pomiar, zmiana.od);
        ustawZakres();
        if (przed > 0 && znaczone == std::pair(s.najkrotszy(), s.najdluzszy())) {
            pole_->pokazNowe(przed, ySredniej);
        } else {
            pole_->update();
        }
        break;
    }
    case Zmiana::Rodzaj::Zmienione:
    case Zmiana::Rodzaj::Zastapione:
        statystyka_.przelicz(pomiar);
        ustawZakres();
        pole_->update();
        break;
    case Zmiana::Rodzaj::Zatrzymanie:
    case Zmiana::Rodzaj::Opcje:
    case Zmiana::Rodzaj::Folder:
        return;
    }
    const auto liczba = [this](double v) {
        return zUtf8(FormatujLiczbe(float(v), WzorStatystyki, ustawienia_));
    };
    QString tekst = QStringLiteral(u"Międzyczasów: ") + QString::number(s.ilosc());
    if (s.ilosc() > 0) {
        tekst += QStringLiteral(u"   najkrótszy: ") + liczba(s.miedzyczasy()[s.najkrotszy()]) +
                 QStringLiteral(u" s   najdłuższy: ") + liczba(s.miedzyczasy()[s.najdluzszy()]) +
                 QStringLiteral(" s\n") + QStringLiteral(u"średnia: ") + liczba(s.srednia()) +
                 QStringLiteral(" s   mediana: ") + liczba(s.mediana()) +
                 QStringLiteral(" s   odchylenie standardowe: ") + liczba(s.odchylenie()) +
                 QStringLiteral(" s");
    }
    podsumowanie_->setText(tekst);
    // What a screen reader says of the chart.
    pole_->setAccessibleDescription(QString(tekst).replace(u'\n', QStringLiteral("; ")));
}

} // namespace czasomer::ui
