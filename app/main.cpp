#include "form1.h"
#include "platform/platforma.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication aplikacja(argc, argv);
    QApplication::setApplicationName(czasomer::ui::tytulProgramu());
    QApplication::setApplicationVersion(QStringLiteral(CZASOMER_WERSJA));
    // An empty display name keeps window systems from appending the program
    // name to every window's caption.
    QApplication::setApplicationDisplayName(QStringLiteral(""));

    czasomer::ui::Form1 okno(czasomer::odczytZegarow, czasomer::ui::ustawieniaRegionalne());
    okno.show();
    return QApplication::exec();
}
