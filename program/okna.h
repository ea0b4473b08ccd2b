#pragma once

#include "dzialania.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QMenu;
class QWidget;

namespace czasomer::siec {
class Udostepnianie;
}

namespace czasomer::ui {
class Odliczanie;
class SkrotGlobalny;
} // namespace czasomer::ui

namespace czasomer {

// The program's windows besides the main one, each opened by its command
// (the commands' actions that show a window) and each one window for the
// whole run: made when first asked for, shown modeless without an owner on
// the main window's screen and within it, only raised and activated while it
// is open, and made afresh after it is closed (it deletes itself then).
class Okna : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Okna)

public:
    Okna(const ui::ModelPrzebiegu& model, ui::Dzialania& dzialania, QWidget& glowne,
         siec::Udostepnianie& siec, const ui::Odliczanie& odliczanie);
    ~Okna() override;

    // The global shortcut that "Skrót globalny…" chooses; the item is greyed
    // out until there is one.
    void ustawSkrotGlobalny(ui::SkrotGlobalny& skrot);
    // The start list window, showing what reading a file brought.
    void pokazWczytanie(const ui::Dzialania::WczytanieListy& wynik);
    // The help's file, as found at the start.
    const QString& plikPomocy() const { return plikPomocy_; }

    // The window of class Okno, shown (made by `utworz` when not open).
    template <class Okno> Okno* pokaz(const std::function<Okno*()>& utworz);
    // The window of class Okno while it is open; nullptr when not.
    template <class Okno> Okno* otwarte() const {
        const auto it = okna_.find(&Okno::staticMetaObject);
        return it == okna_.end() ? nullptr : static_cast<Okno*>(it->second.data());
    }

private:
    QWidget* pokazOkno(const QMetaObject& klasa, const std::function<QWidget*()>& utworz);
    void polaczPlik();
    void polaczZawody();
    void pokazGlowne();
    void pokazDuzy();
    void pokazPomoc();

    const ui::ModelPrzebiegu& model_;
    ui::Dzialania& dzialania_;
    QWidget& glowne_;
    siec::Udostepnianie& siec_;
    const ui::Odliczanie& odliczanie_;
    QPointer<ui::SkrotGlobalny> skrot_;
    QString plikPomocy_;
    std::map<const QMetaObject*, QPointer<QWidget>> okna_;
    std::unique_ptr<QMenu> menuEkranow_;
};

template <class Okno> Okno* Okna::pokaz(const std::function<Okno*()>& utworz) {
    return static_cast<Okno*>(pokazOkno(Okno::staticMetaObject, [&utworz] { return utworz(); }));
}

} // namespace czasomer
