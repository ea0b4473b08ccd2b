/*
 * Shows the time, the latest split with its differences and the target in large type, and turns
 * keys and clicks into the nacisniety signal. The model's signals drive it: pokazZapisy and
 * pokazCel refresh the texts, while pokazCzas, run as the time advances, repaints only what
 * changed. Both the drawing and those partial repaints take their places from uklad_, so
 * ulozPonownie must run whenever the window's size, its font, the length of the time or the kind
 * of target changes. pokazanyCzas_ and pokazanyCel_ keep what was last shown, and the next change
 * is compared with them.
 */
#include "frm_duzy.h"

#include "core/formatowanie.h"
#include "platform/klawiatura_x11.h"
#include "platform/platforma.h"
#include "platform/przycisk.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace czasomer::ui {

namespace {

// The last minute and the time past the target: fixed colours, whatever the
// palette, with the text colour that reads best on them (both above 4.5:1).
const QColor Bursztyn(255, 193, 7);
const QColor Czerwien(183, 28, 28);

// The text colour moved towards the background as far as it still reads at
// 4.5:1 (at most half way): the digits of a stopped run.
QColor przygaszony(const QColor& tekst, const QColor& tlo) {
    // Tries the strongest fading first. Black on white: half way gives a grey of about 4:1, too
    // weak, and the next step, 0.45, gives about 4.8:1 and is taken. If no step reads well enough,
    // the text colour stays as it is.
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
    // Qt accepts only pixel sizes above 0, and a very small window can work out to 0 or less.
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

qreal szerokoscTabelaryczna(const QString& tekst, const QFontMetricsF& m, qreal cyfra) {
    // The width depends on how many digits there are, not on which: 1:11 and 8:48 come out equal.
    // komorki must use the same rule, or the time would not be centred.
    qreal w = 0;
    for (const QChar c : tekst) {
        w += c.isDigit() ? cyfra : m.horizontalAdvance(c);
    }
    return w;
}

// The size at which the wider of two texts fits `szerokosc`, at most `najwiecej`.
int wielkoscNaSzerokosc(const QFont& podstawa, bool pogrubiona, const QString& a, const QString& b,
                        int szerokosc, int najwiecej) {
    const QFontMetricsF wzor(czcionka(podstawa, 100, pogrubiona));
    const qreal w = std::max(wzor.horizontalAdvance(a), wzor.horizontalAdvance(b));
    // Scales from the size of 100 with 2% to spare: a text 1000 wide there, in a width of 750,
    // gives 73. Two empty texts have no width to divide by and get the largest size.
    return w <= 0 ? najwiecej : std::min(najwiecej, int(szerokosc / w * 100 * 0.98));
}

} // namespace

// For a screen reader: a clock whose name and value are the time and the
// latest split as they stood at the last change of the records.
class DostepnyWyswietlacz : public QAccessibleWidget {
public:
    explicit DostepnyWyswietlacz(FrmDuzy* okno) : QAccessibleWidget(okno, QAccessible::Clock) {}
    QString text(QAccessible::Text rodzaj) const override {
        // The cast holds because the constructor takes nothing but a FrmDuzy.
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

FrmDuzy::FrmDuzy(const ModelPrzebiegu& model, QWidget* rodzic)
    : QWidget(rodzic), model_(model), ustawienia_(model.ustawienia()) {
    // A static local is initialised once, so the factory is installed with the first window and
    // not again with later ones. The comma turns the call, which returns nothing, into a value to
    // initialise with.
    static const bool zarejestrowany =
        (QAccessible::installFactory(dostepDo<FrmDuzy, DostepnyWyswietlacz>), true);
    (void)zarejestrowany;
    setObjectName(QStringLiteral("FrmDuzy"));
    setWindowTitle(QStringLiteral(u"Duży wyświetlacz"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt leaves the background to paintEvent, which fills the exposed area before it draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(800, 450);
    // The order matters: ulozPonownie reads the kind of target stored here, and pokazZapisy,
    // finding time and target unchanged, only refits the captions to the sizes that ulozPonownie
    // has set.
    pokazanyCzas_ = czas();
    pokazanyCel_ = model_.stanCelu();
    ulozPonownie();
    pokazZapisy();
    connect(&model_, &ModelPrzebiegu::zapisy, this, &FrmDuzy::pokazZapisy);
    connect(&model_, &ModelPrzebiegu::zatrzymany, this, &FrmDuzy::pokazZapisy);
    connect(&model_, &ModelPrzebiegu::czasZmieniony, this, &FrmDuzy::pokazCzas);
    connect(&model_, &ModelPrzebiegu::celZmieniony, this, &FrmDuzy::pokazCel);
}

// --- What it shows ---------------------------------------------------------

void FrmDuzy::pokazZapisy() {
    zapis_.clear();
    roznice_.clear();
    // A negative number means there is no split, and both lines stay empty. The first split has no
    // previous one, so its line of differences stays empty too.
    if (const std::int32_t ostatni = model_.ostatniMiedzyczas(); ostatni >= 0) {
        zapis_ = QStringLiteral("Zapis %1: %2 s")
                     .arg(ostatni)
                     .arg(zUtf8(FormatujLiczbe(model_.pomiar().Interwaly()[std::size_t(ostatni)],
                                               WzorSekundGrupowany, ustawienia_)));
        if (const auto poprzedni = model_.odPoprzedniego()) {
            roznice_ = zUtf8(strRoznica(*poprzedni, ustawienia_)) +
                       QStringLiteral(" od poprzedniego   ") +
                       zUtf8(strRoznica(*model_.odSredniej(), ustawienia_)) +
                       QStringLiteral(u" od średniej");
        }
    }
    // An emptied or restored store shows 0, as the main window's
    // elapsed-time label shows nothing.
    const StanCelu cel = model_.stanCelu();
    // Compared before the stored values are replaced below. The kind of target sets the number of
    // lines and the background, and the length of the time sets the size of its digits; when
    // neither changes, only the captions need fitting.
    const bool inaczejUlozony =
        cel.rodzaj != pokazanyCel_.rodzaj || czas().size() != pokazanyCzas_.size();
    pokazanyCzas_ = czas();
    pokazanyCel_ = cel;
    if (inaczejUlozony) {
        ulozPonownie();
    } else {
        dopasujOpisy();
    }
    ogloszDostepne();
    update();
}

void FrmDuzy::pokazCzas() {
    const QString przed = pokazanyCzas_;
    const QString teraz = czas();
    pokazanyCzas_ = teraz;
    const StanCelu nowy = model_.stanCelu();
    // A time one character longer needs smaller digits, and another kind of target another
    // background, so everything is laid out and painted again. Returning here also means that the
    // loop below compares two texts of equal length.
    if (nowy.rodzaj != pokazanyCel_.rodzaj || teraz.size() != przed.size()) {
        pokazanyCel_ = nowy;
        ulozPonownie();
        update();
        return;
    }
    // Taken before pokazanyCel_ is replaced, but acted on after it, because dopasujOpisy reads the
    // new text from there.
    const bool dluzszy = nowy.tekst.size() > pokazanyCel_.tekst.size();
    if (nowy.tekst != pokazanyCel_.tekst) {
        update(uklad_.cel);
    }
    pokazanyCel_ = nowy;
    if (dluzszy) {
        dopasujOpisy(); // "Po czasie +9:59" becomes "+10:00"
    }
    // Only the digits that changed: most often the tenth alone.
    const std::vector<QRectF> k = komorki(teraz);
    for (qsizetype i = 0; i < teraz.size(); ++i) {
        if (teraz[i] != przed[i]) {
            // The cell is rounded outwards to whole pixels and widened by one more, so that the
            // smoothed edges of the old digit are painted over too.
            update(k[std::size_t(i)].toAlignedRect().adjusted(-1, -1, 1, 1));
        }
    }
}

void FrmDuzy::pokazCel() {
    // Stored first, since ulozPonownie takes the number of lines from it and ogloszDostepne its
    // text.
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
    // Both texts are stored before the events go out, because a screen reader may ask for them
    // while it is being told. The tick does not come here, so the reader is not notified at every
    // tenth.
    nazwaDostepna_ = QStringLiteral("Czas ") + czas();
    QStringList czesci;
    czesci << (trwa() ? QStringLiteral("pomiar trwa") : QStringLiteral("pomiar zatrzymany"));
    for (const QString& c : {zapis_, roznice_, zUtf8(pokazanyCel_.tekst)}) {
        if (!c.isEmpty()) {
            // Turns the runs of spaces that part the differences on the screen into single ones.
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
    // With no target, or one whose last minute has not come, the window keeps the desktop's
    // colour.
    default:
        return palette().color(QPalette::Window);
    }
}

QColor FrmDuzy::kolorTekstu() const {
    // The palette's text colour suits only the palette's background; on the two fixed ones it is
    // chosen from the background itself.
    const bool staly = pokazanyCel_.rodzaj == StanCelu::Rodzaj::Koncowka ||
                       pokazanyCel_.rodzaj == StanCelu::Rodzaj::Po;
    return staly ? tekstNa(tlo()) : palette().color(QPalette::WindowText);
}

QColor FrmDuzy::kolorCyfr() const {
    return trwa() ? kolorTekstu() : przygaszony(kolorTekstu(), tlo());
}

// --- Layout and drawing ----------------------------------------------------

void FrmDuzy::ulozPonownie() {
    // At 800 by 450 with a target: the margin is 18, the field 764 by 414, a caption 29 pixels in
    // a line of 43, and the time gets 414 - 3 * 43 = 285. Without a target only two lines are
    // taken off and it gets 328. The lines for the split and the differences keep their place even
    // while empty.
    const int margines = std::max(4, std::min(width(), height()) / 25);
    const QRect pole = rect().adjusted(margines, margines, -margines, -margines);
    const int linii = pokazanyCel_.rodzaj == StanCelu::Rodzaj::Brak ? 2 : 3;
    uklad_.wielkoscOpisu = std::clamp(pole.height() / 14, 9, 96);
    const int wysokoscOpisu = uklad_.wielkoscOpisu * 3 / 2;
    const int wysokoscCzasu = std::max(1, pole.height() - linii * wysokoscOpisu);
    // The largest size at which the time fits, measured at 100 pixels.
    const QFontMetricsF wzor(czcionka(font(), 100, true));
    const qreal szer = szerokoscTabelaryczna(czas(), wzor, szerokoscCyfry(wzor));
    const qreal wys = wzor.ascent() + wzor.descent();
    // The tighter of width and height decides, with 2% to spare. The width is that of the current
    // time, which is why a change in its length calls for a new layout.
    uklad_.wielkoscCzasu = int(std::min(pole.width() / szer, wysokoscCzasu / wys) * 100 * 0.98);
    // Kept with the layout: the tick places the digits at every tenth.
    uklad_.czcionkaCzasu = czcionka(font(), uklad_.wielkoscCzasu, true);
    // Measured in the font really used, not scaled from 100 pixels, since glyph widths need not
    // grow evenly with the size.
    uklad_.cyfra = szerokoscCyfry(QFontMetricsF(uklad_.czcionkaCzasu));
    uklad_.czas = QRect(pole.left(), pole.top(), pole.width(), wysokoscCzasu);
    uklad_.zapis = QRect(pole.left(), uklad_.czas.bottom() + 1, pole.width(), wysokoscOpisu);
    uklad_.roznice = uklad_.zapis.translated(0, wysokoscOpisu);
    // Without a target this place lies below the field, and paintEvent leaves it out.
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
        // Only the target's line is bold. dopasujOpisy and paintEvent make the same choice, and
        // all three must agree, or a text would be measured in one weight and drawn in another.
        linia->wielkoscNajdluzszego =
            wielkoscNaSzerokosc(font(), linia == &uklad_.liniaCelu, tekst, QString(), pole.width(),
                                uklad_.wielkoscOpisu);
    }
    // Comes last, because it reads the samples and sizes filled in above.
    dopasujOpisy();
}

void FrmDuzy::dopasujOpisy() {
    const auto dopasuj = [this](Uklad::Linia& l, const QString& tekst, bool gruby) {
        // A text with no more characters than the sample takes the sample's size without
        // measuring. A longer one is measured together with the sample, so it can only shrink the
        // line: the target's sample has 19 characters, so a text of 20 is measured.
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
}

void FrmDuzy::changeEvent(QEvent* zdarzenie) {
    QWidget::changeEvent(zdarzenie);
    if (zdarzenie->type() == QEvent::PaletteChange || zdarzenie->type() == QEvent::FontChange) {
        // The layout keeps a font made from font(), so without this a new font would not reach the
        // digits until the next layout.
        ulozPonownie();
        update();
    }
}

// Where each character of the time stands: a digit in a cell as wide as the
// widest digit, centred in the time's place.
std::vector<QRectF> FrmDuzy::komorki(const QString& tekst) const {
    const QFontMetricsF m(uklad_.czcionkaCzasu);
    const qreal cyfra = uklad_.cyfra;
    // Starts half the text's width left of the centre; the cells then follow one another without
    // gaps.
    qreal x = uklad_.czas.center().x() - szerokoscTabelaryczna(tekst, m, cyfra) / 2;
    const qreal gora = uklad_.czas.center().y() - (m.ascent() + m.descent()) / 2;
    std::vector<QRectF> k;
    for (const QChar c : tekst) {
        const qreal w = c.isDigit() ? cyfra : m.horizontalAdvance(c);
        k.emplace_back(x, gora, w, m.ascent() + m.descent());
        x += w;
    }
    return k;
}

void FrmDuzy::rysujCzas(QPainter& p, const QString& tekst, const QRect& obszar) const {
    const QFontMetricsF m(uklad_.czcionkaCzasu);
    p.setFont(uklad_.czcionkaCzasu);
    const std::vector<QRectF> k = komorki(tekst);
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QRectF& r = k[std::size_t(i)];
        // After a tick the exposed area is often just the cells that changed, and the other
        // characters need no drawing.
        if (!r.intersects(obszar)) {
            continue;
        }
        // The point given is the left end of the baseline, hence the ascent. A digit narrower than
        // its cell is centred: one of 40 in a cell of 60 starts 10 in.
        p.drawText(QPointF(r.left() + (r.width() - m.horizontalAdvance(tekst[i])) / 2,
                           r.top() + m.ascent()),
                   QString(tekst[i]));
    }
}

void FrmDuzy::paintEvent(QPaintEvent* zdarzenie) {
    QPainter p(this);
    // Only the exposed part is filled, so whatever crosses it has to be drawn again below.
    p.fillRect(zdarzenie->rect(), tlo());
    if (zdarzenie->rect().intersects(uklad_.czas)) {
        p.setPen(kolorCyfr());
        rysujCzas(p, czas(), zdarzenie->rect());
    }
    p.setPen(kolorTekstu());
    const auto napis = [&](const QRect& gdzie, const QString& tekst, int wielkosc, bool gruby) {
        if (!tekst.isEmpty() && zdarzenie->rect().intersects(gdzie)) {
            p.setFont(czcionka(font(), wielkosc, gruby));
            // Never cut at its line: what does not fit would show at the window's edges.
            p.drawText(gdzie, Qt::AlignCenter | Qt::TextDontClip, tekst);
        }
    };
    napis(uklad_.zapis, zapis_, uklad_.liniaZapisu.wielkosc, false);
    napis(uklad_.roznice, roznice_, uklad_.liniaRoznic.wielkosc, false);
    if (pokazanyCel_.rodzaj != StanCelu::Rodzaj::Brak) {
        napis(uklad_.cel, zUtf8(pokazanyCel_.tekst), uklad_.liniaCelu.wielkosc, true);
    }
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
    // Enter on the number pad carries the keypad modifier and would otherwise fail the test for no
    // modifiers.
    const auto modyfikatory = zdarzenie->modifiers() & ~Qt::KeypadModifier;
    const int klawisz = zdarzenie->key();
    if (klawisz == Qt::Key_F11 && modyfikatory == Qt::NoModifier) {
        pelnyEkran();
        return;
    }
    // In full screen the first Escape only leaves it; the next one closes the window.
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
        // A repeat is dropped but still counts as handled, so it does not go on to the base class.
        if (!powtorzenieKlawisza(*zdarzenie)) { // a key held down is one press
            emit nacisniety(znacznikZdarzenia(*zdarzenie));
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
    // popup returns at once, so the menu must outlive this method: it is made on the heap and
    // deletes itself when it closes.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral(u"&Czas docelowy…"), this, &FrmDuzy::celWybierany);
    // The label follows the state at the moment the menu opens; pelnyEkran switches either way.
    menu->addAction(isFullScreen() ? QStringLiteral(u"Zamknij &pełny ekran")
                                   : QStringLiteral(u"&Pełny ekran"),
                    this, &FrmDuzy::pelnyEkran)
        ->setShortcut(QKeySequence(Qt::Key_F11));
    menu->addAction(QStringLiteral("&Zamknij"), this, &QWidget::close)
        ->setShortcut(QKeySequence(Qt::Key_Escape));
    menu->popup(zdarzenie->globalPos());
}

} // namespace czasomer::ui
