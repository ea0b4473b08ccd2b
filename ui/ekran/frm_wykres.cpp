#include "frm_wykres.h"

#include "core/formatowanie.h"
#include "platform/pasek_przewijania.h"
#include "platform/platforma.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace czasomer::ui {

namespace {

constexpr int SzerokoscSlupka = 8;   // the narrowest a bar is, with the gap after it
constexpr int NajszerszySlupek = 40; // the widest that still reads as a bar
constexpr int Przerwa = 2;
constexpr int Naglowek = 14; // above the axis's end: the labels, clear of every bar
constexpr Wzor WzorStatystyki{"##,##0.000"};

// A round step of the value axis: 1, 2 or 5 times a power of ten, so that
// about four of them reach `gora`.
double krokOsi(double gora) {
    const double surowy = std::max(gora, 1e-6) / 4;
    const double potega = std::pow(10.0, std::floor(std::log10(surowy)));
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * potega >= surowy) {
            return m * potega;
        }
    }
    return 10 * potega;
}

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

// The scale of the bars: the axis ends at a round value at or above the 95th
// percentile, so that one long split does not flatten the rest; a taller bar
// is cut there, with a mark and its value.
struct Skala {
    double krok = 1;
    double gora = 1; // the value at the axis's end
    int dol = 0;     // the line the bars stand on
    double pikseli = 0;
    bool operator==(const Skala& s) const {
        return krok == s.krok && gora == s.gora && dol == s.dol;
    }
    int y(double v) const { return dol - int(std::min(v, gora) * pikseli); }
};

// The bars themselves: the splits from `pierwszy` on, as many as fit. A few
// splits spread over the width, each bar at most NajszerszySlupek wide in
// the middle of its place; past what fits at SzerokoscSlupka, they scroll.
class FrmWykres::Pole : public QWidget {
public:
    Pole(const StatystykaMiedzyczasow& s, UstawieniaRegionalne u, QWidget* rodzic)
        : QWidget(rodzic), s_(s), u_(std::move(u)) {
        setMinimumSize(200, 120);
        setAttribute(Qt::WA_OpaquePaintEvent); // so that a scroll moves its pixels
    }
    // The width of one bar's place.
    int miejsce() const {
        return std::max(SzerokoscSlupka, width() / std::max<int>(1, int(s_.ilosc())));
    }
    int miesci() const { return std::max(1, width() / miejsce()); }
    // Bars already drawn move with the view; only those it uncovers are drawn.
    void ustawPierwszy(int pierwszy) {
        const int przesuniecie = pierwszy - pierwszy_;
        pierwszy_ = pierwszy;
        if (przesuniecie != 0 && std::abs(przesuniecie) < miesci()) {
            scroll(-przesuniecie * miejsce(), 0);
        } else {
            update();
        }
    }
    // The splits from `od` on are new; nothing else changed but the mean.
    void pokazNowe(std::size_t od, int ySredniejPrzed) {
        // A new bar's place; with the room of its label when it is cut (a
        // neighbour's label that reaches into the place is drawn again with it).
        QRegion zmienione;
        const double gora = skala().gora;
        for (std::size_t i = od; i < s_.ilosc(); ++i) {
            const int napis = wartoscNad(int(i), gora) ? Napis : 0;
            zmienione +=
                QRect((int(i) - pierwszy_) * miejsce() - napis, 0, miejsce() + 2 * napis, height());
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
    Skala skala() const {
        Skala k;
        k.dol = dol();
        if (s_.ilosc() > 0) {
            const double p95 = s_.percentyl95();
            k.krok = krokOsi(p95 > 0 ? p95 : s_.miedzyczasy()[s_.najdluzszy()]);
            k.gora = std::max(k.krok, std::ceil(p95 / k.krok - 1e-9) * k.krok);
        }
        k.pikseli = (k.dol - Naglowek) / k.gora;
        return k;
    }
    int ySredniej() const { return skala().y(s_.srednia()); }
    QString liczba(double v) const {
        // A whole number without its separator: "1", "1.5".
        const bool cala = std::abs(v - std::round(v)) < 5e-4;
        return zUtf8(FormatujLiczbe(float(v), cala ? Wzor{"##,##0"} : Wzor{"##,##0.###"}, u_));
    }

    // A bar's label reaches this far to either side of its place.
    static constexpr int Napis = 24;
    // A cut bar has its value over it, unless the bar before it is cut too:
    // a row of long splits would write their values over each other.
    bool wartoscNad(int i, double gora) const {
        const auto& v = s_.miedzyczasy();
        return v[std::size_t(i)] > gora && (i == 0 || v[std::size_t(i) - 1] <= gora);
    }

protected:
    // Each rectangle of the region is drawn on its own, with the bars and
    // labels that reach into it: a press redraws a bar and two strips of the
    // mean line, and a rectangle is the clip that the painter fills fastest.
    void paintEvent(QPaintEvent* zdarzenie) override {
        QPainter p(this);
        const QBrush tlo = palette().base();
        const QColor tekst = palette().color(QPalette::Text);
        // The bars in the palette's colours, made to stand out where a
        // palette's mid or highlight is too near its base.
        const Barwy barwy{tlo.color(), tekst,
                          wyrazny(palette().color(QPalette::Mid), tlo.color(), tekst),
                          wyrazny(palette().color(QPalette::Highlight), tlo.color(), tekst)};
        const QColor siatka = palette().color(QPalette::Midlight);
        const auto& v = s_.miedzyczasy();
        const Skala k = skala();
        const int ySr = v.empty() ? 0 : k.y(s_.srednia());
        const int szer = miejsce();
        // With the bar that only part of fits at the right edge, as a scroll moves it there.
        const int koniec = std::min<int>(int(v.size()), pierwszy_ + miesci() + 1);
        for (const QRect& r : zdarzenie->region()) {
            p.setClipRect(r);
            p.fillRect(r, tlo);
            // The axis's round values, across the bars.
            for (double w = k.krok; w <= k.gora + 1e-9 && !v.empty(); w += k.krok) {
                p.fillRect(QRect(r.left(), k.y(w), r.width(), 1), siatka);
            }
            // From the bars left of the view whose labels reach into it.
            const int od =
                std::max(0, pierwszy_ + int(std::floor(double(r.left() - Napis) / szer)) - 1);
            const int do_ = std::min(koniec, pierwszy_ + (r.right() + Napis) / szer + 1);
            for (int i = od; i < do_; ++i) {
                rysujSlupek(p, i, r, k, barwy);
            }
            // A mean above the axis's end is left to the figures below.
            if (!v.empty() && s_.srednia() <= k.gora && ySr >= r.top() - 1 &&
                ySr <= r.bottom() + 1) {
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
    struct Barwy {
        QColor tlo, tekst, zwykly, wyrozniony;
    };
    // Bar i with its note and its label, where they reach into rectangle r.
    void rysujSlupek(QPainter& p, int i, const QRect& r, const Skala& k, const Barwy& b) const {
        const int szer = miejsce();
        const int slupek = std::min(NajszerszySlupek, szer - Przerwa);
        const bool najkrotszy = std::size_t(i) == s_.najkrotszy();
        const bool najdluzszy = std::size_t(i) == s_.najdluzszy();
        const double wartosc = s_.miedzyczasy()[std::size_t(i)];
        const int y = std::min(k.dol - 1, k.y(wartosc));
        const QRect prostokat((i - pierwszy_) * szer + (szer - Przerwa - slupek) / 2, y, slupek,
                              k.dol - y);
        // Its middle counted from its left: QRect::center() rounds towards 0,
        // a pixel off for a bar left of the view.
        const int srodek = prostokat.left() + prostokat.width() / 2;
        // The note under it is a line of text wide.
        if (opisy_ && QRect(srodek - 8, k.dol, 16, height() - k.dol).intersects(r)) {
            napiszOpis(p, i, prostokat, b.tekst);
        }
        // Only the bars that reach into the rectangle; those beside it are
        // there for their labels.
        if (prostokat.intersects(r)) {
            p.fillRect(prostokat, najkrotszy || najdluzszy ? b.wyrozniony : b.zwykly);
            if (wartosc > k.gora) {
                // Two strokes of the background across the bar: cut here.
                p.setPen(b.tlo);
                for (const int dy : {5, 6, 10, 11}) {
                    p.drawLine(prostokat.left(), y + dy + 2, prostokat.right(), y + dy - 2);
                }
            }
        }
        QString napis = najkrotszy   ? QStringLiteral("min")
                        : najdluzszy ? QStringLiteral("max")
                                     : QString();
        if (wartoscNad(i, k.gora)) {
            napis += (napis.isEmpty() ? QString() : QStringLiteral(" ")) + liczba(wartosc);
        }
        const QRect miejsceNapisu(srodek - Napis, 0, 2 * Napis, Naglowek - 1);
        if (!napis.isEmpty() && miejsceNapisu.intersects(r)) {
            p.setPen(b.tekst);
            p.drawText(miejsceNapisu, Qt::AlignCenter, napis);
        }
    }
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
        p.translate(slupek.left() + slupek.width() / 2, height() - 2);
        p.rotate(-90);
        p.drawText(QRect(0, -m.height() / 2, dlugosc, m.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   m.elidedText(zUtf8(opis), Qt::ElideRight, dlugosc));
        p.restore();
    }

    const StatystykaMiedzyczasow& s_;
    UstawieniaRegionalne u_;
    const Pomiar* pomiar_ = nullptr;
    bool opisy_ = false;
    int pierwszy_ = 0;
};

// The value axis beside the bars: its round values in seconds.
class FrmWykres::Os : public QWidget {
public:
    Os(const Pole& pole, QWidget* rodzic) : QWidget(rodzic), pole_(pole) {
        setFixedWidth(44);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const Skala k = pole_.skala();
        const int gora = pole_.y() - y(); // the bars' top, in this widget
        p.setPen(palette().color(QPalette::WindowText));
        p.drawLine(width() - 1, gora + Naglowek, width() - 1, gora + k.dol);
        for (double w = 0; w <= k.gora + 1e-9; w += k.krok) {
            const int yw = gora + k.y(w);
            p.drawLine(width() - 5, yw, width() - 1, yw);
            p.drawText(QRect(0, std::min(yw - 7, height() - 14), width() - 7, 14),
                       Qt::AlignRight | Qt::AlignVCenter,
                       pole_.liczba(w) + (w == 0 ? QStringLiteral(" s") : QString()));
        }
    }

public:
    // The round values, for a screen reader: "0 s, 0,5 s, 1 s".
    QString wartosci() const {
        const Skala k = pole_.skala();
        QStringList w;
        for (double v = 0; v <= k.gora + 1e-9; v += k.krok) {
            w << pole_.liczba(v) + QStringLiteral(" s");
        }
        return w.join(QStringLiteral(", "));
    }

private:
    const Pole& pole_;
};

FrmWykres::FrmWykres(const ModelPrzebiegu& model, QWidget* rodzic)
    : QWidget(rodzic), model_(model) {
    setObjectName(QStringLiteral("frmWykres"));
    setWindowTitle(QStringLiteral(u"Wykres międzyczasów"));
    setWindowFlags(Qt::Tool);
    setFont(czcionkaOkna(8));
    resize(480, 300);
    pole_ = new Pole(model_.statystyka(), model_.ustawienia(), this);
    pole_->setObjectName(QStringLiteral("Slupki"));
    pole_->setAccessibleName(QStringLiteral(u"Słupki międzyczasów"));
    os_ = new Os(*pole_, this);
    os_->setObjectName(QStringLiteral("Os"));
    przewijanie_ = new PasekPrzewijania(Qt::Horizontal, this);
    przewijanie_->setObjectName(QStringLiteral("Przewijanie"));
    przewijanie_->setRange(0, 0);
    podsumowanie_ = new Podsumowanie(this);
    podsumowanie_->setObjectName(QStringLiteral("Podsumowanie"));
    podsumowanie_->setFont(bezKsztaltowania(font()));
    auto* uklad = new QGridLayout(this);
    uklad->addWidget(os_, 0, 0);
    uklad->addWidget(pole_, 0, 1);
    uklad->addWidget(przewijanie_, 1, 1);
    uklad->addWidget(podsumowanie_, 2, 0, 1, 2);
    uklad->setRowStretch(0, 1);
    uklad->setHorizontalSpacing(0);
    connect(przewijanie_, &QScrollBar::valueChanged, pole_,
            [this](int v) { pole_->ustawPierwszy(v); });
    for (const QKeySequence& klawisz :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        connect(new QShortcut(klawisz, this), &QShortcut::activated, this, &QWidget::close);
    }
    pokaz(ZmianaZapisow{0, false, true});
    connect(&model_, &ModelPrzebiegu::zapisy, this, &FrmWykres::pokaz);
}

void FrmWykres::ustawZakres() {
    // The newest split stays in view while the chart is scrolled to the end.
    const bool naKoncu = przewijanie_->value() == przewijanie_->maximum();
    przewijanie_->setRange(0, std::max(0, int(model_.statystyka().ilosc()) - pole_->miesci()));
    przewijanie_->setPageStep(pole_->miesci());
    if (naKoncu) {
        przewijanie_->setValue(przewijanie_->maximum());
    }
}

void FrmWykres::resizeEvent(QResizeEvent* zdarzenie) {
    QWidget::resizeEvent(zdarzenie);
    ustawZakres();
}

// The bars and the axis drawn afresh, for a scale that may have changed.
void FrmWykres::rysujOdNowa() {
    pole_->update();
    os_->update();
    os_->setAccessibleName(QStringLiteral(u"Oś wartości: ") + os_->wartosci());
}

FrmWykres::Narysowane FrmWykres::narysowane() const {
    const auto& s = model_.statystyka();
    const Skala k = pole_->skala();
    return {{s.najkrotszy(), s.najdluzszy()},
            k.krok,
            k.gora,
            k.dol,
            pole_->miejsce(),
            pole_->ySredniej()};
}

void FrmWykres::pokaz(const ZmianaZapisow& zmiana) {
    const Narysowane przed = narysowane_;
    if (!zmiana.dopisane) {
        pole_->ustawOpisy(&model_.pomiar(), model_.saOpisy());
    }
    ustawZakres();
    narysowane_ = narysowane();
    const Narysowane& po = narysowane_;
    // The splits before the first appended record.
    const auto& rekordy = model_.statystyka().rekordy();
    const auto bylo =
        std::size_t(std::lower_bound(rekordy.begin(), rekordy.end(), zmiana.od) - rekordy.begin());
    // A split that changes neither the fastest, the slowest, the scale nor
    // the width of a bar's place leaves every bar as it was: only the new
    // bars and the mean line are drawn.
    if (zmiana.dopisane && bylo > 0 && przed.znaczone == po.znaczone && przed.krok == po.krok &&
        przed.gora == po.gora && przed.dol == po.dol && przed.miejsce == po.miejsce) {
        pole_->pokazNowe(bylo, przed.ySredniej);
    } else {
        rysujOdNowa();
    }
    pokazPodsumowanie();
}

void FrmWykres::pokazPodsumowanie() {
    const auto& s = model_.statystyka();
    const auto liczba = [this](double v) {
        return zUtf8(FormatujLiczbe(float(v), WzorStatystyki, model_.ustawienia()));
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
