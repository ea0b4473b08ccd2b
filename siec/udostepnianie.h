#pragma once

#include "core/historia.h"
#include "model/model_przebiegu.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace czasomer::siec {

class Serwer;

// "Udostępnij w sieci": the big readout served over HTTP to phones and other
// screens on the local network. It follows the run's model on the user
// interface's thread and hands each new state to the server, which runs on a
// thread of its own. Kept in czasomer.conf: siec/wlaczona, siec/port and
// siec/klucz (32 lowercase hex digits of the system's random source; any
// other text there is replaced by a new key).
//
// Helpers ("Pomocnicy"), off by default: with siec/pomocnicy a second link,
// under siec/klucz_pomocnika (made as the first), opens the helper's page,
// whose taps, numbers and wave starts are carried out by the program's
// commands (ustawWykonawce).
class Udostepnianie : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Udostepnianie)

public:
    static constexpr quint16 DomyslnyPort = 8765;

    // `plik`: the settings file; the page's bytes from the program's resources.
    Udostepnianie(const ui::ModelPrzebiegu& model, QString plik, QObject* rodzic = nullptr);
    ~Udostepnianie() override;

    bool wlaczone() const { return wlaczone_; }
    quint16 port() const { return port_; }
    const QString& klucz() const { return klucz_; }
    // Why the port could not be opened; empty when served (or off).
    const QString& blad() const { return blad_; }
    // Serving on `port`; the choice kept for the next run.
    void wlacz(quint16 port);
    void wylacz();
    // A new key: the links given so far stop working.
    void nowyKlucz();
    // As the settings say: on at the program's start when it was on.
    void wedlugUstawien();

    // Helpers may record: their key is served while sharing is on.
    bool pomocnicy() const { return pomocnicy_; }
    const QString& kluczPomocnika() const { return kluczPomocnika_; }
    void ustawPomocnikow(bool tak);
    // A new helpers' key: every helper's page stops at once.
    void nowyKluczPomocnika();
    // What carries out a helper's action (the program's commands).
    using Wykonawca = std::function<OdpowiedzPomocnikowi(const AkcjaPomocnika&)>;
    void ustawWykonawce(Wykonawca wykonawca) { wykonawca_ = std::move(wykonawca); }
    // What the history adds to the results the pages are told.
    void ustawDodatkiWynikow(std::function<DodatkiHistorii()> dodatki) {
        dodatki_ = std::move(dodatki);
    }
    // The results read otherwise than the run alone tells (the history's records).
    void wynikiZmienione();

    // A link for each address of the machine (IPv4 first, loopback last).
    QStringList linki() const;
    int polaczen() const { return polaczen_; }
    // The server's time-outs (tests shorten them).
    void ustawCzasy(int naGloweMs, int bezczynnoscMs);

signals:
    // Switched on or off, a port opened or refused, a new key.
    void zmienione();
    void polaczeniaZmienione(int ile);

private:
    void wyslijStan();
    void wyslijKluczPomocnika();
    // A helper's action `nr` from the server, carried out and answered.
    void wykonajAkcje(quint64 nr, const QByteArray& tresc);
    void wyslijWyniki();
    void zapisz() const;
    void poWlaczeniu(quint16 port, const QString& blad);
    bool przygotujSerwer();

    const ui::ModelPrzebiegu& model_;
    QString plik_;
    QThread watek_;
    Serwer* serwer_ = nullptr;
    std::optional<std::pair<int, int>> czasy_;
    bool wlaczone_ = false;
    quint16 port_ = DomyslnyPort;
    QString klucz_;
    bool pomocnicy_ = false;
    QString kluczPomocnika_;
    Wykonawca wykonawca_;
    std::function<DodatkiHistorii()> dodatki_;
    QString blad_;
    std::uint64_t wersja_ = 1;
    int polaczen_ = 0;
};

// 16 bytes of the system's random source as 32 lowercase hex digits.
QString losowyKlucz();

} // namespace czasomer::siec
