#pragma once

#include "model/plik_ustawien.h"

#include "core/zegar.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace czasomer::ui {

class PortalSkrotow;

// The global shortcut: one key combination that presses "Start / Zapis"
// whichever window has the focus. On X11 the program grabs it itself; on
// Wayland it asks the desktop's GlobalShortcuts portal, where there is one.
class SkrotGlobalny : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(SkrotGlobalny)

public:
    // How the session offers global shortcuts.
    enum class Sposob { Brak, X11, Portal };
    enum class Stan {
        Wylaczony,   // none chosen ("Brak")
        Dziala,      // grabbed, or bound through the portal
        Oczekuje,    // the portal has not answered yet
        Zajety,      // another program holds the combination
        BezKlawisza, // no key of the keyboard gives it
        Odmowiony,   // the desktop's portal did not grant it
        Niedostepny  // this session offers no global shortcuts
    };

    // X11 when the windows are on X11; otherwise the portal, when there is a
    // session bus to ask it over.
    static Sposob sposobSesji();

    explicit SkrotGlobalny(Sposob sposob, QObject* rodzic = nullptr);
    ~SkrotGlobalny() override;

    Sposob sposob() const { return sposob_; }
    // An empty combination switches the shortcut off.
    Stan ustaw(const QKeySequence& kombinacja);
    const QKeySequence& kombinacja() const { return kombinacja_; }
    Stan stan() const { return stan_; }
    // The state in a sentence for the user; empty while the shortcut works.
    // With `innaKopia`, a combination held is said to be held by another copy
    // of the program (one that runs beside this one).
    QString opisStanu(bool innaKopia = false) const;

signals:
    void nacisniety(std::optional<czasomer::ZnacznikZdarzenia> znacznik);
    void stanZmieniony();

private:
    friend class PortalSkrotow;
    void ustawStan(Stan stan);
    // The portal's answer, unless the shortcut was switched off meanwhile.
    void ustawStanPortalu(Stan stan);

    Sposob sposob_;
    QKeySequence kombinacja_;
    Stan stan_ = Stan::Wylaczony;
    std::unique_ptr<PortalSkrotow> portal_;
};

// Ctrl+Alt+Space, the shortcut until the user chooses another.
QKeySequence domyslnySkrot();
// A combination as the user reads it, in Polish: "Ctrl+Alt+Spacja".
QString tekstSkrotu(const QKeySequence& kombinacja);
// The first combination of a sequence, without the keys that cannot be one
// on their own (a modifier alone).
QKeySequence pierwszaKombinacja(const QKeySequence& sekwencja);

// The shortcut chosen, kept in the settings file (model/plik_ustawien): the
// default when none was ever chosen, empty for "Brak".
QKeySequence zapisanySkrot();
// Whether the file now holds it.
bool zapiszSkrot(const QKeySequence& kombinacja);

} // namespace czasomer::ui
