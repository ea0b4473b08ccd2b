/*
 * Keeps the results of timed runs in a database and sets the current run beside them as records,
 * previous times and grades. A change of the start list goes through wczytajRekordy(), which only
 * drops what was read; przeczytaj() fetches events and norms at the next question, and
 * przygotujRekordy() counts the records from them. Changes among the presses reach sprawdzNowe(),
 * which announces beaten records. The identities, the start list and the model's results share one
 * index per competitor. Saving, deleting or putting back an event ends in wczytajRekordy(), so
 * that later answers rest on the new contents.
 */
#include "historia.h"

#include "core/meta.h"
#include "core/wyniki.h"
#include "model/plik_ustawien.h"
#include "pliki/normy_csv.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>

#include <algorithm>
#include <chrono>

namespace czasomer::historia {

Historia::Historia(const ui::ModelPrzebiegu& model, QString sciezka, QObject* rodzic)
    : QObject(rodzic), model_(model), sciezka_(std::move(sciezka)) {
    {
        const QSettings u(ui::plikUstawien(), QSettings::IniFormat);
        const QString baza = u.value(QStringLiteral("historia/serwer/baza")).toString();
        // The database name alone decides: with it empty, host, port and user are ignored and the
        // SQLite file is used.
        if (!baza.isEmpty()) {
            serwer_ = BazaHistorii::Serwer{
                u.value(QStringLiteral("historia/serwer/host")).toString(),
                u.value(QStringLiteral("historia/serwer/port")).toInt(), baza,
                u.value(QStringLiteral("historia/serwer/uzytkownik")).toString()};
        }
    }
    connect(&model_, &ui::ModelPrzebiegu::listaZmieniona, this, &Historia::wczytajRekordy);
    connect(&model_, &ui::ModelPrzebiegu::zapisy, this, &Historia::sprawdzNowe);
    // Fills the identities for the list the model already holds, since the signal tells only of
    // later changes.
    wczytajRekordy();
}

Historia::~Historia() = default;

bool Historia::jest() const {
    return serwer_ || QFile::exists(sciezka_);
}

// Opens once and keeps the connection; after a failure baza_ stays empty, so the next call tries
// again. Callers judge success by the pointer, not by `blad`, which may also carry a remark from a
// successful opening.
BazaHistorii* Historia::baza(QString& blad) const {
    if (!baza_ && serwer_) {
        baza_ = BazaHistorii::otworzSerwer(*serwer_, blad);
    } else if (!baza_) {
        QString uwaga;
        baza_ = BazaHistorii::otworz(sciezka_, blad, uwaga);
        if (baza_ && !uwaga.isEmpty()) {
            blad = uwaga; // told once, with whatever follows
        }
    }
    return baza_.get();
}

const SzczegolyRekordu* Historia::startBiegu() const {
    const Pomiar& p = model_.pomiar();
    return p.IloscCzasow() == 0 ? nullptr : &p.Szczegoly()[std::size_t(model_.meta().poczatek())];
}

std::string Historia::dataStartu() const {
    const SzczegolyRekordu* start = startBiegu();
    if (!start) {
        return {};
    }
    // The wall clock now, less the time since the first press.
    const auto odStartu = std::chrono::steady_clock::now().time_since_epoch() -
                          std::chrono::nanoseconds(start->chwilaNs);
    // Going back from now gives the right day past midnight: a run started at 23:58 and saved at
    // 0:10 is 12 minutes old, so it is dated the day before.
    const QDateTime wtedy = QDateTime::currentDateTime().addMSecs(
        -std::chrono::duration_cast<std::chrono::milliseconds>(odStartu).count());
    return wtedy.date().toString(Qt::ISODate).toStdString();
}

// Joins the two numbers with a space, so 5000 and 700 give "5000 700". przygotujRekordy() compares
// this text with the stored keys to find the run's own copy.
std::string Historia::klucz() const {
    const SzczegolyRekordu* start = startBiegu();
    return start ? std::to_string(start->chwilaNs) + ' ' + std::to_string(start->czasDniaUs)
                 : std::string();
}

// The norms stay, for they do not depend on the list. Resetting biegRekordow_ makes
// przygotujRekordy() count again even when the run is the same.
void Historia::wczytajRekordy() {
    tozsamosci_ = tozsamosciListy(model_.przebieg().lista());
    przeczytana_ = false;
    biegRekordow_.reset();
    emit rekordyZmienione();
}

void Historia::przeczytaj() const {
    if (przeczytana_) {
        return;
    }
    // Set before the reading, so that after a failed opening this method does not try again until
    // wczytajRekordy() clears the flag.
    przeczytana_ = true;
    historia_.clear();
    const ListaStartowa& lista = model_.przebieg().lista();
    QString blad;
    // Nothing is made for reading: without its file there is no history.
    if (!jest() || !baza(blad)) {
        return;
    }
    if (!lista.pusta()) {
        historia_ = baza_->historia(lista.nazwaZawodow(), blad);
    }
    // Norms are read once for the whole session, but only after jest() held: with no file yet the
    // flag stays false, and a later reading looks again.
    if (!normyPrzeczytane_) {
        normyPrzeczytane_ = true;
        if (const auto csv = baza_->normy(blad)) {
            normy_ = czytajNormy(*csv).normy;
        }
    }
}

void Historia::przygotujRekordy() const {
    przeczytaj();
    // Counted again only when the run is another: a cell of the results
    // asks at every paint.
    const SzczegolyRekordu* start = startBiegu();
    const std::pair<std::int64_t, std::int64_t> bieg =
        start ? std::pair(start->chwilaNs, start->czasDniaUs)
              : std::pair<std::int64_t, std::int64_t>();
    // An empty biegRekordow_ equals no pair, so the first pass after a reset counts; having no run
    // is held as (0, 0) and counted once too.
    if (biegRekordow_ == bieg) {
        return;
    }
    biegRekordow_ = bieg;
    const std::string k = klucz();
    // The run now beside every other event of its name.
    std::optional<std::int64_t> pomin;
    bool inne = false;
    for (const ZawodyHistorii& z : historia_) {
        // The run's own saved copy is left out, or a result would be compared with itself. When
        // the only stored event is this very run, `inne` stays false and there are no records to
        // show.
        if (z.klucz == k) {
            pomin = z.id;
        } else {
            inne = true;
        }
    }
    saRekordy_ = inne;
    rekordy_ =
        RekordyHistorii(historia_, model_.przebieg().lista().nazwaZawodow(), "9999-12-31", pomin);
}

void Historia::sprawdzNowe(const ui::ZmianaZapisow& zmiana) {
    // A press that numbers no one and starts no one changes no result; without
    // records to beat, the results are not even read.
    if (zmiana.dopisane) {
        const auto& sz = model_.pomiar().Szczegoly();
        if (std::all_of(sz.begin() + zmiana.od, sz.end(),
                        [](const SzczegolyRekordu& r) { return r.numer == 0 && !startuje(r); })) {
            return;
        }
    }
    if (!saRekordy()) {
        return;
    }
    const Wyniki& w = model_.wyniki();
    const ListaStartowa& lista = model_.przebieg().lista();
    for (const std::uint32_t i : w.zmienieni()) {
        if (i < lista.zawodnicy().size() && porownanie(i).nowyRekord) {
            const Zawodnik& z = lista.zawodnicy()[i];
            emit nowyRekord(QStringLiteral(u"Rekord życiowy! %1 %2, %3")
                                .arg(z.numer)
                                .arg(QString::fromStdString(z.nazwisko),
                                     QString::fromStdString(
                                         tekstRekordu(w.wynik(i).dziesiate, model_.ustawienia()))));
        }
    }
}

bool Historia::saOceny() const {
    przeczytaj();
    return !normy_.empty();
}

bool Historia::saRekordy() const {
    przygotujRekordy();
    return saRekordy_;
}

Porownanie Historia::porownanie(std::size_t zawodnik) const {
    przygotujRekordy();
    if (zawodnik >= tozsamosci_.size() || zawodnik >= model_.wyniki().ile()) {
        return {};
    }
    const Wyniki::Wynik& w = model_.wyniki().wynik(zawodnik);
    return rekordy_.porownaj(tozsamosci_[zawodnik], w.grupa == Wyniki::Grupa::Ukonczyl
                                                        ? std::optional(w.dziesiate)
                                                        : std::nullopt);
}

std::vector<Pozycja> Historia::lista(QString& blad) const {
    if (!jest()) {
        return {};
    }
    BazaHistorii* b = baza(blad);
    return b ? b->lista(blad) : std::vector<Pozycja>{};
}

std::optional<Zawody> Historia::wczytaj(std::int64_t id, QString& blad) const {
    BazaHistorii* b = baza(blad);
    return b ? b->wczytaj(id, blad) : std::nullopt;
}

Zapis Historia::usun(std::int64_t id) {
    QString blad;
    BazaHistorii* b = baza(blad);
    // The whole event is read before it is deleted, because the copy for putting it back is made
    // from it. If the reading fails, nothing is deleted.
    std::optional<Zawody> z = b ? b->wczytaj(id, blad) : std::nullopt;
    if (!z || !b->usun(id, blad)) {
        return {false, QStringLiteral(u"Nie usunięto zawodów z historii. ") + blad};
    }
    usuniete_.push_back(std::move(*z));
    wczytajRekordy();
    return {true, QStringLiteral(u"Usunięto z historii zawody z %1.")
                      .arg(QString::fromStdString(usuniete_.back().data))};
}

Zapis Historia::przywrocUsuniete() {
    if (usuniete_.empty()) {
        return {false, QStringLiteral(u"Nie ma usuniętych zawodów do przywrócenia.")};
    }
    QString blad;
    BazaHistorii* b = baza(blad);
    // The latest deleted comes back first. Its copy is dropped only after the save, so a failure
    // leaves it for another try.
    if (!b || !b->zapisz(usuniete_.back(), blad)) {
        return {false, QStringLiteral(u"Nie przywrócono zawodów do historii. ") + blad};
    }
    const std::string data = usuniete_.back().data;
    usuniete_.pop_back();
    wczytajRekordy();
    return {
        true,
        QStringLiteral(u"Przywrócono do historii zawody z %1.").arg(QString::fromStdString(data))};
}

Zapis Historia::ustawNormy(const std::string& bajty) {
    // Parsed first, so that a file with an error does not replace the norms kept. What is stored
    // is the file's bytes, which przeczytaj() parses again with the same function.
    const OdczytNorm o = czytajNormy(bajty);
    if (!o.blad.empty()) {
        return {false,
                QStringLiteral(u"Nie wczytano norm: ") + QString::fromStdString(o.blad) + u'.'};
    }
    QString blad;
    BazaHistorii* b = baza(blad);
    if (!b || !b->zapiszNormy(bajty, blad)) {
        return {false, QStringLiteral(u"Nie zapisano norm. ") + blad};
    }
    normy_ = o.normy;
    normyPrzeczytane_ = true;
    emit rekordyZmienione();
    QString tekst = QStringLiteral(u"Wczytano norm: %1.").arg(o.normy.size());
    for (const std::string& u : o.uwagi) {
        tekst += u'\n' + QString::fromStdString(u);
    }
    return {true, tekst};
}

// normy_ is used as it stands, so call saOceny() first, as dodatki() does; that call reads the
// norms from the database.
std::string Historia::ocena(std::size_t zawodnik) const {
    const ListaStartowa& lista = model_.przebieg().lista();
    if (zawodnik >= lista.zawodnicy().size() || zawodnik >= model_.wyniki().ile()) {
        return {};
    }
    const Wyniki::Wynik& w = model_.wyniki().wynik(zawodnik);
    if (w.grupa != Wyniki::Grupa::Ukonczyl) {
        return {};
    }
    return czasomer::ocena(normy_, lista.zawodnicy()[zawodnik], lista, QDate::currentDate().year(),
                           w.dziesiate)
        .value_or(std::string());
}

std::vector<WpisZawodnika> Historia::zawodnika(std::size_t zawodnik, QString& blad) const {
    if (zawodnik >= tozsamosci_.size() || tozsamosci_[zawodnik].empty() || !jest()) {
        return {};
    }
    BazaHistorii* b = baza(blad);
    return b ? b->zawodnik(tozsamosci_[zawodnik], blad) : std::vector<WpisZawodnika>{};
}

DodatkiHistorii Historia::dodatki() const {
    DodatkiHistorii d{saRekordy(), saOceny(), {}, {}};
    for (std::size_t i = 0; i < model_.wyniki().ile(); ++i) {
        // Both lists get one entry per result even when nothing is known: three competitors
        // without norms give three empty grades, so an index still means the same competitor.
        d.rekordy.push_back(d.saRekordy ? porownanie(i) : Porownanie{});
        d.oceny.push_back(d.saOceny ? ocena(i) : std::string());
    }
    return d;
}

Zapis Historia::zapisz() {
    const ListaStartowa& lista = model_.przebieg().lista();
    if (lista.pusta()) {
        return {false, QStringLiteral(u"Nie ma listy startowej: historia zapisuje wyniki "
                                      u"zawodników z listy.")};
    }
    Zawody z;
    z.klucz = klucz();
    z.data = dataStartu();
    if (z.klucz.empty()) {
        return {false, QStringLiteral(u"Nie ma jeszcze wyników do zapisania w historii.")};
    }
    z.nazwa = lista.nazwaZawodow();
    const Wyniki& wyniki = model_.wyniki();
    for (std::size_t i = 0; i < lista.zawodnicy().size() && i < wyniki.ile(); ++i) {
        const Zawodnik& zw = lista.zawodnicy()[i];
        const Wyniki::Wynik& w = wyniki.wynik(i);
        // Competitors who did not finish are stored too, with their laps and status but without
        // times.
        const bool czas = w.grupa == Wyniki::Grupa::Ukonczyl;
        z.wyniki.push_back({tozsamosci_[i], zw.numer, zw.nazwisko, zw.kategoria, w.okrazen,
                            czas ? std::optional(w.czasNs) : std::nullopt,
                            czas ? std::optional(w.dziesiate) : std::nullopt,
                            std::string(skrotStatusu(zw.status)), w.miejsce});
    }
    QString blad;
    BazaHistorii* b = baza(blad);
    // After a successful opening `blad` holds a remark if anything; it is taken aside before
    // zapisz() may write there, and is told along with the success.
    QString uwaga = b ? blad : QString();
    if (!b || !b->zapisz(z, blad)) {
        return {false, QStringLiteral(u"Nie zapisano do historii. ") + blad};
    }
    wczytajRekordy();
    const QString nazwa = z.nazwa.empty() ? QStringLiteral(u"zawody bez nazwy")
                                          : u'„' + QString::fromStdString(z.nazwa) + u'”';
    return {true, (uwaga.isEmpty() ? QString() : uwaga + u' ') +
                      QStringLiteral(u"Zapisano do historii: %1, %2, zawodników: %3.")
                          .arg(nazwa, QString::fromStdString(z.data))
                          .arg(z.wyniki.size())};
}

} // namespace czasomer::historia
