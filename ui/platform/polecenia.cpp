/*
 * Lets a second start of the program hand its command to the copy already running, over the D-Bus
 * session bus. In the running copy, SerwerPolecen owns the bus name and turns incoming calls into
 * the signal polecenie, or passes files to otwieranie_. In the new process, wyslijPolecenie and
 * wyslijPlik pack their arguments, and wyslij makes one blocking call and sorts the answer. Both
 * sides share the name, object path, action table, time key and error name defined here, so a
 * change to one of these stops copies built before and after it from understanding each other.
 */
#include "polecenia.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <utility>

namespace czasomer::ui {

namespace {

const QString Interfejs = QStringLiteral("org.freedesktop.Application");
// The key of the sender's moment in the call's platform data: nanoseconds of
// the monotonic clock.
const QString KluczChwili = QStringLiteral("czasomer-chwila-ns");
// The error a refused start list comes back with; its message is the
// program's own Polish reason.
const QString BladListy = QStringLiteral("example.kwadrans.czasomer.Error.ListaStartowa");

QString sciezkaObiektu() {
    // The path follows from the bus name, as the Application interface expects:
    // "example.kwadrans.czasomer" gives "/example/kwadrans/czasomer".
    return u'/' + identyfikatorPulpitu().replace(u'.', u'/');
}

// The actions by their names on the bus.
constexpr std::pair<Polecenie, const char*> NazwyPolecen[] = {
    {Polecenie::Zapis, "zapis"}, {Polecenie::Zatrzymaj, "zatrzymaj"}, {Polecenie::Pokaz, "pokaz"}};

std::optional<Polecenie> polecenieONazwie(const QString& nazwa) {
    for (const auto& [polecenie, tekst] : NazwyPolecen) {
        if (nazwa == QLatin1String(tekst)) {
            return polecenie;
        }
    }
    return std::nullopt;
}

QString nazwaPolecenia(Polecenie polecenie) {
    for (const auto& [p, tekst] : NazwyPolecen) {
        if (p == polecenie) {
            return QLatin1String(tekst);
        }
    }
    // A command absent from NazwyPolecen gets an empty name, which the receiver refuses as
    // unknown. A new command therefore needs its row in the table.
    return {};
}

std::optional<ChwilaPolecenia> chwilaZDanych(const QVariantMap& dane) {
    const QVariant ns = dane.value(KluczChwili);
    bool liczba = false;
    // A missing key gives an invalid QVariant, whose conversion fails, so a call from a desktop
    // launcher that sends no moment yields nullopt rather than moment zero. The sender's value can
    // be used here because processes on one machine share the monotonic clock.
    const qlonglong wartosc = ns.toLongLong(&liczba);
    if (!liczba) {
        return std::nullopt;
    }
    return ChwilaPolecenia{Chwila(std::chrono::nanoseconds(wartosc))};
}

} // namespace

QString identyfikatorPulpitu() {
    return QStringLiteral("example.kwadrans.czasomer");
}

bool dzialaInnaKopia() {
    const QDBusConnection szyna = QDBusConnection::sessionBus();
    // The connection is tested first, since without one interface() is null. The answer does not
    // tell whose name it is: once this process has its own SerwerPolecen, that counts too, so the
    // question belongs before the server is made.
    return szyna.isConnected() && szyna.interface()->isServiceRegistered(identyfikatorPulpitu());
}

SerwerPolecen::SerwerPolecen(QObject* rodzic) : QObject(rodzic) {
    QDBusConnection szyna = QDBusConnection::sessionBus();
    if (!szyna.isConnected()) {
        return;
    }
    // The object first, so that no call finds the name without it.
    if (!szyna.registerObject(sciezkaObiektu(), this, QDBusConnection::ExportScriptableSlots)) {
        return;
    }
    // If another copy has the name, DontQueueService makes the request fail at once instead of
    // waiting in line, and DontAllowReplacement keeps later copies from taking it over. Only
    // ServiceRegistered makes this object the owner, and the destructor relies on that flag.
    wlasciciel_ =
        szyna.interface()
            ->registerService(identyfikatorPulpitu(), QDBusConnectionInterface::DontQueueService,
                              QDBusConnectionInterface::DontAllowReplacement)
            .value() == QDBusConnectionInterface::ServiceRegistered;
    if (!wlasciciel_) {
        szyna.unregisterObject(sciezkaObiektu());
    }
}

SerwerPolecen::~SerwerPolecen() {
    if (wlasciciel_) {
        QDBusConnection szyna = QDBusConnection::sessionBus();
        // The reverse of the constructor's order: the name goes first, so that no call finds it
        // without its object.
        szyna.unregisterService(identyfikatorPulpitu());
        szyna.unregisterObject(sciezkaObiektu());
    }
}

void SerwerPolecen::Activate(const QVariantMap& dane) {
    emit polecenie(Polecenie::Pokaz, chwilaZDanych(dane));
}

void SerwerPolecen::Open(const QStringList& adresy, const QVariantMap& dane) {
    // The window is asked for before the files are read, so it is requested even when each of them
    // is refused.
    emit polecenie(Polecenie::Pokaz, chwilaZDanych(dane));
    // Only files of this machine: a start list is read from a path.
    QStringList powody;
    // A refused file does not stop the ones after it. The reasons are gathered and sent as one
    // error, a line for each.
    for (const QString& adres : adresy) {
        const QUrl url(adres);
        // A bare path has no file scheme and counts as not local, so a sender has to give a URL,
        // as wyslijPlik does.
        if (!url.isLocalFile()) {
            powody << QStringLiteral(u"Tylko pliki tego komputera: %1.").arg(adres);
        } else if (otwieranie_) {
            if (const auto powod = otwieranie_(url.toLocalFile())) {
                powody << *powod;
            }
        }
    }
    if (!powody.isEmpty()) {
        sendErrorReply(BladListy, powody.join(u'\n'));
    }
}

void SerwerPolecen::ActivateAction(const QString& nazwa, const QVariantList& /*parametry*/,
                                   const QVariantMap& dane) {
    const auto rozpoznane = polecenieONazwie(nazwa);
    if (!rozpoznane) {
        // An explicit error takes the place of the automatic empty reply. wyslij shows the text of
        // InvalidArgs to the user, so it is written in Polish.
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral(u"Nieznane polecenie „%1”.").arg(nazwa));
        return;
    }
    emit polecenie(*rozpoznane, chwilaZDanych(dane));
}

namespace {

// One call to the copy that owns the name, over a connection of its own,
// closed before the windows (if any) open theirs: nothing when no copy runs.
std::optional<bool> wyslij(const QString& metoda, const QVariantList& argumenty, int czekanieMs) {
    const QString nazwaPolaczenia = QStringLiteral("czasomer-polecenie");
    // Three outcomes: true when the running copy accepted the call, false when it refused or did
    // not answer in time, and nothing when there is no bus or no copy, so that the caller can tell
    // a failed command from having nobody to send it to.
    std::optional<bool> wynik;
    {
        QDBusConnection szyna =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, nazwaPolaczenia);
        if (szyna.isConnected()) {
            QDBusMessage wywolanie = QDBusMessage::createMethodCall(
                identyfikatorPulpitu(), sciezkaObiektu(), Interfejs, metoda);
            wywolanie.setArguments(argumenty);
            // No copy means no owner: the bus answers at once, and starts none.
            wywolanie.setAutoStartService(false);
            // Blocks this thread for up to `czekanieMs` without running an event loop.
            const QDBusMessage odpowiedz = szyna.call(wywolanie, QDBus::Block, czekanieMs);
            const QString blad = odpowiedz.errorName();
            if (odpowiedz.type() == QDBusMessage::ReplyMessage) {
                wynik = true;
            } else if (blad != QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") &&
                       blad != QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
                // The copy's own reasons are Polish; the bus's are not shown.
                const QString powod =
                    blad == BladListy ||
                            blad == QLatin1String("org.freedesktop.DBus.Error.InvalidArgs")
                        ? odpowiedz.errorMessage()
                    : blad == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
                            blad == QLatin1String("org.freedesktop.DBus.Error.Timeout")
                        ? QStringLiteral(u"działający program nie odpowiedział w ciągu %1 s.")
                              .arg(czekanieMs / 1000)
                        : QStringLiteral(u"działający program nie przyjął polecenia.");
                // Goes to stderr, since this process may have no window to show it in.
                std::fprintf(stderr, "czasomer: %s\n", qPrintable(powod));
                wynik = false;
            }
        }
    }
    // The inner block has already destroyed the QDBusConnection; one still alive would hold the
    // connection open past this call.
    QDBusConnection::disconnectFromBus(nazwaPolaczenia);
    return wynik;
}

} // namespace

std::optional<bool> wyslijPolecenie(Polecenie polecenie, ChwilaPolecenia chwila) {
    // Dividing by one nanosecond turns the duration into a plain count, so 1.5 s travels as
    // 1500000000. It is sent as a 64-bit integer, which chwilaZDanych reads back.
    const QVariantMap dane{
        {KluczChwili, QVariant::fromValue<qlonglong>(chwila.chwila.time_since_epoch() /
                                                     std::chrono::nanoseconds(1))}};
    return wyslij(QStringLiteral("ActivateAction"),
                  {nazwaPolecenia(polecenie), QVariantList(), dane}, 10000);
}

std::optional<bool> wyslijPlik(const QString& plik) {
    // `plik` should be an absolute path, because a relative one would be resolved in the running
    // copy's working folder. The map is empty, so the receiver gets no moment with its Pokaz.
    return wyslij(QStringLiteral("Open"),
                  {QStringList{QUrl::fromLocalFile(plik).toString()}, QVariantMap()}, 3000);
}

} // namespace czasomer::ui
