#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QObject;

namespace czasomer::siec {

// The HTTP server as the sharing sees it. It lives in the module "siec"
// (model/moduly.h), loaded when sharing is first switched on, so that Qt
// Network is not even mapped before; it runs on a thread of its own.
class Serwer {
public:
    // What the server tells, on its own thread.
    struct Sluchacz {
        std::function<void(quint16 port, const QString& blad)> wlaczony;
        std::function<void()> potrzebneWyniki;
        std::function<void(int ile)> polaczenia;
        // A helper's action: the JSON body of a POST under the helpers' key,
        // answered by odpowiedzAkcji() with the same `nr`.
        std::function<void(quint64 nr, const QByteArray& tresc)> akcja;
    };

    virtual ~Serwer() = default;
    // The server's object: moved to its thread, and every call below made
    // on that thread (QMetaObject::invokeMethod on it).
    virtual QObject& obiekt() = 0;
    // Serving on `port` under `klucz` (told by `wlaczony`), and no longer.
    virtual void wlacz(quint16 port, const QByteArray& klucz) = 0;
    virtual void wylacz() = 0;
    virtual void ustawKlucz(const QByteArray& klucz) = 0;
    // The helpers' key; empty: helpers are off. The pages opened with the
    // key before stop at once.
    virtual void ustawKluczPomocnika(const QByteArray& klucz) = 0;
    // The answer to action `nr`: its status and its JSON.
    virtual void odpowiedzAkcji(quint64 nr, int kod, const QByteArray& json) = 0;
    // The state and the results, each with the version the page is told.
    virtual void ustawStan(const QByteArray& stan, quint64 wersja) = 0;
    virtual void ustawWyniki(const QByteArray& wyniki, quint64 wersja) = 0;
    // Milliseconds for a request's head and for a connection idle.
    virtual void ustawCzasy(int naGlowe, int bezczynnosc) = 0;
};

// What the module exports, by this name: a new server of the readout's page
// `strona` and the helper's page `stronaPomocnika`.
using FabrykaSerwera = Serwer* (*)(const QByteArray& strona, const QByteArray& stronaPomocnika,
                                   Serwer::Sluchacz sluchacz);
inline constexpr const char* NazwaFabrykiSerwera = "czasomerSerwer";

} // namespace czasomer::siec
