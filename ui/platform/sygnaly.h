#pragma once

#include <QObject>

namespace czasomer::ui {

// SIGTERM, SIGINT and SIGHUP (a log-out) end the program as "Wyjście" does,
// from the event loop, so that the journal is flushed and a save under way
// finishes; a second such signal ends it at once.
//
// przechwycSygnaly() takes them over; called first thing in main, so that no
// signal meets the default action. One that comes before the event loop can
// take it waits for koniecNaSygnal(), which hands it to the event loop of
// `rodzic`'s thread; koniecZazadany() tells the code between the two.
void przechwycSygnaly();
void koniecNaSygnal(QObject* rodzic);
bool koniecZazadany();

} // namespace czasomer::ui
