#pragma once

#include "okno/form1.h"
#include "wspolne.h"
#include "zawody/frm_lista_startowa.h"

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
    std::unique_ptr<ui::Form1> okno;
    ZegarSkryptowy zegar;
    QTemporaryDir folder;

    bool otworzOkno() {
        QFile::remove(ui::plikListyStartowej());
        zegar = ZegarSkryptowy();
        zegar.odczyt(36000.0, 0.0);
        okno = std::make_unique<ui::Form1>(zegar.zrodlo(), ustawieniaKropka());
        okno->show();
        return QTest::qWaitForWindowActive(okno.get());
    }
    ui::FrmListaStartowa* lista() {
        okno->mnuListaStartowa_Click();
        return oknoNazwane<ui::FrmListaStartowa>("FrmListaStartowa");
    }
};

} // namespace czasomer::testy
