#include "odzyskiwanie.h"

#include "core/formatowanie.h"
#include "dziennik/dziennik_folder.h"
#include "platform/platforma.h"
#include "platform/sygnaly.h"

#include <QDateTime>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include <optional>
#include <vector>

namespace czasomer::ui {

namespace {

// "1 zapis", "2 zapisy", "5 zapisów", "22 zapisy".
QString zapisow(std::size_t n) {
    return QString::number(n) + u' ' + QString::fromUtf8(odmiana(n, "zapis", "zapisy", "zapisów"));
}

// Record k's time of day to the second, as the list shows it.
QString godzina(const OdczytDziennika& o, std::size_t k) {
    std::string tekst;
    dopiszGodzine(tekst, sekundyCzasuDnia(o.czasy[k]), true);
    return zUtf8(tekst);
}

QString nazwaPliku(const std::string& sciezka) {
    return QFile::decodeName(QByteArray::fromStdString(sciezka));
}

enum class Odpowiedz { Przywroc, Odrzuc, Pozniej };

struct Pytanie {
    std::size_t numer = 0; // of `ile` journals asked about
    std::size_t ile = 1;
    bool moznaPrzywrocic = true; // no other run is back yet
};

Odpowiedz zapytaj(QWidget* rodzic, const OdczytDziennika& o, const Pytanie& p) {
    // Records that no czasy.txt holds; or, when every one is saved, notes
    // that no CSV file holds, on records of the whole store.
    const std::size_t n = o.niezapisane > 0 ? o.niezapisane : o.szczegoly.size();
    QString tekst;
    if (p.ile > 1) {
        tekst = QStringLiteral("Dziennik %1 z %2.\n").arg(p.numer).arg(p.ile);
    }
    tekst += QStringLiteral(u"Poprzednio Czasomer zakończył pracę, zanim zapisano do pliku ") +
             (o.niezapisane > 0 ? zapisow(n)
                                : QStringLiteral(u"CSV opisy zapisów (") + zapisow(n) + u')') +
             QStringLiteral(" z dnia ") +
             QDateTime::fromSecsSinceEpoch(o.zmieniony).toString(QStringLiteral("d.MM.yyyy")) +
             QStringLiteral(", godz. ") + godzina(o, o.czasy.size() - n) +
             (n > 1 ? QStringLiteral(u"–") + godzina(o, o.czasy.size() - 1) : QString()) + u'.';
    tekst += p.moznaPrzywrocic
                 ? QStringLiteral(u"\nPrzywrócić je?")
                 : QStringLiteral(u"\nPrzywrócono już zapisy innego przebiegu; te można przywrócić "
                                  u"przy następnym uruchomieniu.");
    if (!o.uwaga.empty()) {
        tekst += u'\n' + zUtf8(o.uwaga);
    }
    QMessageBox pytanie(QMessageBox::Question, tytulProgramu(), tekst, QMessageBox::NoButton,
                        rodzic);
    pytanie.setObjectName(QStringLiteral("PytanieOPrzywrocenie"));
    QPushButton* tak = nullptr;
    QPushButton* pozniej = nullptr;
    if (p.moznaPrzywrocic) {
        tak = pytanie.addButton(QStringLiteral(u"Przywróć"), QMessageBox::YesRole);
    } else {
        pozniej = pytanie.addButton(QStringLiteral(u"Zapytaj przy następnym uruchomieniu"),
                                    QMessageBox::AcceptRole);
    }
    QPushButton* nie = pytanie.addButton(QStringLiteral("Nie przywracaj"), QMessageBox::NoRole);
    pytanie.setDefaultButton(tak ? tak : pozniej);
    pytanie.setEscapeButton(tak ? nie : pozniej);
    if (rodzic) {
        nadOknem(pytanie, *rodzic);
    }
    pytanie.exec();
    if (tak && pytanie.clickedButton() == tak) {
        return Odpowiedz::Przywroc;
    }
    return pytanie.clickedButton() == nie ? Odpowiedz::Odrzuc : Odpowiedz::Pozniej;
}

void brakDziennika(QWidget& okno, const std::string& folder, const std::string& blad) {
    komunikat(&okno, QStringLiteral(u"Nie można prowadzić dziennika zapisów w folderze: ") +
                         nazwaPliku(folder) + u'\n' + zUtf8(blad) +
                         QStringLiteral(u"\nZapisy nie będą chronione przed utratą."));
}

// The journal of this run, once the plan is carried out.
void dziennikPrzebiegu(Przebieg& przebieg, QWidget& okno, const PlanOdzyskiwania& plan,
                       std::optional<ZnalezionyDziennik>& przywrocony) {
    std::string blad;
    auto dziennik = utworzDziennik(*plan.folder, blad);
    if (!dziennik) {
        brakDziennika(okno, plan.folder->sciezka(), blad);
        return; // a journal put back stays where it is, for the next start
    }
    // The old journal goes once the new one holds its records on the disk;
    // one with damaged lines is kept aside all the same.
    if (przebieg.ustawDziennik(std::move(dziennik)) && przywrocony) {
        if (przywrocony->odczyt.pominiete > 0) {
            przywrocony->dziennik.odloz();
        } else {
            przywrocony->dziennik.usun();
        }
    }
}

} // namespace

void uruchomDziennik(Przebieg& przebieg, QWidget& okno, PlanOdzyskiwania plan) {
    if (!plan.folder) {
        brakDziennika(okno, folderDziennikow(), plan.blad);
        return;
    }
    for (ZakonczonyDziennik& z : plan.doUsuniecia) {
        z.usun(); // nothing in it, or a run whose every record was saved
    }
    for (ZnalezionyDziennik& z : plan.doOdlozenia) {
        const QString sciezka = nazwaPliku(z.dziennik.sciezka());
        z.dziennik.odloz();
        komunikat(&okno, (z.odczyt.przyjety ? QStringLiteral(u"Dziennik zapisów był uszkodzony: ")
                                            : QStringLiteral(u"Nie udało się odczytać dziennika "
                                                             u"zapisów: ")) +
                             sciezka + u'\n' + zUtf8(z.odczyt.uwaga) +
                             QStringLiteral(u"\nOdłożono go jako: ") +
                             nazwaPliku(z.dziennik.sciezka()));
        if (koniecZazadany()) {
            return;
        }
    }
    // The newest run first: it is the one most likely wanted back.
    std::optional<ZnalezionyDziennik> przywrocony;
    const std::size_t ile = plan.doPytania.size();
    for (std::size_t i = 0; i < ile; ++i) {
        ZnalezionyDziennik& z = plan.doPytania[i];
        const Odpowiedz odpowiedz = zapytaj(&okno, z.odczyt, {i + 1, ile, !przywrocony});
        if (koniecZazadany()) {
            return; // the run put back, if any, still has its journal where it was
        }
        switch (odpowiedz) {
        case Odpowiedz::Przywroc:
            przebieg.przywroc(z.odczyt);
            przywrocony.emplace(std::move(z));
            break;
        case Odpowiedz::Odrzuc:
            z.dziennik.odrzuc();
            break;
        case Odpowiedz::Pozniej:
            break;
        }
    }
    dziennikPrzebiegu(przebieg, okno, plan, przywrocony);
}

} // namespace czasomer::ui
