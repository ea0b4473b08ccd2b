#include "pytania.h"

#include "core/formatowanie.h"
#include "core/wyswietlacz.h"
#include "model/tekst.h"
#include "platform/platforma.h"
#include "przebieg/przebieg.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLineEdit>

#include <functional>

namespace czasomer::ui {

namespace {

// Qt's file dialog completes a typed name from a model that reads folders in
// the background. A dialog answered before the folder was read would open the
// completion list once it is, though the dialog is gone; that list takes the
// keyboard, and the first keys pressed in the main window (a split) would be
// lost. So the dialog's fields let go of their completers as soon as it is
// answered, before anything else is handled, and get them back when it is
// shown again.
constexpr const char* Podpowiedz = "czasomerPodpowiedz";

void bezPodpowiedziPoOdpowiedzi(QFileDialog& okno) {
    QObject::connect(&okno, &QDialog::finished, &okno, [&okno] {
        for (QLineEdit* pole : okno.findChildren<QLineEdit*>()) {
            if (QCompleter* podpowiedz = pole->completer()) {
                pole->setProperty(Podpowiedz, QVariant::fromValue(QPointer<QObject>(podpowiedz)));
                pole->setCompleter(nullptr);
            }
        }
    });
}

void zPodpowiedziami(QFileDialog& okno) {
    for (QLineEdit* pole : okno.findChildren<QLineEdit*>()) {
        const auto podpowiedz = pole->property(Podpowiedz).value<QPointer<QObject>>();
        if (auto* c = qobject_cast<QCompleter*>(podpowiedz.data())) {
            pole->setCompleter(c);
        }
    }
}

// The kept dialog, made at its first use. Shown again, it starts as a new one
// would, with nothing chosen: Qt's dialog keeps the latest choice selected,
// and a name typed while its field has no focus yet is chosen beside it, not
// in its place, so the folder chosen the time before would be the answer.
QFileDialog& oknoPliku(QPointer<QFileDialog>& okno, QWidget* rodzic,
                       const std::function<void(QFileDialog&)>& ustaw) {
    if (!okno) {
        okno = new QFileDialog(rodzic);
        ustaw(*okno);
        bezPodpowiedziPoOdpowiedzi(*okno);
    } else if (auto* lista = okno->findChild<QAbstractItemView*>(QStringLiteral("listView"))) {
        lista->selectionModel()->clear();
    }
    zPodpowiedziami(*okno);
    return *okno;
}

QString wybrany(QFileDialog& okno) {
    if (okno.exec() != QDialog::Accepted || okno.selectedFiles().isEmpty()) {
        return {};
    }
    return okno.selectedFiles().constFirst();
}

} // namespace

OknaPlikow::~OknaPlikow() {
    delete csv.data();
    delete folder.data();
}

QString wybierzFolder(OknaPlikow& okna, QWidget* rodzic) {
    // Qt's own dialog, so that it looks and behaves the same on every desktop.
    QFileDialog& okno = oknoPliku(okna.folder, rodzic, [](QFileDialog& o) {
        o.setWindowTitle(QStringLiteral("C:\\"));
        o.setObjectName(QStringLiteral("PrzegladarkaFolderow"));
        o.setFileMode(QFileDialog::Directory);
        o.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog |
                     QFileDialog::DontResolveSymlinks);
    });
    okno.setDirectory(QDir::rootPath());
    const QString folder = wybrany(okno);
    return folder.isEmpty() ? folder : QDir(folder).absolutePath();
}

QString wybierzPlikCsv(OknaPlikow& okna, QWidget* rodzic, const QString& folder) {
    QFileDialog& okno = oknoPliku(okna.csv, rodzic, [](QFileDialog& o) {
        o.setWindowTitle(QStringLiteral("Eksport do CSV"));
        o.setObjectName(QStringLiteral("EksportCsv"));
        o.setAcceptMode(QFileDialog::AcceptSave);
        o.setOptions(QFileDialog::DontUseNativeDialog);
        o.setNameFilter(QStringLiteral("Pliki CSV (*.csv)"));
        o.setDefaultSuffix(QStringLiteral("csv"));
    });
    okno.setDirectory(folder);
    okno.selectFile(QStringLiteral("czasy.csv"));
    return wybrany(okno);
}

QString wybierzNormy(OknaPlikow& okna, QWidget* rodzic) {
    QFileDialog& okno = oknoPliku(okna.normy, rodzic, [](QFileDialog& o) {
        o.setWindowTitle(QStringLiteral("Normy"));
        o.setObjectName(QStringLiteral("Normy"));
        o.setAcceptMode(QFileDialog::AcceptOpen);
        o.setFileMode(QFileDialog::ExistingFile);
        o.setOptions(QFileDialog::DontUseNativeDialog);
        o.setNameFilters(
            {QStringLiteral("Pliki CSV (*.csv)"), QStringLiteral("Wszystkie pliki (*)")});
    });
    return wybrany(okno);
}

std::optional<std::optional<std::int32_t>> zapytajOCzasDocelowy(QWidget* rodzic,
                                                                std::optional<std::int32_t> przed) {
    QString tekst = przed ? zUtf8(strCzasDocelowy(*przed)) : QString();
    for (;;) {
        QInputDialog okno(rodzic);
        okno.setObjectName(QStringLiteral("CzasDocelowy"));
        okno.setWindowTitle(QStringLiteral("Czas docelowy"));
        okno.setLabelText(QStringLiteral(u"Czas docelowy (np. 5:00 albo 1:30:00; puste pole – "
                                         u"bez czasu docelowego):"));
        okno.setTextValue(tekst);
        if (okno.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        tekst = okno.textValue().trimmed();
        if (tekst.isEmpty()) {
            return std::optional<std::int32_t>{};
        }
        if (const auto cel = czytajCzasDocelowy(tekst.toStdString())) {
            return cel;
        }
        komunikat(&okno, QStringLiteral(u"Nie rozumiem czasu docelowego „%1”. Wpisz minuty "
                                        u"i sekundy (np. 5:00) albo godziny, minuty i "
                                        u"sekundy (np. 1:30:00).")
                             .arg(tekst));
    }
}

std::optional<QString> zapytajOOpis(QWidget* rodzic, std::int32_t i, const QString& przed,
                                    int najdluzszy) {
    QInputDialog okno(rodzic);
    okno.setObjectName(QStringLiteral("OpisZapisu"));
    okno.setWindowTitle(QStringLiteral("Opis ") + zUtf8(nazwaZapisu(i, true)));
    okno.setLabelText(QStringLiteral("Opis (np. numer zawodnika, prelegent, próbka):"));
    okno.setTextValue(przed);
    if (auto* pole = okno.findChild<QLineEdit*>()) {
        pole->setMaxLength(najdluzszy);
    }
    if (okno.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return okno.textValue();
}

} // namespace czasomer::ui
