#pragma once

#include "core/zegar.h"

#include <QPushButton>

#include <optional>

namespace czasomer::ui {

// A push button for which every press is one click, at once: its access key
// clicks it without the animated delay in which Qt merges presses, Enter and
// keypad Enter click it when it has the focus, and a key held down is one
// press. A click knows the timestamp of the input event that pressed it.
class PrzyciskNatychmiastowy : public QPushButton {
    Q_OBJECT
    Q_DISABLE_COPY(PrzyciskNatychmiastowy)

public:
    explicit PrzyciskNatychmiastowy(const QString& napis, QWidget* rodzic = nullptr);

    // While a click is handled: the timestamp of the mouse button or key press
    // behind it; empty for a click without one (an accessibility tool, code).
    std::optional<ZnacznikZdarzenia> znacznikNacisniecia() const { return znacznik_; }

protected:
    bool event(QEvent* zdarzenie) override;
    void mousePressEvent(QMouseEvent* zdarzenie) override;
    void mouseReleaseEvent(QMouseEvent* zdarzenie) override;
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    void keyReleaseEvent(QKeyEvent* zdarzenie) override;

private:
    void kliknijTeraz(std::optional<ZnacznikZdarzenia> znacznik);

    std::optional<ZnacznikZdarzenia> znacznik_;
};

} // namespace czasomer::ui
