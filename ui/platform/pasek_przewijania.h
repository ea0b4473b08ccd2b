#pragma once

#include <QScrollBar>

#include <optional>

namespace czasomer::ui {

// A scroll bar that repaints only when its picture changes. A list that grows
// by a row at the end changes its scroll bar's range with every row, but past
// a few hundred rows the slider is at its least length and at the bottom, and
// its picture is what it was.
class PasekPrzewijania : public QScrollBar {
    Q_OBJECT
    Q_DISABLE_COPY(PasekPrzewijania)

public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange zmiana) override;
    void changeEvent(QEvent* zdarzenie) override;

private:
    // What the picture depends on besides the widget's own state.
    struct Wyglad {
        QRect suwak;
        bool naPoczatku = false;
        bool naKoncu = false;
        bool operator==(const Wyglad&) const = default;
    };
    Wyglad wyglad() const;

    // What the latest repaint asked for shows; every other repaint (an
    // expose, a hover) draws the present state, which a change would have
    // asked for anyway.
    std::optional<Wyglad> pokazany_;
    bool doSprawdzenia_ = false;
};

} // namespace czasomer::ui
