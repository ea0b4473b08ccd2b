#include "platform/platforma.h"
#include "platform/polecenia.h"
#include "platform/sygnaly.h"
#include "platform/wiersz_polecen.h"
#include "program/program.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>

namespace {

// The moment the user called the program: read by the program that starts
// this one before its libraries loaded (see start.cpp), or now.
std::chrono::steady_clock::time_point chwilaWywolania() {
    const auto teraz = std::chrono::steady_clock::now();
    const char* tekst = std::getenv("CZASOMER_CHWILA_WYWOLANIA");
    if (!tekst) {
        return teraz;
    }
    char* koniec = nullptr;
    const long long ns = std::strtoll(tekst, &koniec, 10);
    const bool liczba = *tekst != '\0' && *koniec == '\0';
    // Not handed on to the programs this one starts.
    unsetenv("CZASOMER_CHWILA_WYWOLANIA");
    const std::chrono::steady_clock::time_point chwila{std::chrono::nanoseconds(ns)};
    return liczba && chwila <= teraz ? chwila : teraz;
}

// The application's identity, its Polish texts, its signals and its windows
// kept on their screens.
void ustawAplikacje(QApplication& aplikacja) {
    czasomer::ui::poOtwarciuEkranu();
    czasomer::ui::zaladujPolskieTekstyQt(aplikacja);
    QApplication::setApplicationName(czasomer::ui::tytulProgramu());
    QApplication::setApplicationVersion(czasomer::ui::wersjaProgramu());
    // An empty display name keeps window systems from appending the program
    // name to every window's caption.
    QApplication::setApplicationDisplayName(QStringLiteral(""));
    QGuiApplication::setDesktopFileName(czasomer::ui::identyfikatorPulpitu());
    czasomer::ui::koniecNaSygnal(&aplikacja);
    czasomer::ui::pilnujOkienWEkranie(aplikacja);
}

} // namespace

int main(int argc, char* argv[]) {
    // The moment of a press sent from the command line is the moment it was
    // typed, not the moment the program had loaded.
    const auto wywolanie = chwilaWywolania();
    czasomer::ui::przechwycSygnaly();
    const auto start = czasomer::ui::przedOknami(argc, argv, wywolanie);
    if (start.koniec) {
        return *start.koniec;
    }
    // On X11 every repaint through shared memory brings a completion event that
    // wakes the program a second time; the window is small enough to send its
    // pixels over the connection instead, and so it sleeps between its ticks.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    QApplication aplikacja(argc, argv);
    ustawAplikacje(aplikacja);
    czasomer::Program program(czasomer::odczytZegarow, czasomer::ui::ustawieniaRegionalne());
    program.uruchom(start, wywolanie);
    return QApplication::exec();
}
