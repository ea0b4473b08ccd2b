#pragma once

#include "support/ustawienia_testowe.h"
#include "support/zegar_skryptowy.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace czasomer::testy {

// Answers the next modal message box with OK once it shows, and keeps its
// caption and text. Until then the answer is empty.
struct Komunikat {
    QString tytul;
    QString tekst;
    bool ikona = false;
    int przyciski = 0;
};

inline std::shared_ptr<Komunikat> odpowiedzNaKomunikat() {
    auto wynik = std::make_shared<Komunikat>();
    auto* zegar = new QTimer(qApp);
    zegar->setInterval(10);
    QObject::connect(zegar, &QTimer::timeout, zegar, [wynik, zegar] {
        auto* okno = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!okno) {
            return;
        }
        wynik->tytul = okno->windowTitle();
        wynik->tekst = okno->text();
        wynik->ikona = okno->icon() != QMessageBox::NoIcon;
        wynik->przyciski = int(okno->buttons().size());
        okno->button(QMessageBox::Ok)->click();
        zegar->deleteLater();
    });
    zegar->start();
    return wynik;
}

// Saves a picture of the window into the build folder for a person to look at.
inline void zapiszObraz(QWidget* okno, const QString& nazwa) {
    const QString folder = qEnvironmentVariable("CZASOMER_ZRZUTY", QDir::tempPath());
    okno->grab().save(folder + u'/' + nazwa + u".png");
}

} // namespace czasomer::testy
