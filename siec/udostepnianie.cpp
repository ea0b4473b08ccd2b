/*
 * Connects the run, which lives on this object's thread, with a server on a thread of its own, and
 * keeps the port, the keys and the switches in a settings file. The model's signals lead to
 * wyslijStan, which sends the server a finished JSON copy; the server's requests for results and
 * its helpers' actions come back through callbacks that queue work here, answered by wyslijWyniki
 * and wykonajAkcje. Once the thread runs, the server is reached only through invokeMethod, so
 * neither thread reads the other's data. serwer_ stays null until wlacz first succeeds in loading
 * the module.
 */
#include "udostepnianie.h"

#include "http.h"
#include "model/moduly.h"
#include "model/plik_ustawien.h"
#include "model/tekst.h"
#include "serwer.h"
#include "stan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/random.h>

#include <chrono>
#include <cmath>

namespace czasomer::siec {

namespace {

QByteArray strona(const QString& nazwa) {
    QFile f(QStringLiteral(":/czasomer/siec/") + nazwa);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A helper's action as its page sends it: {"id": "<identity>", "rodzaj":
// "zapis" | "numer" | "fala", "chwila": ms of our monotonic clock, "numer": n,
// "kategorie": ["K", ...]}; none for anything else.
std::optional<AkcjaPomocnika> akcjaZJson(const QByteArray& tresc) {
    // Text that is not a JSON object gives an empty object here; chwila then falls back to -1 and
    // the range check turns the action down.
    const QJsonObject o = QJsonDocument::fromJson(tresc).object();
    AkcjaPomocnika a;
    a.id = o.value(QStringLiteral("id")).toString().toStdString();
    const QString rodzaj = o.value(QStringLiteral("rodzaj")).toString();
    const double ms = o.value(QStringLiteral("chwila")).toDouble(-1);
    // Within what the records can hold.
    if (!std::isfinite(ms) || ms < 0 || ms > double(Pomiar::NajpozniejszaChwilaNs) / 1e6) {
        return std::nullopt;
    }
    // Fractions of a millisecond are kept: 1234.5678 ms becomes 1'234'567'800 ns.
    a.chwila = Chwila(std::chrono::nanoseconds(std::llround(ms * 1e6)));
    if (rodzaj == u"zapis") {
        a.rodzaj = AkcjaPomocnika::Rodzaj::Zapis;
    } else if (rodzaj == u"numer") {
        a.rodzaj = AkcjaPomocnika::Rodzaj::Numer;
        const double n = o.value(QStringLiteral("numer")).toDouble(0);
        // The range is checked before the cast, since converting a double that does not fit is
        // undefined. A missing, negative or too large number becomes 0; a fraction is cut, so 12.7
        // gives 12.
        a.numer = n >= 1 && n <= ListaStartowa::NajwiekszyNumer ? std::uint32_t(n) : 0;
    } else if (rodzaj == u"fala") {
        a.rodzaj = AkcjaPomocnika::Rodzaj::Fala;
        for (const QJsonValue k : o.value(QStringLiteral("kategorie")).toArray()) {
            a.kategorie.push_back(k.toString().toStdString());
        }
    } else {
        return std::nullopt;
    }
    return a;
}

QByteArray odpowiedzJson(const OdpowiedzPomocnikowi& o) {
    QJsonObject j;
    switch (o.wynik) {
    case OdpowiedzPomocnikowi::Wynik::Przyjeta:
        j.insert(QStringLiteral("wynik"), QStringLiteral("przyjety"));
        j.insert(QStringLiteral("zapis"), o.zapis);
        break;
    case OdpowiedzPomocnikowi::Wynik::JuzPrzyjeta:
        j.insert(QStringLiteral("wynik"), QStringLiteral("juz"));
        break;
    case OdpowiedzPomocnikowi::Wynik::Odrzucona:
        j.insert(QStringLiteral("wynik"), QStringLiteral("odrzucony"));
        j.insert(QStringLiteral("powod"), QString::fromStdString(o.powod));
        break;
    }
    return QJsonDocument(j).toJson(QJsonDocument::Compact);
}

// These words go into the state's JSON as they are. With no default label, the compiler can warn
// when a Rodzaj is added and not handled.
const char* rodzajCelu(StanCelu::Rodzaj r) {
    switch (r) {
    case StanCelu::Rodzaj::Przed:
        return "przed";
    case StanCelu::Rodzaj::Koncowka:
        return "koncowka";
    case StanCelu::Rodzaj::Po:
        return "po";
    case StanCelu::Rodzaj::Brak:
        break;
    }
    return "brak";
}

} // namespace

// getrandom may return fewer bytes than asked for, or -1 when a signal interrupts it. The loop
// goes on from what it has, so a key is made only from 16 filled bytes.
QString losowyKlucz() {
    unsigned char bajty[16];
    std::size_t jest = 0;
    while (jest < sizeof bajty) {
        const ssize_t n = getrandom(bajty + jest, sizeof bajty - jest, 0);
        if (n > 0) {
            jest += std::size_t(n);
        }
    }
    return QString::fromStdString(kluczZBajtow(bajty));
}

Udostepnianie::Udostepnianie(const ui::ModelPrzebiegu& model, QString plik, QObject* rodzic)
    : QObject(rodzic), model_(model), plik_(std::move(plik)) {
    watek_.setObjectName(QStringLiteral("siec"));
    // The server, its module and its thread come when sharing is first switched on.

    {
        const QSettings u(plik_, QSettings::IniFormat);
        const uint port = u.value(QStringLiteral("siec/port"), DomyslnyPort).toUInt();
        // Checked before narrowing: 70000 would otherwise wrap to 4464. Text that is no number
        // reads as 0 and gives the default as well.
        port_ = port >= 1 && port <= 65535 ? quint16(port) : DomyslnyPort;
        klucz_ = u.value(QStringLiteral("siec/klucz")).toString();
        pomocnicy_ = u.value(QStringLiteral("siec/pomocnicy"), false).toBool();
        kluczPomocnika_ = u.value(QStringLiteral("siec/klucz_pomocnika")).toString();
    }
    // A key is made when sharing (or helpers) is first switched on, not before.
    if (!poprawnyKlucz(klucz_.toStdString())) {
        klucz_.clear();
    }
    // The two keys must differ, as each opens its own set of pages. A dropped key is made anew
    // when helpers are next switched on or sharing starts with them on.
    if (!poprawnyKlucz(kluczPomocnika_.toStdString()) || kluczPomocnika_ == klucz_) {
        kluczPomocnika_.clear();
    }

    // Every change the page shows, and nothing else: the page counts the
    // tenths itself.
    const auto zmiana = [this] {
        ++wersja_;
        wyslijStan();
    };
    connect(&model_, &ui::ModelPrzebiegu::zapisy, this, zmiana);
    connect(&model_, &ui::ModelPrzebiegu::listaZmieniona, this, zmiana);
    connect(&model_, &ui::ModelPrzebiegu::statusZmieniony, this, zmiana);
    // Stopping and a new target change the state but not the results, so wersja_ stays and the
    // results the server holds remain current.
    connect(&model_, &ui::ModelPrzebiegu::zatrzymany, this, &Udostepnianie::wyslijStan);
    connect(&model_, &ui::ModelPrzebiegu::celZmieniony, this, &Udostepnianie::wyslijStan);
}

// The blocking call returns once the server has closed its connections, so this must not run on
// the server's own thread, where it would wait for itself. Waiting for the thread then ensures
// that no callback holding this object's pointer can still run when the members go.
Udostepnianie::~Udostepnianie() {
    if (!serwer_) {
        return; // never switched on
    }
    QMetaObject::invokeMethod(
        &serwer_->obiekt(), [s = serwer_] { s->wylacz(); }, Qt::BlockingQueuedConnection);
    watek_.quit();
    watek_.wait();
}

// The server's module loaded, the server made on its thread and told the
// time-outs asked for; false when the module cannot be loaded.
bool Udostepnianie::przygotujSerwer() {
    if (serwer_) {
        return true;
    }
    QString blad;
    const auto fabryka = funkcjaModulu<FabrykaSerwera>("siec", NazwaFabrykiSerwera, &blad);
    if (!fabryka) {
        blad_ = QStringLiteral(u"Nie można wczytać modułu sieci: ") + blad;
        return false;
    }
    // What it tells on its thread is taken up on this one.
    Serwer::Sluchacz sluchacz;
    // The callbacks run on the server's thread, so they touch no members and only post a call to
    // this object. Arguments are captured by value because the references end with the callback.
    // Calls still pending when this object is destroyed are dropped by Qt.
    sluchacz.wlaczony = [this](quint16 port, const QString& powod) {
        QMetaObject::invokeMethod(this, [this, port, powod] { poWlaczeniu(port, powod); });
    };
    sluchacz.potrzebneWyniki = [this] {
        QMetaObject::invokeMethod(this, &Udostepnianie::wyslijWyniki, Qt::QueuedConnection);
    };
    sluchacz.akcja = [this](quint64 nr, const QByteArray& tresc) {
        QMetaObject::invokeMethod(this, [this, nr, tresc] { wykonajAkcje(nr, tresc); });
    };
    sluchacz.polaczenia = [this](int ile) {
        QMetaObject::invokeMethod(this, [this, ile] {
            polaczen_ = ile;
            emit polaczeniaZmienione(ile);
        });
    };
    serwer_ = fabryka(strona(QStringLiteral("odczyt.html")),
                      strona(QStringLiteral("pomocnik.html")), std::move(sluchacz));
    // Called directly, which is right only here: the server still belongs to this thread. Later
    // changes go through ustawCzasy.
    if (czasy_) {
        serwer_->ustawCzasy(czasy_->first, czasy_->second);
    }
    // The move comes before the start, so the server handles its events on watek_ from the first.
    // A QObject with a parent cannot be moved. It is deleted through the finished signal, on its
    // own thread, not by this class.
    serwer_->obiekt().moveToThread(&watek_);
    connect(&watek_, &QThread::finished, &serwer_->obiekt(), &QObject::deleteLater);
    watek_.start();
    return true;
}

void Udostepnianie::wedlugUstawien() {
    const QSettings u(plik_, QSettings::IniFormat);
    if (u.value(QStringLiteral("siec/wlaczona"), false).toBool()) {
        wlacz(port_);
    }
}

// Only asks for the start: the outcome arrives later in poWlaczeniu, which emits zmienione. The
// choice is saved before the module is loaded, so it holds even if loading fails, and a later call
// tries again.
void Udostepnianie::wlacz(quint16 port) {
    port_ = port;
    wlaczone_ = true;
    if (klucz_.isEmpty()) {
        klucz_ = losowyKlucz();
    }
    if (pomocnicy_ && kluczPomocnika_.isEmpty()) {
        kluczPomocnika_ = losowyKlucz();
    }
    blad_.clear();
    zapisz();
    if (!przygotujSerwer()) {
        emit zmienione();
        return;
    }
    // Calls queued from one thread to one object run in order, so the server has the state and the
    // helpers' key before it begins to listen. wyslijStan sends nothing unless wlaczone_ is
    // already set.
    wyslijStan();
    wyslijKluczPomocnika();
    const QByteArray klucz = klucz_.toLatin1();
    QMetaObject::invokeMethod(&serwer_->obiekt(),
                              [s = serwer_, port, klucz] { s->wlacz(port, klucz); });
}

// Switching helpers off keeps their key, so switching them on again brings back the same link. The
// state is sent again because its list of finish records comes and goes with this switch.
void Udostepnianie::ustawPomocnikow(bool tak) {
    pomocnicy_ = tak;
    if (tak && kluczPomocnika_.isEmpty()) {
        kluczPomocnika_ = losowyKlucz();
    }
    zapisz();
    wyslijKluczPomocnika();
    wyslijStan();
    emit zmienione();
}

void Udostepnianie::nowyKluczPomocnika() {
    kluczPomocnika_ = losowyKlucz();
    zapisz();
    wyslijKluczPomocnika();
    emit zmienione();
}

void Udostepnianie::wyslijKluczPomocnika() {
    if (!serwer_) {
        return;
    }
    // While helpers are off the server gets an empty key, though the real one stays in
    // kluczPomocnika_ and in the settings.
    const QByteArray klucz = pomocnicy_ ? kluczPomocnika_.toLatin1() : QByteArray();
    QMetaObject::invokeMethod(&serwer_->obiekt(),
                              [s = serwer_, klucz] { s->ustawKluczPomocnika(klucz); });
}

// Each path ends in one answer with the same nr, which ties it to the waiting request. An
// unreadable action gets 400; one that arrives after helpers were switched off, or with no
// wykonawca_ set, gets 404. An action that was understood but refused is still a 200, with the
// reason in its JSON.
void Udostepnianie::wykonajAkcje(quint64 nr, const QByteArray& tresc) {
    const std::optional<AkcjaPomocnika> akcja = akcjaZJson(tresc);
    int kod = 200;
    QByteArray json;
    if (!akcja) {
        kod = 400;
        json = "{\"blad\":\"nieprawidłowa akcja\"}";
    } else if (!pomocnicy_ || !wykonawca_) {
        kod = 404;
        json = "{\"blad\":\"pomocnicy nie mogą zapisywać\"}";
    } else {
        json = odpowiedzJson(wykonawca_(*akcja));
    }
    QMetaObject::invokeMethod(&serwer_->obiekt(),
                              [s = serwer_, nr, kod, json] { s->odpowiedzAkcji(nr, kod, json); });
}

// The server and its thread stay, idle, for the next wlacz. No state is sent meanwhile, which is
// why wlacz sends a fresh one.
void Udostepnianie::wylacz() {
    wlaczone_ = false;
    blad_.clear();
    zapisz();
    if (serwer_) {
        QMetaObject::invokeMethod(&serwer_->obiekt(), [s = serwer_] { s->wylacz(); });
    }
    emit zmienione();
}

void Udostepnianie::nowyKlucz() {
    klucz_ = losowyKlucz();
    zapisz();
    if (serwer_) {
        const QByteArray klucz = klucz_.toLatin1();
        QMetaObject::invokeMethod(&serwer_->obiekt(),
                                  [s = serwer_, klucz] { s->ustawKlucz(klucz); });
    }
    emit zmienione();
}

// On success port_ takes the port the server reports; on failure it keeps the one asked for and
// wlaczone_ stays true, with the reason in blad_.
void Udostepnianie::poWlaczeniu(quint16 port, const QString& blad) {
    if (!wlaczone_) {
        return; // switched off meanwhile
    }
    blad_ = blad;
    if (blad.isEmpty()) {
        port_ = port;
    }
    emit zmienione();
}

void Udostepnianie::zapisz() const {
    // The key opens the readout to anyone who has it: the file that holds it
    // is the user's alone from its first byte.
    ui::przygotujUstawienia(plik_);
    QSettings u(plik_, QSettings::IniFormat);
    u.setValue(QStringLiteral("siec/wlaczona"), wlaczone_);
    u.setValue(QStringLiteral("siec/port"), port_);
    // An empty key is not written, so it never replaces one stored in the file.
    if (!klucz_.isEmpty()) {
        u.setValue(QStringLiteral("siec/klucz"), klucz_);
    }
    u.setValue(QStringLiteral("siec/pomocnicy"), pomocnicy_);
    if (!kluczPomocnika_.isEmpty()) {
        u.setValue(QStringLiteral("siec/klucz_pomocnika"), kluczPomocnika_);
    }
    u.sync();
}

void Udostepnianie::wyslijStan() {
    if (!wlaczone_ || !serwer_) {
        return;
    }
    StanOdczytu s;
    s.wersja = wersja_;
    s.trwa = model_.trwa();
    // One reading of the clock serves chwilaMs, odStartu and the categories' times, so they
    // describe the same moment. With odStartu 12.5 and chwilaMs 1000, the run stands at 14.5 s
    // when the clock shows 3000.
    const auto teraz = std::chrono::steady_clock::now();
    s.chwilaMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(teraz.time_since_epoch()).count();
    const Pomiar& p = model_.pomiar();
    s.odStartu = s.trwa ? p.SekundyOdStartu(teraz) : model_.odStartu();
    s.zapisow = p.IloscCzasow();
    const ListaStartowa& lista = model_.przebieg().lista();
    if (lista.zawodnicy().empty()) {
        // The splits' statistics, for a class timed without a list.
        s.zapis = model_.tekstZapisu().toStdString();
        s.roznice = model_.tekstRoznic().toStdString();
        if (const std::int32_t ostatni = model_.ostatniMiedzyczas(); ostatni >= 0) {
            s.miedzyczas =
                StanOdczytu::Miedzyczas{ostatni, double(p.Interwaly()[std::size_t(ostatni)]),
                                        model_.odPoprzedniego(), model_.odSredniej()};
        }
    } else {
        // A race: each category's time and its latest finishers.
        s.kategorie = kategorieOdczytu(model_.meta(), model_.wyniki(), lista, model_.ustawienia(),
                                       s.trwa, nanosekundy(teraz));
    }
    s.celSekund = model_.cel();
    const StanCelu cel = model_.stanCelu();
    s.stanCelu = rodzajCelu(cel.rodzaj);
    s.tekstCelu = cel.tekst;
    s.separator = model_.ustawienia().separatorDziesietny;
    s.nazwa = lista.nazwaZawodow();
    s.wyniki = !lista.zawodnicy().empty();
    if (pomocnicy_) {
        s.meta = zapisyMety(model_.meta(), p, lista, model_.ustawienia());
    }
    const QByteArray json = QByteArray::fromStdString(stanJson(s));
    // Copied, because the lambda runs on the server's thread and must not read members that change
    // on this one.
    const quint64 wersja = wersja_;
    QMetaObject::invokeMethod(&serwer_->obiekt(),
                              [srv = serwer_, json, wersja] { srv->ustawStan(json, wersja); });
}

// Asked by the server when a client wants results newer than it has: read
// here, where the run lives, once for all who wait.
void Udostepnianie::wyslijWyniki() {
    const ListaStartowa& lista = model_.przebieg().lista();
    QByteArray json;
    if (!lista.zawodnicy().empty()) {
        json = QByteArray::fromStdString(wynikiJson(model_.wyniki(), lista, model_.ustawienia(),
                                                    model_.druzyny(),
                                                    dodatki_ ? dodatki_() : DodatkiHistorii{}));
    }
    // Read on the same thread as the results and with no event handled between, so the number
    // belongs to just these results. A change after this raises wersja_ and makes them old.
    const quint64 wersja = wersja_;
    QMetaObject::invokeMethod(&serwer_->obiekt(),
                              [srv = serwer_, json, wersja] { srv->ustawWyniki(json, wersja); });
}

// For changes to the results that come without one of the model's signals: the higher version
// tells the server that the results it holds are out of date.
void Udostepnianie::wynikiZmienione() {
    ++wersja_;
    wyslijStan();
}

void Udostepnianie::ustawCzasy(int naGloweMs, int bezczynnoscMs) {
    // Remembered for a server not made yet, which przygotujSerwer tells before its thread starts.
    // With a running one the call waits for the server's thread, so it must not come from there.
    czasy_ = {naGloweMs, bezczynnoscMs};
    if (serwer_) {
        // In place before the next request.
        QMetaObject::invokeMethod(
            &serwer_->obiekt(),
            [s = serwer_, naGloweMs, bezczynnoscMs] { s->ustawCzasy(naGloweMs, bezczynnoscMs); },
            Qt::BlockingQueuedConnection);
    }
}

QStringList Udostepnianie::linki() const {
    QStringList cztery;
    QStringList szesc;
    QStringList petla;
    ifaddrs* adresy = nullptr;
    if (getifaddrs(&adresy) != 0) {
        return {};
    }
    QStringList widziane;
    for (const ifaddrs* a = adresy; a; a = a->ifa_next) {
        // getifaddrs also lists interfaces without an address, whose ifa_addr is null, so that is
        // tested before the family is read.
        if (!a->ifa_addr || !(a->ifa_flags & IFF_UP)) {
            continue;
        }
        char tekst[INET6_ADDRSTRLEN] = {};
        const int rodzina = a->ifa_addr->sa_family;
        if (rodzina == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, tekst,
                      sizeof tekst);
        } else if (rodzina == AF_INET6) {
            const in6_addr& v6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr)->sin6_addr;
            // A link-local address needs its interface, which browsers do
            // not take in a link.
            if (IN6_IS_ADDR_LINKLOCAL(&v6)) {
                continue;
            }
            inet_ntop(AF_INET6, &v6, tekst, sizeof tekst);
        } else {
            continue;
        }
        const QString adres = QString::fromLatin1(tekst);
        // An address can be found on more than one interface; one link is enough.
        if (widziane.contains(adres)) {
            continue;
        }
        widziane << adres;
        const bool v6 = rodzina == AF_INET6;
        // An IPv6 address goes in brackets, or its colons would run into the one before the port.
        const QString link = QStringLiteral("http://%1:%2/%3/")
                                 .arg(v6 ? u'[' + adres + u']' : adres)
                                 .arg(port_)
                                 .arg(klucz_);
        (a->ifa_flags & IFF_LOOPBACK ? petla : v6 ? szesc : cztery) << link;
    }
    freeifaddrs(adresy);
    // The order is that of usefulness to another device: IPv4, then IPv6, and last the loopback
    // addresses, which reach only this machine.
    return cztery + szesc + petla;
}

} // namespace czasomer::siec
