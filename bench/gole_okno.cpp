/*
 * Builds a window whose controls sit at fixed pixel positions, without a layout. After
 * construction only the timer changes anything: the buttons and menu entries are connected to
 * nothing. Qt parents own the widgets and the timer, so nothing is deleted by hand.
 */
#include "gole_okno.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>

GoleOkno::GoleOkno() {
    setWindowTitle(QStringLiteral("Bare"));
    auto* tlo = new QWidget(this);
    tlo->setFixedSize(265, 200);
    setCentralWidget(tlo);
    menuBar()->addMenu(QStringLiteral("P&lik"))->addAction(QStringLiteral("&Zapis"));
    menuBar()->addMenu(QStringLiteral("Pomo&c"))->addAction(QStringLiteral("&Pomoc"));
    const char* napisy[] = {"&Start / Zapis", "Z&atrzymaj", "&Wyczyść", "&Zapis do pliku"};
    const int gory[] = {16, 48, 80, 168};
    for (int i = 0; i < 4; ++i) {
        (new QPushButton(QString::fromUtf8(napisy[i]), tlo))->setGeometry(8, gory[i], 92, 25);
    }
    (new QLabel(tlo))->setGeometry(112, 16, 52, 20);
    auto* suma = new QLabel(tlo);
    suma->setGeometry(176, 16, 33, 17);
    auto* zegar = new QLabel(tlo);
    zegar->setGeometry(216, 16, 49, 17);
    (new QPlainTextEdit(tlo))->setGeometry(112, 40, 145, 155);

    QElapsedTimer start;
    start.start();
    auto* timer = new QTimer(this);
    timer->setInterval(40);
    // The lambda outlives the constructor, so it copies the label pointers and the already started
    // QElapsedTimer; the copy keeps counting from the same moment.
    connect(timer, &QTimer::timeout, this, [zegar, suma, start] {
        zegar->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
        suma->setText(QString::number(double(start.elapsed()) / 1000.0, 'f', 1));
    });
    timer->start();
}
