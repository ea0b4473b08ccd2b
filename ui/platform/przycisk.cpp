#include "przycisk.h"

#include "klawiatura_x11.h"
#include "platforma.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>

namespace czasomer::ui {

std::optional<ZnacznikZdarzenia> znacznikZdarzenia(const QInputEvent& zdarzenie) {
    // Events made up by a program carry no time.
    if (zdarzenie.timestamp() == 0) {
        return std::nullopt;
    }
    return ZnacznikZdarzenia{static_cast<std::uint32_t>(zdarzenie.timestamp())};
}

namespace {

// A shortcut reaches its button as a QShortcutEvent, which tells neither when
// its key was pressed nor whether it is a key repeat. Both come with the
// ShortcutOverride event that the key press sends just before it.
class OstatniKlawisz : public QObject {
public:
    using QObject::QObject;

    std::optional<ZnacznikZdarzenia> znacznik;
    bool powtorzenie = false;

    static OstatniKlawisz& biezacy() {
        static QPointer<OstatniKlawisz> jedyny;
        if (!jedyny) {
            jedyny = new OstatniKlawisz(qApp);
            qApp->installEventFilter(jedyny);
        }
        return *jedyny;
    }

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override {
        if (zdarzenie->type() == QEvent::ShortcutOverride) {
            const auto* klawisz = static_cast<const QKeyEvent*>(zdarzenie);
            znacznik = znacznikZdarzenia(*klawisz);
            powtorzenie = powtorzenieKlawisza(*klawisz);
        }
        return QObject::eventFilter(obiekt, zdarzenie);
    }
};

bool toEnter(const QKeyEvent& klawisz) {
    const auto modyfikatory = klawisz.modifiers() & ~Qt::KeypadModifier;
    return (klawisz.key() == Qt::Key_Return || klawisz.key() == Qt::Key_Enter) &&
           modyfikatory == Qt::NoModifier;
}

} // namespace

PrzyciskNatychmiastowy::PrzyciskNatychmiastowy(const QString& napis, QWidget* rodzic)
    : QPushButton(napis, rodzic) {
    OstatniKlawisz::biezacy();
    connect(this, &QPushButton::clicked, this, [this] { emit nacisniety(znacznik_); });
}

void PrzyciskNatychmiastowy::ustawStalyKolor(const QColor& twarz) {
    QPalette paleta = palette();
    paleta.setColor(QPalette::Button, twarz);
    paleta.setColor(QPalette::ButtonText, tekstNa(twarz));
    setPalette(paleta);
    staly_ = true;
}

void PrzyciskNatychmiastowy::paintEvent(QPaintEvent* zdarzenie) {
    if (!staly_) {
        QPushButton::paintEvent(zdarzenie);
        return;
    }
    QPainter p(this);
    const QColor twarz = palette().color(QPalette::Button);
    const QColor tekst = palette().color(QPalette::ButtonText);
    p.fillRect(rect(), isDown() ? twarz.darker(115) : twarz);
    p.setPen(tekst);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        p.setPen(QPen(tekst, 1, Qt::DotLine));
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
    style()->drawItemText(&p, rect(), Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), text(), QPalette::ButtonText);
}

void PrzyciskNatychmiastowy::kliknijTeraz(std::optional<ZnacznikZdarzenia> znacznik) {
    znacznik_ = znacznik;
    click();
    znacznik_.reset();
}

bool PrzyciskNatychmiastowy::event(QEvent* zdarzenie) {
    if (zdarzenie->type() == QEvent::Shortcut &&
        !static_cast<QShortcutEvent*>(zdarzenie)->isAmbiguous()) {
        OstatniKlawisz& klawisz = OstatniKlawisz::biezacy();
        if (!klawisz.powtorzenie) {
            kliknijTeraz(klawisz.znacznik);
        }
        klawisz.znacznik.reset();
        return true;
    }
    return QPushButton::event(zdarzenie);
}

void PrzyciskNatychmiastowy::mousePressEvent(QMouseEvent* zdarzenie) {
    if (zdarzenie->button() == Qt::LeftButton) {
        znacznik_ = znacznikZdarzenia(*zdarzenie);
    }
    QPushButton::mousePressEvent(zdarzenie);
}

void PrzyciskNatychmiastowy::mouseReleaseEvent(QMouseEvent* zdarzenie) {
    // The click, if the button is released over the button, carries the press.
    QPushButton::mouseReleaseEvent(zdarzenie);
    if (zdarzenie->button() == Qt::LeftButton) {
        znacznik_.reset();
    }
}

// Whether a key repeats is told by the key's own down state, not by Qt's
// guess from equal timestamps, which takes two quick presses for one.
void PrzyciskNatychmiastowy::keyPressEvent(QKeyEvent* zdarzenie) {
    if (toEnter(*zdarzenie)) {
        if (!powtorzenieKlawisza(*zdarzenie)) {
            kliknijTeraz(znacznikZdarzenia(*zdarzenie));
        }
        return;
    }
    if (zdarzenie->key() == Qt::Key_Space) {
        if (!powtorzenieKlawisza(*zdarzenie)) {
            znacznikSpacji_ = znacznikZdarzenia(*zdarzenie);
            setDown(true);
        }
        return;
    }
    QPushButton::keyPressEvent(zdarzenie);
}

void PrzyciskNatychmiastowy::keyReleaseEvent(QKeyEvent* zdarzenie) {
    // Space clicks when it is released; the click carries its press.
    if (zdarzenie->key() == Qt::Key_Space) {
        if (!powtorzenieKlawisza(*zdarzenie) && isDown()) {
            setDown(false);
            kliknijTeraz(znacznikSpacji_);
        }
        return;
    }
    QPushButton::keyReleaseEvent(zdarzenie);
}

} // namespace czasomer::ui
