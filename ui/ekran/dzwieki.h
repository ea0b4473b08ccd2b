#pragma once

#include "core/wyswietlacz.h"
#include "glosnik.h"
#include "model/model_przebiegu.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace czasomer::ui {

// The sounds of a run: one short tone when the target time turns amber, two
// when it turns red, and a click at every press (the start's too), each
// when asked for; with the target's tones, the start line's countdown too (a
// short tone at each of the last five seconds, a long one at the start). The tones are
// made here, as WAV files in a folder of the program's own, and played by
// the speaker module (Glosnik); without a sound device or the module they are
// silence, with no message and no wait. Nothing is loaded until sound is
// switched on.
class Dzwieki : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Dzwieki)

public:
    explicit Dzwieki(const ModelPrzebiegu& model, QObject* rodzic = nullptr);
    ~Dzwieki() override;

    // The target's tones, and the click at each press: each on its own.
    bool sygnaly() const { return sygnaly_; }
    bool klik() const { return klik_; }
    void ustaw(bool sygnaly, bool klik);

    // The start line's tone of this second before a start (0: the start).
    void odliczanie(int sekund);

    // How many of each were played (for a look from outside).
    int zagrane() const { return zagrane_; }

private:
    void pokazCel();
    void pokazZapisy(const ZmianaZapisow& z);
    // The countdown's short tones are five sounds, from Odliczanie on.
    enum Dzwiek { Bursztyn, Czerwien, Stuk, Start, Odliczanie };
    void zagraj(Dzwiek dzwiek);

    const ModelPrzebiegu& model_;
    bool sygnaly_ = false;
    bool klik_ = false;
    StanCelu::Rodzaj rodzaj_ = StanCelu::Rodzaj::Brak;
    bool zaladowane_ = false;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Glosnik> glosnik_;
    int zagrane_ = 0;
};

// A mono 16-bit WAV at 44,100 Hz: tones of `hz` lasting `ms` each, with
// `przerwa` ms of silence between them, their ends faded in and out, and a
// little silence after the last.
QByteArray wavTonow(int hz, int ms, int ile, int przerwa);

} // namespace czasomer::ui
