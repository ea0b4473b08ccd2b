/*
 * Draws the start line as four lines of text on a coloured background. A change of the countdown
 * or of the start list runs pokaz, which rebuilds the stored texts and asks for a repaint;
 * paintEvent lays those texts out and works out the colour and the bottom line anew each time. A
 * message from pokazKomunikat takes the bottom line for KomunikatMs, then the planned start
 * returns. The model and the countdown are held by reference, so both must outlive the widget.
 */
#include "widok_startu.h"

#include "core/start.h"
#include "core/wyswietlacz.h"
#include "model/tekst.h"
#include "platform/platforma.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace czasomer::ui {

namespace {

// A start's own second.
const QColor Zielen(46, 125, 50);

// The text as large as fits the rectangle, centred in it.
void rysujDopasowany(QPainter& p, const QRect& gdzie, const QString& tekst, const QFont& podstawa,
                     bool gruby) {
    if (tekst.isEmpty() || gdzie.isEmpty()) {
        return;
    }
    QFont f = bezKsztaltowania(podstawa);
    f.setBold(gruby);
    // Measured at 100 pixels, then scaled by the tighter side with 2% to spare: a text 400 wide
    // and 120 high in a place of 800 by 120 gives min(2, 1) * 98 = 98 pixels.
    f.setPixelSize(100);
    const QFontMetricsF m(f);
    const qreal szer = std::max<qreal>(1, m.horizontalAdvance(tekst));
    const qreal wys = std::max<qreal>(1, m.ascent() + m.descent());
    f.setPixelSize(std::max(1, int(std::min(gdzie.width() / szer, gdzie.height() / wys) * 98)));
    p.setFont(f);
    p.drawText(gdzie, Qt::AlignCenter, tekst);
}

} // namespace

WidokStartu::WidokStartu(const ModelPrzebiegu& model, const Odliczanie& odliczanie, QWidget* rodzic)
    : QWidget(rodzic), model_(model), odliczanie_(odliczanie) {
    setObjectName(QStringLiteral("WidokStartu"));
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    connect(&odliczanie_, &Odliczanie::zmiana, this, &WidokStartu::pokaz);
    connect(&model_, &ModelPrzebiegu::listaZmieniona, this, &WidokStartu::pokaz);
    // The signals bring only later changes, so the first texts are made here.
    pokaz();
}

QString WidokStartu::tekstZawodnika(std::optional<std::size_t> i) const {
    const auto& zawodnicy = model_.przebieg().lista().zawodnicy();
    // No starter, or an index past the end of the list, gives an empty text.
    if (!i || *i >= zawodnicy.size()) {
        return {};
    }
    const Zawodnik& z = zawodnicy[*i];
    return QString::number(z.numer) + QStringLiteral("  ") + zUtf8(z.nazwisko);
}

void WidokStartu::pokaz() {
    const LiniaStartu::Stan& s = odliczanie_.stan();
    const ListaStartowa& lista = model_.przebieg().lista();
    const auto kolumna = kolumnaStartu(lista);
    if (!kolumna) {
        starter_ = QStringLiteral(u"Lista startowa nie podaje startów");
    } else if (!s.nastepny) {
        starter_ = QStringLiteral("Wszyscy wystartowali");
    } else {
        starter_ = tekstZawodnika(s.nastepny);
    }
    // A negative count stands for a countdown not yet running and shows as dashes; with nobody
    // left to start the line is empty.
    odliczanieTekst_ = !s.nastepny    ? QString()
                       : s.sekund < 0 ? QStringLiteral(u"–:––")
                                      : zUtf8(strCzasDocelowy(s.sekund));
    potem_ = s.kolejny ? QStringLiteral("Potem: ") + tekstZawodnika(s.kolejny) : QString();
    planowany_.clear();
    if (!kolumna) {
        planowany_ = QStringLiteral(u"Rozstaw starty w oknie listy startowej");
    } else if (s.sekund < 0 && s.nastepny) {
        planowany_ = QStringLiteral(u"Odliczanie od pierwszego naciśnięcia „Start / Zapis”");
    } else if (s.nastepny) {
        const Zawodnik& z = lista.zawodnicy()[*s.nastepny];
        planowany_ = QStringLiteral("Start ") + zUtf8(z.dodatkowe[kolumna->kolumna]);
    }
    setAccessibleName(starter_ + QStringLiteral(", ") + odliczanieTekst_);
    update();
}

void WidokStartu::pokazKomunikat(const QString& tekst) {
    komunikat_ = tekst;
    odKomunikatu_.start();
    update();
    // The timer only repaints; informacja decides by the message's age. With a second message 4 s
    // after the first, the first timer finds it 2 s old and it stays.
    QTimer::singleShot(KomunikatMs, this, [this] { update(); });
}

QString WidokStartu::informacja() const {
    // Before the first message the clock is not valid, so the planned start shows.
    const bool swiezy = odKomunikatu_.isValid() && odKomunikatu_.elapsed() < KomunikatMs;
    return swiezy ? komunikat_ : planowany_;
}

QColor WidokStartu::tlo() const {
    const LiniaStartu::Stan& s = odliczanie_.stan();
    if (s.nastepny && s.sekund == 0) {
        return Zielen;
    }
    if (s.nastepny && s.sekund > 0 && s.sekund <= LiniaStartu::SekundSygnalow) {
        return Bursztyn;
    }
    return palette().color(QPalette::Window);
}

void WidokStartu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor t = tlo();
    p.fillRect(rect(), t);
    p.setPen(t == palette().color(QPalette::Window) ? palette().color(QPalette::WindowText)
                                                    : tekstNa(t));
    // The lines take 22, 50 and 14 percent of the height and the last one the rest, rounding
    // included: of 500 pixels, 110, 250, 70 and 70.
    const int margines = std::max(4, std::min(width(), height()) / 25);
    const QRect pole = rect().adjusted(margines, margines, -margines, -margines);
    const int h = pole.height();
    const QRect starter(pole.left(), pole.top(), pole.width(), h * 22 / 100);
    const QRect licznik(pole.left(), starter.bottom() + 1, pole.width(), h * 50 / 100);
    const QRect potem(pole.left(), licznik.bottom() + 1, pole.width(), h * 14 / 100);
    const QRect info(pole.left(), potem.bottom() + 1, pole.width(), pole.bottom() - potem.bottom());
    rysujDopasowany(p, starter, starter_, font(), true);
    rysujDopasowany(p, licznik, odliczanieTekst_, font(), true);
    rysujDopasowany(p, potem, potem_, font(), false);
    rysujDopasowany(p, info.adjusted(0, info.height() / 6, 0, 0), informacja(), font(), false);
}

} // namespace czasomer::ui
