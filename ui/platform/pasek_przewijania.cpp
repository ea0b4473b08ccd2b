#include "pasek_przewijania.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace czasomer::ui {

PasekPrzewijania::Wyglad PasekPrzewijania::wyglad() const {
    QStyleOptionSlider opcje;
    initStyleOption(&opcje);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &opcje, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}

void PasekPrzewijania::sliderChange(SliderChange zmiana) {
    if (zmiana == SliderOrientationChange || !narysowany_) {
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
                if (!narysowany_ || *narysowany_ != wyglad()) {
                    update();
                }
            },
            Qt::QueuedConnection);
    }
}

void PasekPrzewijania::paintEvent(QPaintEvent* zdarzenie) {
    if (qEnvironmentVariableIsSet("CZ_DEBUG")) {
        qWarning("paint %s %d..%d v%d r(%d,%d,%d,%d) same=%d",
                 qPrintable(parentWidget()->objectName()), minimum(), maximum(), value(),
                 wyglad().suwak.x(), wyglad().suwak.y(), wyglad().suwak.width(),
                 wyglad().suwak.height(), narysowany_ && *narysowany_ == wyglad());
    }
    narysowany_ = wyglad();
    QScrollBar::paintEvent(zdarzenie);
}

void PasekPrzewijania::changeEvent(QEvent* zdarzenie) {
    narysowany_.reset(); // a new style, palette or state: drawn afresh
    QScrollBar::changeEvent(zdarzenie);
}

} // namespace czasomer::ui
