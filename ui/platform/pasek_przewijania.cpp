#include "pasek_przewijania.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace czasomer::ui {

PasekPrzewijania* PasekPrzewijania::dlaListy(QAbstractScrollArea& obszar) {
    auto* pasek = new PasekPrzewijania(Qt::Vertical, &obszar);
    obszar.setVerticalScrollBar(pasek);
    obszar.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    obszar.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    obszar.setFocusPolicy(Qt::StrongFocus);
    obszar.viewport()->setBackgroundRole(QPalette::Base);
    obszar.viewport()->setAutoFillBackground(true);
    return pasek;
}

PasekPrzewijania::Wyglad PasekPrzewijania::wyglad() const {
    QStyleOptionSlider opcje;
    initStyleOption(&opcje);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &opcje, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}

void PasekPrzewijania::sliderChange(SliderChange zmiana) {
    if (zmiana == SliderOrientationChange) {
        pokazany_.reset();
        QScrollBar::sliderChange(zmiana);
        return;
    }
    // A range and a value are set one after the other, and the state between
    // them may look different from both; the picture is compared once they are
    // set, before the window is painted (a repaint request waits behind the
    // events of the present turn).
    if (!doSprawdzenia_) {
        doSprawdzenia_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                doSprawdzenia_ = false;
                sprawdz();
            },
            Qt::QueuedConnection);
    }
}

void PasekPrzewijania::sprawdz() {
    const Wyglad teraz = wyglad();
    if (pokazany_ != teraz) {
        pokazany_ = teraz;
        update();
    }
}

void PasekPrzewijania::changeEvent(QEvent* zdarzenie) {
    pokazany_.reset(); // a new style, palette or state: drawn afresh
    QScrollBar::changeEvent(zdarzenie);
}

} // namespace czasomer::ui
