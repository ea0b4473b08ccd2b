/*
 * Carries a termination signal from its handler, where very little may be called, to the Qt event
 * loop as one byte through a socket pair.
 */
#include "sygnaly.h"

#include "platforma.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace czasomer::ui {

namespace {

int gniazda[2] = {-1, -1};
std::atomic<bool> otrzymany{false};

void obsluga(int sygnal) {
    // The second signal exits here with 128 plus its number, so 143 for SIGTERM (15).
    if (otrzymany.exchange(true)) {
        ::_exit(128 + sygnal);
    }
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(gniazda[1], &c, 1);
}

} // namespace

void przechwycSygnaly() {
    // Repeated calls change nothing. If no pair can be made, the signals keep their former action.
    if (gniazda[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gniazda) != 0) {
        return;
    }
    struct sigaction akcja {};
    akcja.sa_handler = obsluga;
    sigemptyset(&akcja.sa_mask);
    akcja.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(s, &akcja, nullptr);
    }
}

void koniecNaSygnal(QObject* rodzic) {
    przechwycSygnaly();
    if (gniazda[0] < 0) {
        return;
    }
    // A byte written earlier still waits in the socket, so the notifier fires for it too.
    auto* powiadamiacz = new QSocketNotifier(gniazda[0], QSocketNotifier::Read, rodzic);
    QObject::connect(powiadamiacz, &QSocketNotifier::activated, rodzic, [powiadamiacz] {
        char c = 0;
        [[maybe_unused]] const auto n = ::read(gniazda[0], &c, 1);
        powiadamiacz->setEnabled(false);
        natychmiastowyKoniec();
    });
}

bool koniecZazadany() {
    return otrzymany.load();
}

} // namespace czasomer::ui
