/*
 * Keeps events, their results and one text of norms in SQL tables, either in an SQLite file or on
 * a PostgreSQL server. otworz and otworzSerwer register a named Qt connection, prepare the tables
 * and hand the name to a new object; the methods look the connection up by that name, and the
 * destructor removes it. Writers run in one transaction and leave through odrzuc on failure, so a
 * half-made change is rolled back. Readers return an empty result and fill blad on failure, but do
 * not clear blad on success, so callers should pass it in empty.
 */
#include "baza_historii.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace czasomer::historia {

namespace {

// The databases' result codes, as Qt tells them. SQLite's busy and locked;
// PostgreSQL's lock not available (lock_timeout).
bool zajeta(const QSqlError& e) {
    return e.nativeErrorCode() == u"5" || e.nativeErrorCode() == u"6" ||
           e.nativeErrorCode() == u"55P03";
}
// The codes that let otworz put the file aside and begin a new one; any other error leaves the
// file where it is.
bool uszkodzona(const QSqlError& e) {
    return e.nativeErrorCode() == u"11" || e.nativeErrorCode() == u"26";
}

QString powod(const QSqlError& e) {
    // The 5 s in this message is the busy timeout set in otworz and the lock_timeout set in
    // otworzSerwer; the three have to change together.
    if (zajeta(e)) {
        return QStringLiteral(u"Baza historii jest zajęta przez inny program dłużej niż 5 s. "
                              u"Zawody zostały w dzienniku: zapisz je do historii później.");
    }
    if (e.nativeErrorCode() == u"14") {
        return QStringLiteral(
            u"nie można otworzyć pliku bazy (brak uprawnień albo dysk tylko do "
            u"odczytu). Zawody zostały w dzienniku: zapisz je do historii później.");
    }
    if (e.nativeErrorCode() == u"8") {
        return QStringLiteral(u"Baza historii jest tylko do odczytu. Zawody zostały w "
                              u"dzienniku: zapisz je do historii później.");
    }
    return QStringLiteral(u"Błąd bazy historii: ") + e.text();
}

// A transaction given up: why, told in `blad`; always false.
bool odrzuc(QSqlDatabase& db, const QSqlError& e, QString& blad) {
    // Also reached when the transaction could not begin; the rollback then has nothing to undo,
    // and its result is ignored.
    blad = powod(e);
    db.rollback();
    return false;
}

QString tekst(const std::string& s) {
    return QString::fromStdString(s);
}

// An absent value is bound as a typed null and stored as NULL, so it stays distinct from a time of
// 0. zMoze turns it back when reading.
QVariant moze(const std::optional<std::int64_t>& v) {
    return v ? QVariant(qlonglong(*v)) : QVariant(QMetaType(QMetaType::LongLong));
}

std::optional<std::int64_t> zMoze(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional(std::int64_t(v.toLongLong()));
}

// The tables as the history has them, in SQL that SQLite and PostgreSQL
// both read.
constexpr const char* Schemat[] = {
    "CREATE TABLE IF NOT EXISTS zawody (id BIGINT PRIMARY KEY, klucz TEXT NOT NULL UNIQUE, "
    "nazwa TEXT NOT NULL, data TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS wyniki (zawody BIGINT NOT NULL, kolejnosc BIGINT NOT NULL, "
    "tozsamosc TEXT NOT NULL, numer BIGINT NOT NULL, nazwisko TEXT NOT NULL, kategoria TEXT NOT "
    "NULL, okrazenia BIGINT NOT NULL, czas_ns BIGINT, dziesiate BIGINT, status TEXT NOT NULL, "
    "miejsce BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS wyniki_zawodow ON wyniki (zawody)",
    "CREATE INDEX IF NOT EXISTS zawody_nazwy ON zawody (nazwa)",
    "CREATE TABLE IF NOT EXISTS normy (id BIGINT PRIMARY KEY, tresc TEXT NOT NULL)",
};

// Runs at each opening, which IF NOT EXISTS makes harmless. It also means that a table already
// there is not altered: a column added to Schemat would not reach existing databases.
std::optional<QSqlError> schemat(QSqlQuery& q) {
    for (const char* polecenie : Schemat) {
        if (!q.exec(QString::fromLatin1(polecenie))) {
            return q.lastError();
        }
    }
    return std::nullopt;
}

// Opens the file and makes it ready; the error that stopped it, if any.
std::optional<QSqlError> przygotuj(QSqlDatabase& db) {
    if (!db.open()) {
        return db.lastError();
    }
    QSqlQuery q(db);
    // The check comes before the statements that may write, so a damaged file is found before
    // tables are created in it.
    if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
        return q.lastError();
    }
    // Damage is reported as rows of text by a query that itself succeeds, with a single "ok" when
    // there is none. The error is therefore built here by hand, with a code that uszkodzona
    // recognises, so that otworz treats it like damage found by SQLite itself.
    if (!q.next() || q.value(0).toString() != u"ok") {
        return QSqlError(QString(), QStringLiteral("quick_check"), QSqlError::StatementError,
                         QStringLiteral("11"));
    }
    // WAL mode stays with the file, but synchronous belongs to the connection and has to be set at
    // each opening. FULL syncs the WAL at each commit, so a saved event outlasts a power cut.
    for (const char* polecenie : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        if (!q.exec(QString::fromLatin1(polecenie))) {
            return q.lastError();
        }
    }
    return schemat(q);
}

// The damaged file and its journals kept aside, never written over.
QString odloz(const QString& sciezka) {
    const QString obok = sciezka + QStringLiteral(".uszkodzona-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::rename(sciezka, obok);
    // SQLite finds these by the database's name, so left behind they would be taken for the new
    // file's. One that does not exist just fails to rename.
    for (const char* koncowka : {"-wal", "-shm"}) {
        QFile::rename(sciezka + QLatin1String(koncowka), obok + QLatin1String(koncowka));
    }
    return obok;
}

} // namespace

// The connection must already be registered and open under this name; from here on the object owns
// it.
BazaHistorii::BazaHistorii(QString polaczenie) : polaczenie_(std::move(polaczenie)) {}

BazaHistorii::~BazaHistorii() {
    {
        // The inner block ends this handle's life before removeDatabase, which Qt requires to run
        // with no handle or query of the connection left. The false fetches the connection without
        // opening it.
        QSqlDatabase db = QSqlDatabase::database(polaczenie_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(polaczenie_);
}

QString BazaHistorii::domyslnaSciezka() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/czasomer/historia.sqlite");
}

// Makes at most two tries. If the first finds damage, the file is put aside and the second starts
// on an empty one; damage found again ends in an error.
std::unique_ptr<BazaHistorii> BazaHistorii::otworz(const QString& sciezka, QString& blad,
                                                   QString& uwaga) {
    static std::atomic<int> licznik{0};
    // SQLite creates a missing file but not a missing folder.
    const QString folder = QFileInfo(sciezka).absolutePath();
    QDir().mkpath(folder);
    // The file is its owner's alone from its first byte; SQLite gives its
    // journals the same mode.
    const int fd =
        ::open(QFile::encodeName(sciezka).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A failure is not told here: the opening by SQLite below meets the same obstacle and gives
    // the error.
    if (fd >= 0) {
        ::close(fd);
    }
    for (int proba = 0; proba < 2; ++proba) {
        // Each try needs a name of its own, since addDatabase replaces a connection already
        // registered under the same name, even one that another object is using.
        const QString nazwa = QStringLiteral("historia-%1").arg(++licznik);
        std::optional<QSqlError> e;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nazwa);
            db.setDatabaseName(sciezka);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            e = przygotuj(db);
            if (!e) {
                // The connection stays registered on this path, and removing it passes to the new
                // object's destructor.
                return std::unique_ptr<BazaHistorii>(new BazaHistorii(nazwa));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(nazwa);
        // A busy file or missing permissions must not lead to moving the file, so anything but
        // damage on the first try ends here.
        if (!uszkodzona(*e) || proba > 0) {
            blad =
                QStringLiteral(u"Nie można otworzyć bazy historii %1: %2").arg(sciezka, powod(*e));
            return nullptr;
        }
        // Building this message is also what moves the file, through odloz; without the call the
        // second try would meet the same damage. uwaga stays set even if that try fails.
        uwaga = QStringLiteral(u"Baza historii była uszkodzona: odłożono ją jako %1, a historia "
                               u"zaczyna się od nowa.")
                    .arg(odloz(sciezka));
        // O_EXCL creates the file only if the name is free, so its owner-only mode is set at
        // creation and a file already standing there is not taken over.
        const int nowy = ::open(QFile::encodeName(sciezka).constData(),
                                O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (nowy >= 0) {
            ::close(nowy);
        }
    }
    return nullptr;
}

// Unlike otworz, this makes a single try and runs no damage check. The prefix of the name differs
// too, so the two separate counters cannot produce the same connection name.
std::unique_ptr<BazaHistorii> BazaHistorii::otworzSerwer(const Serwer& serwer, QString& blad) {
    static std::atomic<int> licznik{0};
    const QString nazwa = QStringLiteral("historia-serwer-%1").arg(++licznik);
    std::optional<QSqlError> e;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nazwa);
        db.setHostName(serwer.host);
        if (serwer.port > 0) {
            db.setPort(serwer.port);
        }
        db.setDatabaseName(serwer.baza);
        db.setUserName(serwer.uzytkownik);
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        if (!db.open()) {
            e = db.lastError();
        } else {
            // The timeout is set before the tables are created, so that step waits no longer than
            // 5 s for a lock either. It holds for the session, and so for later calls on this
            // connection.
            QSqlQuery q(db);
            // A lock held by another is waited for as long as SQLite's.
            e = q.exec(QStringLiteral("SET lock_timeout = '5s'")) ? schemat(q)
                                                                  : std::optional(q.lastError());
        }
        if (!e) {
            return std::unique_ptr<BazaHistorii>(new BazaHistorii(nazwa));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nazwa);
    blad = QStringLiteral(u"Nie można połączyć się z serwerem historii %1 (baza %2): %3")
               .arg(serwer.host, serwer.baza, e->text());
    return nullptr;
}

// Replaces an event as a whole: the old copy with the same klucz is deleted and the new one
// inserted in one transaction, so after a failure the old copy is still there.
bool BazaHistorii::zapisz(const Zawody& z, QString& blad) {
    QSqlDatabase db = QSqlDatabase::database(polaczenie_);
    QSqlQuery q(db);
    const auto nie = [&](const QSqlError& e) { return odrzuc(db, e, blad); };
    if (!db.transaction()) {
        return nie(db.lastError());
    }
    // On a server two copies may save at once: the next identity is one's at a time.
    if (db.driverName() == u"QPSQL" &&
        !q.exec(QStringLiteral("LOCK TABLE zawody IN SHARE ROW EXCLUSIVE MODE"))) {
        return nie(q.lastError());
    }
    // The results go first, because they are found through the event's row: once that is deleted,
    // klucz no longer leads to their id.
    q.prepare(QStringLiteral(
        "DELETE FROM wyniki WHERE zawody IN (SELECT id FROM zawody WHERE klucz = ?)"));
    q.addBindValue(tekst(z.klucz));
    if (!q.exec()) {
        return nie(q.lastError());
    }
    q.prepare(QStringLiteral("DELETE FROM zawody WHERE klucz = ?"));
    q.addBindValue(tekst(z.klucz));
    // The id is taken after the deletion and is not stable over a save. With events 1, 2 and 3,
    // saving event 2 again gives it id 4, while saving event 3 again gives it 3; an empty table
    // gives 1. What identifies an event for good is klucz.
    if (!q.exec() || !q.exec(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM zawody")) ||
        !q.next()) {
        return nie(q.lastError());
    }
    const qlonglong id = q.value(0).toLongLong();
    q.prepare(QStringLiteral("INSERT INTO zawody (id, klucz, nazwa, data) VALUES (?, ?, ?, ?)"));
    q.addBindValue(id);
    q.addBindValue(tekst(z.klucz));
    q.addBindValue(tekst(z.nazwa));
    q.addBindValue(tekst(z.data));
    if (!q.exec()) {
        return nie(q.lastError());
    }
    q.prepare(QStringLiteral("INSERT INTO wyniki (zawody, kolejnosc, tozsamosc, numer, nazwisko, "
                             "kategoria, okrazenia, czas_ns, dziesiate, status, miejsce) VALUES "
                             "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Numbers the results from 1 in the order of the vector; wczytaj sorts by it, so an event
    // comes back in the order it was saved.
    qlonglong kolejnosc = 0;
    for (const Zawody::Wynik& w : z.wyniki) {
        // Values are bound by position, so this list, the column names and the question marks must
        // agree in order and number.
        for (const QVariant& v :
             {QVariant(id), QVariant(++kolejnosc), QVariant(tekst(w.tozsamosc)),
              QVariant(qlonglong(w.numer)), QVariant(tekst(w.nazwisko)),
              QVariant(tekst(w.kategoria)), QVariant(qlonglong(w.okrazenia)), moze(w.czasNs),
              moze(w.dziesiate), QVariant(tekst(w.status)), QVariant(qlonglong(w.miejsce))}) {
            q.addBindValue(v);
        }
        if (!q.exec()) {
            return nie(q.lastError());
        }
    }
    // A commit can fail as well, and then the event counts as not saved.
    return db.commit() || nie(db.lastError());
}

std::vector<Pozycja> BazaHistorii::lista(QString& blad) {
    QSqlQuery q(QSqlDatabase::database(polaczenie_));
    std::vector<Pozycja> w;
    // Dates kept as YYYY-MM-DD sort correctly as text. The inner count lists an event without
    // results with 0, where a join would leave it out.
    if (!q.exec(QStringLiteral("SELECT z.id, z.nazwa, z.data, (SELECT COUNT(*) FROM wyniki r WHERE "
                               "r.zawody = z.id) FROM zawody z ORDER BY z.data DESC, z.id DESC"))) {
        blad = powod(q.lastError());
        return w;
    }
    while (q.next()) {
        w.push_back({q.value(0).toLongLong(), q.value(1).toString().toStdString(),
                     q.value(2).toString().toStdString(), q.value(3).toLongLong()});
    }
    return w;
}

std::optional<Zawody> BazaHistorii::wczytaj(std::int64_t id, QString& blad) {
    QSqlQuery q(QSqlDatabase::database(polaczenie_));
    q.prepare(QStringLiteral("SELECT klucz, nazwa, data FROM zawody WHERE id = ?"));
    q.addBindValue(qlonglong(id));
    if (!q.exec()) {
        blad = powod(q.lastError());
        return std::nullopt;
    }
    // An unknown id is not an error: the result is empty and blad is left alone, which is how a
    // caller tells it from a failed query.
    if (!q.next()) {
        return std::nullopt;
    }
    // The fields are copied out before q is prepared again, which drops the current row.
    Zawody z{q.value(0).toString().toStdString(),
             q.value(1).toString().toStdString(),
             q.value(2).toString().toStdString(),
             {}};
    q.prepare(QStringLiteral("SELECT tozsamosc, numer, nazwisko, kategoria, okrazenia, czas_ns, "
                             "dziesiate, status, miejsce FROM wyniki WHERE zawody = ? ORDER BY "
                             "kolejnosc"));
    q.addBindValue(qlonglong(id));
    if (!q.exec()) {
        blad = powod(q.lastError());
        return std::nullopt;
    }
    while (q.next()) {
        z.wyniki.push_back({q.value(0).toString().toStdString(), q.value(1).toUInt(),
                            q.value(2).toString().toStdString(),
                            q.value(3).toString().toStdString(), q.value(4).toUInt(),
                            zMoze(q.value(5)), zMoze(q.value(6)),
                            q.value(7).toString().toStdString(), q.value(8).toUInt()});
    }
    return z;
}

// The tables have no foreign key, so the results must be deleted here explicitly or they would
// stay behind. An id that does not exist deletes nothing and still gives true.
bool BazaHistorii::usun(std::int64_t id, QString& blad) {
    QSqlDatabase db = QSqlDatabase::database(polaczenie_);
    QSqlQuery q(db);
    if (!db.transaction()) {
        return odrzuc(db, db.lastError(), blad);
    }
    for (const char* polecenie :
         {"DELETE FROM wyniki WHERE zawody = ?", "DELETE FROM zawody WHERE id = ?"}) {
        q.prepare(QString::fromLatin1(polecenie));
        q.addBindValue(qlonglong(id));
        if (!q.exec()) {
            return odrzuc(db, q.lastError(), blad);
        }
    }
    return db.commit() || odrzuc(db, db.lastError(), blad);
}

bool BazaHistorii::zapiszNormy(const std::string& csv, QString& blad) {
    QSqlDatabase db = QSqlDatabase::database(polaczenie_);
    QSqlQuery q(db);
    // A failed begin or commit leaves its error in db, a failed statement in q; the query's error
    // is taken when there is one.
    const auto nie = [&] {
        return odrzuc(db, q.lastError().isValid() ? q.lastError() : db.lastError(), blad);
    };
    // The table holds one row with id 1, so the old text has to go before the insert; the
    // transaction brings it back if the insert fails.
    if (!db.transaction() || !q.exec(QStringLiteral("DELETE FROM normy"))) {
        return nie();
    }
    q.prepare(QStringLiteral("INSERT INTO normy (id, tresc) VALUES (1, ?)"));
    // The file's bytes, whatever their encoding, as text both databases keep.
    q.addBindValue(QString::fromLatin1(QByteArray::fromStdString(csv).toBase64()));
    return (q.exec() && db.commit()) || nie();
}

// Empty both when no norms were saved and when the query failed; blad is filled in the second
// case.
std::optional<std::string> BazaHistorii::normy(QString& blad) {
    QSqlQuery q(QSqlDatabase::database(polaczenie_));
    if (!q.exec(QStringLiteral("SELECT tresc FROM normy WHERE id = 1"))) {
        blad = powod(q.lastError());
        return std::nullopt;
    }
    return q.next() ? std::optional(
                          QByteArray::fromBase64(q.value(0).toString().toLatin1()).toStdString())
                    : std::nullopt;
}

// An empty tozsamosc marks a competitor without a history. The second condition makes a query for
// it return nothing, instead of mixing the results of all such people.
std::vector<WpisZawodnika> BazaHistorii::zawodnik(const std::string& tozsamosc, QString& blad) {
    QSqlQuery q(QSqlDatabase::database(polaczenie_));
    q.prepare(
        QStringLiteral("SELECT z.data, z.nazwa, r.dziesiate, r.status, r.miejsce FROM zawody z "
                       "JOIN wyniki r ON r.zawody = z.id WHERE r.tozsamosc = ? AND "
                       "r.tozsamosc <> '' ORDER BY z.data, z.id"));
    q.addBindValue(tekst(tozsamosc));
    std::vector<WpisZawodnika> w;
    if (!q.exec()) {
        blad = powod(q.lastError());
        return w;
    }
    while (q.next()) {
        w.push_back({q.value(0).toString().toStdString(), q.value(1).toString().toStdString(),
                     zMoze(q.value(2)), q.value(3).toString().toStdString(), q.value(4).toUInt()});
    }
    return w;
}

// The join gives one row for each result, and the loop gathers them by event: rows with ids 3, 3,
// 5 become two events with two results and one. An event without results does not appear.
std::vector<ZawodyHistorii> BazaHistorii::historia(const std::string& nazwa, QString& blad) {
    QSqlQuery q(QSqlDatabase::database(polaczenie_));
    q.prepare(QStringLiteral("SELECT z.id, z.data, r.tozsamosc, r.dziesiate, z.klucz FROM zawody z "
                             "JOIN wyniki r ON r.zawody = z.id WHERE z.nazwa = ? ORDER BY z.id"));
    q.addBindValue(tekst(nazwa));
    std::vector<ZawodyHistorii> w;
    if (!q.exec()) {
        blad = powod(q.lastError());
        return w;
    }
    while (q.next()) {
        const std::int64_t id = q.value(0).toLongLong();
        // Comparing with the last event is enough because the rows are sorted by id; in another
        // order one event could be split into several.
        if (w.empty() || w.back().id != id) {
            w.push_back({id,
                         q.value(4).toString().toStdString(),
                         nazwa,
                         q.value(1).toString().toStdString(),
                         {}});
        }
        w.back().wyniki.push_back({q.value(2).toString().toStdString(), zMoze(q.value(3))});
    }
    return w;
}

} // namespace czasomer::historia
