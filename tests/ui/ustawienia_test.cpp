/*
 * Passes each locale Qt lists through ui::ustawieniaRegionalne and checks the resulting time
 * format twice: as a pattern, for remains of a time zone, and as the text strGodzina makes with
 * it.
 */
#include "core/zegar.h"
#include "platform/platforma.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

using namespace czasomer;

// The clock's format of every locale Qt knows: no time zone, and nothing left
// of what belonged to it.
class UstawieniaTest : public QObject {
    Q_OBJECT

private slots:
    void everyLocalesClockHasNoTimeZone() {
        const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                      QLocale::AnyTerritory);
        // A short or empty list would let the loop pass while checking little or nothing.
        QVERIFY(locales.size() > 300);
        for (const QLocale& l : locales) {
            const UstawieniaRegionalne u = ui::ustawieniaRegionalne(l);
            const QString format = QString::fromStdString(u.formatCzasu);
            // Quoted text is literal, so a "t" inside it is no time zone: HH 'at' mm is searched
            // as HH  mm.
            QString bezCytatow = format;
            bezCytatow.remove(QRegularExpression(QStringLiteral("'[^']*'")));
            const QByteArray opis = (l.name() + QStringLiteral(": ") + format).toUtf8();
            QVERIFY2(!bezCytatow.contains(u't'), opis.constData());
            QVERIFY2(
                !bezCytatow.contains(QRegularExpression(QStringLiteral("\\(\\s*\\)|\\[\\s*\\]"))),
                opis.constData());
            QVERIFY2(!format.contains(QRegularExpression(QStringLiteral("^[\\s,;]|[\\s,;]$"))),
                     opis.constData());
            // Neither 13 nor its twelve-hour form 1 contains a 5 or a 9, so finding both shows
            // those two parts survived.
            const QString tekst = QString::fromStdString(strGodzina(13, 5, 9, u));
            const QByteArray zTekstem = opis + QByteArray(" -> ") + tekst.toUtf8();
            QVERIFY2(tekst.contains(u'5') && tekst.contains(u'9'), zTekstem.constData());
        }
    }
};

QTEST_GUILESS_MAIN(UstawieniaTest)
#include "ustawienia_test.moc"
