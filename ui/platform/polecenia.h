#pragma once

#include "core/zegar.h"

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace czasomer::ui {

// The program's desktop file id, which is also the session-bus name that a
// running copy owns and, with its dots as slashes, the path of its object.
QString identyfikatorPulpitu();

// What another process may ask of the running copy.
enum class Polecenie { Zapis, Zatrzymaj, Pokaz };

// The running copy's side: the session-bus name of the desktop file id and,
// under it, org.freedesktop.Application, whose actions "zapis", "zatrzymaj"
// and "pokaz" press "Start / Zapis", stop the run and raise the window. A
// copy that finds the name taken (another copy runs) or no bus at all goes
// on without it.
// Whether a copy of the program owns the session-bus name (this one's
// SerwerPolecen included).
bool dzialaInnaKopia();

class SerwerPolecen : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
    Q_DISABLE_COPY(SerwerPolecen)

public:
    explicit SerwerPolecen(QObject* rodzic = nullptr);
    ~SerwerPolecen() override;

    bool wlasciciel() const { return wlasciciel_; }
    // Reads a start list file that Open names, at once: nothing when it was
    // taken, else the reason, which goes back to the caller.
    void ustawOtwieranie(std::function<std::optional<QString>(const QString&)> otwieranie) {
        otwieranie_ = std::move(otwieranie);
    }

signals:
    // The sender's moment, when it sent one: read on this machine's monotonic
    // clock first thing in the sending process.
    void polecenie(czasomer::ui::Polecenie polecenie,
                   std::optional<czasomer::ChwilaPolecenia> chwila);

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap& dane);
    Q_SCRIPTABLE void Open(const QStringList& adresy, const QVariantMap& dane);
    Q_SCRIPTABLE void ActivateAction(const QString& nazwa, const QVariantList& parametry,
                                     const QVariantMap& dane);

private:
    bool wlasciciel_ = false;
    std::function<std::optional<QString>(const QString&)> otwieranie_;
};

// The sending side, for the command line: the action to the copy that owns the
// name, with the moment the sender read. Nothing when no copy runs; otherwise
// whether the copy took it (a reason goes to standard error when it did not).
std::optional<bool> wyslijPolecenie(Polecenie polecenie, ChwilaPolecenia chwila);
// The same for a start list file to read: the copy's answer comes within 3 s,
// its reason for refusing the file on standard error.
std::optional<bool> wyslijPlik(const QString& plik);

} // namespace czasomer::ui
