/*
 * Runs the sharing server against hand-written HTTP and compares the raw bytes that come back,
 * then drives the sharing dialog by clicking its widgets. For each test init() builds a program on
 * a scripted clock and a sharing object on a settings file in a temporary folder, and cleanup()
 * takes them down in the reverse order. A test switches sharing on with wlacz(), or
 * wlaczPomocnikow() when helpers are needed, and only then builds paths, since the keys and the
 * port are read from the sharing object at that moment. The server works on its own thread but
 * asks this one for results, so the waiting code has to keep the event loop running.
 */
#include "core/zrodlo.h"
#include "okno/form1.h"
#include "okno/frm_siec.h"
#include "program/program.h"
#include "siec/http.h"
#include "siec/serwer_http.h"
#include "siec/udostepnianie.h"
#include "wspolne.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "platform/skrot_globalny.h"
#include <QDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace czasomer;
using czasomer::Program;
using czasomer::siec::SerwerHttp;
using czasomer::siec::Udostepnianie;
using czasomer::testy::ZegarSkryptowy;
using czasomer::ui::Form1;
using czasomer::ui::FrmSiec;

// Sharing on the local network, driven over real sockets on loopback.
class SiecTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Program> program;
    Form1* okno = nullptr;
    // The program reads time through this clock, so a test sets the reading with odczyt() first
    // and presses or ticks after it. init() replaces it before a new program is built on it.
    ZegarSkryptowy zegar;
    // One folder for the whole run, not one per test. What separates the tests is that init()
    // deletes the settings file in it.
    QTemporaryDir folder;
    // Built on program's model, so it has to be destroyed before program and made after it.
    std::unique_ptr<Udostepnianie> siec;

    QString plik() const { return folder.filePath(QStringLiteral("czasomer.conf")); }
    void wlacz() {
        // The port is known only after the server has started on its own thread, so the next line
        // waits for the port and the links, with no error told, before a caller may use them.
        siec->wlacz(0); // any free port: the server says which
        QTRY_VERIFY(siec->port() != 0 && siec->blad().isEmpty() && !siec->linki().isEmpty());
    }
    QByteArray sciezka(const char* reszta) const {
        // The key is read at the call. A path kept in a variable therefore still carries the old
        // key after nowyKlucz(), which is how the tests ask with a key that has ended.
        return '/' + siec->klucz().toLatin1() + '/' + reszta;
    }
    std::unique_ptr<QTcpSocket> polacz() const {
        auto s = std::make_unique<QTcpSocket>();
        // Waits up to 5 s and gives null when nothing accepts the connection, so callers check the
        // pointer before they write.
        s->connectToHost(QHostAddress::LocalHost, siec->port());
        return s->waitForConnected(5000) ? std::move(s) : nullptr;
    }
    // Whatever the server answers until it closes the connection, or until
    // `az` is in the answer.
    // The test's own events go on meanwhile: the results are read on this
    // thread when the server asks for them.
    static QByteArray odpowiedz(QTcpSocket& s, const QByteArray& az = {}) {
        // Bytes that arrive after `az` in the same read are returned too and are gone from the
        // socket, so a second call on it sees only what comes later. After 10 s the loop gives
        // back what it has, and the caller's own check then fails on it.
        QByteArray w;
        QDeadlineTimer koniec(10000);
        while (!koniec.hasExpired()) {
            w += s.readAll();
            // A closed socket can still hold unread bytes, so being disconnected ends the loop
            // only once nothing is left to read.
            if ((!az.isEmpty() && w.contains(az)) ||
                (s.state() != QAbstractSocket::ConnectedState && s.bytesAvailable() == 0)) {
                break;
            }
            // waitForReadyRead() does not run this thread's event loop, and the server may be
            // waiting for results from it. Hence events are processed on each turn and the wait is
            // a short 20 ms: one long wait would hold up the very answer it waits for.
            QCoreApplication::processEvents();
            s.waitForReadyRead(20);
        }
        return w;
    }
    // One connection for one request. The answer counts as whole when the server closes, so the
    // request should say "Connection: close"; without it the call may last until the 10 s limit. A
    // failed connection gives an empty answer.
    QByteArray zapytaj(const QByteArray& zadanie) const {
        auto s = polacz();
        if (!s) {
            return {};
        }
        s->write(zadanie);
        return odpowiedz(*s);
    }
    // `cel` is the whole path with its leading slash and key, as sciezka() and sciezkaPomocnika()
    // make it.
    static QByteArray get(const QByteArray& cel) {
        return "GET " + cel + " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
    }
    // With `zamknij` false the connection stays open after the answer, so several requests can be
    // joined and sent in one write; the last of them should close. Content-Length counts the
    // body's bytes, so the server can tell where the next request starts.
    static QByteArray post(const QByteArray& cel, const QByteArray& tresc, bool zamknij = true) {
        return "POST " + cel + " HTTP/1.1\r\nHost: a\r\nContent-Type: application/json\r\n" +
               (zamknij ? "Connection: close\r\n" : "") +
               "Content-Length: " + QByteArray::number(tresc.size()) + "\r\n\r\n" + tresc;
    }
    // Of use only once helpers are on: before that their key is empty and the path would hold two
    // slashes and no key.
    QByteArray sciezkaPomocnika(const char* reszta) const {
        return '/' + siec->kluczPomocnika().toLatin1() + '/' + reszta;
    }
    // Helpers on, their actions carried out by the program's commands.
    void wlaczPomocnikow() {
        // The executor is set before helpers are switched on, so no action can arrive without one.
        // It reaches program through `this` at each call, which is one more reason why cleanup()
        // drops siec first.
        siec->ustawWykonawce(
            [this](const AkcjaPomocnika& a) { return program->dzialania().pomocnik(a); });
        wlacz();
        siec->ustawPomocnikow(true);
    }
    // A helper's tap at `sekundy` of the scripted clock, as its page sends it.
    static QByteArray tap(int n, double sekundy, const char* rodzaj = "zapis") {
        // The clock's count is divided by 1e6 to turn nanoseconds into milliseconds: a tap 1.5 s
        // later carries a value greater by 1500. Three decimals keep the microseconds.
        const double ms = double(testy::chwila(sekundy).time_since_epoch().count()) / 1e6;
        // The id tells actions apart by `n`: the same `n` sent twice is the same action repeated,
        // a new `n` is a new action. The number 7 goes with each tap, whatever its kind.
        return "{\"id\":\"0123456789abcdef-" + QByteArray::number(n) + "\",\"rodzaj\":\"" + rodzaj +
               "\",\"chwila\":" + QByteArray::number(ms, 'f', 3) + ",\"numer\":7}";
    }
    static QJsonObject cialo(const QByteArray& odpowiedz) {
        // The body starts 4 bytes after the start of the blank line that ends the head. If there
        // is no blank line, indexOf() gives -1 and the text is read from byte 3, which is not
        // JSON, so the object is empty and its fields read as "", 0 or false.
        return QJsonDocument::fromJson(odpowiedz.mid(odpowiedz.indexOf("\r\n\r\n") + 4)).object();
    }

private slots:
    // Qt Test calls this before each test and each data row, and cleanup() after it, also when the
    // test fails.
    void init() {
        QVERIFY(folder.isValid());
        QFile::remove(plik());
        zegar = ZegarSkryptowy();
        // The clock gets its first reading before the program is built on it, so the program
        // starts from a known time.
        zegar.odczyt(45296.5, 0.0);
        program = std::make_unique<Program>(zegar.zrodlo(), testy::ustawieniaKropka());
        okno = &program->okno();
        siec = std::make_unique<Udostepnianie>(program->model(), plik());
    }
    void cleanup() {
        // The sharing object goes first: it was given the program's model and may still call the
        // program's commands.
        siec.reset();
        program.reset();
    }

    // No key before sharing is first switched on; then one, kept, in a file
    // that nobody but its owner could read at any moment (watched from a
    // second thread while it is written, under a lax umask).
    // The server is a module loaded when sharing is first switched on:
    // without it, sharing says why and the program goes on; found later, it serves.
    void withoutItsModuleSharingSaysWhyAndServesOnceItIsThere() {
        QTemporaryDir pusty;
        // The modules' folder is set for the process, not for one sharing object. It is put back
        // straight after wlacz(0) and before the first check, because a failing check returns at
        // once and later tests would then look for the module in an empty folder.
        ustawFolderModulow(pusty.path());
        int zmian = 0;
        connect(siec.get(), &Udostepnianie::zmienione, this, [&zmian] { ++zmian; });
        siec->wlacz(0);
        ustawFolderModulow(QStringLiteral(CZASOMER_FOLDER_MODULOW));
        // Compared without waiting: the failure is told once, and already within wlacz(0).
        QCOMPARE(zmian, 1);
        QVERIFY2(siec->blad().startsWith(QStringLiteral(u"Nie można wczytać modułu sieci: ")),
                 qPrintable(siec->blad()));
        QVERIFY(siec->blad().contains(pusty.path()));
        // The same object is used again, so a module that failed to load once must be looked for
        // anew at the next switching on.
        wlacz();
        QVERIFY(siec->blad().isEmpty());
        QVERIFY(zapytaj(get(sciezka("stan.json"))).startsWith("HTTP/1.1 200 OK"));
    }

    void aKeyIsMadeWhenFirstSwitchedOnAndAKeyThatIsNoKeyIsReplaced() {
        // Nor is the server's thread started before.
        const auto watekSieci = [] {
            // Linux shows a folder for each thread of the process here, with the thread's name in
            // `comm`. The name ends with a newline, hence trimmed(), and it is compared whole, so
            // a longer name that begins the same is no match.
            for (const QString& t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs)) {
                QFile comm(QStringLiteral("/proc/self/task/") + t + QStringLiteral("/comm"));
                if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "siec") {
                    return true;
                }
            }
            return false;
        };
        QVERIFY(!watekSieci());
        QVERIFY(siec->klucz().isEmpty());
        QVERIFY(!QFile::exists(plik()));
        // Under this mask a file created with the usual 0666 gets 0644, and 0644 & 077 is 044, not
        // zero: the watcher would count it. The mask belongs to the process, so it is put back
        // after the watcher ends.
        const mode_t maska = ::umask(022);
        std::atomic<bool> koniec{false};
        std::atomic<int> odslonietych{0};
        std::thread straznik([&] {
            const QByteArray f = QFile::encodeName(folder.path());
            // Looks again and again without a pause, so that even a short moment of wrong
            // permissions has a chance to be seen.
            while (!koniec) {
                for (const QString& n : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden)) {
                    // The prefix also catches temporary files named after the settings file. A
                    // file that vanished between the listing and stat() is passed over, and an
                    // empty one gives nothing away yet. Any permission bit of the group or of
                    // others counts.
                    struct stat st {};
                    // QSettings' lock file holds its process's number alone.
                    if (n.startsWith(QStringLiteral("czasomer.conf")) &&
                        !n.endsWith(QStringLiteral(".lock")) &&
                        ::stat(QByteArray(f + '/' + QFile::encodeName(n)).constData(), &st) == 0 &&
                        st.st_size > 0 && (st.st_mode & 077) != 0) {
                        ++odslonietych;
                    }
                }
            }
        });
        wlacz();
        QVERIFY(watekSieci());
        // The watcher runs until the key is surely written, since wlacz() has returned by now. The
        // counter is compared only after join(), when nothing can add to it.
        koniec = true;
        straznik.join();
        ::umask(maska);
        QCOMPARE(odslonietych.load(), 0);
        const QString pierwszy = siec->klucz();
        QCOMPARE(pierwszy.size(), 32);
        QCOMPARE(
            QSettings(plik(), QSettings::IniFormat).value(QStringLiteral("siec/klucz")).toString(),
            pierwszy);
        // Mode 0600. Qt reports the owner's rights twice when the owner is also the current user,
        // as Owner and as User flags, so four flags are expected.
        QCOMPARE(QFile::permissions(plik()), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser);
        // A second object on the same file gets the same key. It is not switched on by being
        // built: that takes wlacz() or wedlugUstawien().
        siec.reset();
        siec = std::make_unique<Udostepnianie>(program->model(), plik());
        QCOMPARE(siec->klucz(), pierwszy);
        QVERIFY(!siec->wlaczone());
        // No sharing object is alive while the file is changed by hand, so none can hold or write
        // back the earlier values. The braces below end the QSettings object, which writes the
        // file before the next sharing object reads it.
        siec.reset();
        {
            QSettings u(plik(), QSettings::IniFormat);
            // Four characters where a key has 32, so it must not be taken as one.
            u.setValue(QStringLiteral("siec/klucz"), QStringLiteral("0123"));
            u.setValue(QStringLiteral("siec/wlaczona"), true);
        }
        siec = std::make_unique<Udostepnianie>(program->model(), plik());
        // It was on: on again at the program's start, with a new key.
        siec->wedlugUstawien();
        QTRY_VERIFY(siec->wlaczone() && siec->blad().isEmpty());
        QVERIFY(siec->klucz() != pierwszy);
        QVERIFY(siec->klucz() != QStringLiteral("0123"));
        QCOMPARE(siec->klucz().size(), 32);
    }

    // An older settings file that others could read is tightened before the
    // next write, and the sounds' choice written alone makes no key.
    void theSettingsFileIsTightenedBeforeItIsWritten() {
        {
            QFile f(plik());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[dzwieki]\nklik=false\n");
        }
        // Mode 0644: the owner may write, everybody may read.
        QFile::setPermissions(plik(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
        ui::przygotujUstawienia(plik());
        QVERIFY(!(QFile::permissions(plik()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
        // Switching off what was never on still must not make a key; only switching on does. The
        // check after it shows that the sounds' choice outlived both steps.
        siec->wylacz();
        QVERIFY(!QSettings(plik(), QSettings::IniFormat).contains(QStringLiteral("siec/klucz")));
        QVERIFY(QSettings(plik(), QSettings::IniFormat).contains(QStringLiteral("dzwieki/klik")));
    }

    void theStateComesAtOnceAndAtEveryChangeNeverAtTicks() {
        wlacz();
        auto s = polacz();
        QVERIFY(s);
        // No "Connection: close" here: the stream stays open, and later states arrive on the same
        // socket.
        s->write("GET " + sciezka("zdarzenia") + " HTTP/1.1\r\nHost: a\r\n\r\n");
        QByteArray strumien = odpowiedz(*s, "\n\n\ndata: ");
        strumien += odpowiedz(*s, "}\n\n");
        QVERIFY2(strumien.startsWith("HTTP/1.1 200 OK\r\n"), strumien.constData());
        QVERIFY(strumien.contains("Content-Type: text/event-stream"));
        QVERIFY(strumien.contains("\"zapisow\":0"));
        // A start and a split: a state each.
        zegar.odczyt(10.0, 10.0);
        // The start counts as a record of its own, so "zapisow" is 1 after it and 2 after the
        // split. The split at 11.5 less the start at 10.0 gives the 1.5 s expected below.
        program->dzialania().nacisnij(std::nullopt);
        zegar.odczyt(11.5, 11.5);
        program->dzialania().nacisnij(std::nullopt);
        QByteArray dalej;
        while (!dalej.contains("\"zapisow\":2")) {
            // The changes reach the server through this thread's events, so they are processed
            // before each wait.
            QCoreApplication::processEvents();
            if (s->waitForReadyRead(100)) {
                dalej += s->readAll();
            }
            QVERIFY2(dalej.size() < 10000, dalej.constData());
        }
        QVERIFY(dalej.contains("\"zapisow\":1"));
        QVERIFY(dalej.contains("\"zapis\":\"Zapis 1: 1.5 s\""));
        // Two presses, two events: neither joined into one nor sent twice.
        QCOMPARE(dalej.count("data: "), 2);
        // The clock ticking sends nothing.
        for (int i = 1; i <= 20; ++i) {
            // Twenty ticks, from 11.6 to 13.5 on the clock, with no record among them.
            zegar.odczyt(11.5 + 0.1 * i, 11.5 + 0.1 * i);
            program->tykanie().tyknij();
        }
        // Anything the ticks might have queued is handed on first; otherwise the 300 ms of silence
        // below would prove nothing.
        QCoreApplication::processEvents();
        QVERIFY(!s->waitForReadyRead(300));
        // And stan.json says the same, with the server's time beside it.
        const QByteArray stan = zapytaj(get(sciezka("stan.json")));
        const QJsonObject j =
            QJsonDocument::fromJson(stan.mid(stan.indexOf("\r\n\r\n") + 4)).object();
        QCOMPARE(j.value(QStringLiteral("zapisow")).toInt(), 2);
        QVERIFY(j.value(QStringLiteral("trwa")).toBool());
        QVERIFY(j.value(QStringLiteral("teraz")).toDouble() >=
                j.value(QStringLiteral("chwila")).toDouble());
    }

    // Anything but the four paths under the key: one answer, byte for byte.
    void everyOtherPathAndEveryWrongKeyGetTheSame404() {
        wlacz();
        // The answer to a path with no key at all is the pattern for the rest. Whole answers are
        // compared, headers too, so a header that changed from one answer to the next, such as the
        // time, would fail the test.
        const QByteArray wzor = zapytaj(get("/"));
        QVERIFY2(wzor.startsWith("HTTP/1.1 404 Not Found\r\n"), wzor.constData());
        QByteArray zlyKlucz = siec->klucz().toLatin1();
        // Changes the last of the 32 characters, '0' to '1' and any other to '0', so the key is
        // wrong by one place and still has the right length.
        zlyKlucz[31] = zlyKlucz[31] == '0' ? '1' : '0';
        const QByteArray cele[] = {"/" + zlyKlucz + "/",
                                   "/" + zlyKlucz + "/stan.json",
                                   sciezka("inne"),
                                   sciezka("../stan.json"),
                                   QByteArray("/stan.json"),
                                   "/" + siec->klucz().toLatin1(),
                                   "/" + siec->klucz().toUpper().toLatin1() + "/"};
        for (const QByteArray& cel : cele) {
            QCOMPARE(zapytaj(get(cel)), wzor);
        }
        // Shows only that these paths are answered; what "wyniki" answers without a start list is
        // checked below.
        for (const char* reszta : {"", "stan.json", "wyniki"}) {
            QVERIFY(zapytaj(get(sciezka(reszta))).startsWith("HTTP/1.1 "));
        }
        QVERIFY(zapytaj(get(sciezka(""))).contains("Content-Security-Policy: default-src 'none'"));
        // Without a start list there are no results.
        QCOMPARE(zapytaj(get(sciezka("wyniki"))), wzor);
        // HEAD: the head alone.
        const QByteArray glowa =
            zapytaj("HEAD " + sciezka("") + " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
        QVERIFY(glowa.startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(glowa.endsWith("\r\n\r\n"));
        QVERIFY(!glowa.contains("<html"));
    }

    void aBadRequestIsToldAndClosed_data() {
        QTest::addColumn<QByteArray>("zadanie");
        QTest::addColumn<QByteArray>("status");
        // 20 * 1024 is 20480 bytes in one header line, and the rows below are short: each is
        // refused for another reason. None of them asks for the connection to be closed, so the
        // closing the test waits for is the server's own doing.
        QTest::newRow("a 20 KiB header")
            << "GET / HTTP/1.1\r\nX: " + QByteArray(20 * 1024, 'a') + "\r\n\r\n"
            << QByteArray("HTTP/1.1 431 ");
        QTest::newRow("a body") << QByteArray("GET / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc")
                                << QByteArray("HTTP/1.1 400 ");
        // QByteArray takes this text up to the first zero byte, so a zero added to the row would
        // cut it short. The blank line at the end completes the head; without it the server would
        // go on waiting.
        QTest::newRow("not HTTP") << QByteArray("\x16\x03\x01\x02\x01\x01\x05\r\n\r\n")
                                  << QByteArray("HTTP/1.1 400 ");
    }
    void aBadRequestIsToldAndClosed() {
        QFETCH(QByteArray, zadanie);
        QFETCH(QByteArray, status);
        wlacz();
        auto s = polacz();
        QVERIFY(s);
        s->write(zadanie);
        const QByteArray w = odpowiedz(*s);
        QVERIFY2(w.startsWith(status), w.constData());
        QTRY_COMPARE(s->state(), QAbstractSocket::UnconnectedState);
    }

    void onlyGetAndHeadUnderTheKey() {
        wlacz();
        const QByteArray w =
            zapytaj("POST " + sciezka("stan.json") + " HTTP/1.1\r\nConnection: close\r\n\r\n");
        // The path exists under this key, so the method is refused with 405 and the list of
        // allowed ones, unlike the 404 for an unknown path.
        QVERIFY2(w.startsWith("HTTP/1.1 405 "), w.constData());
        QVERIFY(w.contains("Allow: GET, HEAD\r\n"));
    }

    // Two requests on one connection, sent at once, answered in turn.
    void aKeptConnectionAnswersRequestsInTurn() {
        wlacz();
        auto s = polacz();
        QVERIFY(s);
        // The first request keeps the connection and the second ends it, so odpowiedz() returns
        // both answers in one text as soon as the server closes.
        s->write("GET " + sciezka("stan.json") +
                 " HTTP/1.1\r\nHost: a\r\n\r\nGET /x HTTP/1.1\r\nHost: a\r\n"
                 "Connection: close\r\n\r\n");
        const QByteArray w = odpowiedz(*s);
        QVERIFY(w.startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(w.contains("\"zapisow\":0"));
        QVERIFY(w.contains("HTTP/1.1 404 Not Found\r\n"));
    }

    void beyondTwoHundredConnectionsTheNextAreTurnedAway() {
        wlacz();
        // Holds the sockets so that they stay open; taking one out destroys it and closes its
        // connection.
        std::vector<std::unique_ptr<QTcpSocket>> otwarte;
        for (int i = 0; i < SerwerHttp::NajwiecejPolaczen; ++i) {
            otwarte.push_back(polacz());
            QVERIFY(otwarte.back());
        }
        // A client may be connected before the server's thread has counted it. The next request is
        // sent only when the count is at the limit, or it could still be served.
        QTRY_COMPARE(siec->polaczen(), SerwerHttp::NajwiecejPolaczen);
        const QByteArray w = zapytaj(get(sciezka("stan.json")));
        QVERIFY2(w.startsWith("HTTP/1.1 503 "), w.constData());
        // One gone: the next is served.
        otwarte.pop_back();
        // The server learns of the closing a little later, so the freed place is waited for as
        // well.
        QTRY_COMPARE(siec->polaczen(), SerwerHttp::NajwiecejPolaczen - 1);
        QVERIFY(zapytaj(get(sciezka("stan.json"))).startsWith("HTTP/1.1 200 OK\r\n"));
        // Sharing off: every connection closed.
        siec->wylacz();
        for (auto& s : otwarte) {
            QTRY_COMPARE(s->state(), QAbstractSocket::UnconnectedState);
        }
        // Either nothing listens any more and polacz() gives null, or a connection gets no answer.
        QVERIFY(!polacz() || zapytaj(get(sciezka("stan.json"))).isEmpty());
    }

    void aNewKeyEndsTheOldLinks() {
        wlacz();
        // Made now, with the key that is about to end.
        const QByteArray stara = sciezka("stan.json");
        auto strumien = polacz();
        QVERIFY(strumien);
        strumien->write("GET " + sciezka("zdarzenia") + " HTTP/1.1\r\nHost: a\r\n\r\n");
        QVERIFY(odpowiedz(*strumien, "data: ").contains("data: "));
        const QStringList linki = siec->linki();
        siec->nowyKlucz();
        // The macro sends the request anew at each try, until the server's thread has taken the
        // new key.
        QTRY_VERIFY(zapytaj(get(stara)).startsWith("HTTP/1.1 404 "));
        QTRY_COMPARE(strumien->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(zapytaj(get(sciezka("stan.json"))).startsWith("HTTP/1.1 200 "));
        QVERIFY(siec->linki() != linki);
    }

    // A head never ended gets 408 and is closed; a connection left idle is
    // closed; a stream is kept.
    // A client that pipelines requests and never reads is cut once its
    // unread answers are past the bound, whatever it asks (here, with no key):
    // it never gets to send much beyond what the sockets' buffers hold.
    void aClientThatSendsAndNeverReadsIsCut() {
        wlacz();
        // A plain socket, because QTcpSocket would read incoming bytes into its own buffer by
        // itself, and this client must leave them unread.
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(s >= 0);
        // The receive buffer is made small before connecting, so the unread answers soon fill it
        // and pile up on the server's side.
        const int maly = 4096;
        ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &maly, sizeof maly);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(siec->port());
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        QByteArray paczka;
        for (int i = 0; i < 100; ++i) {
            // One request is 37 bytes, so a package of 100 is 3700 bytes, each request asking for
            // an answer of its own.
            paczka += "GET /bez-klucza HTTP/1.1\r\nHost: a\r\n\r\n";
        }
        // A send that waits more than 10 s means the server no longer reads.
        const timeval czekanie{10, 0};
        ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &czekanie, sizeof czekanie);
        qint64 wyslane = 0;
        bool uciety = false;
        // 256 MiB is the most the test will send, so it also ends when the server never cuts the
        // connection.
        while (wyslane < (qint64(256) << 20)) {
            // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise
            // SIGPIPE and end the test program instead of giving an error.
            const ssize_t n =
                ::send(s, paczka.constData(), std::size_t(paczka.size()), MSG_NOSIGNAL);
            if (n < 0) {
                // These two errors mean that the other side has closed. A send that ran out of its
                // 10 s gives another error and does not count as being cut.
                uciety = errno == EPIPE || errno == ECONNRESET;
                break;
            }
            wyslane += n;
        }
        ::close(s);
        QVERIFY2(uciety, qPrintable(QStringLiteral("%1 bytes sent, not cut: %2")
                                        .arg(wyslane)
                                        .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        // Others are served as before.
        QVERIFY(zapytaj(get(sciezka("stan.json"))).startsWith("HTTP/1.1 200 OK\r\n"));
    }

    // A client that sends its request and shuts its side gets its answer.
    void aHalfClosedClientGetsItsAnswer() {
        wlacz();
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(s >= 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(siec->port());
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        // The request does not ask for closing, so the end of the answer must come from the server
        // noticing that the client has nothing more to send.
        const QByteArray zadanie = "GET " + sciezka("stan.json") + " HTTP/1.1\r\nHost: a\r\n\r\n";
        QCOMPARE(::send(s, zadanie.constData(), std::size_t(zadanie.size()), MSG_NOSIGNAL),
                 ssize_t(zadanie.size()));
        ::shutdown(s, SHUT_WR);
        // Keeps recv() from waiting for ever: after 10 s it fails, and the loop below ends as it
        // does when the server closes.
        const timeval czekanie{10, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &czekanie, sizeof czekanie);
        QByteArray odpowiedz;
        char bufor[4096];
        for (ssize_t n; (n = ::recv(s, bufor, sizeof bufor, 0)) > 0;) {
            odpowiedz.append(bufor, n);
        }
        ::close(s);
        QVERIFY2(odpowiedz.startsWith("HTTP/1.1 200 OK\r\n"), odpowiedz.constData());
        QVERIFY(odpowiedz.contains("\"zapisow\":"));
    }

    void slowAndIdleClientsAreClosedAfterTheirTime() {
        // Short times, set before the server starts, let the test see both limits pass without a
        // long wait.
        siec->ustawCzasy(200, 400);
        wlacz();
        auto wolny = polacz();
        auto bezczynny = polacz();
        auto strumien = polacz();
        QVERIFY(wolny && bezczynny && strumien);
        wolny->write("GET / HTTP/1.1\r\nHost: a\r\n"); // and nothing more
        strumien->write("GET " + sciezka("zdarzenia") + " HTTP/1.1\r\nHost: a\r\n\r\n");
        QVERIFY(odpowiedz(*strumien, "data: ").contains("data: "));
        // Returns when the server has sent its answer and closed the connection, so it proves the
        // closing too.
        const QByteArray w = odpowiedz(*wolny);
        QVERIFY2(w.startsWith("HTTP/1.1 408 "), w.constData());
        QTRY_COMPARE_WITH_TIMEOUT(bezczynny->state(), QAbstractSocket::UnconnectedState, 10000);
        // The stream has been open about as long as the idle connection that was just closed, so
        // it must be free of that limit.
        QCOMPARE(strumien->state(), QAbstractSocket::ConnectedState);
    }

    // The dialog: on and off, the links with the key, a port in use told.
    // The helpers' key reads like the readout's and does the three things a
    // helper may, each action once; the readout's key does none of them.
    void helpersActUnderTheirKeyAloneEachActionOnce() {
        wlacz();
        QVERIFY(siec->kluczPomocnika().isEmpty());
        // Before helpers are on, the path for actions is as unknown as any other under the
        // readout's key.
        QVERIFY(zapytaj(post(sciezka("akcja"), tap(1, 1))).startsWith("HTTP/1.1 404 "));
        wlaczPomocnikow();
        QVERIFY(poprawnyKluczPomocnika());
        // The file is read afresh here: the switch and the helpers' key must already be on disk.
        const QSettings u(plik(), QSettings::IniFormat);
        QCOMPARE(u.value(QStringLiteral("siec/pomocnicy")).toBool(), true);
        QCOMPARE(u.value(QStringLiteral("siec/klucz_pomocnika")).toString(),
                 siec->kluczPomocnika());

        const QByteArray strona = zapytaj(get(sciezkaPomocnika("")));
        QVERIFY(strona.startsWith("HTTP/1.1 200 OK"));
        QVERIFY(
            strona.contains("Content-Security-Policy: default-src 'none'; script-src 'sha256-"));
        QVERIFY(strona.contains(QStringLiteral("Numer na mecie").toUtf8()));
        QVERIFY(!zapytaj(get(sciezka(""))).contains(QStringLiteral("Numer na mecie").toUtf8()));
        // The clock: the server's monotonic milliseconds, read between the test's own.
        const double przed = SerwerHttp::terazMsDokladnie();
        const QJsonObject czas = cialo(zapytaj(get(sciezkaPomocnika("czas"))));
        const double po = SerwerHttp::terazMsDokladnie();
        QVERIFY2(czas.value(QStringLiteral("teraz")).toDouble() >= przed &&
                     czas.value(QStringLiteral("teraz")).toDouble() <= po,
                 qPrintable(QString::number(czas.value(QStringLiteral("teraz")).toDouble(), 'f')));
        QVERIFY(zapytaj(get(sciezka("czas"))).startsWith("HTTP/1.1 404 "));
        QVERIFY(zapytaj(post(sciezka("akcja"), tap(1, 1))).startsWith("HTTP/1.1 404 "));
        // Under the helpers' key the path exists and only the method is wrong, hence 405; the same
        // path under the readout's key gives 404.
        QVERIFY(zapytaj(get(sciezkaPomocnika("akcja"))).startsWith("HTTP/1.1 405 "));
        // 1025 spaces are not a valid action either, so 413 in place of 400 shows that the size is
        // judged before the content.
        QVERIFY(zapytaj(post(sciezkaPomocnika("akcja"), QByteArray(1025, ' ')))
                    .startsWith("HTTP/1.1 413 "));
        QVERIFY(
            zapytaj(post(sciezkaPomocnika("akcja"), "{\"id\":\"x\"}")).startsWith("HTTP/1.1 400 "));
        // The id has the right form, so what is refused is the kind: "stop" is not among the
        // things a helper may do.
        QVERIFY(zapytaj(post(sciezkaPomocnika("akcja"), "{\"id\":\"0123456789abcdef-9\","
                                                        "\"rodzaj\":\"stop\",\"chwila\":1}"))
                    .startsWith("HTTP/1.1 400 "));

        // Before the run: refused with its reason.
        QJsonObject w = cialo(zapytaj(post(sciezkaPomocnika("akcja"), tap(1, 0.5))));
        QCOMPARE(w.value(QStringLiteral("wynik")).toString(), QStringLiteral("odrzucony"));
        QCOMPARE(w.value(QStringLiteral("powod")).toString(),
                 QStringLiteral(u"bieg się jeszcze nie zaczął"));
        // The run starts at 1 and the operator's split comes at 21, while the clock has gone on to
        // 31. The tap at 10 thus arrives late but belongs between the two: it becomes record 1,
        // and the split moves from 1 to 2.
        zegar.odczyt(45300, 1);
        program->dzialania().nacisnij(std::nullopt);
        zegar.odczyt(45320, 21);
        program->dzialania().nacisnij(std::nullopt);
        zegar.odczyt(45330, 31);
        w = cialo(zapytaj(post(sciezkaPomocnika("akcja"), tap(2, 10))));
        QCOMPARE(w.value(QStringLiteral("wynik")).toString(), QStringLiteral("przyjety"));
        QCOMPARE(w.value(QStringLiteral("zapis")).toInt(), 1);
        // Sent again (its answer lost): taken once.
        w = cialo(zapytaj(post(sciezkaPomocnika("akcja"), tap(2, 10))));
        QCOMPARE(w.value(QStringLiteral("wynik")).toString(), QStringLiteral("juz"));
        // A number: to the record that waits for one, the helper's own tap.
        w = cialo(zapytaj(post(sciezkaPomocnika("akcja"), tap(3, 30, "numer"))));
        QCOMPARE(w.value(QStringLiteral("zapis")).toInt(), 1);
        const Pomiar& p = program->model().pomiar();
        // Start, tap and split. The repeated tap and the number have added no record.
        QCOMPARE(p.IloscCzasow(), 3);
        // Still the tap's own time, 10: the number sent at 30 has not moved the record.
        QCOMPARE(p.Szczegoly()[1].chwilaNs, nanosekundy(testy::chwila(10)));
        QCOMPARE(p.Szczegoly()[1].numer, 7u);
        QCOMPARE(p.Szczegoly()[1].zrodlo, ZrodloPomocnika);
        // While helpers may record, the state tells the finish's records; then not.
        const QByteArray stan = zapytaj(get(sciezkaPomocnika("stan.json")));
        // Record 2 is the split at 21, pushed on by the tap that went in before it.
        QVERIFY2(stan.contains("\"meta\":[{\"zapis\":\"2\""), stan.constData());
        siec->ustawPomocnikow(false);
        QVERIFY(zapytaj(get(sciezkaPomocnika("stan.json"))).startsWith("HTTP/1.1 404 "));
        QVERIFY(!zapytaj(get(sciezka("stan.json"))).contains("\"meta\""));
    }

    // 20 actions of a page in a second are taken; the next get 429 until
    // its second has passed. The limit is the page's, not the connection's.
    void aHelpersPageSendsAtMostTwentyActionsASecond() {
        wlaczPomocnikow();
        auto s = polacz();
        QVERIFY(s);
        QByteArray wszystkie;
        for (int n = 1; n <= 25; ++n) {
            // The ids differ, so no action is taken for a repeat. The run has not started, so each
            // is refused by the program, yet that refusal is itself a 200 answer: the count below
            // is of the limit alone.
            wszystkie += post(sciezkaPomocnika("akcja"), tap(n, 1), n == 25);
        }
        const auto od = std::chrono::steady_clock::now();
        s->write(wszystkie);
        const QByteArray w = odpowiedz(*s);
        const auto minelo = std::chrono::steady_clock::now() - od;
        // The limit counts within a second, and 900 ms leaves some margin. On a slower run a few
        // more actions could rightly be taken, so the test is skipped, not failed.
        if (minelo >= std::chrono::milliseconds(900)) {
            QSKIP("the 25 answers took a second: the limit's second passed meanwhile");
        }
        // 25 sent less 20 taken leaves 5 turned away.
        QCOMPARE(w.count("HTTP/1.1 200 OK"), 20);
        QCOMPARE(w.count("HTTP/1.1 429 Too Many Requests"), 5);
        QVERIFY(w.contains("Retry-After: 1\r\n"));
    }

    void aNewHelpersKeyStopsEveryHelpersPageAndNotTheReadout() {
        wlaczPomocnikow();
        auto pomocnika = polacz();
        auto odczytu = polacz();
        QVERIFY(pomocnika && odczytu);
        pomocnika->write("GET " + sciezkaPomocnika("zdarzenia") + " HTTP/1.1\r\nHost: a\r\n\r\n");
        odczytu->write("GET " + sciezka("zdarzenia") + " HTTP/1.1\r\nHost: a\r\n\r\n");
        QVERIFY(odpowiedz(*pomocnika, "data: ").contains("data: "));
        QVERIFY(odpowiedz(*odczytu, "data: ").contains("data: "));
        const QByteArray stara = sciezkaPomocnika("czas");
        const QString klucz = siec->kluczPomocnika();
        siec->nowyKluczPomocnika();
        QVERIFY(siec->kluczPomocnika() != klucz && poprawnyKluczPomocnika());
        // The closed stream shows that the server already has the new key, so the two requests
        // after it need no repeated tries.
        QTRY_COMPARE(pomocnika->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(zapytaj(get(stara)).startsWith("HTTP/1.1 404 "));
        QVERIFY(zapytaj(get(sciezkaPomocnika("czas"))).startsWith("HTTP/1.1 200 "));
        QCOMPARE(odczytu->state(), QAbstractSocket::ConnectedState);
        // A key in the settings that is no key is replaced.
        siec.reset();
        // The temporary QSettings object writes the file when it is destroyed at the end of the
        // statement, before the new sharing object reads it.
        QSettings(plik(), QSettings::IniFormat)
            .setValue(QStringLiteral("siec/klucz_pomocnika"), QStringLiteral("abc"));
        siec = std::make_unique<Udostepnianie>(program->model(), plik());
        QVERIFY(siec->pomocnicy());
        wlacz();
        QVERIFY(poprawnyKluczPomocnika());
    }

    void theDialogSharesShowsTheLinksAndTellsAPortInUse() {
        FrmSiec okienko(*siec);
        okienko.show();
        // The widgets are found by their object names, so renaming one in the dialog breaks this
        // test.
        auto* udostepniaj = okienko.findChild<QCheckBox*>(QStringLiteral("Udostepniaj"));
        auto* port = okienko.findChild<QSpinBox*>(QStringLiteral("Port"));
        auto* linki = okienko.findChild<QListWidget*>(QStringLiteral("Linki"));
        auto* stan = okienko.findChild<QLabel*>(QStringLiteral("StanSieci"));
        QVERIFY(udostepniaj && port && linki && stan);
        QCOMPARE(port->value(), int(Udostepnianie::DomyslnyPort));
        // A port some other program holds.
        QTcpServer zajety;
        // Port 0 lets the system pick a free port, which this server then holds, so the dialog is
        // sure to meet a port in use.
        QVERIFY(zajety.listen(QHostAddress::Any, 0));
        port->setValue(zajety.serverPort());
        udostepniaj->click();
        QTRY_VERIFY(stan->text().contains(QStringLiteral(u"jest zajęty")));
        QVERIFY(stan->text().contains(QString::number(zajety.serverPort())));
        QCOMPARE(linki->count(), 0);
        // Another port: served, each link with the port and the key.
        zajety.close();
        // Listening and closing again finds a port number that was free a moment ago.
        QTcpServer wolny;
        QVERIFY(wolny.listen(QHostAddress::Any, 0));
        const quint16 numer = wolny.serverPort();
        wolny.close();
        port->setValue(numer);
        // setValue() does not emit editingFinished(), which comes when a user leaves the field, so
        // the test emits it. The box is still ticked after the failure, and sharing tries again on
        // the new port without a second click.
        emit port->editingFinished();
        QTRY_VERIFY(linki->count() > 0);
        QVERIFY(stan->text().contains(QString::number(numer)));
        // Each link ends with the port, the key and a slash, whatever the address before them.
        const QString koniec = QStringLiteral(":%1/%2/").arg(numer).arg(siec->klucz());
        for (int i = 0; i < linki->count(); ++i) {
            QVERIFY2(linki->item(i)->text().endsWith(koniec), qPrintable(linki->item(i)->text()));
        }
        QVERIFY(okienko.wybranyLink().startsWith(QStringLiteral("http://")));
        okienko.findChild<QPushButton*>(QStringLiteral("KopiujAdres"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), okienko.wybranyLink());
        QVERIFY(!ui::kodQr(okienko.wybranyLink(), 4).isNull());
        // "Nowy klucz": new links.
        const QString przed = okienko.wybranyLink();
        okienko.findChild<QPushButton*>(QStringLiteral("NowyKlucz"))->click();
        // An empty selection would differ from the old link as well, so the new one must also be
        // there.
        QTRY_VERIFY(okienko.wybranyLink() != przed && !okienko.wybranyLink().isEmpty());
        QVERIFY(okienko.wybranyLink().contains(siec->klucz()));
        // Off: kept so in the settings.
        udostepniaj->click();
        QVERIFY(!siec->wlaczone());
        QCOMPARE(
            QSettings(plik(), QSettings::IniFormat).value(QStringLiteral("siec/wlaczona")).toBool(),
            false);
        QCOMPARE(QSettings(plik(), QSettings::IniFormat).value(QStringLiteral("siec/port")).toInt(),
                 int(numer));
    }

    void theDialogGivesTheHelpersLinkAtTheAddressChosen() {
        wlacz();
        FrmSiec okienko(*siec);
        okienko.show();
        auto* pomocnicy = okienko.findChild<QCheckBox*>(QStringLiteral("Pomocnicy"));
        auto* link = okienko.findChild<QLabel*>(QStringLiteral("LinkPomocnika"));
        auto* kopiuj = okienko.findChild<QPushButton*>(QStringLiteral("KopiujAdresPomocnika"));
        QVERIFY(pomocnicy && link && kopiuj);
        QVERIFY(!pomocnicy->isChecked() && !kopiuj->isEnabled());
        QVERIFY(okienko.linkPomocnika().isEmpty());
        pomocnicy->click();
        QVERIFY(siec->pomocnicy());
        // Cut at the slashes, the link's first three parts are "http:", an empty one and the host
        // with its port. Joined again they make the address without the key.
        const QString adres = okienko.wybranyLink().section(u'/', 0, 2);
        QCOMPARE(okienko.linkPomocnika(), adres + u'/' + siec->kluczPomocnika() + u'/');
        QCOMPARE(link->text(), okienko.linkPomocnika());
        kopiuj->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), okienko.linkPomocnika());
        const QString przed = okienko.linkPomocnika();
        okienko.findChild<QPushButton*>(QStringLiteral("NowyKluczPomocnika"))->click();
        // The helpers' link must change while the readout's key stays in the chosen link: the two
        // keys are renewed apart from each other.
        QTRY_VERIFY(okienko.linkPomocnika() != przed);
        QVERIFY(okienko.linkPomocnika().contains(siec->kluczPomocnika()));
        QVERIFY(okienko.wybranyLink().contains(siec->klucz())); // the readout's stays
        pomocnicy->click();
        QVERIFY(!siec->pomocnicy() && okienko.linkPomocnika().isEmpty());
        QCOMPARE(link->text(), QStringLiteral(u"—"));
    }

private:
    bool poprawnyKluczPomocnika() const {
        const QString k = siec->kluczPomocnika();
        // The helpers' key must have the form of a key and also differ from the readout's; were
        // they equal, the readout's link would open the helpers' actions too.
        return siec::poprawnyKlucz(k.toStdString()) && k != siec->klucz();
    }
};

// The dialog tests need an application object, which this macro's main() creates. The class with
// Q_OBJECT stands in a .cpp file, so the code moc makes for it has to be included below, after the
// class.
QTEST_MAIN(SiecTest)
#include "siec_test.moc"
