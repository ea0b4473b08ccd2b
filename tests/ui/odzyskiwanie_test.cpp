#include "dziennik/dziennik_folder.h"
#include "odzyskiwanie.h"
#include "okno/form1.h"
#include "program/program.h"
#include "wspolne.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <filesystem>
#include <fstream>

using namespace czasomer;
using czasomer::Program;
using czasomer::testy::ZegarSkryptowy;
using czasomer::ui::Form1;

namespace {

namespace fs = std::filesystem;

// The journal of a run that ended without a save: records at the given times
// of day, each a second after the one before.
std::string zakonczonyPrzebieg(const std::string& folder, std::initializer_list<float> czasy) {
    std::string blad;
    auto d = utworzDziennik(folder, blad);
    if (!d) {
        return {};
    }
    std::int64_t n = 0;
    for (const float c : czasy) {
        d->rekord(
            c, n == 0 ? 0.0f : 1.0f,
            {n * 1'000'000'000, std::int64_t(double(c) * 1e6), n == 0, {}, std::uint64_t(n) + 1});
        ++n;
    }
    return d->sciezka();
}

std::vector<std::string> nazwy(const std::string& folder) {
    std::vector<std::string> wynik;
    for (const auto& w : fs::directory_iterator(folder)) {
        wynik.push_back(w.path().filename().string());
    }
    std::sort(wynik.begin(), wynik.end());
    return wynik;
}

std::vector<float> czasy(const Program& program) {
    const auto& c = program.przebieg().pomiar().Czasy();
    return {c.begin(), c.begin() + program.przebieg().pomiar().IloscCzasow()};
}

struct Pytanie {
    QString tekst;
    QStringList przyciski;
    QString domyslny;
    QRect miejsce;
};

// Answers each restore question with the button of the caption given, in
// turn, and keeps what each asked.
std::shared_ptr<std::vector<Pytanie>> odpowiadaj(QStringList odpowiedzi) {
    auto pytania = std::make_shared<std::vector<Pytanie>>();
    testy::gdyOtwarte<QMessageBox>([pytania, odpowiedzi](QMessageBox* okno) {
        if (okno->objectName() != QLatin1String("PytanieOPrzywrocenie") ||
            okno->property("odpowiedziano").toBool()) {
            return false;
        }
        okno->setProperty("odpowiedziano", true);
        Pytanie p{okno->text(), {}, {}, okno->frameGeometry()};
        for (QAbstractButton* b : okno->buttons()) {
            p.przyciski << b->text();
        }
        p.domyslny = okno->defaultButton() ? okno->defaultButton()->text() : QString();
        const QString odpowiedz = odpowiedzi.value(qsizetype(pytania->size()));
        pytania->push_back(p);
        for (QAbstractButton* b : okno->buttons()) {
            if (b->text() == odpowiedz) {
                QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
            }
        }
        return qsizetype(pytania->size()) == odpowiedzi.size();
    });
    return pytania;
}

} // namespace

class OdzyskiwanieTest : public QObject {
    Q_OBJECT

    ZegarSkryptowy zegar;
    std::unique_ptr<QTemporaryDir> katalog;
    std::string folder;

private slots:
    void init() {
        katalog = std::make_unique<QTemporaryDir>();
        folder = katalog->path().toStdString() + "/czasomer";
    }

    // Two copies ended without a save: the newer is asked about first and put
    // back; the older, which can no longer join this run, is kept for the next
    // start rather than set aside unasked.
    void everyCrashedCopyIsOfferedAndNoneSetAsideSilently() {
        const std::string starszy = zakonczonyPrzebieg(folder, {100.0f, 101.0f});
        const std::string nowszy = zakonczonyPrzebieg(folder, {200.0f, 201.0f, 202.0f});
        QVERIFY(!starszy.empty() && !nowszy.empty());
        const auto pytania = odpowiadaj(
            {QStringLiteral(u"Przywróć"), QStringLiteral(u"Zapytaj przy następnym uruchomieniu")});
        {
            Program program(zegar.zrodlo());
            Form1& okno = program.okno();
            okno.move(300, 200); // away from the screen's corner
            okno.show();
            program.dzialania().uruchomDziennik(okno, planOdzyskiwania(folder));
            QCOMPARE(pytania->size(), std::size_t(2));
            for (const Pytanie& p : *pytania) { // over the main window
                QVERIFY2(okno.frameGeometry().contains(p.miejsce.center()),
                         qPrintable(QStringLiteral("%1,%2").arg(p.miejsce.x()).arg(p.miejsce.y())));
            }
            QVERIFY2((*pytania)[0].tekst.startsWith(QStringLiteral("Dziennik 1 z 2.\n")),
                     qPrintable((*pytania)[0].tekst));
            QVERIFY((*pytania)[0].tekst.contains(QStringLiteral("3 zapisy")));
            QCOMPARE((*pytania)[0].domyslny, QStringLiteral(u"Przywróć"));
            QVERIFY((*pytania)[1].tekst.startsWith(QStringLiteral("Dziennik 2 z 2.\n")));
            QVERIFY((*pytania)[1].tekst.contains(QStringLiteral("2 zapisy")));
            QVERIFY(!(*pytania)[1].przyciski.contains(QStringLiteral(u"Przywróć")));
            QCOMPARE((*pytania)[1].domyslny,
                     QStringLiteral(u"Zapytaj przy następnym uruchomieniu"));
            QCOMPARE(czasy(program), (std::vector<float>{200.0f, 201.0f, 202.0f}));
            QVERIFY(!fs::exists(nowszy));
            QVERIFY(fs::exists(starszy));
        }
        // At the next start the older one is asked about again, and can be put back.
        const auto drugie =
            odpowiadaj({QStringLiteral("Nie przywracaj"), QStringLiteral(u"Przywróć")});
        Program program(zegar.zrodlo());
        Form1& okno = program.okno();
        okno.show();
        program.dzialania().uruchomDziennik(okno, planOdzyskiwania(folder));
        QCOMPARE(drugie->size(), std::size_t(2)); // the run before, and the older copy
        QVERIFY((*drugie)[1].tekst.contains(QStringLiteral("2 zapisy")));
        QCOMPARE(czasy(program), (std::vector<float>{100.0f, 101.0f}));
        QVERIFY(!fs::exists(starszy));
    }

    // A journal with a damaged line: the question says so, every other record
    // comes back, and the journal is kept aside rather than removed.
    void aDamagedJournalIsRestoredAndKept() {
        const std::string sciezka = zakonczonyPrzebieg(folder, {100.0f, 101.0f, 102.0f, 103.0f});
        QVERIFY(!sciezka.empty());
        {
            std::fstream plik(sciezka, std::ios::in | std::ios::out | std::ios::binary);
            std::string tekst((std::istreambuf_iterator<char>(plik)), {});
            tekst[tekst.find("\nN ", tekst.find("\nN ") + 1) + 5] ^= 1; // in the second record
            plik.seekp(0);
            plik << tekst;
        }
        const auto pytania = odpowiadaj({QStringLiteral(u"Przywróć")});
        Program program(zegar.zrodlo());
        Form1& okno = program.okno();
        okno.show();
        program.dzialania().uruchomDziennik(okno, planOdzyskiwania(folder));
        QCOMPARE(pytania->size(), std::size_t(1));
        QVERIFY2((*pytania)[0].tekst.contains(
                     QStringLiteral(u"\n1 wiersz dziennika był uszkodzony i został pominięty.")),
                 qPrintable((*pytania)[0].tekst));
        QCOMPARE(czasy(program), (std::vector<float>{100.0f, 102.0f, 103.0f}));
        QVERIFY(!fs::exists(sciezka));
        const auto w = nazwy(folder);
        QVERIFY(std::count_if(w.begin(), w.end(), [](const std::string& n) {
                    return n.starts_with("dziennik-20") && n.ends_with(".txt");
                }) == 1);
    }

    // The question names the records' times as the list shows them: a
    // record at 19:09:16,70 is at 19:09:16, not 19:09:17.
    void theQuestionNamesTheTimesAsTheListShowsThem() {
        QVERIFY(!zakonczonyPrzebieg(folder, {68699.125f, 68800.0f, 68956.703f}).empty());
        const auto pytania = odpowiadaj({QStringLiteral("Nie przywracaj")});
        Program program(zegar.zrodlo());
        Form1& okno = program.okno();
        okno.show();
        program.dzialania().uruchomDziennik(okno, planOdzyskiwania(folder));
        QCOMPARE(pytania->size(), std::size_t(1));
        QVERIFY2((*pytania)[0].tekst.contains(QStringLiteral(u"godz. 19:04:59–19:09:16.")),
                 qPrintable((*pytania)[0].tekst));
    }

    // A journal that cannot be written: one warning, which leaves the focus
    // with the presses, lasts as long as the failure, and comes again with
    // the next failure.
    void aFailingJournalIsToldOnceAndTheWarningGoesWhenItWorks() {
        Program program(zegar.zrodlo());
        Form1& okno = program.okno();
        okno.show();
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        const auto pelny = [] {
            // Every write to /dev/full fails as on a full disk.
            return std::make_unique<Dziennik>(::open("/dev/full", O_WRONLY | O_CLOEXEC),
                                              "/nie-ma/dziennik");
        };
        const auto ostrzezenia = [] {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                n += w->objectName() == QLatin1String("OstrzezenieDziennika") && w->isVisible();
            }
            return n;
        };
        QVERIFY(!program.dzialania().ustawDziennik(pelny()));
        QTRY_COMPARE(ostrzezenia(), 1);
        auto* ostrzezenie = testy::oknoNazwane<QMessageBox>("OstrzezenieDziennika");
        QCOMPARE(ostrzezenie->text(),
                 QStringLiteral(u"Nie można zapisać dziennika: brak miejsca na dysku. Nowe zapisy "
                                u"nie są chronione przed awarią."));
        QTRY_COMPARE(QApplication::activeWindow(), &okno);
        for (int i = 0; i < 5; ++i) {
            zegar.nacisniecie(10.0f + float(i), 10.0f + float(i));
            QTest::keyClick(okno.windowHandle(), Qt::Key_S, Qt::AltModifier);
        }
        QTRY_COMPARE(program.przebieg().pomiar().IloscCzasow(), 5);
        QTest::qWait(50); // the journal's thread has told of every try
        QCOMPARE(ostrzezenia(), 1);
        ostrzezenie->close();
        zegar.nacisniecie(20.0f, 20.0f);
        program.dzialania().nacisnij(std::nullopt);
        QTest::qWait(50);
        QCOMPARE(ostrzezenia(), 0); // the same failure, told once

        // Writing works again: the records are all in the new journal, and no warning stays.
        QTemporaryDir inny;
        std::string blad;
        QVERIFY(!program.dzialania().ustawDziennik(pelny()));
        QCoreApplication::processEvents();
        QCOMPARE(ostrzezenia(), 0);
        QVERIFY(program.dzialania().ustawDziennik(utworzDziennik(inny.path().toStdString(), blad)));
        QCoreApplication::processEvents(); // the window hears that it works
        QVERIFY(!program.dzialania().ustawDziennik(pelny()));
        QTRY_COMPARE(ostrzezenia(), 1); // a new failure is told anew
        QVERIFY(program.dzialania().ustawDziennik(utworzDziennik(inny.path().toStdString(), blad)));
        QTRY_COMPARE(ostrzezenia(), 0);
    }
};

QTEST_MAIN(OdzyskiwanieTest)
#include "odzyskiwanie_test.moc"
