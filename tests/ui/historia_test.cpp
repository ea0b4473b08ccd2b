/*
 * Tests BazaHistorii by what it gives back and what it leaves on disk: saving, replacing, listing,
 * reading and deleting events, and the messages for a busy, read-only or damaged store. Most tests
 * open a SQLite file at one shared path, which init() clears before each test, and fill it with
 * events built by zawody(). The server test starts a PostgreSQL of its own through SerwerTestowy
 * and skips if that reports an error. It then saves through Program as well and looks for the
 * result over the connection it already holds. Where a lock is needed, a second Qt connection
 * holds it and is closed before its name is removed.
 */
#include "historia/baza_historii.h"
#include "model/plik_ustawien.h"
#include "program/program.h"
#include "support/proces_potomny.h"
#include "support/ustawienia_testowe.h"
#include "support/zegar_skryptowy.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using czasomer::historia::BazaHistorii;
using czasomer::historia::Zawody;

namespace {

// A PostgreSQL server in a folder of its own, on a Unix socket there, with the
// user "czasomer" of a password and the database "historia"; stopped when
// done. `blad` says why there is none (no PostgreSQL on the machine).
struct SerwerTestowy {
    QTemporaryDir folder;
    // The same path as the folder. PostgreSQL clients take a host that begins with a slash as the
    // directory of a Unix socket, so this is passed wherever a host name is asked for.
    QString gniazdo;
    QByteArray haslo = "haslo-testu-historii";
    QString blad;
    // Stays empty until an installed version is found, which tells the destructor that there is
    // nothing to stop.
    QString bin;
    QString dane;

    // A program of PostgreSQL's, run as the user "postgres" when this is root.
    bool uruchom(const QString& program, QStringList argumenty) {
        // The password goes through the environment so that createdb can log in without prompting;
        // runuser without a login shell passes the environment on.
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("PGPASSWORD"), QString::fromLatin1(haslo));
        p.setProcessEnvironment(e);
        // initdb and pg_ctl refuse to run as root. Each prepend goes in front of the last, so the
        // final order is -u postgres -- <bin>/<program> and then the program's own arguments; the
        // -- keeps runuser from reading those as its options.
        if (::getuid() == 0) {
            argumenty.prepend(bin + u'/' + program);
            argumenty.prepend(QStringLiteral("--"));
            argumenty.prepend(QStringLiteral("postgres"));
            argumenty.prepend(QStringLiteral("-u"));
            p.start(QStringLiteral("runuser"), argumenty);
        } else {
            p.start(bin + u'/' + program, argumenty);
        }
        // False also when the program could not be started or ran past 60 s. The text begins with
        // the program's name, so blad is non-empty even when nothing came on standard error, and
        // callers can rely on blad alone.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            blad =
                program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError());
            return false;
        }
        return true;
    }

    // Failure is told by blad and not by an exception: the constructor returns at the first step
    // that fails, and the object may only be used as a server while blad is empty.
    SerwerTestowy() {
        const QStringList wersje = QDir(QStringLiteral("/usr/lib/postgresql"))
                                       .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (wersje.isEmpty()) {
            blad = QStringLiteral("no PostgreSQL on this machine");
            return;
        }
        // entryList sorts by name, so with folders 14 and 16 the programs of 16 are used.
        bin = QStringLiteral("/usr/lib/postgresql/") + wersje.last() + QStringLiteral("/bin");
        gniazdo = folder.path();
        dane = folder.filePath(QStringLiteral("dane"));
        const QString plikHasla = folder.filePath(QStringLiteral("haslo"));
        {
            // initdb takes the first line of this file as the password of the user it creates. The
            // block closes the file, and so writes it out, before initdb reads it.
            QFile f(plikHasla);
            f.open(QIODevice::WriteOnly);
            f.write(haslo + '\n');
        }
        if (::getuid() == 0) {
            const passwd* pg = ::getpwnam("postgres");
            if (!pg) {
                blad = QStringLiteral("no user postgres");
                return;
            }
            // QTemporaryDir makes a folder that only its owner may enter. As root the test runs
            // the server as postgres, which could neither read the password file nor create its
            // data there without this change of owner.
            for (const QString& s : {folder.path(), plikHasla}) {
                if (::chown(QFile::encodeName(s).constData(), pg->pw_uid, pg->pw_gid) != 0) {
                    blad = QStringLiteral("cannot hand the folder to postgres");
                    return;
                }
            }
        }
        // The order matters, and || stops at the first failure with its text in blad. initdb
        // creates the data folder, pg_ctl -w returns once the server accepts connections, and only
        // then can createdb connect. The empty listen_addresses turns TCP off, so the socket in
        // this folder is the only way in and no network port can clash with another server.
        if (!uruchom(QStringLiteral("initdb"),
                     {QStringLiteral("-D"), dane, QStringLiteral("-U"), QStringLiteral("czasomer"),
                      QStringLiteral("--auth=scram-sha-256"),
                      QStringLiteral("--pwfile=") + plikHasla}) ||
            !uruchom(QStringLiteral("pg_ctl"),
                     {QStringLiteral("-D"), dane, QStringLiteral("-w"), QStringLiteral("-l"),
                      folder.filePath(QStringLiteral("log")), QStringLiteral("-o"),
                      QStringLiteral("-k ") + gniazdo + QStringLiteral(" -c listen_addresses=''"),
                      QStringLiteral("start")}) ||
            !uruchom(QStringLiteral("createdb"),
                     {QStringLiteral("-h"), gniazdo, QStringLiteral("-U"),
                      QStringLiteral("czasomer"), QStringLiteral("historia")})) {
            return;
        }
    }
    ~SerwerTestowy() {
        // The server has to stop before the folder member is destroyed, as that removes the data
        // under it. An immediate stop skips the orderly shutdown, which is no loss for data about
        // to be deleted. After a failed initdb there may be no data folder, and then nothing is
        // run.
        if (!bin.isEmpty() && QFile::exists(dane)) {
            uruchom(QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), dane, QStringLiteral("-m"), QStringLiteral("immediate"),
                     QStringLiteral("stop")});
        }
    }
};

} // namespace

// The history's database: a real SQLite file in a folder of the test's own.
class HistoriaTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    // The subfolder is not there at first: tests that put something in it before opening call
    // mkpath, and the others rely on the opening to create it.
    QString sciezka() const { return folder.filePath(QStringLiteral("czasomer/historia.sqlite")); }

    // Builds an event from pairs of a name and an optional time. Numbers run from 1 in list order,
    // and the last field repeats them as they stand, without sorting by time. So {"a", 95}, {"b",
    // nullopt} gives a the number 1, 9 500 000 000 beside the 95, and a last field of 1, while b
    // gets the number 2, no times, "NU" and 0.
    static Zawody zawody(std::string klucz, std::string nazwa, std::string data,
                         std::vector<std::pair<std::string, std::optional<std::int64_t>>> czasy) {
        Zawody z{std::move(klucz), std::move(nazwa), std::move(data), {}};
        std::uint32_t numer = 0;
        for (auto& [t, d] : czasy) {
            ++numer;
            z.wyniki.push_back({t, numer, "Zawodnik " + std::to_string(numer), "K", 1,
                                d ? std::optional(*d * 100'000'000) : std::nullopt, d,
                                d ? "" : "NU", d ? numer : 0});
        }
        return z;
    }
    std::unique_ptr<BazaHistorii> otworz() {
        QString blad, uwaga;
        auto b = BazaHistorii::otworz(sciezka(), blad, uwaga);
        // QVERIFY2 leaves by a plain return, which a function returning a pointer cannot contain,
        // hence the lambda. It ends only the lambda: after a failure a null pointer still comes
        // back, so callers check it before use.
        [&] { QVERIFY2(b, qPrintable(blad)); }();
        return b;
    }

private slots:
    // Qt Test calls this before each test function. The -wal and -shm files belong to the database
    // beside them and must go with it, or SQLite could meet a stale log next to a new file.
    void init() {
        QFile::remove(sciezka());
        QFile::remove(sciezka() + QStringLiteral("-wal"));
        QFile::remove(sciezka() + QStringLiteral("-shm"));
    }

    // One copy of each event, the same saved again replacing it; the
    // newest first; deleted; the file its owner's alone.
    void eachEventIsKeptOnceListedAndDeleted() {
        auto b = otworz();
        QVERIFY(b);
        QString blad;
        const Zawody a = zawody("2026-09-07 10:00:00.000000", "Bieg na 60 m", "2026-09-07",
                                {{"a", 95}, {"b", std::nullopt}});
        QVERIFY2(b->zapisz(a, blad), qPrintable(blad));
        // Same key, one result changed from no time to 101. Reading it back equal to this copy,
        // with the list still at two events, shows that the second save replaced the first.
        Zawody poprawione = a;
        poprawione.wyniki[1].dziesiate = 101;
        QVERIFY2(b->zapisz(poprawione, blad), qPrintable(blad));
        const Zawody c = zawody("2026-09-14 10:00:00.000000", "Bieg na 60 m", "2026-09-14",
                                {{"a", 93}, {"b", 99}, {"c", 120}});
        QVERIFY(b->zapisz(c, blad));
        const auto lista = b->lista(blad);
        QCOMPARE(lista.size(), std::size_t(2));
        QCOMPARE(lista[0].data, std::string("2026-09-14"));
        QCOMPARE(lista[0].zawodnikow, 3);
        QCOMPARE(lista[1].zawodnikow, 2);
        QVERIFY(b->wczytaj(lista[1].id, blad) == poprawione);
        // The order here is the reverse of lista(): the older event comes first. The 101 proves
        // it, since the newer event has 99 in that place.
        const auto h = b->historia("Bieg na 60 m", blad);
        QCOMPARE(h.size(), std::size_t(2));
        QCOMPARE(h[0].wyniki[1].dziesiate, std::optional<std::int64_t>(101));
        QVERIFY(b->historia("Test Coopera", blad).empty());
        QVERIFY(b->usun(lista[1].id, blad));
        QCOMPARE(b->lista(blad).size(), std::size_t(1));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(sciezka()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
        // Reopened, as the next run of the program does: all there, in WAL.
        b.reset();
        // The old connection is closed first, so this one has to find everything on disk.
        b = otworz();
        QCOMPARE(b->lista(blad).size(), std::size_t(1));
        // SQLite removes the -wal file when the last connection closes, so this check only works
        // while b is open.
        QVERIFY(QFile::exists(sciezka() + QStringLiteral("-wal")));
    }

    // Two copies of the program write to one file in turn.
    void twoCopiesShareOneFile() {
        auto pierwsza = otworz();
        auto druga = otworz();
        QVERIFY(pierwsza && druga);
        QString blad;
        for (int i = 0; i < 10; ++i) {
            // Even i goes through the first connection and odd i through the second, five saves
            // each under ten different keys. Both must then count ten, so each sees what the other
            // wrote.
            BazaHistorii& b = i % 2 ? *druga : *pierwsza;
            QVERIFY2(
                b.zapisz(zawody("klucz " + std::to_string(i), "Bieg", "2026-10-01", {{"a", i}}),
                         blad),
                qPrintable(blad));
        }
        QCOMPARE(pierwsza->lista(blad).size(), std::size_t(10));
        QCOMPARE(druga->historia("Bieg", blad).size(), std::size_t(10));
    }

    // Locked by another for longer than its wait: told, nothing half written.
    void aLockHeldPastFiveSecondsIsTold() {
        auto b = otworz();
        QVERIFY(b);
        QString blad;
        QVERIFY(b->zapisz(zawody("pierwsze", "Bieg", "2026-10-01", {{"a", 1}}), blad));
        {
            // The block destroys the query and the database handle before removeDatabase, which Qt
            // requires to be called with no such object left on the connection.
            QSqlDatabase inny =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inny"));
            inny.setDatabaseName(sciezka());
            QVERIFY(inny.open());
            QSqlQuery q(inny);
            QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QElapsedTimer czas;
            czas.start();
            QVERIFY(!b->zapisz(zawody("drugie", "Bieg", "2026-10-02", {{"a", 2}}), blad));
            // 100 ms under the full five seconds, to allow for timers that are slightly short.
            QVERIFY2(czas.elapsed() >= 4900, qPrintable(QString::number(czas.elapsed())));
            QVERIFY2(blad.contains(QStringLiteral(u"zajęta")), qPrintable(blad));
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
            inny.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("inny"));
        QCOMPARE(b->lista(blad).size(), std::size_t(1));
        // The very save that was refused now passes, so the failed attempt left the connection
        // usable and no transaction open on it.
        QVERIFY2(b->zapisz(zawody("drugie", "Bieg", "2026-10-02", {{"a", 2}}), blad),
                 qPrintable(blad));
    }

    // On a disk that has become read-only the save is refused and told, and
    // the history stays as it was (a child process, in a mount namespace of
    // its own).
    void aReadOnlyDiskIsTold() {
        // The folder must exist before a tmpfs can be mounted over it.
        const QString f = QFileInfo(sciezka()).absolutePath();
        QDir().mkpath(f);
        // The child reports by its return text: empty is a pass, a text beginning with "skip: "
        // skips the test, and anything else is the failure shown. QVERIFY does not fit in here, as
        // its bare return clashes with the string result.
        const std::string wynik = czasomer::testy::wProcesiePotomnym([this, f]() -> std::string {
            if (auto blad = czasomer::testy::zamontujTmpfs(f.toStdString(), "size=4m");
                !blad.empty()) {
                return blad;
            }
            QString blad;
            {
                // The block closes the database before the remount: Linux refuses to make a mount
                // read-only while a file on it is open for writing.
                auto b = otworz();
                if (!b || !b->zapisz(zawody("k1", "Bieg", "2026-10-01", {{"a", 1}}), blad)) {
                    return "not saved before: " + blad.toStdString();
                }
            }
            if (::mount(nullptr, QFile::encodeName(f).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                        nullptr) != 0) {
                return "skip: cannot remount read-only";
            }
            QString uwaga;
            // The refusal may come from the opening or from the save. Both write to the same blad,
            // so the one check of its text below covers either case.
            auto b = BazaHistorii::otworz(sciezka(), blad, uwaga);
            if (b && b->zapisz(zawody("k2", "Bieg", "2026-10-02", {{"a", 2}}), blad)) {
                return "saved on a read-only disk";
            }
            if (!blad.contains(QStringLiteral(u"tylko do odczytu"))) {
                return "told otherwise: " + blad.toStdString();
            }
            // Without an open database there is nothing to count, and the message alone decides.
            // The count comes last because lista() is given the same blad.
            return b && b->lista(blad).size() != 1 ? "the history changed" : "";
        });
        if (wynik.rfind("skip: ", 0) == 0) {
            QSKIP(wynik.c_str());
        }
        QVERIFY2(wynik.empty(), wynik.c_str());
    }

    // A school's one history on a PostgreSQL server of the test's own (initdb
    // and pg_ctl in a folder, its Unix socket there): the same tables and
    // queries; the password read from ~/.pgpass alone; a lock held past 5 s told.
    void theSameHistoryOnAPostgreSQLServer() {
        SerwerTestowy pg;
        if (!pg.blad.isEmpty()) {
            QSKIP(qPrintable(pg.blad));
        }
        const BazaHistorii::Serwer ustawienia{pg.gniazdo, 0, QStringLiteral("historia"),
                                              QStringLiteral("czasomer")};
        const QString pgpass = QDir::homePath() + QStringLiteral("/.pgpass");
        // With no password to be found, the first opening has to fail; that shows the later
        // success comes from the file written below.
        QFile::remove(pgpass);
        QString blad;
        QVERIFY(!BazaHistorii::otworzSerwer(ustawienia, blad));
        QVERIFY2(blad.startsWith(QStringLiteral(u"Nie można połączyć się z serwerem historii")),
                 qPrintable(blad));
        {
            QFile f(pgpass);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The fields are host, port, database, user and password. The stars match any host and
            // port, which spares writing out the temporary socket path.
            f.write("*:*:historia:czasomer:" + pg.haslo + "\n");
            // The PostgreSQL client library ignores this file if the group or others have any
            // access to it.
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        auto b = BazaHistorii::otworzSerwer(ustawienia, blad);
        // The password is needed only while connecting, so b goes on working without the file.
        // Removing it before the check means a failed opening does not leave it behind.
        QFile::remove(pgpass);
        QVERIFY2(b, qPrintable(blad));
        const Zawody a =
            zawody("k1", "Bieg na 60 m", "2026-09-07", {{"a", 95}, {"b", std::nullopt}});
        QVERIFY2(b->zapisz(a, blad), qPrintable(blad));
        QVERIFY(b->zapisz(a, blad)); // replaced, not twice
        QVERIFY(b->zapisz(zawody("k2", "Bieg na 60 m", "2026-09-14", {{"a", 93}}), blad));
        const auto lista = b->lista(blad);
        QCOMPARE(lista.size(), std::size_t(2));
        QVERIFY(b->wczytaj(lista[1].id, blad) == a);
        QCOMPARE(b->historia("Bieg na 60 m", blad).size(), std::size_t(2));
        QCOMPARE(b->zawodnik("a", blad).size(), std::size_t(2));
        // Semicolons, a decimal comma and CRLF line ends must come back exactly as saved.
        const std::string normy = "Kategoria;Czas do;Ocena\r\nK;9,5;5\r\n";
        QVERIFY(b->zapiszNormy(normy, blad));
        QCOMPARE(b->normy(blad), std::optional(normy));
        QVERIFY(b->usun(lista[1].id, blad));
        QCOMPARE(b->lista(blad).size(), std::size_t(1));
        // Another holds the table: told after the 5 s, nothing half written.
        {
            QSqlDatabase inny =
                QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("inny-pg"));
            inny.setHostName(pg.gniazdo);
            inny.setDatabaseName(QStringLiteral("historia"));
            inny.setUserName(QStringLiteral("czasomer"));
            // Given directly, because the password file has been removed by now.
            inny.setPassword(QString::fromLatin1(pg.haslo));
            QVERIFY2(inny.open(), qPrintable(inny.lastError().text()));
            QSqlQuery q(inny);
            QVERIFY(q.exec(QStringLiteral("BEGIN")));
            // This mode conflicts with every other lock on the table, even that of a plain SELECT.
            // It lasts until the transaction ends, hence the BEGIN before it and the ROLLBACK that
            // frees b.
            QVERIFY(q.exec(QStringLiteral("LOCK TABLE zawody IN ACCESS EXCLUSIVE MODE")));
            QElapsedTimer czas;
            czas.start();
            QVERIFY(!b->zapisz(zawody("k3", "Bieg na 60 m", "2026-09-21", {{"a", 90}}), blad));
            QVERIFY2(czas.elapsed() >= 4900, qPrintable(QString::number(czas.elapsed())));
            QVERIFY2(blad.contains(QStringLiteral(u"zajęta")), qPrintable(blad));
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
            inny.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("inny-pg"));
        QCOMPARE(b->lista(blad).size(), std::size_t(1));

        // The program with the server in its settings: Ctrl+H writes there.
        {
            // Program opens a connection of its own, so the password file has to be there again.
            QFile f(pgpass);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("*:*:historia:czasomer:" + pg.haslo + "\n");
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        czasomer::ui::przygotujUstawienia(czasomer::ui::plikUstawien());
        {
            // Leaving the block destroys the QSettings object, which writes the values out before
            // Program is built.
            QSettings u(czasomer::ui::plikUstawien(), QSettings::IniFormat);
            u.setValue(QStringLiteral("historia/serwer/host"), pg.gniazdo);
            u.setValue(QStringLiteral("historia/serwer/baza"), QStringLiteral("historia"));
            u.setValue(QStringLiteral("historia/serwer/uzytkownik"), QStringLiteral("czasomer"));
        }
        {
            // Declared before program, so the clock is still alive when program is destroyed.
            czasomer::testy::ZegarSkryptowy zegar;
            zegar.odczyt(36000, 0);
            czasomer::Program program(zegar.zrodlo(), czasomer::testy::ustawieniaKropka());
            czasomer::ListaStartowa l;
            l.ustawNazweZawodow("Bieg na 60 m");
            l.dodaj({1, "a", "K"});
            program.dzialania().ustawListe(l);
            zegar.odczyt(36001, 1);
            program.dzialania().nacisnij(std::nullopt);
            const auto z = program.dzialania().zapiszDoHistorii();
            QVERIFY2(z.zapisane, qPrintable(z.tekst));
        }
        QFile::remove(pgpass);
        // Removes the whole group, server keys included, so that a later Program with these
        // settings does not look for a server that stops at the end of this test. The temporary
        // object writes the change out as the statement ends.
        QSettings(czasomer::ui::plikUstawien(), QSettings::IniFormat)
            .remove(QStringLiteral("historia"));
        // Counted over the connection opened earlier: the event left after the deletion plus the
        // one Program saved, so both use the same database.
        QCOMPARE(b->lista(blad).size(), std::size_t(2));
        QVERIFY(!QFile::exists(BazaHistorii::domyslnaSciezka())); // no file beside the server
    }

    // A file that is no database is kept aside as it was, and a new one begun.
    void aDamagedFileIsKeptAsideNeverWrittenOver() {
        QDir().mkpath(QFileInfo(sciezka()).absolutePath());
        // Starts like a real SQLite header, but the sixteenth byte is 0x55 where the format has a
        // zero, so the file is neither empty nor a valid database.
        const QByteArray smieci = QByteArray("SQLite format 3") + QByteArray(4096, '\x55');
        {
            QFile f(sciezka());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(smieci);
        }
        QString blad, uwaga;
        auto b = BazaHistorii::otworz(sciezka(), blad, uwaga);
        QVERIFY2(b, qPrintable(blad));
        // The opening succeeds, so the damage is told through uwaga and not as an error in blad.
        QVERIFY2(uwaga.contains(QStringLiteral(u"uszkodzona")), qPrintable(uwaga));
        const QStringList obok = QDir(QFileInfo(sciezka()).absolutePath())
                                     .entryList({QStringLiteral("historia.sqlite.uszkodzona-*")});
        // init() does not remove files set aside, so a second test that leaves one in this folder
        // would upset this count.
        QCOMPARE(obok.size(), 1);
        QFile odlozony(QFileInfo(sciezka()).absolutePath() + u'/' + obok[0]);
        QVERIFY(odlozony.open(QIODevice::ReadOnly));
        QCOMPARE(odlozony.readAll(), smieci);
        QVERIFY(b->zapisz(zawody("k", "Bieg", "2026-10-01", {{"a", 1}}), blad));
    }
};

// The macro supplies main() with an application object and runs the private slots. As the Q_OBJECT
// class is declared in a .cpp, the generated .moc must be included after it.
QTEST_MAIN(HistoriaTest)
#include "historia_test.moc"
