#include "export/dziennik_folder.h"
#include "form1.h"
#include "odzyskiwanie.h"
#include "platform/platforma.h"
#include "platform/sygnaly.h"
#include "platform/wiersz_polecen.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    czasomer::ui::przechwycSygnaly();
    if (const auto koniec = czasomer::ui::przedOknami(argc, argv)) {
        return *koniec;
    }
    // On X11 every repaint through shared memory brings a completion event that
    // wakes the program a second time; the window is small enough to send its
    // pixels over the connection instead, and so it sleeps between its ticks.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    QApplication aplikacja(argc, argv);
    czasomer::ui::poOtwarciuEkranu();
    czasomer::ui::zaladujPolskieTekstyQt(aplikacja);
    QApplication::setApplicationName(czasomer::ui::tytulProgramu());
    QApplication::setApplicationVersion(czasomer::ui::wersjaProgramu());
    // An empty display name keeps window systems from appending the program
    // name to every window's caption.
    QApplication::setApplicationDisplayName(QStringLiteral(""));

    czasomer::ui::koniecNaSygnal(&aplikacja);
    czasomer::ui::Form1 okno(czasomer::odczytZegarow, czasomer::ui::ustawieniaRegionalne());
    okno.show();
    czasomer::ui::uruchomDziennik(okno, czasomer::folderDziennikow());
    // A signal during the restore question ends the program as any other
    // does, with every journal left as it was: the event loop is left at once.
    if (czasomer::ui::koniecZazadany()) {
        QMetaObject::invokeMethod(&aplikacja, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    return QApplication::exec();
}
