#include "frm_wykres.h"

#include "core/formatowanie.h"
#include "platform/pasek_przewijania.h"
#include "platform/platforma.h"

#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace czasomer::ui {

namespace {

constexpr int SzerokoscSlupka = 8; // with the gap after it
constexpr int Przerwa = 2;
constexpr Wzor WzorStatystyki{"##,##0.000"};

} // namespace

// The figures under the bars, in two lines of three columns. Each figure has
// a place of its own, as wide as the widest that a long run makes, so that a
// press redraws the figures it changed (most often the count alone) and the
// window's layout never lays the text out to learn its size. A screen reader
// reads them all as the label's name.
class FrmWykres::Podsumowanie : public QLabel {
public:
    static constexpr int Pol = 6;

    explicit Podsumowanie(QWidget* rodzic) : QLabel(rodzic) { zmierz(); }
    QSize sizeHint() const override { return rozmiar_; }
    QSize minimumSizeHint() const override { return rozmiar_; }

    // Shows `pola`: the figures line by line, those left out empty.
    void ustaw(const QStringList& pola) {
        QString tekst;
        for (int i = 0; i < Pol; ++i) {
            const QString pole = pola.value(i);
            if (pole != pola_[i]) {
                update(miejsce(i));
                pola_[i] = pole;
            }
            if (!pole.isEmpty()) {
                tekst += (i == 0       ? QString()
                          : i % 3 == 0 ? QStringLiteral("\n")
                                       : QStringLiteral("   ")) +
                         pole;
            }
        }
        setAccessibleName(tekst);
    }

protected:
    void paintEvent(QPaintEvent* zdarzenie) override {
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        for (int i = 0; i < Pol; ++i) {
            const QRect r = miejsce(i);
            if (!pola_[i].isEmpty() && zdarzenie->region().intersects(r)) {
                p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pola_[i]);
            }
        }
    }
    void changeEvent(QEvent* zdarzenie) override {
        QLabel::changeEvent(zdarzenie);
        if (zdarzenie->type() == QEvent::FontChange) {
            zmierz();
            updateGeometry();
            update();
        }
    }

private:
    QRect miejsce(int i) const {
        const QRect wnetrze = contentsRect();
        return QRect(wnetrze.left() + x_[i % 3], wnetrze.top() + (i / 3) * wiersz_,
                     x_[i % 3 + 1] - x_[i % 3], wiersz_);
    }
    void zmierz() {
        const QFontMetrics m(font());
        const QString najszersze[Pol] = {
            QStringLiteral(u"Międzyczasów: 00 000"),
            QStringLiteral(u"najkrótszy: 00 000,000 s"),
            QStringLiteral(u"najdłuższy: 00 000,000 s"),
            QStringLiteral(u"średnia: 00 000,000 s"),
            QStringLiteral(u"mediana: 00 000,000 s"),
            QStringLiteral(u"odchylenie standardowe: 00 000,000 s"),
        };
        const int odstep = m.horizontalAdvance(QStringLiteral("   "));
        for (int k = 0; k < 3; ++k) {
            const int szerokosc = std::max(m.horizontalAdvance(najszersze[k]),
                                           m.horizontalAdvance(najszersze[k + 3]));
            x_[k + 1] = x_[k] + szerokosc + (k < 2 ? odstep : 0);
        }
        wiersz_ = m.lineSpacing();
        const int brzeg = 2 * (frameWidth() + margin());
        rozmiar_ = QSize(x_[3] + brzeg, 2 * wiersz_ + brzeg);
    }

    QString pola_[Pol];
    int x_[4] = {};
    int wiersz_ = 0;
    QSize rozmiar_;
};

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
    // The notes of the records, written under their bars when one has a note.
    void ustawOpisy(const Pomiar* pomiar, bool saOpisy) {
        pomiar_ = pomiar;
        opisy_ = saOpisy;
    }
    // The bars stand on this line; the notes go below it.
    int dol() const { return height() - (opisy_ ? PasekOpisow : 0); }
    double skala() const {
        const auto& v = s_.miedzyczasy();
        return v.empty() ? 0.0 : (dol() - 14) / v[s_.najdluzszy()];
    }
    int ySredniej() const { return dol() - int(s_.srednia() * skala()); }

protected:
    // Each rectangle of the region is drawn on its own, with the bars and
    // labels that reach into it: a press redraws a bar and two strips of the
    // mean line, and a rectangle is the clip that the painter fills fastest.
    void paintEvent(QPaintEvent* zdarzenie) override {
        QPainter p(this);
        const QBrush tlo = palette().base(), zwykly = palette().mid(),
                     wyrozniony = palette().highlight();
        const QColor tekst = palette().color(QPalette::Text);
        const auto& v = s_.miedzyczasy();
        const double skala = this->skala();
        const int ySr = v.empty() ? 0 : ySredniej();
        // With the bar that only part of fits at the right edge, as a scroll moves it there.
        const int koniec = std::min<int>(int(v.size()), pierwszy_ + miesci() + 1);
        // A bar's label reaches this far to either side of it.
        constexpr int Napis = 8;
        for (const QRect& r : zdarzenie->region()) {
            p.setClipRect(r);
            p.fillRect(r, tlo);
            const int od = pierwszy_ + std::max(0, (r.left() - Napis) / SzerokoscSlupka - 1);
            const int do_ = std::min(koniec, pierwszy_ + (r.right() + Napis) / SzerokoscSlupka + 1);
            for (int i = od; i < do_; ++i) {
                const bool znaczony =
                    std::size_t(i) == s_.najkrotszy() || std::size_t(i) == s_.najdluzszy();
                const int wysokosc = std::max(1, int(v[std::size_t(i)] * skala));
                const QRect slupek((i - pierwszy_) * SzerokoscSlupka, dol() - wysokosc,
                                   SzerokoscSlupka - Przerwa, wysokosc);
                if (opisy_) {
                    napiszOpis(p, i, slupek, tekst);
                }
                p.fillRect(slupek, znaczony ? wyrozniony : zwykly);
                if (znaczony) {
                    p.setPen(tekst);
                    p.drawText(QRect(std::max(0, slupek.left() - Napis), slupek.top() - 13,
                                     SzerokoscSlupka + 2 * Napis, 12),
                               Qt::AlignCenter,
                               std::size_t(i) == s_.najkrotszy() ? QStringLiteral("min")
                                                                 : QStringLiteral("max"));
                }
            }
            if (!v.empty() && ySr >= r.top() - 1 && ySr <= r.bottom() + 1) {
                // Dashes a bar apart, so that a scroll by whole bars keeps them in step.
                QPen kreski(tekst, 1);
                kreski.setDashPattern({5, 3});
                p.setPen(kreski);
                p.drawLine(0, ySr, width(), ySr);
            }
        }
    }

private:
    static constexpr int PasekOpisow = 56;
    // The note of split i under its bar, read upwards, cut to the strip.
    void napiszOpis(QPainter& p, int i, const QRect& slupek, const QColor& kolor) const {
        const std::string& opis =
            pomiar_->Szczegoly()[std::size_t(s_.rekordy()[std::size_t(i)])].opis;
        if (opis.empty()) {
            return;
        }
        const QFontMetrics m(font());
        const int dlugosc = PasekOpisow - 4;
        p.save();
        p.setPen(kolor);
        p.translate(slupek.center().x(), height() - 2);
        p.rotate(-90);
        p.drawText(QRect(0, -m.height() / 2, dlugosc, m.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   m.elidedText(zUtf8(opis), Qt::ElideRight, dlugosc));
        p.restore();
    }

    const StatystykaMiedzyczasow& s_;
    const Pomiar* pomiar_ = nullptr;
    bool opisy_ = false;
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
    podsumowanie_->setFont(bezKsztaltowania(font()));
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(pole_, 1);
    uklad->addWidget(przewijanie_);
    uklad->addWidget(podsumowanie_);
    connect(przewijanie_, &QScrollBar::valueChanged, pole_,
            [this](int v) { pole_->ustawPierwszy(v); });
    for (const QKeySequence& klawisz :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        connect(new QShortcut(klawisz, this), &QShortcut::activated, this, &QWidget::close);
    }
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
        pole_->ustawOpisy(&pomiar, std::any_of(pomiar.Szczegoly().begin(), pomiar.Szczegoly().end(),
                                               [](const auto& sz) { return !sz.opis.empty(); }));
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
    QStringList pola{QStringLiteral(u"Międzyczasów: ") + QString::number(s.ilosc())};
    if (s.ilosc() > 0) {
        pola << QStringLiteral(u"najkrótszy: ") + liczba(s.miedzyczasy()[s.najkrotszy()]) +
                    QStringLiteral(" s")
             << QStringLiteral(u"najdłuższy: ") + liczba(s.miedzyczasy()[s.najdluzszy()]) +
                    QStringLiteral(" s")
             << QStringLiteral(u"średnia: ") + liczba(s.srednia()) + QStringLiteral(" s")
             << QStringLiteral("mediana: ") + liczba(s.mediana()) + QStringLiteral(" s")
             << QStringLiteral("odchylenie standardowe: ") +
                    (s.ilosc() >= 2 ? liczba(s.odchylenie()) + QStringLiteral(" s")
                                    : QStringLiteral(u"–")); // it needs two splits
    }
    podsumowanie_->ustaw(pola);
    const QString tekst = podsumowanie_->accessibleName();
    pole_->setAccessibleDescription(QString(tekst).replace(u'\n', QStringLiteral("; ")));
}

} // namespace czasomer::ui
