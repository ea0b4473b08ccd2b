#pragma once

#include "http.h"
#include "serwer.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace czasomer::siec {

// The readout served over HTTP, on a thread of its own: the user interface
// hands it each new state and goes on; the sockets, the limits and the
// streams are handled here, off the path of a press.
//
// GET and HEAD under /<key>/: the page, stan.json, the event stream
// (zdarzenia) and the results (wyniki); under the helpers' key the same with
// the helper's page, and besides the clock (czas) and the actions (akcja,
// POST only, a JSON body of at most 1 KiB, at most NajwiecejAkcji a second
// from one page: 429 beyond). One 404 for anything else. At most
// NajwiecejPolaczen connections (503 beyond), heads of at most 8 KiB (431),
// no other bodies (400); a head not sent in time (408) and a connection idle too
// long are closed, and so is any connection whose client stops reading its
// answers. A client that has sent its request and shut its side of the
// connection gets its answer all the same.
class SerwerHttp : public QObject, public Serwer {
    Q_OBJECT
    Q_DISABLE_COPY(SerwerHttp)

public:
    static constexpr int NajwiecejPolaczen = 200;
    // Milliseconds: a head must arrive within the first; a connection with no
    // request in it is closed after the second; a stream gets a comment line
    // after the third of silence, so that a peer gone away is found.
    struct Czasy {
        int naGlowe = 10'000;
        int bezczynnosc = 30'000;
        int podtrzymanie = 25'000;
    };
    // A connection whose client leaves this much unread, or this many
    // answers, is closed before another answer is queued: a client that
    // sends and never reads costs no more than this.
    static constexpr qint64 NajwiecejZaleglych = 64 * 1024;
    static constexpr int NajwiecejCzekajacych = 16;
    // A helper's page may send this many actions in any second.
    static constexpr int NajwiecejAkcji = 20;

    explicit SerwerHttp(QByteArray strona, QByteArray stronaPomocnika = {},
                        QObject* rodzic = nullptr);
    ~SerwerHttp() override;

    QObject& obiekt() override { return *this; }
    // These run on the server's thread; call them queued from elsewhere.
    // Listens on every address (IPv6 and IPv4); `wlaczony` tells how it went.
    Q_INVOKABLE void wlacz(quint16 port, const QByteArray& klucz) override;
    // Stops listening and closes every connection.
    Q_INVOKABLE void wylacz() override;
    Q_INVOKABLE void ustawKlucz(const QByteArray& klucz) override;
    Q_INVOKABLE void ustawKluczPomocnika(const QByteArray& klucz) override;
    Q_INVOKABLE void odpowiedzAkcji(quint64 nr, int kod, const QByteArray& json) override;
    // The state as a JSON object without its closing brace: the server adds
    // its monotonic time ("teraz", in ms) as it sends it. `wersja` counts the
    // changes that may change the results.
    Q_INVOKABLE void ustawStan(const QByteArray& stan, quint64 wersja) override;
    // The results of that version; empty: there is no start list.
    Q_INVOKABLE void ustawWyniki(const QByteArray& wyniki, quint64 wersja) override;
    void ustawCzasy(Czasy c) { czasy_ = c; }
    void ustawCzasy(int naGlowe, int bezczynnosc) override {
        czasy_.naGlowe = naGlowe;
        czasy_.bezczynnosc = bezczynnosc;
    }

    // Milliseconds of the monotonic clock the state's moments are on.
    static std::int64_t terazMs();
    // The same to the microsecond, as the helpers' clock tells it.
    static double terazMsDokladnie();

signals:
    // `blad` empty: listening on `port`.
    void wlaczony(quint16 port, const QString& blad);
    // A client asked for results newer than those given.
    void potrzebneWyniki();
    void polaczenia(int ile);
    // A helper's action to carry out, answered by odpowiedzAkcji(nr, ...).
    void akcja(quint64 nr, const QByteArray& tresc);

private:
    struct Polaczenie;
    void nowe();
    void czytaj(Polaczenie& p);
    // Whether one more answer may be queued; else the connection is cut.
    bool przyjmie(Polaczenie& p, bool odpowiedz = true);
    void przerwij(Polaczenie& p);
    void odpowiedz(Polaczenie& p, const Glowa& g, const QByteArray& tresc);
    void odpowiedzWynikami(Polaczenie& p, bool glowaTylko, bool zamknijPo);
    // An answer of a head alone, with its further header lines.
    void wyslijGlowe(Polaczenie& p, int kod, std::string_view dodatkowe, bool zamknijPo);
    void przyjmijAkcje(Polaczenie& p, const QByteArray& tresc, bool zamknijPo);
    // Whether the page of this identity may send one more action now.
    bool wLimicie(const std::string& strona);
    void wyslij(Polaczenie& p, int kod, std::string_view typ, const QByteArray& tresc,
                bool glowaTylko, bool zamknij, std::string_view polityka = {});
    void zamknij(Polaczenie& p);
    void usun(QTcpSocket* gniazdo);
    void przegladaj();
    void pilnuj();
    QByteArray stanTeraz() const;
    Polaczenie* znajdz(QTcpSocket* gniazdo);

    QByteArray strona_;
    std::string polityka_;
    QByteArray stronaPomocnika_;
    std::string politykaPomocnika_;
    std::string kluczPomocnika_;
    quint64 akcji_ = 0;
    // Each page's latest actions' moments (ms), for NajwiecejAkcji.
    std::unordered_map<std::string, std::deque<std::int64_t>> limity_;
    QTcpServer* serwer_ = nullptr;
    QTimer* przeglad_ = nullptr;
    std::string klucz_;
    QByteArray stan_;
    quint64 wersja_ = 0;
    QByteArray wyniki_;
    quint64 wersjaWynikow_ = 0;
    bool saWyniki_ = false;
    bool wynikiZamowione_ = false;
    Czasy czasy_;
    std::vector<std::unique_ptr<Polaczenie>> polaczenia_;
};

} // namespace czasomer::siec
