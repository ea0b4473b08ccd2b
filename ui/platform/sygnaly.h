#pragma once

#include <QObject>

namespace czasomer::ui {

// SIGTERM, SIGINT and SIGHUP (a log-out) end the program as "Wyjście" does,
// from the event loop, so that the journal is flushed and a save under way
// finishes; a second such signal ends it at once.
void koniecNaSygnal(QObject* rodzic);

} // namespace czasomer::ui
