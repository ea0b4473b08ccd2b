#pragma once

#include "core/zegar.h"

#include <QPushButton>

#include <optional>

class QInputEvent;

namespace czasomer::ui {

// The moment of an input event, as the window system stamped it; nothing for
// an event that a program made up.
std::optional<ZnacznikZdarzenia> znacznikZdarzenia(const QInputEvent& zdarzenie);

// A push button for which every press is one click, at once: its access key
// clicks it without the animated delay in which Qt merges presses, Enter and
// keypad Enter click it when it has the focus, and a key held down is one
// press. A click knows the timestamp of the input event that pressed it.
class PrzyciskNatychmiastowy : public QPushButton {
    Q_OBJECT
    Q_DISABLE_COPY(PrzyciskNatychmiastowy)

public:
    explicit PrzyciskNatychmiastowy(const QString& napis, QWidget* rodzic = nullptr);

    // A face of a fixed colour, drawn flat with a frame, and the text colour
    // that reads on it (black or white, whichever contrasts more), whatever
    // the desktop's palette.
    void ustawStalyKolor(const QColor& twarz);

signals:
    // With every click: the timestamp of the mouse button or key press behind
    // it; empty for a click without one (an accessibility tool, code).
    void nacisniety(std::optional<czasomer::ZnacznikZdarzenia> znacznik);

protected:
    bool event(QEvent* zdarzenie) override;
    void mousePressEvent(QMouseEvent* zdarzenie) override;
    void mouseReleaseEvent(QMouseEvent* zdarzenie) override;
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    void keyReleaseEvent(QKeyEvent* zdarzenie) override;
    void paintEvent(QPaintEvent* zdarzenie) override;

private:
    void kliknijTeraz(std::optional<ZnacznikZdarzenia> znacznik);

    // The press behind the click under way.
    std::optional<ZnacznikZdarzenia> znacznik_;
    // The press of the space bar that is down.
    std::optional<ZnacznikZdarzenia> znacznikSpacji_;
    bool staly_ = false;
};

} // namespace czasomer::ui
