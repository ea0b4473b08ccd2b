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
    };

    virtual ~Serwer() = default;
    // The server's object: moved to its thread, and every call below made
    // on that thread (QMetaObject::invokeMethod on it).
    virtual QObject& obiekt() = 0;
    // Serving on `port` under `klucz` (told by `wlaczony`), and no longer.
    virtual void wlacz(quint16 port, const QByteArray& klucz) = 0;
    virtual void wylacz() = 0;
    virtual void ustawKlucz(const QByteArray& klucz) = 0;
    // The state and the results, each with the version the page is told.
    virtual void ustawStan(const QByteArray& stan, quint64 wersja) = 0;
    virtual void ustawWyniki(const QByteArray& wyniki, quint64 wersja) = 0;
    // Milliseconds for a request's head and for a connection idle.
    virtual void ustawCzasy(int naGlowe, int bezczynnosc) = 0;
};

// What the module exports, by this name: a new server of the page `strona`.
using FabrykaSerwera = Serwer* (*)(const QByteArray& strona, Serwer::Sluchacz sluchacz);
inline constexpr const char* NazwaFabrykiSerwera = "czasomerSerwer";

} // namespace czasomer::siec
