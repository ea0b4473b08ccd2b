#pragma once

#include "core/zegar.h"
#include "dzialania.h"
#include "komunikaty.h"
#include "model/model_przebiegu.h"
#include "model/odliczanie.h"
#include "model/tykanie.h"
#include "okna.h"
#include "okno/form1.h"
#include "platform/wiersz_polecen.h"
#include "przebieg/przebieg.h"
#include "siec/udostepnianie.h"

#include <memory>

namespace czasomer::ui {
class Dzwieki;
class SerwerPolecen;
class SkrotGlobalny;
} // namespace czasomer::ui

namespace czasomer {

// The program: the run and the model that the windows read, the commands
// (the one place where the run changes), the clock that ticks the model, the
// messages and the sounds, the start list kept between runs, the main window
// and the registry of the others, the readout shared on the local network,
// and the sources of presses besides the window (other processes over the
// session bus, the global shortcut). Made, it shows nothing: uruchom does.
class Program {
public:
    explicit Program(ZrodloCzasu zrodlo = odczytZegarow,
                     UstawieniaRegionalne ustawienia = UstawieniaRegionalne{});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the main window. Once it is on the screen: the journals of ended
    // runs are offered back, the command line's start list and press are
    // taken, and then presses from anywhere and the sharing begin, once the
    // run is what the user chose.
    void uruchom(const ui::PrzedOknami& start, Chwila wywolanie);

    const Przebieg& przebieg() const { return przebieg_; }
    const ui::ModelPrzebiegu& model() const { return model_; }
    ui::Dzialania& dzialania() { return dzialania_; }
    ui::Komunikaty& komunikaty() { return komunikaty_; }
    ui::Tykanie& tykanie() { return tykanie_; }
    ui::Odliczanie& odliczanie() { return odliczanie_; }
    ui::Form1& okno() { return okno_; }
    Okna& okna() { return okna_; }
    siec::Udostepnianie& udostepnianie() { return siec_; }
    const ui::Dzwieki& dzwieki() const { return *dzwieki_; }

private:
    void zPoprzedniegoRazu();
    void ustawDzwieki();
    void otworzZrodla();

    Przebieg przebieg_;
    ui::ModelPrzebiegu model_{przebieg_};
    ui::Dzialania dzialania_{model_, przebieg_};
    ui::Form1 okno_{model_, dzialania_};
    ui::Komunikaty komunikaty_{przebieg_, okno_};
    ui::Tykanie tykanie_{model_};
    ui::Odliczanie odliczanie_{model_};
    std::unique_ptr<ui::Dzwieki> dzwieki_;
    siec::Udostepnianie siec_;
    Okna okna_;
    std::unique_ptr<ui::SerwerPolecen> polecenia_;
    std::unique_ptr<ui::SkrotGlobalny> skrot_;
};

} // namespace czasomer
