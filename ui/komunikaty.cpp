#include "komunikaty.h"

#include "platform/platforma.h"
#include "pliki/bledy.h"

#include <QFile>
#include <QStringBuilder>

namespace czasomer::ui {

namespace {

// The second line of the message of a failed save.
QString powodBledu(const WynikZapisu& w) {
    switch (w.blad) {
    case BladZapisu::FolderNieIstnieje:
        return QStringLiteral("Folder nie istnieje.");
    case BladZapisu::BrakUprawnien:
        return QStringLiteral(u"Brak uprawnień do zapisu.");
    case BladZapisu::TylkoDoOdczytu:
        return QStringLiteral(u"Nośnik jest tylko do odczytu.");
    case BladZapisu::BrakMiejsca:
        return QStringLiteral(u"Brak miejsca na dysku.");
    case BladZapisu::NieJestPlikiem:
        return QStringLiteral(u"To nie jest zwykły plik.");
    case BladZapisu::Brak:
    case BladZapisu::Inny:
        break;
    }
    return zUtf8(powodPoPolsku(w.kod));
}

} // namespace

Komunikaty::Komunikaty(Przebieg& przebieg, QWidget& okno) : przebieg_(przebieg), okno_(okno) {
    // Each ended save is told on this thread, in the order asked for.
    przebieg_.ustawBudzik([this] {
        QMetaObject::invokeMethod(this, &Komunikaty::pokazWynikiZapisow, Qt::QueuedConnection);
    });
    przebieg_.ustawBudzikDziennika([this] {
        QMetaObject::invokeMethod(this, &Komunikaty::pokazStanDziennika, Qt::QueuedConnection);
    });
}

Komunikaty::~Komunikaty() {
    // The saves under way end quietly, with the run; their messages are not shown.
    przebieg_.ustawBudzik({});
    przebieg_.ustawBudzikDziennika({});
}

void Komunikaty::pokazWynikiZapisow() {
    // The journal has heard of them already; their messages come one by one,
    // in order, also when one ends while an earlier one's message is open.
    for (WykonanyZapis& w : przebieg_.odbierzZapisy()) {
        doPokazania_.push_back(std::move(w));
    }
    if (pokazujeWyniki_) {
        return;
    }
    pokazujeWyniki_ = true;
    while (!doPokazania_.empty()) {
        const WykonanyZapis w = std::move(doPokazania_.front());
        doPokazania_.pop_front();
        const QString pokazana = QFile::decodeName(QByteArray::fromStdString(w.sciezka));
        if (w.wynik.udany()) {
            komunikat(&okno_, QStringLiteral("Czasy zapisano w pliku: ") % pokazana % u'.');
        } else {
            komunikat(&okno_, QStringLiteral(u"Nie udało się zapisać pliku: ") % pokazana % u'.' %
                                  u'\n' % powodBledu(w.wynik));
        }
    }
    pokazujeWyniki_ = false;
}

void Komunikaty::pokazStanDziennika() {
    const int kod = przebieg_.bladDziennika();
    if (kod == 0) {
        ostrzezono_ = false;
        if (ostrzezenieDziennika_) {
            ostrzezenieDziennika_->close();
        }
        return;
    }
    if (ostrzezono_) {
        return; // once for each failure, however many presses it lasts
    }
    ostrzezono_ = true;
    QString powod = zUtf8(powodPoPolsku(kod));
    if (powod.endsWith(u'.')) {
        powod.chop(1);
    }
    powod[0] = powod[0].toLower();
    ostrzezenieDziennika_ =
        uwaga(okno_, QStringLiteral("OstrzezenieDziennika"), QMessageBox::Warning,
              QStringLiteral(u"Nie można zapisać dziennika: ") % powod %
                  QStringLiteral(u". Nowe zapisy nie są chronione przed awarią."));
}

void Komunikaty::powiedzOSkrocie(const QString& opis) {
    uwaga(okno_, QStringLiteral("UwagaSkrotu"), QMessageBox::Warning, opis);
}

void Komunikaty::powiedzOPominieciu() {
    komunikat(&okno_,
              QStringLiteral(u"Osiągnięto największą liczbę zapisów (32767) - zapis pominięto"));
}

} // namespace czasomer::ui
