#include "odzyskiwanie.h"

#include "core/formatowanie.h"
#include "export/dziennik_folder.h"
#include "form1.h"
#include "platform/platforma.h"

#include <QDateTime>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

namespace czasomer::ui {

namespace {

// "1 zapis", "2 zapisy", "5 zapisów", "22 zapisy".
QString zapisow(std::size_t n) {
    const std::size_t jednosci = n % 10;
    const std::size_t setki = n % 100;
    const bool kilka = jednosci >= 2 && jednosci <= 4 && (setki < 12 || setki > 14);
    return QString::number(n) + (n == 1  ? QStringLiteral(" zapis")
                                 : kilka ? QStringLiteral(" zapisy")
                                         : QStringLiteral(u" zapisów"));
}

QString godzina(const SzczegolyRekordu& s) {
    return zUtf8(strCzasDniaDokladny(s.czasDniaUs, 0, {}));
}

bool zapytaj(QWidget* rodzic, const OdczytDziennika& o) {
    const std::size_t n = o.niezapisane;
    const SzczegolyRekordu& od = o.szczegoly[o.szczegoly.size() - n];
    const SzczegolyRekordu& doKonca = o.szczegoly.back();
    QString tekst =
        QStringLiteral(u"Poprzednio Czasomer zakończył pracę, zanim zapisano do pliku ") +
        zapisow(n) + QStringLiteral(" z dnia ") +
        QDateTime::fromSecsSinceEpoch(o.zmieniony).toString(QStringLiteral("d.MM.yyyy")) +
        QStringLiteral(", godz. ") + godzina(od) +
        (n > 1 ? QStringLiteral(u"–") + godzina(doKonca) : QString()) +
        QStringLiteral(".\nPrzywrócić je?");
    if (!o.uwaga.empty()) {
        tekst += u'\n' + zUtf8(o.uwaga);
    }
    QMessageBox pytanie(QMessageBox::Question, tytulProgramu(), tekst, QMessageBox::NoButton,
                        rodzic);
    pytanie.setObjectName(QStringLiteral("PytanieOPrzywrocenie"));
    QPushButton* tak = pytanie.addButton(QStringLiteral(u"Przywróć"), QMessageBox::YesRole);
    QPushButton* nie = pytanie.addButton(QStringLiteral("Nie przywracaj"), QMessageBox::NoRole);
    pytanie.setDefaultButton(tak);
    pytanie.setEscapeButton(nie);
    pytanie.exec();
    return pytanie.clickedButton() == tak;
}

} // namespace

void uruchomDziennik(Form1& okno, const std::string& folder) {
    Przebieg& przebieg = okno.przebieg();
    std::optional<ZakonczonyDziennik> przywrocony;
    for (ZakonczonyDziennik& z : zakonczoneDzienniki(folder)) {
        const OdczytDziennika o = czytajDziennik(z.sciezka());
        if (o.przyjety && o.niezapisane == 0) {
            z.usun(); // a run whose every record was saved
            continue;
        }
        if (!o.przyjety) {
            const QString sciezka = QFile::decodeName(QByteArray::fromStdString(z.sciezka()));
            z.odloz();
            komunikat(&okno, QStringLiteral(u"Nie udało się odczytać dziennika zapisów: ") +
                                 sciezka + u'\n' + zUtf8(o.uwaga) +
                                 QStringLiteral(u"\nOdłożono go jako: ") +
                                 QFile::decodeName(QByteArray::fromStdString(z.sciezka())));
            continue;
        }
        // One run is put back; the journals of any others stay aside, dated.
        if (!przywrocony && zapytaj(&okno, o)) {
            przebieg.przywroc(o);
            przywrocony.emplace(std::move(z));
        } else {
            z.odloz();
        }
    }
    std::string blad;
    auto dziennik = utworzDziennik(folder, blad);
    if (!dziennik) {
        komunikat(&okno, QStringLiteral(u"Nie można prowadzić dziennika zapisów w folderze: ") +
                             QFile::decodeName(QByteArray::fromStdString(folder)) + u'\n' +
                             zUtf8(blad) +
                             QStringLiteral(u"\nZapisy nie będą chronione przed utratą."));
        return; // a journal put back stays where it is, for the next start
    }
    // The old journal goes once the new one holds its records on the disk.
    if (przebieg.ustawDziennik(std::move(dziennik)) && przywrocony) {
        przywrocony->usun();
    }
}

} // namespace czasomer::ui
