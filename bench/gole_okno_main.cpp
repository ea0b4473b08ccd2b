// The bare window as a program of its own, for whole-program measurements.
#include "gole_okno.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication aplikacja(argc, argv);
    GoleOkno okno;
    okno.show();
    return QApplication::exec();
}
