#pragma once

#include "core/zegar.h"
#include "okno/form1.h"
#include "platform/wiersz_polecen.h"
#include "siec/udostepnianie.h"

#include <QPointer>

#include <memory>

namespace czasomer::ui {
class FrmSiec;
class SerwerPolecen;
class SkrotGlobalny;
} // namespace czasomer::ui

namespace czasomer {

// The program as main builds it: the main window (which owns the run), the
// readout shared on the local network with its dialog, and the sources of
// presses besides the window (other processes over the session bus, the
// global shortcut).
class Program {
public:
    Program(ZrodloCzasu zrodlo, UstawieniaRegionalne ustawienia);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the main window. Once it is on the screen: the journals of ended
    // runs are offered back, the command line's start list and press are
    // taken, and then presses from anywhere and the sharing begin, once the
    // run is what the user chose.
    void uruchom(const ui::PrzedOknami& start, Chwila wywolanie);
    ui::Form1& okno() { return okno_; }

private:
    void pokazOknoSieci();
    void otworzZrodla();

    ui::Form1 okno_;
    siec::Udostepnianie siec_;
    QPointer<ui::FrmSiec> oknoSieci_;
    std::unique_ptr<ui::SerwerPolecen> polecenia_;
    std::unique_ptr<ui::SkrotGlobalny> skrot_;
};

} // namespace czasomer
