/*
 * Decides, before any window exists, whether the program ends at once or goes on to open its
 * windows. A short-lived core application parses the arguments, answers help and version, and
 * passes a command or a list file to a running copy. Only when none of these ends the program is a
 * display looked for. The result carries either an exit status or what the windows are to do
 * first.
 */
#include "wiersz_polecen.h"

#include "platforma.h"
#include "polecenia.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <thread>
#include <xcb/xcb.h>

namespace czasomer::ui {

namespace {

// Set by maX11() and left open when it succeeds; null when no probe is held.
xcb_connection_t* sondaX11 = nullptr;

// A display that is only starting (the program started with the session, a
// server busy at its start) gets a few seconds to take the connection.
bool maX11() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return false;
    }
    // A steady clock, so that setting the system time cannot stretch or cut the wait. The deadline
    // is checked after each failed try, so at least one is made.
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        sondaX11 = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(sondaX11) == 0) {
            return true;
        }
        // xcb_connect returns an object even on failure, and it has to be disconnected as well, or
        // every retry would leak one.
        poOtwarciuEkranu();
        if (std::chrono::steady_clock::now() >= koniec) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Looks only for the socket file, without connecting. "wayland-0" is sought in XDG_RUNTIME_DIR,
// while a name starting with a slash is taken as the full path.
bool maWayland() {
    const QString nazwa = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (nazwa.isEmpty()) {
        return false;
    }
    const QString gniazdo =
        nazwa.startsWith(u'/') ? nazwa : qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' + nazwa;
    return QFileInfo(gniazdo).exists();
}

// Qt looks for a display only on the platforms that need one.
bool potrzebaEkranu() {
    // An unset variable counts as needing a display; "offscreen", for one, does not. The prefix
    // test also takes in variants such as "wayland-egl".
    const QString platforma = qEnvironmentVariable("QT_QPA_PLATFORM");
    return platforma.isEmpty() || platforma.startsWith(QStringLiteral("xcb")) ||
           platforma.startsWith(QStringLiteral("wayland"));
}

// The parser's reason in Polish: an option it does not know, or one
// without its value.
QString polskiBlad(const QCommandLineParser& parser) {
    if (const QStringList nieznane = parser.unknownOptionNames(); !nieznane.isEmpty()) {
        const QString nazwa = nieznane.constFirst();
        // Both values go in by one arg() call, so a "%1" typed in the option's name is not itself
        // replaced. The name "x" is shown as "-x", "foo" as "--foo".
        return QStringLiteral(u"nieznana opcja „%1%2”")
            .arg(nazwa.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), nazwa);
    }
    return QStringLiteral(u"brak wartości opcji (%1)").arg(parser.errorText());
}

// Printed to standard error after a mistake in the arguments; the full help goes to standard
// output.
constexpr const char* Uzycie =
    "Użycie: czasomer [--help] [--version] [--zapis | --zatrzymaj | --pokaz] [lista.csv]\n";

} // namespace

namespace {

// The program's own options, known to the parser given.
struct Opcje {
    QCommandLineOption pomoc{{QStringLiteral("h"), QStringLiteral("help")},
                             QStringLiteral(u"Wyświetla tę pomoc i kończy pracę.")};
    QCommandLineOption wersja{{QStringLiteral("v"), QStringLiteral("version")},
                              QStringLiteral(u"Wyświetla wersję programu i kończy pracę.")};
    QCommandLineOption zapis{
        QStringLiteral("zapis"),
        QStringLiteral(u"Naciska „Start / Zapis” w działającym programie (w chwili "
                       u"wywołania); gdy program nie działa, uruchamia go i rozpoczyna "
                       u"pomiar.")};
    QCommandLineOption zatrzymaj{QStringLiteral("zatrzymaj"),
                                 QStringLiteral(u"Zatrzymuje pomiar w działającym programie.")};
    QCommandLineOption pokaz{
        QStringLiteral("pokaz"),
        QStringLiteral(u"Pokazuje okno działającego programu; gdy program nie działa, "
                       u"uruchamia go.")};

    explicit Opcje(QCommandLineParser& parser) {
        parser.setApplicationDescription(
            QStringLiteral(u"Stoper z międzyczasami. Jeden przycisk rozpoczyna pomiar i "
                           u"zapisuje międzyczasy;\nzapisy można zapisać do pliku czasy.txt."));
        for (const QCommandLineOption* o : {&pomoc, &wersja, &zapis, &zatrzymaj, &pokaz}) {
            parser.addOption(*o);
        }
        parser.addPositionalArgument(
            QStringLiteral("lista.csv"),
            QStringLiteral(u"Lista startowa do wczytania (CSV), także w działającym programie."),
            QStringLiteral("[lista.csv]"));
        // Qt's own options (-platform xcb, -reverse, ...) are the windows'
        // business: known here only to be let through.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // These take a value, as the name "x" tells the parser. Without it, "xcb" in "-platform
        // xcb" would be counted as a start list file.
        for (const char* nazwa :
             {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
              "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display", "geometry",
              "style", "stylesheet", "name", "title", "visual"}) {
            QCommandLineOption qt(QString::fromLatin1(nazwa), QString(), QStringLiteral("x"));
            qt.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(qt);
        }
        // Plain switches: declared with a value, they would swallow the argument after them, such
        // as the list file.
        for (const char* nazwa : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
            QCommandLineOption qt(QString::fromLatin1(nazwa));
            qt.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(qt);
        }
    }
};

void wypiszPomoc(const QCommandLineParser& parser) {
    // Qt names the program by the path it was called by; the usage line
    // names it as the user types it.
    QString tekst = parser.helpText();
    const QString sciezka = QCoreApplication::arguments().constFirst();
    // Only the first occurrence is replaced, the one in the usage line.
    if (const auto i = tekst.indexOf(sciezka); i >= 0) {
        tekst.replace(i, sciezka.size(), QStringLiteral("czasomer"));
    }
    std::fputs(tekst.toLocal8Bit().constData(), stdout);
}

// --zapis, --zatrzymaj or --pokaz: sent to the running copy, and the status
// to end with; nothing where the program goes on (with `nacisnij` for a press
// of its own run when none runs).
std::optional<int> polecenieWiersza(const QCommandLineParser& parser, const Opcje& o,
                                    Chwila wywolanie, bool& nacisnij) {
    const int polecen =
        int(parser.isSet(o.zapis)) + int(parser.isSet(o.zatrzymaj)) + int(parser.isSet(o.pokaz));
    if (polecen > 1) {
        std::fprintf(stderr,
                     "czasomer: podaj tylko jedną z opcji --zapis, --zatrzymaj, "
                     "--pokaz\n%s",
                     Uzycie);
        return 2;
    }
    if (polecen == 0) {
        return std::nullopt;
    }
    const Polecenie polecenie = parser.isSet(o.zapis)       ? Polecenie::Zapis
                                : parser.isSet(o.zatrzymaj) ? Polecenie::Zatrzymaj
                                                            : Polecenie::Pokaz;
    // Two answers in one: an empty result means no copy took the call and the code below decides,
    // while a value tells whether the running copy accepted the command, giving status 0 or 1.
    if (const auto przyjete = wyslijPolecenie(polecenie, ChwilaPolecenia{wywolanie})) {
        return *przyjete ? 0 : 1;
    }
    if (polecenie == Polecenie::Zatrzymaj) {
        std::fputs("czasomer: program nie działa; nie ma pomiaru do zatrzymania.\n", stderr);
        return 1;
    }
    // Reached by Zapis and Pokaz alone; both open the windows, but only Zapis starts a run.
    nacisnij = polecenie == Polecenie::Zapis;
    return std::nullopt;
}

} // namespace

PrzedOknami przedOknami(int argc, char** argv, Chwila wywolanie) {
    bool nacisnij = false;
    QString lista;
    {
        // Lives in this block only: Qt allows one application object at a time, so it must be gone
        // before the windows make theirs.
        QCoreApplication aplikacja(argc, argv);
        QCoreApplication::setApplicationName(tytulProgramu());
        QCoreApplication::setApplicationVersion(wersjaProgramu());
        zaladujPolskieTekstyQt(aplikacja);
        QCommandLineParser parser;
        const Opcje opcje(parser);
        // parse() only reports an error, where process() would print its own message and exit.
        if (!parser.parse(QCoreApplication::arguments())) {
            std::fprintf(stderr, "czasomer: %s\n%s", qPrintable(polskiBlad(parser)), Uzycie);
            return {.koniec = 2};
        }
        if (parser.isSet(opcje.pomoc)) {
            wypiszPomoc(parser);
            return {.koniec = 0};
        }
        if (parser.isSet(opcje.wersja)) {
            std::printf("%s %s\n", qPrintable(tytulProgramu()), qPrintable(wersjaProgramu()));
            return {.koniec = 0};
        }
        if (const auto koniec = polecenieWiersza(parser, opcje, wywolanie, nacisnij)) {
            return {.koniec = *koniec};
        }
        if (const QStringList pliki = parser.positionalArguments(); !pliki.isEmpty()) {
            if (pliki.size() > 1) {
                std::fprintf(stderr, "czasomer: podaj jeden plik listy startowej\n%s", Uzycie);
                return {.koniec = 2};
            }
            // Made absolute here, since a running copy may have a different working directory.
            lista = QFileInfo(pliki.constFirst()).absoluteFilePath();
            // As with commands, an empty result means no copy runs, and the path is then returned
            // for the windows to read.
            if (const auto przyjety = wyslijPlik(lista)) {
                return {.koniec = *przyjety ? 0 : 1};
            }
        }
    }
    // Checked last, so help, version and messages to a running copy work without a display. X11 is
    // tried first, and its connection stays open on success.
    if (potrzebaEkranu() && !maX11() && !maWayland()) {
        std::fputs("czasomer: nie można połączyć się z ekranem; ustaw zmienną DISPLAY (X11) "
                   "lub WAYLAND_DISPLAY (Wayland) i uruchom program w sesji graficznej.\n",
                   stderr);
        return {.koniec = 1};
    }
    return {.koniec = std::nullopt, .nacisnij = nacisnij, .lista = lista};
}

void poOtwarciuEkranu() {
    // The null test lets this be called when no probe was made or it is already closed.
    if (sondaX11) {
        xcb_disconnect(sondaX11);
        sondaX11 = nullptr;
    }
}

} // namespace czasomer::ui
