#pragma once

#include <QAbstractScrollArea>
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

    // The vertical bar of a list of rows in `obszar`, made and set: always
    // shown, so that a new range lays nothing out; no horizontal bar; the
    // rows on the palette's Base; the list takes the keyboard.
    static PasekPrzewijania* dlaListy(QAbstractScrollArea& obszar);

    // While one lives, the range, the steps and the value may be set one
    // after another; the picture is compared with them once, as it goes,
    // rather than in the next turn of the event loop.
    class Naraz {
    public:
        explicit Naraz(PasekPrzewijania& pasek) : pasek_(pasek), czekal_(pasek.doSprawdzenia_) {
            pasek_.doSprawdzenia_ = true;
        }
        ~Naraz() {
            if (!czekal_) {
                pasek_.doSprawdzenia_ = false;
                pasek_.sprawdz();
            }
        }
        Naraz(const Naraz&) = delete;
        Naraz& operator=(const Naraz&) = delete;

    private:
        PasekPrzewijania& pasek_;
        bool czekal_; // a comparison is due in the event loop all the same
    };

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
    // Repaints if the picture is not what the latest repaint asked for.
    void sprawdz();

    // What the latest repaint asked for shows; every other repaint (an
    // expose, a hover) draws the present state, which a change would have
    // asked for anyway.
    std::optional<Wyglad> pokazany_;
    bool doSprawdzenia_ = false;
};

} // namespace czasomer::ui
