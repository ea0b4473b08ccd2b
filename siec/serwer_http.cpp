#include "serwer_http.h"

#include "core/zrodlo.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace czasomer::siec {

namespace {

constexpr std::string_view NieMa = "Nie ma takiej strony.\n";
constexpr std::string_view TypTekstu = "text/plain; charset=utf-8";
constexpr std::string_view TypJson = "application/json; charset=utf-8";
constexpr std::string_view TypStrony = "text/html; charset=utf-8";
constexpr std::string_view TypZdarzen = "text/event-stream; charset=utf-8";

// Copies the bytes, so the result may outlive the text it came from, such as the temporary head
// built inside a write call.
QByteArray bajty(std::string_view s) {
    return {s.data(), qsizetype(s.size())};
}

// The page's own script and style, allowed by their hashes: nothing else
// runs or styles it, nothing is loaded from elsewhere, and it talks to this
// server alone.
std::string politykaStrony(const QByteArray& strona) {
    const auto skrot = [&strona](const char* otwarcie, const char* zamkniecie) {
        // Finds only the first such element, and only a tag written exactly so, without
        // attributes. If either tag is missing the policy says 'none', and the browser then
        // refuses that kind altogether.
        const qsizetype od = strona.indexOf(otwarcie);
        const qsizetype doZn = od < 0 ? -1 : strona.indexOf(zamkniecie, od);
        if (doZn < 0) {
            return std::string("'none'");
        }
        const qsizetype poczatek = od + qsizetype(std::strlen(otwarcie));
        // The browser hashes the text between the tags, so the slice must match it byte for byte,
        // line breaks and spaces included.
        const QByteArray h = QCryptographicHash::hash(strona.mid(poczatek, doZn - poczatek),
                                                      QCryptographicHash::Sha256);
        return "'sha256-" + h.toBase64().toStdString() + "'";
    };
    return "default-src 'none'; script-src " + skrot("<script>", "</script>") + "; style-src " +
           skrot("<style>", "</style>") +
           "; connect-src 'self'; img-src 'self' data:; base-uri 'none'; form-action 'none'; "
           "frame-ancestors 'none'";
}

} // namespace

struct SerwerHttp::Polaczenie {
    enum class Stan {
        Czeka,    // for a request, or its head
        Strumien, // the event stream
        NaWyniki, // a request for results waiting for them
        NaAkcje,  // a helper's action waiting for its answer
        Zamykane, // the answer written, closing
    };
    QTcpSocket* gniazdo = nullptr;
    QByteArray bufor;
    Stan stan = Stan::Czeka;
    std::int64_t od = 0; // since when: the head's first byte, the idleness, the stream's silence
    bool glowaTylko = false;           // the waiting request is HEAD
    bool zostaw = false;               // the waiting request keeps the connection
    int czekajacych = 0;               // answers queued since the client last had all
    bool usuwane = false;              // gone from the list once the current handling returns
    bool pomocnik = false;             // it was opened with the helpers' key
    std::optional<Glowa> przedTrescia; // a head read whose body is still to come
    quint64 akcja = 0;                 // the action waiting for its answer
};

SerwerHttp::SerwerHttp(QByteArray strona, QByteArray stronaPomocnika, QObject* rodzic)
    : QObject(rodzic), strona_(std::move(strona)), polityka_(politykaStrony(strona_)),
      stronaPomocnika_(std::move(stronaPomocnika)),
      politykaPomocnika_(politykaStrony(stronaPomocnika_)), wersjaWynikow_(~quint64(0)) {}

SerwerHttp::~SerwerHttp() {
    wylacz();
}

// A steady clock, so setting the system time neither cuts connections off nor keeps them alive.
// Its values mean something only as differences.
std::int64_t SerwerHttp::terazMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double SerwerHttp::terazMsDokladnie() {
    return double(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count()) /
           1000.0;
}

// The outcome comes through the signal wlaczony, with an empty text on success. Calling this while
// the server runs restarts it.
void SerwerHttp::wlacz(quint16 port, const QByteArray& klucz) {
    wylacz();
    klucz_ = klucz.toStdString();
    serwer_ = new QTcpServer(this);
    serwer_->setMaxPendingConnections(NajwiecejPolaczen);
    // Every address: the dual-stack one, or IPv4's alone where IPv6 is off.
    bool slucha = serwer_->listen(QHostAddress::Any, port);
    // A port in use or one that needs more rights would fail on IPv4 as well, so only other errors
    // are worth the second attempt.
    if (!slucha && serwer_->serverError() != QAbstractSocket::AddressInUseError &&
        serwer_->serverError() != QAbstractSocket::SocketAccessError) {
        slucha = serwer_->listen(QHostAddress::AnyIPv4, port);
    }
    if (!slucha) {
        QString blad;
        switch (serwer_->serverError()) {
        case QAbstractSocket::AddressInUseError:
            blad = QStringLiteral(u"Port %1 jest zajęty przez inny program. Wybierz inny port.")
                       .arg(port);
            break;
        case QAbstractSocket::SocketAccessError:
            blad = QStringLiteral(u"Port %1 wymaga uprawnień administratora. Wybierz port od "
                                  u"1024 w górę.")
                       .arg(port);
            break;
        default:
            blad = QStringLiteral(u"Nie udało się otworzyć portu %1: %2.")
                       .arg(port)
                       .arg(serwer_->errorString());
        }
        delete serwer_;
        serwer_ = nullptr;
        emit wlaczony(port, blad);
        return;
    }
    connect(serwer_, &QTcpServer::newConnection, this, &SerwerHttp::nowe);
    // The port is asked of the server, since listening on port 0 makes the system choose one.
    emit wlaczony(serwer_->serverPort(), QString());
}

void SerwerHttp::wylacz() {
    // The connections first: their sockets are the listening server's
    // children, and go with it.
    auto wszystkie = std::move(polaczenia_);
    polaczenia_.clear();
    for (auto& p : wszystkie) {
        p->gniazdo->disconnect(this);
        p->gniazdo->abort();
        p->gniazdo->deleteLater();
    }
    delete serwer_;
    serwer_ = nullptr;
    pilnuj();
    emit polaczenia(0);
}

void SerwerHttp::ustawKlucz(const QByteArray& klucz) {
    // The old links stop working: the connections opened with them too.
    const bool wlaczony = serwer_ != nullptr;
    // Read before wlacz, which deletes this server on its way to the new one. While sharing is
    // off, only the key is stored.
    const quint16 port = wlaczony ? serwer_->serverPort() : 0;
    klucz_ = klucz.toStdString();
    if (wlaczony) {
        wlacz(port, klucz);
    }
}

void SerwerHttp::ustawKluczPomocnika(const QByteArray& klucz) {
    if (klucz.toStdString() == kluczPomocnika_) {
        return;
    }
    kluczPomocnika_ = klucz.toStdString();
    limity_.clear();
    // Every page opened with the old key stops.
    std::vector<QTcpSocket*> pomocnikow;
    for (auto& p : polaczenia_) {
        if (p->pomocnik) {
            pomocnikow.push_back(p->gniazdo);
        }
    }
    for (QTcpSocket* g : pomocnikow) {
        if (Polaczenie* p = znajdz(g)) {
            przerwij(*p);
        }
    }
}

void SerwerHttp::odpowiedzAkcji(quint64 nr, int kod, const QByteArray& json) {
    const auto it = std::find_if(polaczenia_.begin(), polaczenia_.end(), [nr](const auto& p) {
        return p->stan == Polaczenie::Stan::NaAkcje && p->akcja == nr && !p->usuwane;
    });
    if (it == polaczenia_.end()) {
        return; // the page went away meanwhile; it sends the action again
    }
    Polaczenie& p = **it;
    p.stan = Polaczenie::Stan::Czeka;
    p.od = terazMs();
    wyslij(p, kod, TypJson, json, false, !p.zostaw);
    if (p.stan == Polaczenie::Stan::Czeka) {
        czytaj(p); // a request that came after it
    }
}

void SerwerHttp::ustawStan(const QByteArray& stan, quint64 wersja) {
    stan_ = stan;
    wersja_ = wersja;
    QByteArray zdarzenie;
    for (auto& p : polaczenia_) {
        if (p->stan != Polaczenie::Stan::Strumien) {
            continue;
        }
        if (!przyjmie(*p, false)) {
            continue; // a client that stopped reading
        }
        if (zdarzenie.isEmpty()) {
            zdarzenie = "data: " + stanTeraz() + "\n\n";
        }
        p->gniazdo->write(zdarzenie);
        p->od = terazMs();
    }
}

void SerwerHttp::ustawWyniki(const QByteArray& wyniki, quint64 wersja) {
    wyniki_ = wyniki;
    wersjaWynikow_ = wersja;
    saWyniki_ = !wyniki.isEmpty();
    // Cleared before the waiting are served, because czytaj below may meet another request for
    // results, which must be able to order them again.
    wynikiZamowione_ = false;
    // The waiting get what there is, even when a newer change came meanwhile:
    // none of them waits for a run that never stops changing.
    std::vector<QTcpSocket*> czekajace;
    // Sockets are collected first and looked up again one by one, since serving a connection may
    // change polaczenia_.
    for (auto& p : polaczenia_) {
        if (p->stan == Polaczenie::Stan::NaWyniki) {
            czekajace.push_back(p->gniazdo);
        }
    }
    for (QTcpSocket* g : czekajace) {
        if (Polaczenie* p = znajdz(g)) {
            p->stan = Polaczenie::Stan::Czeka;
            p->od = terazMs();
            if (saWyniki_) {
                wyslij(*p, 200, TypJson, wyniki_, p->glowaTylko, !p->zostaw);
            } else {
                wyslij(*p, 404, TypTekstu, bajty(NieMa), p->glowaTylko, !p->zostaw);
            }
            if (p->stan == Polaczenie::Stan::Czeka) {
                // Requests sent during the wait are already in bufor or in the socket, and no new
                // readyRead is certain to announce them.
                czytaj(*p); // a request that came after it
            }
        }
    }
}

QByteArray SerwerHttp::stanTeraz() const {
    if (stan_.isEmpty()) {
        return "{\"teraz\":" + QByteArray::number(qlonglong(terazMs())) + '}';
    }
    // stan_ is a JSON object left open, with at least one member: {"a":1 becomes
    // {"a":1,"teraz":5}. The time is added at sending, so an old state still carries the current
    // clock.
    return stan_ + ",\"teraz\":" + QByteArray::number(qlonglong(terazMs())) + '}';
}

SerwerHttp::Polaczenie* SerwerHttp::znajdz(QTcpSocket* gniazdo) {
    // One let go is no longer there for anything that comes after.
    const auto it = std::find_if(polaczenia_.begin(), polaczenia_.end(), [gniazdo](const auto& p) {
        return p->gniazdo == gniazdo && !p->usuwane;
    });
    return it == polaczenia_.end() ? nullptr : it->get();
}

void SerwerHttp::nowe() {
    while (QTcpSocket* g = serwer_ ? serwer_->nextPendingConnection() : nullptr) {
        if (polaczenia_.size() >= std::size_t(NajwiecejPolaczen)) {
            // Told and closed at once, never kept.
            connect(g, &QTcpSocket::disconnected, g, &QObject::deleteLater);
            g->write(bajty(glowaOdpowiedzi({503, TypTekstu, 0, true, {}, "Retry-After: 5\r\n"})));
            g->disconnectFromHost();
            continue;
        }
        // Qt keeps no more than a head of what the client sends.
        g->setReadBufferSize(qint64(NajdluzszaGlowa));
        auto p = std::make_unique<Polaczenie>();
        p->gniazdo = g;
        p->od = terazMs();
        polaczenia_.push_back(std::move(p));
        connect(g, &QTcpSocket::readyRead, this, [this, g] {
            if (Polaczenie* c = znajdz(g)) {
                czytaj(*c);
            }
        });
        connect(g, &QTcpSocket::bytesWritten, this, [this, g] {
            if (Polaczenie* c = znajdz(g); c && g->bytesToWrite() == 0) {
                c->czekajacych = 0;
            }
        });
        connect(g, &QTcpSocket::disconnected, this, [this, g] { usun(g); });
        connect(g, &QTcpSocket::errorOccurred, this, [this, g] { usun(g); });
    }
    pilnuj();
    emit polaczenia(int(polaczenia_.size()));
}

void SerwerHttp::czytaj(Polaczenie& p) {
    QTcpSocket* const g = p.gniazdo;
    while (p.stan == Polaczenie::Stan::Czeka) {
        if (p.bufor.size() < qsizetype(NajdluzszaGlowa)) {
            if (p.bufor.isEmpty() && g->bytesAvailable() > 0) {
                p.od = terazMs(); // the head's time runs from its first byte
            }
            p.bufor += g->read(qint64(NajdluzszaGlowa) - p.bufor.size());
        }
        if (p.przedTrescia) {
            const auto tresc = qsizetype(p.przedTrescia->tresc);
            if (p.bufor.size() < tresc) {
                return;
            }
            const Glowa glowa = *p.przedTrescia;
            p.przedTrescia.reset();
            const QByteArray cialo = p.bufor.left(tresc);
            p.bufor.remove(0, tresc);
            p.od = terazMs();
            odpowiedz(p, glowa, cialo);
            continue;
        }
        if (p.bufor.isEmpty()) {
            return;
        }
        const Glowa glowa =
            czytajGlowe(std::string_view(p.bufor.constData(), std::size_t(p.bufor.size())));
        switch (glowa.stan) {
        case Glowa::Stan::Niepelna:
            return;
        case Glowa::Stan::ZaDluga:
            wyslij(p, 431, TypTekstu, {}, false, true);
            return;
        case Glowa::Stan::Bledna:
            wyslij(p, 400, TypTekstu, {}, false, true);
            return;
        case Glowa::Stan::ZaDuzo:
            wyslij(p, 413, TypTekstu, {}, false, true);
            return;
        case Glowa::Stan::Gotowa:
            p.bufor.remove(0, qsizetype(glowa.dlugosc));
            p.od = terazMs();
            if (glowa.tresc > 0) {
                p.przedTrescia = glowa; // its time runs on from the head's
                continue;
            }
            odpowiedz(p, glowa, {});
            break;
        }
    }
    // Whatever a stream or a closing connection is sent is read and dropped.
    if (p.stan != Polaczenie::Stan::NaWyniki && p.stan != Polaczenie::Stan::NaAkcje) {
        g->skip(g->bytesAvailable());
    }
}

void SerwerHttp::odpowiedz(Polaczenie& p, const Glowa& g, const QByteArray& tresc) {
    const bool glowaTylko = g.metoda == "HEAD";
    const Cel cel = rozpoznaj(g.cel, klucz_, kluczPomocnika_);
    const Zasob z = cel.zasob;
    const bool zamknijPo = !g.zostaw;
    if (z == Zasob::Brak) {
        wyslij(p, 404, TypTekstu, bajty(NieMa), glowaTylko, zamknijPo);
        return;
    }
    p.pomocnik = p.pomocnik || cel.pomocnik;
    const bool post = z == Zasob::Akcja;
    if (post ? g.metoda != "POST" : (!glowaTylko && g.metoda != "GET")) {
        wyslijGlowe(p, 405, post ? "Allow: POST\r\n" : "Allow: GET, HEAD\r\n", zamknijPo);
        return;
    }
    switch (z) {
    case Zasob::Strona:
        if (cel.pomocnik) {
            wyslij(p, 200, TypStrony, stronaPomocnika_, glowaTylko, zamknijPo, politykaPomocnika_);
        } else {
            wyslij(p, 200, TypStrony, strona_, glowaTylko, zamknijPo, polityka_);
        }
        return;
    case Zasob::Czas:
        wyslij(p, 200, TypJson,
               "{\"teraz\":" + QByteArray::number(terazMsDokladnie(), 'f', 3) + '}', glowaTylko,
               zamknijPo);
        return;
    case Zasob::Akcja:
        przyjmijAkcje(p, tresc, zamknijPo);
        return;
    case Zasob::Stan:
        wyslij(p, 200, TypJson, stanTeraz(), glowaTylko, zamknijPo);
        return;
    case Zasob::Wyniki:
        odpowiedzWynikami(p, glowaTylko, zamknijPo);
        return;
    case Zasob::Zdarzenia:
        if (!przyjmie(p)) {
            return;
        }
        p.gniazdo->write(bajty(glowaOdpowiedzi({200, TypZdarzen, std::nullopt, true, {}, {}})));
        if (glowaTylko) {
            zamknij(p);
            return;
        }
        // The state at once, then at every change.
        p.stan = Polaczenie::Stan::Strumien;
        p.gniazdo->write("retry: 2000\n\ndata: " + stanTeraz() + "\n\n");
        return;
    case Zasob::Brak:
        return;
    }
}

void SerwerHttp::odpowiedzWynikami(Polaczenie& p, bool glowaTylko, bool zamknijPo) {
    if (wersjaWynikow_ == wersja_) {
        if (saWyniki_) {
            wyslij(p, 200, TypJson, wyniki_, glowaTylko, zamknijPo);
        } else {
            wyslij(p, 404, TypTekstu, bajty(NieMa), glowaTylko, zamknijPo);
        }
        return;
    }
    p.stan = Polaczenie::Stan::NaWyniki;
    p.glowaTylko = glowaTylko;
    p.zostaw = !zamknijPo;
    if (!wynikiZamowione_) {
        wynikiZamowione_ = true;
        emit potrzebneWyniki();
    }
}

void SerwerHttp::wyslijGlowe(Polaczenie& p, int kod, std::string_view dodatkowe, bool zamknijPo) {
    if (!przyjmie(p)) {
        return;
    }
    p.gniazdo->write(bajty(glowaOdpowiedzi({kod, TypTekstu, 0, zamknijPo, {}, dodatkowe})));
    if (zamknijPo) {
        zamknij(p);
    }
}

void SerwerHttp::przyjmijAkcje(Polaczenie& p, const QByteArray& tresc, bool zamknijPo) {
    const QJsonDocument d = QJsonDocument::fromJson(tresc);
    const std::string id = d.object().value(QStringLiteral("id")).toString().toStdString();
    if (!d.isObject() || !poprawnaTozsamosc(id)) {
        wyslij(p, 400, TypJson, "{\"blad\":\"nieprawidłowa akcja\"}", false, zamknijPo);
        return;
    }
    if (!wLimicie(std::string(stronaTozsamosci(id)))) {
        wyslijGlowe(p, 429, "Retry-After: 1\r\n", zamknijPo);
        return;
    }
    p.stan = Polaczenie::Stan::NaAkcje;
    p.zostaw = !zamknijPo;
    p.akcja = ++akcji_;
    emit akcja(p.akcja, tresc);
}

bool SerwerHttp::wLimicie(const std::string& strona) {
    const std::int64_t teraz = terazMs();
    // A page silent for a second is forgotten; so many pages at once are not
    // kept longer than their second either.
    if (limity_.size() > 1024) {
        std::erase_if(limity_, [teraz](const auto& l) { return teraz - l.second.back() >= 1000; });
    }
    std::deque<std::int64_t>& chwile = limity_[strona];
    while (!chwile.empty() && teraz - chwile.front() >= 1000) {
        chwile.pop_front();
    }
    if (chwile.size() >= std::size_t(NajwiecejAkcji)) {
        return false;
    }
    chwile.push_back(teraz);
    return true;
}

bool SerwerHttp::przyjmie(Polaczenie& p, bool odpowiedz) {
    if (p.gniazdo->bytesToWrite() > NajwiecejZaleglych || p.czekajacych >= NajwiecejCzekajacych) {
        przerwij(p);
        return false;
    }
    p.czekajacych += odpowiedz ? 1 : 0;
    return true;
}

// Cut at once, what it was sent dropped; gone from the list once whatever
// is handling it now has returned.
void SerwerHttp::przerwij(Polaczenie& p) {
    QTcpSocket* const g = p.gniazdo;
    usun(g);
    g->abort();
}

void SerwerHttp::wyslij(Polaczenie& p, int kod, std::string_view typ, const QByteArray& tresc,
                        bool glowaTylko, bool zamknijPo, std::string_view polityka) {
    if (!przyjmie(p)) {
        return;
    }
    Odpowiedz o{kod, typ, std::size_t(tresc.size()), zamknijPo, polityka, {}};
    p.gniazdo->write(bajty(glowaOdpowiedzi(o)));
    if (!glowaTylko) {
        p.gniazdo->write(tresc);
    }
    // Handed to the system at once: a client that shut its side after its
    // request is seen closed at the next read, and Qt then drops whatever it
    // still held to write.
    p.gniazdo->flush();
    if (zamknijPo) {
        zamknij(p);
    }
}

void SerwerHttp::zamknij(Polaczenie& p) {
    p.stan = Polaczenie::Stan::Zamykane;
    p.od = terazMs();
    // Unlike abort, this lets what is already written go out first. The record stays in
    // polaczenia_, and so counts towards the limit, until the socket reports its end and usun
    // runs.
    p.gniazdo->disconnectFromHost();
}

// A connection closed or cut is let go only once whatever is handling it has
// returned: a socket closing as it is written to says so at once, in the
// middle of that handling. Its socket lives until then, so that no other
// takes its address meanwhile.
void SerwerHttp::usun(QTcpSocket* gniazdo) {
    Polaczenie* p = znajdz(gniazdo);
    if (!p) {
        return;
    }
    p->usuwane = true;
    p->stan = Polaczenie::Stan::Zamykane;
    gniazdo->disconnect(this);
    QMetaObject::invokeMethod(
        this,
        [this, gniazdo] {
            const auto it =
                std::find_if(polaczenia_.begin(), polaczenia_.end(),
                             [gniazdo](const auto& c) { return c->gniazdo == gniazdo; });
            if (it == polaczenia_.end()) {
                return; // switched off meanwhile, which let it go itself
            }
            gniazdo->deleteLater();
            polaczenia_.erase(it);
            pilnuj();
            emit polaczenia(int(polaczenia_.size()));
        },
        Qt::QueuedConnection);
}

// Once a second while anyone is connected; no timer at all otherwise, so a
// server nobody uses never wakes the program.
void SerwerHttp::pilnuj() {
    if (polaczenia_.empty()) {
        delete przeglad_;
        przeglad_ = nullptr;
        return;
    }
    // A running timer is left alone, so new connections do not keep putting off its next tick.
    if (!przeglad_) {
        przeglad_ = new QTimer(this);
        przeglad_->setInterval(1000);
        przeglad_->setTimerType(Qt::CoarseTimer);
        connect(przeglad_, &QTimer::timeout, this, &SerwerHttp::przegladaj);
        przeglad_->start();
    }
}

void SerwerHttp::przegladaj() {
    const std::int64_t teraz = terazMs();
    std::vector<QTcpSocket*> doZamkniecia;
    std::vector<QTcpSocket*> doPrzerwania;
    for (auto& p : polaczenia_) {
        const std::int64_t minelo = teraz - p->od;
        switch (p->stan) {
        case Polaczenie::Stan::Czeka:
            if ((!p->bufor.isEmpty() || p->przedTrescia) && minelo > czasy_.naGlowe) {
                doZamkniecia.push_back(p->gniazdo); // a head that never ends
            } else if (p->bufor.isEmpty() && minelo > czasy_.bezczynnosc) {
                doPrzerwania.push_back(p->gniazdo);
            }
            break;
        case Polaczenie::Stan::Strumien:
            if (p->gniazdo->bytesToWrite() > NajwiecejZaleglych) {
                doPrzerwania.push_back(p->gniazdo);
            } else if (minelo > czasy_.podtrzymanie) {
                p->gniazdo->write(": \n\n");
                p->od = teraz;
            }
            break;
        case Polaczenie::Stan::NaWyniki:
        case Polaczenie::Stan::NaAkcje:
            break;
        case Polaczenie::Stan::Zamykane:
            if (minelo > czasy_.naGlowe) {
                doPrzerwania.push_back(p->gniazdo); // a client that reads nothing
            }
            break;
        }
    }
    for (QTcpSocket* g : doZamkniecia) {
        if (Polaczenie* p = znajdz(g)) {
            wyslij(*p, 408, TypTekstu, {}, false, true);
        }
    }
    for (QTcpSocket* g : doPrzerwania) {
        g->abort();
        usun(g);
    }
}

} // namespace czasomer::siec
