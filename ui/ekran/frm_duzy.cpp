#include "frm_duzy.h"

#include "widok_startu.h"

#include "core/formatowanie.h"
#include "platform/klawiatura_x11.h"
#include "platform/platforma.h"
#include "platform/przycisk.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace czasomer::ui {

namespace {

// The time past the target: a fixed colour, whatever the palette, as the
// last minute's amber is, with the text colour that reads best on each
// (both above 4.5:1).
const QColor Czerwien(183, 28, 28);

// The text colour moved towards the background as far as it still reads at
// 4.5:1 (at most half way): the digits of a stopped run.
QColor przygaszony(const QColor& tekst, const QColor& tlo) {
    for (double f = 0.5; f > 0; f -= 0.05) {
        const QColor c = QColor::fromRgbF(float(tekst.redF() * (1 - f) + tlo.redF() * f),
                                          float(tekst.greenF() * (1 - f) + tlo.greenF() * f),
                                          float(tekst.blueF() * (1 - f) + tlo.blueF() * f));
        if (kontrast(c, tlo) >= 4.5) {
            return c;
        }
    }
    return tekst;
}

QFont czcionka(const QFont& podstawa, int piksele, bool pogrubiona) {
    QFont f = bezKsztaltowania(podstawa);
    f.setPixelSize(std::max(1, piksele));
    f.setBold(pogrubiona);
    return f;
}

// Every digit gets the width of the widest: the time does not jitter.
qreal szerokoscCyfry(const QFontMetricsF& m) {
    qreal w = 0;
    for (char16_t c = u'0'; c <= u'9'; ++c) {
        w = std::max(w, m.horizontalAdvance(QChar(c)));
    }
    return w;
}

// The size at which the wider of two texts fits `szerokosc`, at most `najwiecej`.
int wielkoscNaSzerokosc(const QFont& podstawa, bool pogrubiona, const QString& a, const QString& b,
                        int szerokosc, int najwiecej) {
    const QFontMetricsF wzor(czcionka(podstawa, 100, pogrubiona));
    const qreal w = std::max(wzor.horizontalAdvance(a), wzor.horizontalAdvance(b));
    return w <= 0 ? najwiecej : std::min(najwiecej, int(szerokosc / w * 100 * 0.98));
}

} // namespace

// For a screen reader: a clock whose name and value are the time and the
// latest split as they stood at the last change of the records.
class DostepnyWyswietlacz : public QAccessibleWidget {
public:
    explicit DostepnyWyswietlacz(FrmDuzy* okno) : QAccessibleWidget(okno, QAccessible::Clock) {}
    QString text(QAccessible::Text rodzaj) const override {
        const auto* okno = static_cast<const FrmDuzy*>(widget());
        if (rodzaj == QAccessible::Name) {
            return okno->nazwaDostepna();
        }
        if (rodzaj == QAccessible::Value || rodzaj == QAccessible::Description) {
            return okno->wartoscDostepna();
        }
        return QAccessibleWidget::text(rodzaj);
    }
};

FrmDuzy::FrmDuzy(const ModelPrzebiegu& model, QWidget* glowne)
    : model_(model), glowne_(glowne), ustawienia_(model.ustawienia()) {
    static const bool zarejestrowany =
        (QAccessible::installFactory(dostepDo<FrmDuzy, DostepnyWyswietlacz>), true);
    (void)zarejestrowany;
    setObjectName(QStringLiteral("FrmDuzy"));
    setWindowTitle(QStringLiteral(u"Duży wyświetlacz"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(800, 450);
    pokazanyCzas_ = czas();
    pokazanyCel_ = model_.stanCelu();
    pokazanyTrwa_ = trwa();
    ulozPonownie();
    pokazZapisy();
    connect(&model_, &ModelPrzebiegu::zapisy, this, &FrmDuzy::pokazZapisy);
    connect(&model_, &ModelPrzebiegu::zatrzymany, this, &FrmDuzy::pokazZapisy);
    connect(&model_, &ModelPrzebiegu::czasZmieniony, this, &FrmDuzy::pokazCzas);
    connect(&model_, &ModelPrzebiegu::celZmieniony, this, &FrmDuzy::pokazCel);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &FrmDuzy::ekranOdlaczony);
    // A tenth's digits on a projector are a few hundred kilobytes of pixels
    // where the server shares no memory with the program.
    buforDoSerweraX11(1 << 20);
}

// --- What it shows ---------------------------------------------------------

void FrmDuzy::pokazNaChwile(const QString& tekst) {
    komunikat_ = tekst;
    pokazZapisy();
    if (!koniecKomunikatu_) {
        koniecKomunikatu_ = new QTimer(this);
        koniecKomunikatu_->setSingleShot(true);
        connect(koniecKomunikatu_, &QTimer::timeout, this, [this] {
            komunikat_.clear();
            pokazZapisy();
        });
    }
    koniecKomunikatu_->start(KomunikatMs);
}

void FrmDuzy::pokazZapisy() {
    // The lines as they are: only the pixels that the new texts change are
    // drawn again and sent to the screen.
    const std::array<Linia, 3> przed = linie();
    const QString czasPrzed = pokazanyCzas_;
    const bool trwalPrzed = pokazanyTrwa_;
    zapis_ = model_.tekstZapisu();
    roznice_ = komunikat_.isEmpty() ? model_.tekstRoznic() : komunikat_;
    // An emptied or restored store shows 0, as the main window's
    // elapsed-time label shows nothing.
    const StanCelu cel = model_.stanCelu();
    const bool inaczejUlozony =
        cel.rodzaj != pokazanyCel_.rodzaj || czas().size() != pokazanyCzas_.size();
    pokazanyCzas_ = czas();
    pokazanyCel_ = cel;
    pokazanyTrwa_ = trwa();
    ogloszDostepne();
    if (inaczejUlozony) {
        ulozPonownie();
        update();
        return;
    }
    dopasujOpisy();
    const std::array<Linia, 3> teraz = linie();
    for (std::size_t i = 0; i < teraz.size(); ++i) {
        odswiezLinie(przed[i], teraz[i]);
    }
    if (pokazanyTrwa_ != trwalPrzed) {
        update(uklad_.czas); // the digits dim or light up
    } else {
        odswiezCyfry(czasPrzed, pokazanyCzas_);
    }
}

QRect FrmDuzy::obszarNapisu(const QRect& gdzie, const QString& tekst, int wielkosc,
                            bool gruby) const {
    if (tekst.isEmpty()) {
        return {};
    }
    // A glyph may stand out of its advance: a few pixels on either side.
    const int zapas = std::max(2, wielkosc / 6);
    return polozenieNapisu(gdzie, tekst, czcionka(font(), wielkosc, gruby))
        .toAlignedRect()
        .adjusted(-zapas, -2, zapas, 2);
}

std::array<FrmDuzy::Linia, 3> FrmDuzy::linie() const {
    const QString cel =
        pokazanyCel_.rodzaj == StanCelu::Rodzaj::Brak ? QString() : zUtf8(pokazanyCel_.tekst);
    return {{{uklad_.zapis, zapis_, uklad_.liniaZapisu.wielkosc, false},
             {uklad_.roznice, roznice_, uklad_.liniaRoznic.wielkosc, false},
             {uklad_.cel, cel, uklad_.liniaCelu.wielkosc, true}}};
}

QPointF FrmDuzy::poczatekLinii(const Linia& l, const QFont& f) const {
    // Never cut at its line: what does not fit would show at the window's edges.
    const QRectF r = polozenieNapisu(l.gdzie, l.tekst, f);
    return {r.left(), r.top() + QFontMetricsF(f).ascent()};
}

void FrmDuzy::rysujLinie(QPainter& p, const QRegion& obszar, const Linia& l) const {
    if (!l.tekst.isEmpty()) {
        const QFont f = czcionka(font(), l.wielkosc, l.gruby);
        glify_.rysuj(p, obszar, poczatekLinii(l, f), l.tekst, f, kolorTekstu(),
                     devicePixelRatioF());
    }
}

namespace {

// Where two drawings of the same place differ: in bands of a few rows, each
// cut into the runs of columns that differ (gaps of a few pixels bridged).
// A digit that changes sends the pixels that change, not its whole cell.
QRegion rozne(const QImage& a, const QImage& b, const QPoint& gdzie, qreal dpr) {
    constexpr int Pas = 4;
    constexpr int Przerwa = 12;
    QRegion r;
    const int szer = a.width();
    std::vector<char> inne(std::size_t(szer), 0);
    for (int y0 = 0; y0 < a.height(); y0 += Pas) {
        const int y1 = std::min(a.height(), y0 + Pas);
        bool jest = false;
        for (int y = y0; y < y1; ++y) {
            const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            if (std::equal(pa, pa + szer, pb)) {
                continue;
            }
            jest = true;
            for (int x = 0; x < szer; ++x) {
                inne[std::size_t(x)] |= char(pa[x] != pb[x]);
            }
        }
        if (!jest) {
            continue;
        }
        for (int x = 0; x < szer;) {
            if (!inne[std::size_t(x)]) {
                ++x;
                continue;
            }
            int koniec = x + 1; // past the run, gaps under Przerwa included
            for (int luka = 0; koniec < szer && luka < Przerwa; ++koniec) {
                luka = inne[std::size_t(koniec)] ? 0 : luka + 1;
            }
            while (!inne[std::size_t(koniec - 1)]) {
                --koniec;
            }
            // In the window's pixels: rounded outwards from the device's.
            const int l = int(std::floor(x / dpr));
            const int g = int(std::floor(y0 / dpr));
            r += QRect(gdzie.x() + l, gdzie.y() + g, int(std::ceil(koniec / dpr)) - l,
                       int(std::ceil(y1 / dpr)) - g);
            x = koniec;
        }
        std::fill(inne.begin(), inne.end(), 0);
    }
    return r;
}

QImage przezroczysty(const QSize& rozmiar, qreal dpr) {
    QImage obraz((QSizeF(rozmiar) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    obraz.setDevicePixelRatio(dpr);
    obraz.fill(Qt::transparent);
    return obraz;
}

} // namespace

void FrmDuzy::odswiezLinie(const Linia& przed, const Linia& teraz) {
    if (przed.tekst == teraz.tekst && przed.wielkosc == teraz.wielkosc) {
        return;
    }
    // Each character where it stands, in the text before and in the new one.
    const auto miejsca = [this](const Linia& l) {
        std::vector<QRect> m;
        if (!l.tekst.isEmpty()) {
            const QFont f = czcionka(font(), l.wielkosc, l.gruby);
            m = glify_.miejsca(poczatekLinii(l, f), l.tekst, f, kolorTekstu(), devicePixelRatioF());
        }
        return m;
    };
    const std::vector<QRect> a = miejsca(przed);
    const std::vector<QRect> b = miejsca(teraz);
    // The same places, as when a split's digits change: the characters that
    // differ alone. Otherwise the text moved: all of both.
    if (przed.wielkosc == teraz.wielkosc && przed.gdzie == teraz.gdzie &&
        przed.tekst.size() == teraz.tekst.size() &&
        polozenieNapisu(przed.gdzie, przed.tekst, czcionka(font(), przed.wielkosc, przed.gruby)) ==
            polozenieNapisu(teraz.gdzie, teraz.tekst,
                            czcionka(font(), teraz.wielkosc, teraz.gruby))) {
        QRegion r;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (przed.tekst[qsizetype(i)] != teraz.tekst[qsizetype(i)]) {
                r += a[i].united(b[i]);
            }
        }
        update(r);
        return;
    }
    update(obszarNapisu(przed.gdzie, przed.tekst, przed.wielkosc, przed.gruby)
               .united(obszarNapisu(teraz.gdzie, teraz.tekst, teraz.wielkosc, teraz.gruby)));
}

void FrmDuzy::odswiezCyfry(const QString& przed, const QString& teraz) {
    if (przed.size() != teraz.size()) {
        update(uklad_.czas);
        return;
    }
    const std::vector<QRectF> k = komorki(teraz);
    const QFontMetricsF m(uklad_.czcionkaCzasu);
    const qreal dpr = devicePixelRatioF();
    for (qsizetype i = 0; i < teraz.size(); ++i) {
        if (teraz[i] == przed[i]) {
            continue;
        }
        // The old digit and the new, each in the cell: their differing
        // pixels, found once for each cell and change of digits.
        const QString klucz = QStringLiteral("%1 %2 %3").arg(i).arg(przed[i]).arg(teraz[i]);
        if (const auto it = roznicaCyfr_.constFind(klucz); it != roznicaCyfr_.constEnd()) {
            update(*it);
            continue;
        }
        const QRectF& r = k[std::size_t(i)];
        const QRect obszar = r.toAlignedRect().adjusted(-2, -2, 2, 2);
        QImage a = przezroczysty(obszar.size(), dpr);
        QImage b = przezroczysty(obszar.size(), dpr);
        for (auto [obraz, znak] : {std::pair{&a, przed[i]}, std::pair{&b, teraz[i]}}) {
            glify_.naloz(*obraz, obszar.topLeft(), QPointF(r.left(), r.top() + m.ascent()),
                         QString(znak), uklad_.czcionkaCzasu, kolorCyfr(), dpr, r.width());
        }
        const QRegion rozniace = rozne(a, b, obszar.topLeft(), dpr);
        roznicaCyfr_.insert(klucz, rozniace);
        update(rozniace);
    }
}

void FrmDuzy::pokazCzas() {
    const QString przed = pokazanyCzas_;
    const QString teraz = czas();
    pokazanyCzas_ = teraz;
    const StanCelu nowy = model_.stanCelu();
    if (nowy.rodzaj != pokazanyCel_.rodzaj || teraz.size() != przed.size()) {
        pokazanyCel_ = nowy;
        ulozPonownie();
        update();
        return;
    }
    if (nowy.tekst != pokazanyCel_.tekst) {
        const bool dluzszy = nowy.tekst.size() > pokazanyCel_.tekst.size();
        const Linia przedCel = linie()[2];
        pokazanyCel_ = nowy;
        if (dluzszy) {
            dopasujOpisy(); // "Po czasie +9:59" becomes "+10:00"
        }
        odswiezLinie(przedCel, linie()[2]);
    }
    // Only the digits that changed: most often the tenth alone.
    odswiezCyfry(przed, teraz);
}

void FrmDuzy::pokazCel() {
    pokazanyCel_ = model_.stanCelu();
    ulozPonownie();
    ogloszDostepne();
    update();
}

QString FrmDuzy::czas() const {
    return zUtf8(strCzasWyswietlacza(model_.dziesiate(), ustawienia_));
}

QString FrmDuzy::nazwaDostepna() const {
    return nazwaDostepna_;
}

void FrmDuzy::ogloszDostepne() {
    nazwaDostepna_ = QStringLiteral("Czas ") + czas();
    QStringList czesci;
    czesci << (trwa() ? QStringLiteral("pomiar trwa") : QStringLiteral("pomiar zatrzymany"));
    for (const QString& c : {zapis_, roznice_, zUtf8(pokazanyCel_.tekst)}) {
        if (!c.isEmpty()) {
            czesci << c.simplified();
        }
    }
    wartoscDostepna_ = czesci.join(QStringLiteral(", "));
    QAccessibleEvent nazwa(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nazwa);
    QAccessibleEvent wartosc(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&wartosc);
}

// --- Colours ---------------------------------------------------------------

QColor FrmDuzy::tlo() const {
    switch (pokazanyCel_.rodzaj) {
    case StanCelu::Rodzaj::Koncowka:
        return Bursztyn;
    case StanCelu::Rodzaj::Po:
        return Czerwien;
    default:
        return palette().color(QPalette::Window);
    }
}

QColor FrmDuzy::kolorTekstu() const {
    const bool staly = pokazanyCel_.rodzaj == StanCelu::Rodzaj::Koncowka ||
                       pokazanyCel_.rodzaj == StanCelu::Rodzaj::Po;
    return staly ? tekstNa(tlo()) : palette().color(QPalette::WindowText);
}

QColor FrmDuzy::kolorCyfr() const {
    return trwa() ? kolorTekstu() : przygaszony(kolorTekstu(), tlo());
}

// --- Layout and drawing ----------------------------------------------------

void FrmDuzy::ulozPonownie() {
    const int margines = std::max(4, std::min(width(), height()) / 25);
    const QRect pole = rect().adjusted(margines, margines, -margines, -margines);
    const int linii = pokazanyCel_.rodzaj == StanCelu::Rodzaj::Brak ? 2 : 3;
    uklad_.wielkoscOpisu = std::clamp(pole.height() / 14, 9, 96);
    const int wysokoscOpisu = uklad_.wielkoscOpisu * 3 / 2;
    const int wysokoscCzasu = std::max(1, pole.height() - linii * wysokoscOpisu);
    // The largest size at which the time fits, measured at 100 pixels.
    const QFontMetricsF wzor(czcionka(font(), 100, true));
    const qreal szer = Glify::szerokosc(czas(), wzor, szerokoscCyfry(wzor));
    const qreal wys = wzor.ascent() + wzor.descent();
    uklad_.wielkoscCzasu = int(std::min(pole.width() / szer, wysokoscCzasu / wys) * 100 * 0.98);
    // Kept with the layout: the tick places the digits at every tenth.
    uklad_.czcionkaCzasu = czcionka(font(), uklad_.wielkoscCzasu, true);
    roznicaCyfr_.clear();
    uklad_.cyfra = szerokoscCyfry(QFontMetricsF(uklad_.czcionkaCzasu));
    uklad_.czas = QRect(pole.left(), pole.top(), pole.width(), wysokoscCzasu);
    uklad_.zapis = QRect(pole.left(), uklad_.czas.bottom() + 1, pole.width(), wysokoscOpisu);
    uklad_.roznice = uklad_.zapis.translated(0, wysokoscOpisu);
    uklad_.cel = uklad_.roznice.translated(0, wysokoscOpisu);
    // The longest texts the lines show in a long run (up to 99 h past the
    // target, splits and differences of some 25 h), so that their sizes stay
    // put from press to press.
    const QString roznica = zUtf8(strRoznica(-88888.8, ustawienia_));
    const std::pair<Uklad::Linia*, QString> najdluzsze[] = {
        {&uklad_.liniaZapisu,
         QStringLiteral("Zapis 32767: ") +
             zUtf8(FormatujLiczbe(88888.8f, WzorSekundGrupowany, ustawienia_)) +
             QStringLiteral(" s")},
        {&uklad_.liniaRoznic, roznica + QStringLiteral(" od poprzedniego   ") + roznica +
                                  QStringLiteral(u" od średniej")},
        {&uklad_.liniaCelu, QStringLiteral("Po czasie +88:88:88")},
    };
    for (const auto& [linia, tekst] : najdluzsze) {
        linia->najdluzszy = tekst;
        linia->wielkoscNajdluzszego =
            wielkoscNaSzerokosc(font(), linia == &uklad_.liniaCelu, tekst, QString(), pole.width(),
                                uklad_.wielkoscOpisu);
    }
    dopasujOpisy();
}

void FrmDuzy::dopasujOpisy() {
    const auto dopasuj = [this](Uklad::Linia& l, const QString& tekst, bool gruby) {
        l.wielkosc = tekst.size() <= l.najdluzszy.size()
                         ? l.wielkoscNajdluzszego
                         : wielkoscNaSzerokosc(font(), gruby, l.najdluzszy, tekst,
                                               uklad_.zapis.width(), uklad_.wielkoscOpisu);
    };
    dopasuj(uklad_.liniaZapisu, zapis_, false);
    dopasuj(uklad_.liniaRoznic, roznice_, false);
    dopasuj(uklad_.liniaCelu, zUtf8(pokazanyCel_.tekst), true);
}

void FrmDuzy::resizeEvent(QResizeEvent* zdarzenie) {
    QWidget::resizeEvent(zdarzenie);
    ulozPonownie();
    if (widokStartu_) {
        widokStartu_->setGeometry(rect());
    }
}

// --- The start line --------------------------------------------------------

void FrmDuzy::ustawTrybStartu(QAction* tryb, const Odliczanie& odliczanie) {
    trybStartu_ = tryb;
    widokStartu_ = new WidokStartu(model_, odliczanie, this);
    widokStartu_->setGeometry(rect());
    widokStartu_->setVisible(tryb->isChecked());
    connect(tryb, &QAction::toggled, widokStartu_, &QWidget::setVisible);
}

void FrmDuzy::pokazKomunikatStartu(const QString& tekst) {
    if (widokStartu_) {
        widokStartu_->pokazKomunikat(tekst);
    }
}

const WidokStartu* FrmDuzy::widokStartu() const {
    return widokStartu_ && widokStartu_->isVisible() ? widokStartu_ : nullptr;
}

void FrmDuzy::changeEvent(QEvent* zdarzenie) {
    QWidget::changeEvent(zdarzenie);
    if (zdarzenie->type() == QEvent::PaletteChange || zdarzenie->type() == QEvent::FontChange) {
        ulozPonownie();
        update();
    }
}

// --- Glyphs ----------------------------------------------------------------

qreal FrmDuzy::Glify::szerokosc(const QString& tekst, const QFontMetricsF& m, qreal cyfra) {
    qreal w = 0;
    for (const QChar c : tekst) {
        w += cyfra > 0 && c.isDigit() ? cyfra : m.horizontalAdvance(c);
    }
    return w;
}

const FrmDuzy::Glify::Glif& FrmDuzy::Glify::glif(QChar c, const QFont& f, QColor kolor, qreal dpr) {
    const QString klucz = QStringLiteral("%1 %2 %3 %4 %5")
                              .arg(c)
                              .arg(f.pixelSize())
                              .arg(f.bold())
                              .arg(kolor.rgba())
                              .arg(dpr);
    if (const auto it = glify_.constFind(klucz); it != glify_.constEnd()) {
        return *it;
    }
    // Sizes and colours come and go with the window's: a few hundred
    // glyphs at most are kept.
    if (glify_.size() > 400) {
        glify_.clear();
    }
    const QFontMetricsF m(f);
    const QRect r = m.boundingRect(c).toAlignedRect().adjusted(-2, -2, 2, 2);
    Glif g;
    g.przesuniecie = r.topLeft();
    g.obraz = QImage((QSizeF(r.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    g.obraz.setDevicePixelRatio(dpr);
    g.obraz.fill(Qt::transparent);
    if (!g.obraz.isNull()) {
        QPainter q(&g.obraz);
        q.setRenderHint(QPainter::TextAntialiasing);
        q.setFont(f);
        q.setPen(kolor);
        q.drawText(QPointF(-r.left(), -r.top()), QString(c));
    }
    return *glify_.insert(klucz, g);
}

template <class Co>
void FrmDuzy::Glify::kazdy(QPointF lewo, const QString& tekst, const QFont& f, QColor kolor,
                           qreal dpr, qreal cyfra, Co&& co) {
    const QFontMetricsF m(f);
    for (const QChar c : tekst) {
        const qreal w = m.horizontalAdvance(c);
        const qreal komorka = cyfra > 0 && c.isDigit() ? cyfra : w;
        if (!c.isSpace()) {
            const Glif& g = glif(c, f, kolor, dpr);
            // Whole pixels: a glyph copied between them would blur.
            co(g.obraz, QPoint(int(std::round(lewo.x() + (komorka - w) / 2 + g.przesuniecie.x())),
                               int(std::round(lewo.y() + g.przesuniecie.y()))));
        }
        lewo.rx() += komorka;
    }
}

std::vector<QRect> FrmDuzy::Glify::miejsca(QPointF lewo, const QString& tekst, const QFont& f,
                                           QColor kolor, qreal dpr, qreal cyfra) {
    std::vector<QRect> m;
    m.reserve(std::size_t(tekst.size()));
    // A space has no glyph: an empty place.
    for (const QChar c : tekst) {
        if (c.isSpace()) {
            m.emplace_back();
        }
        kazdy(lewo, QString(c), f, kolor, dpr, cyfra, [&m](const QImage& obraz, QPoint gdzie) {
            m.emplace_back(gdzie, obraz.deviceIndependentSize().toSize());
        });
        lewo.rx() += cyfra > 0 && c.isDigit() ? cyfra : QFontMetricsF(f).horizontalAdvance(c);
    }
    return m;
}

void FrmDuzy::Glify::rysuj(QPainter& p, const QRegion& obszar, QPointF lewo, const QString& tekst,
                           const QFont& f, QColor kolor, qreal dpr, qreal cyfra) {
    kazdy(lewo, tekst, f, kolor, dpr, cyfra, [&](const QImage& obraz, QPoint gdzie) {
        const QRect zajete(gdzie, obraz.deviceIndependentSize().toSize());
        // Piece by piece of what is drawn again: a large image would be
        // blended by several threads, and the program woken for each.
        for (const QRect& r : obszar) {
            const QRect czesc = r & zajete;
            if (!czesc.isEmpty()) {
                p.drawImage(
                    czesc, obraz,
                    QRectF(QPointF(czesc.topLeft() - gdzie) * dpr, QSizeF(czesc.size()) * dpr));
            }
        }
    });
}

void FrmDuzy::Glify::naloz(QImage& cel, QPoint poczatek, QPointF lewo, const QString& tekst,
                           const QFont& f, QColor kolor, qreal dpr, qreal cyfra) {
    kazdy(lewo, tekst, f, kolor, dpr, cyfra, [&](const QImage& obraz, QPoint gdzie) {
        const QPoint d = ((QPointF(gdzie - poczatek)) * dpr).toPoint();
        const int y0 = std::max(0, -d.y());
        const int y1 = std::min(obraz.height(), cel.height() - d.y());
        const int x0 = std::max(0, -d.x());
        const int x1 = std::min(obraz.width(), cel.width() - d.x());
        // Premultiplied "source over", by hand: no painter, no threads.
        for (int y = y0; y < y1; ++y) {
            const auto* z = reinterpret_cast<const QRgb*>(obraz.constScanLine(y));
            auto* na = reinterpret_cast<QRgb*>(cel.scanLine(y + d.y())) + d.x();
            for (int x = x0; x < x1; ++x) {
                const QRgb s = z[x];
                const unsigned a = qAlpha(s);
                if (a == 255 || na[x] == 0) {
                    na[x] = s;
                } else if (a != 0) {
                    const QRgb t = na[x];
                    const auto kanal = [a](unsigned zs, unsigned zt) {
                        return zs + (zt * (255 - a) + 127) / 255;
                    };
                    na[x] = qRgba(int(kanal(qRed(s), qRed(t))), int(kanal(qGreen(s), qGreen(t))),
                                  int(kanal(qBlue(s), qBlue(t))), int(kanal(a, qAlpha(t))));
                }
            }
        }
    });
}

// Where each character of the time stands: a digit in a cell as wide as the
// widest digit, centred in the time's place.
std::vector<QRectF> FrmDuzy::komorki(const QString& tekst) const {
    const QFontMetricsF m(uklad_.czcionkaCzasu);
    const qreal cyfra = uklad_.cyfra;
    qreal x = uklad_.czas.center().x() - Glify::szerokosc(tekst, m, cyfra) / 2;
    const qreal gora = uklad_.czas.center().y() - (m.ascent() + m.descent()) / 2;
    std::vector<QRectF> k;
    for (const QChar c : tekst) {
        const qreal w = c.isDigit() ? cyfra : m.horizontalAdvance(c);
        k.emplace_back(x, gora, w, m.ascent() + m.descent());
        x += w;
    }
    return k;
}

void FrmDuzy::rysujCzas(QPainter& p, const QString& tekst, const QRegion& obszar) const {
    const QFontMetricsF m(uklad_.czcionkaCzasu);
    const std::vector<QRectF> k = komorki(tekst);
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QRectF& r = k[std::size_t(i)];
        if (obszar.intersects(r.toAlignedRect().adjusted(-2, -2, 2, 2))) {
            glify_.rysuj(p, obszar, QPointF(r.left(), r.top() + m.ascent()), QString(tekst[i]),
                         uklad_.czcionkaCzasu, kolorCyfr(), devicePixelRatioF(), r.width());
        }
    }
}

QRectF FrmDuzy::polozenieNapisu(const QRect& gdzie, const QString& tekst, const QFont& f) const {
    const QFontMetricsF m(f);
    const qreal w = Glify::szerokosc(tekst, m);
    const qreal h = m.ascent() + m.descent();
    return {gdzie.center().x() + 0.5 - w / 2, gdzie.center().y() + 0.5 - h / 2, w, h};
}

void FrmDuzy::paintEvent(QPaintEvent* zdarzenie) {
    QPainter p(this);
    const QRegion& obszar = zdarzenie->region();
    for (const QRect& r : obszar) {
        p.fillRect(r, tlo());
    }
    if (obszar.intersects(uklad_.czas)) {
        rysujCzas(p, czas(), obszar);
    }
    for (const Linia& l : linie()) {
        if (obszar.intersects(obszarNapisu(l.gdzie, l.tekst, l.wielkosc, l.gruby))) {
            rysujLinie(p, obszar, l);
        }
    }
}

// --- Screens ---------------------------------------------------------------

void menuEkranow(QMenu& menu, const QScreen* obecny, const std::function<void(QScreen*)>& wybrany) {
    int numer = 0;
    for (QScreen* ekran : QGuiApplication::screens()) {
        // In the screen's own pixels, as its resolution is known.
        const QSize rozmiar =
            (QSizeF(ekran->geometry().size()) * ekran->devicePixelRatio()).toSize();
        QString nazwa = ekran->name();
        if (!ekran->model().isEmpty() && ekran->model() != nazwa) {
            nazwa += QStringLiteral(" (%1)").arg(ekran->model());
        }
        ++numer;
        QAction* a = menu.addAction(QStringLiteral(u"&%1: %2, %3×%4")
                                        .arg(numer)
                                        .arg(nazwa.replace(QLatin1Char('&'), QStringLiteral("&&")))
                                        .arg(rozmiar.width())
                                        .arg(rozmiar.height()));
        a->setCheckable(true);
        a->setChecked(ekran == obecny);
        QObject::connect(a, &QAction::triggered, &menu,
                         [wybrany, ekran = QPointer<QScreen>(ekran)] {
                             if (ekran) {
                                 wybrany(ekran);
                             }
                         });
    }
}

void FrmDuzy::pokazNaEkranie(QScreen* ekran) {
    if (ekran == nullptr) {
        return;
    }
    if (isFullScreen() && screen() == ekran) {
        return;
    }
    // Out of full screen first: a window manager moves a normal window alone.
    if (isFullScreen()) {
        showNormal();
    }
    przeniesNa(ekran);
    showFullScreen();
    raise();
    activateWindow();
}

// Screens of one desktop share its coordinates: the window moves there. A
// screen of its own (another X screen) takes a window made anew on it.
void FrmDuzy::przeniesNa(QScreen* ekran) {
    const QScreen* teraz = screen();
    if (teraz != ekran && !ekran->virtualSiblings().contains(teraz)) {
        hide();
        setScreen(ekran);
    }
    const QRect pole = ekran->availableGeometry();
    resize(size().boundedTo(pole.size()));
    move(pole.center() - rect().center());
}

// Qt moves a window off an unplugged screen to the first one; the readout
// goes where the main window is, as a normal window: the projector is gone,
// and the laptop's screen is the user's again.
void FrmDuzy::ekranOdlaczony(QScreen* ekran) {
    if (screen() != ekran) {
        return;
    }
    QTimer::singleShot(0, this, [this] {
        QScreen* cel =
            glowne_ && glowne_->screen() ? glowne_->screen() : QGuiApplication::primaryScreen();
        if (isFullScreen()) {
            showNormal();
        }
        if (cel) {
            przeniesNa(cel);
            show();
        }
    });
}

// --- Input -----------------------------------------------------------------

void FrmDuzy::pelnyEkran() {
    if (isFullScreen()) {
        showNormal();
    } else {
        showFullScreen();
    }
}

void FrmDuzy::keyPressEvent(QKeyEvent* zdarzenie) {
    const auto modyfikatory = zdarzenie->modifiers() & ~Qt::KeypadModifier;
    const int klawisz = zdarzenie->key();
    if (klawisz == Qt::Key_F11 && modyfikatory == Qt::NoModifier) {
        pelnyEkran();
        return;
    }
    if (klawisz == Qt::Key_Escape) {
        if (isFullScreen()) {
            showNormal();
        } else {
            close();
        }
        return;
    }
    const bool naciska =
        ((klawisz == Qt::Key_Space || klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter) &&
         modyfikatory == Qt::NoModifier) ||
        (klawisz == Qt::Key_S && modyfikatory == Qt::AltModifier);
    if (naciska) {
        if (!powtorzenieKlawisza(*zdarzenie)) { // a key held down is one press
            emit nacisniety(znacznikZdarzenia(*zdarzenie));
        }
        return;
    }
    if (klawisz == Qt::Key_F8 && modyfikatory == Qt::NoModifier && widokStartu()) {
        if (!powtorzenieKlawisza(*zdarzenie)) {
            emit spoznionyStart(znacznikZdarzenia(*zdarzenie));
        }
        return;
    }
    QWidget::keyPressEvent(zdarzenie);
}

void FrmDuzy::mousePressEvent(QMouseEvent* zdarzenie) {
    if (zdarzenie->button() == Qt::LeftButton) {
        emit nacisniety(znacznikZdarzenia(*zdarzenie));
        return;
    }
    QWidget::mousePressEvent(zdarzenie);
}

void FrmDuzy::contextMenuEvent(QContextMenuEvent* zdarzenie) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral(u"&Czas docelowy…"), this, &FrmDuzy::celWybierany);
    menu->addAction(isFullScreen() ? QStringLiteral(u"Zamknij &pełny ekran")
                                   : QStringLiteral(u"&Pełny ekran"),
                    this, &FrmDuzy::pelnyEkran)
        ->setShortcut(QKeySequence(Qt::Key_F11));
    menuEkranow(*menu->addMenu(QStringLiteral(u"Pokaż na &ekranie")), screen(),
                [this](QScreen* ekran) { pokazNaEkranie(ekran); });
    if (!dzwieki_.isEmpty()) {
        menu->addMenu(QStringLiteral(u"&Dźwięki"))->addActions(dzwieki_);
    }
    if (trybStartu_) {
        menu->addAction(trybStartu_);
    }
    if (widokStartu()) {
        menu->addAction(QStringLiteral(u"&Spóźniony start"), this,
                        [this] { emit spoznionyStart(std::nullopt); })
            ->setShortcut(QKeySequence(Qt::Key_F8));
    }
    menu->addAction(QStringLiteral("&Zamknij"), this, &QWidget::close)
        ->setShortcut(QKeySequence(Qt::Key_Escape));
    menu->popup(zdarzenie->globalPos());
}

} // namespace czasomer::ui
