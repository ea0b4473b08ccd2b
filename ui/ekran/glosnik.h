#pragma once

#include <QString>

#include <memory>

namespace czasomer::ui {

// The sound device's side of the sounds: WAV files loaded once and played
// when asked. It lives in the module "dzwieki" (model/moduly.h), loaded when
// sound is first switched on.
class Glosnik {
public:
    virtual ~Glosnik() = default;
    // The WAV file at `sciezka` as the next sound (0, 1, 2 …).
    virtual void dodaj(const QString& sciezka) = 0;
    // Plays sound `ktory` when it is ready to; false when it is not (no
    // device, not loaded yet): silence, and the run goes on.
    virtual bool zagraj(int ktory) = 0;
};

// What the module exports, by this name: a new speaker of its own kind.
using FabrykaGlosnika = Glosnik* (*)();
inline constexpr const char* NazwaFabrykiGlosnika = "czasomerGlosnik";

// The module loaded and its speaker made; nullptr (silence) where the module
// is missing or cannot be loaded.
std::unique_ptr<Glosnik> zaladujGlosnik();

} // namespace czasomer::ui
