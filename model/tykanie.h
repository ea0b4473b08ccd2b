#pragma once

#include "model_przebiegu.h"

#include <QObject>

class QTimer;

namespace czasomer::ui {

// The program's one clock: reads the time, ticks the model (the windows'
// clocks and elapsed times follow its `zegar`), and aims its timer at the next
// moment the clock's or the elapsed time's text changes, so that the program
// sleeps in between: once a second while stopped, eleven times while timing.
// A step of the wall clock, and a run started or mended, tick at once.
class Tykanie : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Tykanie)

public:
    explicit Tykanie(ModelPrzebiegu& model, QObject* rodzic = nullptr);

    // A tick now, and the timer aimed again.
    void tyknij();
    const QTimer& timer() const { return *timer_; }

private:
    void pokazZapisy(const ZmianaZapisow& zmiana);

    ModelPrzebiegu& model_;
    QTimer* timer_;
};

} // namespace czasomer::ui
