// The server module: what the sharing loads when it is first switched on.
#include "serwer_http.h"

extern "C" Q_DECL_EXPORT czasomer::siec::Serwer*
czasomerSerwer(const QByteArray& strona, const QByteArray& stronaPomocnika,
               czasomer::siec::Serwer::Sluchacz sluchacz) {
    using czasomer::siec::SerwerHttp;
    auto* serwer = new SerwerHttp(strona, stronaPomocnika);
    // Told where they are emitted, on the server's thread.
    QObject::connect(serwer, &SerwerHttp::wlaczony, serwer, sluchacz.wlaczony);
    QObject::connect(serwer, &SerwerHttp::potrzebneWyniki, serwer, sluchacz.potrzebneWyniki);
    QObject::connect(serwer, &SerwerHttp::polaczenia, serwer, sluchacz.polaczenia);
    QObject::connect(serwer, &SerwerHttp::akcja, serwer, sluchacz.akcja);
    return serwer;
}
