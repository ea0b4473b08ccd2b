#pragma once

#include "model/moduly.h"
#include "support/ustawienia_testowe.h"
#include "support/zegar_skryptowy.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPalette>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <qpa/qplatformscreen.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace czasomer::testy {

// The program's modules are looked for in the build tree, beside the window
// program, not beside the test.
inline const bool modulyZBudowy = [] {
    ustawFolderModulow(QStringLiteral(CZASOMER_FOLDER_MODULOW));
    return true;
}();

// Calls `krok` every 10 ms on the next modal window of type Okno once it is
// open, until `krok` returns true; gives up after five seconds. The event loop
// of the modal window keeps running meanwhile, timers included.
template <class Okno> void gdyOtwarte(std::function<bool(Okno*)> krok) {
    auto* zegar = new QTimer(qApp);
    zegar->setInterval(10);
    auto pozostalo = std::make_shared<int>(500);
    QObject::connect(zegar, &QTimer::timeout, zegar, [zegar, pozostalo, krok = std::move(krok)] {
        auto* okno = qobject_cast<Okno*>(QApplication::activeModalWidget());
        if ((okno && krok(okno)) || --*pozostalo == 0) {
            zegar->stop();
            zegar->deleteLater();
        }
    });
    zegar->start();
}

// What a message box showed.
struct Komunikat {
    QString tytul;
    QString tekst;
    bool ikona = false;
    int przyciski = 0;
    int ile = 0; // how many boxes were answered
};

inline void zapamietaj(Komunikat& k, QMessageBox* okno) {
    k.tytul = okno->windowTitle();
    k.tekst = okno->text();
    k.ikona = okno->icon() != QMessageBox::NoIcon;
    k.przyciski = int(okno->buttons().size());
    ++k.ile;
}

// Answers the next modal message box with OK once it shows, and keeps what it showed.
inline std::shared_ptr<Komunikat> odpowiedzNaKomunikat() {
    auto wynik = std::make_shared<Komunikat>();
    gdyOtwarte<QMessageBox>([wynik](QMessageBox* okno) {
        zapamietaj(*wynik, okno);
        okno->button(QMessageBox::Ok)->click();
        return true;
    });
    return wynik;
}

// Waits until the box that `odpowiedzNaKomunikat` answers has shown: a save's
// message comes when the file is in place, after the call that asked for it.
inline bool czekajNaKomunikat(const std::shared_ptr<Komunikat>& k) {
    return QTest::qWaitFor([&k] { return k->ile > 0; }, 5000);
}

// Chooses a folder in the real folder browser that `otworz` opens, by typing
// its path as a person would.
inline void wybierzFolder(const QString& sciezka, const std::function<void()>& otworz) {
    gdyOtwarte<QFileDialog>([sciezka](QFileDialog* d) {
        auto* pole = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        pole->setText(sciezka);
        QTest::keyClick(pole, Qt::Key_Return);
        return true;
    });
    otworz();
}

// The open top-level window with this object name, if any.
template <class Okno> Okno* oknoNazwane(const char* nazwa) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(nazwa) && w->isVisible()) {
            return qobject_cast<Okno*>(w);
        }
    }
    return nullptr;
}

// A screen of the window system's, to plug in and unplug as a test wants:
// QWindowSystemInterface::handleScreenAdded and handleScreenRemoved.
class EkranTestowy : public QPlatformScreen {
public:
    EkranTestowy(QRect geometria, QString nazwa)
        : geometria_(geometria), nazwa_(std::move(nazwa)) {}
    QRect geometry() const override { return geometria_; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
    QString name() const override { return nazwa_; }

private:
    QRect geometria_;
    QString nazwa_;
};

// What the window system shows of widget w: its part of its window's
// backing store, as the repaints so far left it.
inline QImage naEkranie(QWidget* w) {
    QWidget* okno = w->window();
    const QImage ekran = okno->screen()->grabWindow(okno->winId()).toImage();
    return ekran.copy(QRect(w->mapTo(okno, QPoint(0, 0)), w->size()));
}

// The palettes a window must stay readable under: the style's light one, a
// dark one and a high-contrast one.
inline std::vector<std::pair<QString, QPalette>> palety() {
    QPalette ciemna;
    for (const auto& [rola, kolor] : {std::pair{QPalette::Window, QColor(53, 53, 53)},
                                      {QPalette::WindowText, Qt::white},
                                      {QPalette::Base, QColor(35, 35, 35)},
                                      {QPalette::Text, Qt::white},
                                      {QPalette::Button, QColor(53, 53, 53)},
                                      {QPalette::ButtonText, Qt::white}}) {
        ciemna.setColor(rola, kolor);
    }
    QPalette kontrastowa;
    for (const auto& [rola, kolor] : {std::pair{QPalette::Window, QColor(Qt::black)},
                                      {QPalette::WindowText, Qt::yellow},
                                      {QPalette::Base, Qt::black},
                                      {QPalette::Text, Qt::white},
                                      {QPalette::Button, Qt::black},
                                      {QPalette::ButtonText, Qt::yellow}}) {
        kontrastowa.setColor(rola, kolor);
    }
    return {{QStringLiteral("light"), QApplication::style()->standardPalette()},
            {QStringLiteral("dark"), ciemna},
            {QStringLiteral("high contrast"), kontrastowa}};
}

// Counts the paint events of the widgets it is installed on, and the region
// they painted.
struct Malowania : QObject {
    int ile = 0;
    QRegion obszar;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++ile;
            obszar += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
};

// Widget w drawn whole, afresh, to compare with naEkranie(w).
inline QImage narysowanyCaly(QWidget* w) {
    return w->grab().toImage().convertToFormat(naEkranie(w).format());
}

// Saves a picture of the window into the build folder for a person to look at.
inline void zapiszObraz(QWidget* okno, const QString& nazwa) {
    const QString folder = qEnvironmentVariable("CZASOMER_ZRZUTY", QDir::tempPath());
    okno->grab().save(folder + u'/' + nazwa + u".png");
}

// What a widget draws: the bounding rectangle of the regions of its paint
// events while a change is made and handled, the events due before it left out.
class Malowanie : public QObject {
public:
    explicit Malowanie(QWidget* w) : w_(w) { w_->installEventFilter(this); }
    ~Malowanie() override { w_->removeEventFilter(this); }
    Malowanie(const Malowanie&) = delete;
    Malowanie& operator=(const Malowanie&) = delete;

    QRect po(const std::function<void()>& zmiana) {
        QCoreApplication::processEvents();
        obszar_ = {};
        zmiana();
        QCoreApplication::processEvents();
        return obszar_.boundingRect();
    }
    // What the latest po() saw drawn, rectangle by rectangle.
    const QRegion& obszar() const { return obszar_; }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            obszar_ += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }

private:
    QWidget* w_;
    QRegion obszar_;
};

} // namespace czasomer::testy
