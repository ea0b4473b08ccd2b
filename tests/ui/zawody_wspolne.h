#pragma once

#include "okno/form1.h"
#include "program/program.h"
#include "wspolne.h"
#include "zawody/frm_lista_startowa.h"
#include "zawody/plik_listy.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace czasomer::testy {

// What the race-day tests share: the main window on a scripted clock at
// 10:00:00, with no start list kept by a test before, shown and active; a
// folder of the test's own; the start list's window from the menu.
class TestZawodow : public QObject {
protected:
    std::unique_ptr<czasomer::Program> program;
    ui::Form1* okno = nullptr;
    ZegarSkryptowy zegar;
    QTemporaryDir folder;

    bool otworzOkno() {
        QFile::remove(ui::plikListyStartowej());
        zegar = ZegarSkryptowy();
        zegar.odczyt(36000.0, 0.0);
        program = std::make_unique<czasomer::Program>(zegar.zrodlo(), ustawieniaKropka());
        okno = &program->okno();
        okno->show();
        return QTest::qWaitForWindowActive(okno);
    }
    ui::FrmListaStartowa* lista() {
        program->dzialania().listaStartowa->trigger();
        return oknoNazwane<ui::FrmListaStartowa>("FrmListaStartowa");
    }
};

} // namespace czasomer::testy
