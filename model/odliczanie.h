#pragma once

#include "core/linia_startu.h"
#include "model_przebiegu.h"

#include <QObject>

#include <cstdint>
#include <optional>

class QTimer;

namespace czasomer::ui {

// The start line's clock: while it is on, it follows the start list's own
// starts (LiniaStartu) and aims a precise timer at each moment the line
// shows otherwise, and at each of the five seconds before a start and the
// start itself tells `sygnal`, ahead of it by the sound system's delay so
// that the tone is heard at the second. Off, it reads and wakes nothing.
class Odliczanie : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Odliczanie)

public:
    // How long a sound takes from being asked for to being heard, by default:
    // PulseAudio's and PipeWire's usual buffers.
    static constexpr int DomyslneWyprzedzenieMs = 20;

    explicit Odliczanie(const ModelPrzebiegu& model, QObject* rodzic = nullptr);

    void wlacz(bool wlaczone);
    bool wlaczone() const { return wlaczone_; }
    void ustawWyprzedzenie(int ms) { wyprzedzenieNs_ = std::int64_t(ms) * 1'000'000; }

    // What the line shows now.
    const LiniaStartu::Stan& stan() const { return stan_; }
    // A tick at this monotonic moment: the line read then, a tone told when
    // one is due by then; the timer aimed at the next.
    void tyknij(std::int64_t terazNs);

signals:
    void zmiana();
    // 5…1: a short tone; 0: the long one at the start.
    void sygnal(int sekund);

private:
    void przelicz();
    void pokazZapisy(const ZmianaZapisow& z);
    void tyknijTeraz();
    void nastaw(std::int64_t terazNs);

    const ModelPrzebiegu& model_;
    QTimer* timer_;
    LiniaStartu linia_;
    LiniaStartu::Stan stan_;
    bool wlaczone_ = false;
    std::int64_t wyprzedzenieNs_ = std::int64_t(DomyslneWyprzedzenieMs) * 1'000'000;
    // The next change shown, and the next tone with the moment it is of.
    std::optional<std::int64_t> zmiana_;
    std::optional<std::int64_t> sygnal_;
    std::optional<std::int64_t> zagrany_; // the moment of the latest tone told
};

} // namespace czasomer::ui
