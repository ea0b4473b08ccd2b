#include "okno/frm_skrot.h"
#include "platform/platforma.h"
#include "platform/skrot_globalny.h"

#include <QKeySequenceEdit>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace czasomer;
using ui::SkrotGlobalny;

// The global shortcut on a real X server: a combination that another client
// holds is told at once, in the dialog too, and another one is taken. Run by
// tests/e2e/na_ekranie.sh, with the X client of the end-to-end runs in KLIENT.
class SkrotX11Test : public QObject {
    Q_OBJECT

    QProcess inny;

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(ui::zaladujPolskieTekstyQt(*qApp));
        inny.start(qEnvironmentVariable("KLIENT"), {QStringLiteral("chwyc")});
        QVERIFY(inny.waitForReadyRead(10000));
        QCOMPARE(inny.readLine().trimmed(), QByteArray("chwycono"));
    }

    void cleanupTestCase() {
        inny.closeWriteChannel();
        inny.waitForFinished(10000);
    }

    void aCombinationAnotherClientHoldsIsToldAndAnotherIsTaken() {
        SkrotGlobalny skrot(SkrotGlobalny::sposobSesji());
        QCOMPARE(skrot.sposob(), SkrotGlobalny::Sposob::X11);
        QCOMPARE(skrot.ustaw(ui::domyslnySkrot()), SkrotGlobalny::Stan::Zajety);

        auto* okno = new ui::FrmSkrot(skrot);
        okno->setAttribute(Qt::WA_DeleteOnClose);
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno));
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno));
        auto* stan = okno->findChild<QLabel*>(QStringLiteral("Stan"));
        QCOMPARE(stan->text(),
                 QStringLiteral(u"Skrót Ctrl+Alt+Spacja jest zajęty przez inny program."));

        auto* pole = okno->findChild<QKeySequenceEdit*>(QStringLiteral("Kombinacja"));
        QTest::mouseClick(pole, Qt::LeftButton);
        QTest::keyClick(pole, Qt::Key_F7, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(skrot.stan(), SkrotGlobalny::Stan::Dziala);
        QCOMPARE(stan->text(), QStringLiteral(u"Skrót Ctrl+Alt+F7 działa."));
        QTRY_VERIFY(!pole->hasFocus());

        // Back to the held one: told again, at once.
        QTest::mouseClick(pole, Qt::LeftButton);
        QTest::keyClick(pole, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(skrot.stan(), SkrotGlobalny::Stan::Zajety);
        QCOMPARE(stan->text(),
                 QStringLiteral(u"Skrót Ctrl+Alt+Spacja jest zajęty przez inny program."));
        okno->close();
    }
};

QTEST_MAIN(SkrotX11Test)
#include "skrot_x11_test.moc"
