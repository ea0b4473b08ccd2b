/*
 * Carries out the program's commands: menu actions, presses, the global shortcut and orders from
 * another process end here as calls on one Przebieg, or on the history for what is kept between
 * events. The constructor makes and wires the actions; ustawOkno has to follow before the commands
 * that show something over the main window or act on the indicated record. A change goes out
 * through przebieg_, and the model's signals bring control back to pokazEdycje, which brings the
 * edit actions up to date. A press that finds no room comes out as the signal pominieto, while
 * reading a list, norms or a late start returns a text for its caller to show.
 */
#include "dzialania.h"

#include "odzyskiwanie.h"
#include "platform/platforma.h"
#include "platform/polecenia.h"
#include "platform/skrot_globalny.h"
#include "pliki/eksport_csv.h"
#include "zawody/plik_listy.h"

#include "core/historia.h"
#include "core/linia_startu.h"
#include "model/tekst.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>

namespace czasomer::ui {

namespace {

// The action belongs to wlasciciel through Qt's parent link, so nobody deletes it by hand. An
// empty skroty leaves it without a shortcut. The name goes through QLatin1String, so it has to
// stay within Latin-1, while captions may hold Polish letters.
QAction* akcja(QObject* wlasciciel, const char* nazwa, const QString& napis,
               QList<QKeySequence> skroty = {}) {
    auto* a = new QAction(napis, wlasciciel);
    a->setObjectName(QLatin1String(nazwa));
    a->setShortcuts(std::move(skroty));
    return a;
}

QKeySequence ctrl(Qt::Key klawisz) {
    return QKeySequence(Qt::CTRL | klawisz);
}

} // namespace

// The action pointers are const, so they must be set in this list, and C++ initialises them in the
// order the header declares them, whatever the order written here. The actions come before model_,
// przebieg_ and historia_, so no initialiser of an action may use those. Connections wait for the
// body, where every member is ready.
Dzialania::Dzialania(const ModelPrzebiegu& model, Przebieg& przebieg, QObject* rodzic)
    : QObject(rodzic),
      zapis(akcja(this, "mnu_pli_zap", QStringLiteral("&Zapis"), {ctrl(Qt::Key_S)})),
      folder(akcja(this, "mnuzmnFolderu", QStringLiteral("Ustaw &folder do zapisu danych"),
                   {ctrl(Qt::Key_F)})),
      opcje(akcja(this, "mnuOpcje", QStringLiteral("&Opcje"), {ctrl(Qt::Key_J)})),
      eksportCsv(
          akcja(this, "mnuEksportCsv", QStringLiteral(u"&Eksport do CSV…"), {ctrl(Qt::Key_E)})),
      kopiujTabele(akcja(this, "mnuKopiujTabele", QStringLiteral(u"&Kopiuj jako tabelę"),
                         {ctrl(Qt::Key_T)})),
      wykres(akcja(this, "mnuWykres", QStringLiteral(u"W&ykres międzyczasów"), {ctrl(Qt::Key_W)})),
      duzy(akcja(this, "mnuDuzy", QStringLiteral(u"&Duży wyświetlacz"),
                 {QKeySequence(Qt::Key_F11)})),
      ekrany(akcja(this, "mnuEkrany", QStringLiteral(u"&Pokaż na ekranie"))),
      czasDocelowy(akcja(this, "mnuCzasDocelowy", QStringLiteral(u"&Czas docelowy…"))),
      skrotGlobalny(akcja(this, "mnuSkrotGlobalny", QStringLiteral(u"&Skrót globalny…"))),
      udostepnij(akcja(this, "mnuUdostepnij", QStringLiteral(u"&Udostępnij w sieci…"))),
      sygnaly(akcja(this, "mnuSygnaly", QStringLiteral(u"&Sygnały czasu docelowego"))),
      klik(akcja(this, "mnuKlik", QStringLiteral(u"&Klik przy każdym zapisie"))),
      wyjscie(akcja(this, "mnu_wyj", QStringLiteral(u"&Wyjście"), {ctrl(Qt::Key_X)})),
      cofnij(akcja(this, "mnuCofnij", QStringLiteral("&Cofnij"), {ctrl(Qt::Key_Z)})),
      ponow(akcja(this, "mnuPonow", QStringLiteral(u"&Ponów"),
                  {ctrl(Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})),
      usunZapis(
          akcja(this, "mnuUsunZapis", QStringLiteral(u"&Usuń zapis"), {ctrl(Qt::Key_Delete)})),
      opisZapisu(akcja(this, "mnuOpisZapisu", QStringLiteral(u"&Opis zapisu…"),
                       {QKeySequence(Qt::Key_F2)})),
      listaStartowa(
          akcja(this, "mnuListaStartowa", QStringLiteral(u"&Lista startowa…"), {ctrl(Qt::Key_L)})),
      meta(akcja(this, "mnuMeta", QStringLiteral(u"&Meta…"), {ctrl(Qt::Key_M)})),
      wyniki(akcja(this, "mnuWyniki", QStringLiteral(u"&Wyniki…"), {ctrl(Qt::Key_R)})),
      trybStartu(akcja(this, "mnuTrybStartu", QStringLiteral(u"&Tryb startu"))),
      zapisHistorii(akcja(this, "mnuZapisHistorii", QStringLiteral(u"Zapisz do &historii"),
                          {ctrl(Qt::Key_H)})),
      normy(akcja(this, "mnuNormy", QStringLiteral(u"&Normy…"))),
      historiaZawodow(akcja(this, "mnuHistoria", QStringLiteral(u"Histori&a…"))),
      pomoc(akcja(this, "mnu_pomoc", QStringLiteral("&Pomoc"))),
      oProgramie(akcja(this, "mnu_about", QStringLiteral("&O Czasomerze"))),
      pomocF1(akcja(this, "PomocF1", QString(), {QKeySequence(Qt::Key_F1)})), model_(model),
      przebieg_(przebieg), historia_(std::make_unique<historia::Historia>(
                               model, historia::BazaHistorii::domyslnaSciezka())) {
    sygnaly->setCheckable(true);
    klik->setCheckable(true);
    trybStartu->setCheckable(true);
    skrotGlobalny->setEnabled(false);
    // F1 sits on an action of its own that passes its trigger on to pomoc. With the
    // application-wide context it answers whichever of the program's windows is active; the
    // default context would tie it to the window holding the action.
    pomocF1->setShortcutContext(Qt::ApplicationShortcut);
    connect(pomocF1, &QAction::triggered, pomoc, &QAction::trigger);
    polaczPlik();
    polaczEdycje();
    // Sets the first captions and greyed-out states; without it the edit actions would stay
    // enabled until the model sent its first signal.
    pokazEdycje();
}

Dzialania::~Dzialania() = default;

Dzialania::ZapisHistorii Dzialania::usunZHistorii(std::int64_t id) {
    return historia_->usun(id);
}

Dzialania::ZapisHistorii Dzialania::przywrocDoHistorii() {
    return historia_->przywrocUsuniete();
}

// Both refusals return before historia_ is touched, so the norms kept so far stay as they were.
// The file's bytes are passed on undecoded.
Dzialania::ZapisHistorii Dzialania::wczytajNormy(const QString& plik) {
    constexpr qint64 Najwiecej = 1 << 20;
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) {
        return {false, QStringLiteral(u"Nie można otworzyć pliku norm: %1.").arg(plik)};
    }
    // Asking for one byte over the limit tells a full-sized file from a bigger one without loading
    // the whole of it: a file of 1048576 bytes yields 1048576 and passes, one of 50 MB yields
    // 1048577 and is refused.
    const QByteArray bajty = f.read(Najwiecej + 1);
    if (bajty.size() > Najwiecej) {
        return {false, QStringLiteral(u"Plik norm %1 jest za duży (ponad 1 MiB).").arg(plik)};
    }
    return historia_->ustawNormy(bajty.toStdString());
}

Dzialania::ZapisHistorii Dzialania::zapiszDoHistorii() {
    return historia_->zapisz();
}

void Dzialania::polaczPlik() {
    connect(zapis, &QAction::triggered, this, &Dzialania::zapiszPlik);
    connect(folder, &QAction::triggered, this, &Dzialania::wybierzFolder);
    connect(eksportCsv, &QAction::triggered, this, &Dzialania::eksportuj);
    connect(kopiujTabele, &QAction::triggered, this, &Dzialania::skopiujTabele);
    connect(czasDocelowy, &QAction::triggered, this, &Dzialania::pytajOCzasDocelowy);
    // The parent window is looked up when the message is shown, not when the connection is made.
    // With no active window and no main window set yet, the message is dropped.
    const auto powiedz = [this](const ZapisHistorii& z) {
        if (QWidget* okno = rodzic()) {
            // A failure stays until read; what went well goes by itself.
            uwaga(*okno, QStringLiteral("UwagaHistorii"),
                  z.zapisane ? QMessageBox::Information : QMessageBox::Warning, z.tekst,
                  z.zapisane);
        }
    };
    // powiedz is captured by copy because it is a local of polaczPlik, while the connection lives
    // on after that function returns. An empty path means that no file was chosen, and then
    // nothing is read or told.
    connect(normy, &QAction::triggered, this, [this, powiedz] {
        if (const QString plik = wybierzNormy(oknaPlikow_, rodzic()); !plik.isEmpty()) {
            powiedz(wczytajNormy(plik));
        }
    });
    connect(zapisHistorii, &QAction::triggered, this,
            [this, powiedz] { powiedz(zapiszDoHistorii()); });
    connect(wyjscie, &QAction::triggered, this, [] { natychmiastowyKoniec(); });
}

// Undo and redo do not refresh the menu themselves. They change the run, and the four model
// signals connected below call pokazEdycje, so a change from another source updates the captions
// in the same way.
void Dzialania::polaczEdycje() {
    connect(cofnij, &QAction::triggered, this, [this] { przebieg_.cofnij(); });
    connect(ponow, &QAction::triggered, this, [this] { przebieg_.ponow(); });
    connect(usunZapis, &QAction::triggered, this, &Dzialania::usunWskazany);
    connect(opisZapisu, &QAction::triggered, this, &Dzialania::opiszWskazany);
    connect(&model_, &ModelPrzebiegu::zapisy, this, &Dzialania::pokazEdycje);
    connect(&model_, &ModelPrzebiegu::zatrzymany, this, &Dzialania::pokazEdycje);
    connect(&model_, &ModelPrzebiegu::statusZmieniony, this, &Dzialania::pokazEdycje);
    connect(&model_, &ModelPrzebiegu::listaZmieniona, this, &Dzialania::pokazEdycje);
}

// The window is kept as a plain pointer and not owned, so it has to outlive the commands that use
// it. The function is stored and called at the moment of a command, so it tells of the record
// indicated then.
void Dzialania::ustawOkno(QWidget& okno, std::function<std::int32_t()> wskazanyZapis) {
    okno_ = &okno;
    wskazanyZapis_ = std::move(wskazanyZapis);
}

// Qt has no active window while another application has the focus, as when an order comes from
// another process; the main window then serves. The result is null if ustawOkno has not been
// called either.
QWidget* Dzialania::rodzic() const {
    QWidget* aktywne = QApplication::activeWindow();
    return aktywne ? aktywne : okno_;
}

void Dzialania::zatrzymaj() {
    przebieg_.zatrzymaj();
}

void Dzialania::wyczysc() {
    przebieg_.wyczysc();
}

void Dzialania::zapiszPlik() {
    // The store as it is now; the disk's part runs off this thread, and the
    // message comes when the file is in place.
    if (!przebieg_.zapiszPlikCzasow()) {
        komunikat(rodzic(), QStringLiteral(u"Wartość czasu wynosi zero - zapisywanie anulowano"));
    }
}

QString Dzialania::folderZapisu() const {
    // Przebieg keeps the path as bytes in the system's file name encoding. decodeName here and
    // encodeName in ustawFolder must stay a pair, or a folder with Polish letters could come back
    // under a different name.
    return QFile::decodeName(QByteArray::fromStdString(przebieg_.folder()));
}

void Dzialania::ustawFolder(const QString& sciezka) {
    przebieg_.ustawFolder(QFile::encodeName(sciezka).toStdString());
}

void Dzialania::ustawOpcje(const OpcjeZapisu& kolumny) {
    przebieg_.ustawOpcje(kolumny);
}

// This method hides the free function of the same name, so the call below has to be qualified to
// reach the dialog.
void Dzialania::wybierzFolder() {
    // A cancelled choice keeps the folder chosen before.
    const QString wybrany = czasomer::ui::wybierzFolder(oknaPlikow_, okno_);
    if (!wybrany.isEmpty()) {
        ustawFolder(wybrany);
    }
}

// The dialog is given the save folder, and an empty answer ends the command with nothing written.
// The path is encoded as in ustawFolder, since Przebieg takes file names as bytes.
void Dzialania::eksportuj() {
    const QString plik = wybierzPlikCsv(oknaPlikow_, okno_, folderZapisu());
    if (!plik.isEmpty()) {
        // The same writer and messages as czasy.txt.
        przebieg_.eksportujCsv(QFile::encodeName(plik).toStdString());
    }
}

void Dzialania::skopiujTabele() {
    QGuiApplication::clipboard()->setText(
        zUtf8(tabelaTsv(przebieg_.pomiar(), przebieg_.ustawienia(), &przebieg_.lista())));
    // okno_ is dereferenced without a check, so ustawOkno must have been called before this action
    // can be triggered.
    uwaga(*okno_, QStringLiteral("UwagaSchowka"), QMessageBox::Information,
          QStringLiteral(u"Tabelę zapisów (%1) skopiowano do schowka.")
              .arg(przebieg_.pomiar().IloscCzasow()),
          true);
}

void Dzialania::pytajOCzasDocelowy() {
    if (const auto cel = zapytajOCzasDocelowy(rodzic(), przebieg_.czasDocelowy())) {
        ustawCzasDocelowy(*cel);
    }
}

void Dzialania::ustawCzasDocelowy(std::optional<std::int32_t> sekund) {
    przebieg_.ustawCzasDocelowy(sekund);
}

void Dzialania::usun(std::int32_t i) {
    przebieg_.usun(i);
}

// -1 stands both for no record indicated and for no function set yet, and either way nothing is
// deleted. The menu item is enabled by the number of records alone, so this case does come up.
void Dzialania::usunWskazany() {
    if (const std::int32_t i = wskazanyZapis_ ? wskazanyZapis_() : -1; i >= 0) {
        usun(i);
    }
}

void Dzialania::opiszWskazany() {
    const std::int32_t i = wskazanyZapis_ ? wskazanyZapis_() : -1;
    if (i < 0) {
        return;
    }
    const auto opis =
        zapytajOOpis(okno_, i, zUtf8(przebieg_.pomiar().Szczegoly()[std::size_t(i)].opis),
                     int(Przebieg::NajdluzszyOpis));
    // The store may have changed meanwhile (presses go on while it is open).
    if (opis && i < przebieg_.pomiar().IloscCzasow()) {
        // If record 4 was being described and only 3 records are left when the question closes, 4
        // < 3 fails and the note is dropped instead of going to a record that does not exist.
        opisz(i, *opis);
    }
}

void Dzialania::opisz(std::int32_t i, const QString& opis) {
    przebieg_.opisz(i, opis.toStdString());
}

void Dzialania::uruchomDziennik(QWidget& okno, PlanOdzyskiwania plan) {
    czasomer::ui::uruchomDziennik(przebieg_, okno, std::move(plan));
}

bool Dzialania::ustawDziennik(std::unique_ptr<Dziennik> dziennik) {
    return przebieg_.ustawDziennik(std::move(dziennik));
}

void Dzialania::przywroc(const OdczytDziennika& odczyt) {
    przebieg_.przywroc(odczyt);
}

void Dzialania::nacisnij(std::optional<ZnacznikZdarzenia> znacznik) {
    poNacisnieciu(przebieg_.nacisnij(znacznik));
}

void Dzialania::nacisnijPolecenie(std::optional<ChwilaPolecenia> chwila) {
    poNacisnieciu(przebieg_.nacisnijPolecenie(chwila));
}

// A negative result means that the number found no place, and it is reported by the same signal as
// a refused press.
void Dzialania::numerNaMecie(std::uint32_t numer, std::optional<ZnacznikZdarzenia> znacznik) {
    if (przebieg_.numerNaMecie(numer, znacznik) < 0) {
        emit pominieto();
    }
}

OdpowiedzPomocnikowi Dzialania::pomocnik(const AkcjaPomocnika& akcja) {
    return przebieg_.pomocnik(akcja);
}

void Dzialania::numeruj(std::int32_t i, std::uint32_t numer) {
    przebieg_.numeruj(i, numer);
}

void Dzialania::startFali(std::vector<std::string> kategorie,
                          std::optional<ZnacznikZdarzenia> znacznik) {
    poNacisnieciu(przebieg_.startFali(std::move(kategorie), znacznik));
}

// Settles who starts late, then makes the press, then words the answer. Each reason for refusal
// returns its own sentence, and until the call to przebieg_.spoznionyStart nothing has been
// changed.
QString Dzialania::spoznionyStart(std::optional<std::uint32_t> numer,
                                  std::optional<ZnacznikZdarzenia> znacznik) {
    const auto nie = [](const QString& dlaczego) -> QString {
        return QStringLiteral(u"Spóźniony start nie został zapisany: ") + dlaczego;
    };
    if (!model_.trwa()) {
        return nie(QStringLiteral(u"bieg jeszcze nie trwa."));
    }
    const ListaStartowa& lista = przebieg_.lista();
    // After this line a null z has two meanings, told apart by numer: with a number it is unknown
    // to the list and refused just below, without one the competitor is still to be found from the
    // time.
    const Zawodnik* z = numer ? lista.znajdz(*numer) : nullptr;
    if (numer && !z) {
        return nie(QStringLiteral(u"numeru %1 nie ma na liście startowej.").arg(*numer));
    }
    if (!z) {
        // Due at the moment of the press.
        const Chwila teraz = model_.pomiar().Teraz().monotoniczny;
        // The event's own moment decides, not the moment of handling, so a delay in the event
        // queue does not shift the choice to the next starter. Without a stamp, or with one that
        // cannot be converted, the present moment is used.
        const Chwila chwila = znacznik ? chwilaZdarzenia(*znacznik, teraz).value_or(teraz) : teraz;
        // The start line is worked out afresh for this call from the current finish data and list,
        // so edits made since the last press count. With starts at 60, 120 and 180 s, a press at
        // 130 s means the competitor of 120 s.
        LiniaStartu linia;
        linia.przelicz(model_.meta(), lista);
        const auto i = linia.nalezny(nanosekundy(chwila));
        if (!i) {
            return nie(QStringLiteral(u"niczyj start jeszcze nie nadszedł. Wpisz numer "
                                      u"zawodnika na mecie."));
        }
        // nalezny gives a position in the list, not a start number. z points into the run's own
        // list and is read again after the press, so nothing between here and the return may
        // replace that list.
        z = &lista.zawodnicy()[*i];
    }
    if (przebieg_.spoznionyStart(z->numer, znacznik) == Nacisniecie::Pominiete) {
        emit pominieto();
        return nie(QStringLiteral(u"pamięć zapisów jest pełna."));
    }
    // The delay is read from the model after the press, because it exists only once the late start
    // is recorded. The number is filled in first and the two texts together in one call, so a
    // percent sign followed by a digit in a surname is not taken for a placeholder.
    return QStringLiteral("%1 %2: %3")
        .arg(z->numer)
        .arg(zUtf8(z->nazwisko),
             zUtf8(tekstSpoznienia(*model_.meta().spoznienie(*z), model_.ustawienia())));
}

// Turns the outcome of a press into the signal pominieto; other outcomes need nothing here, since
// the model tells of its own changes.
void Dzialania::poNacisnieciu(Nacisniecie wynik) {
    if (wynik == Nacisniecie::Pominiete) {
        emit pominieto();
    }
}

// The moment sent along matters for a press alone; stopping and showing the window ignore it. The
// switch has no default, so a compiler can warn when a new Polecenie is left without a case.
void Dzialania::wykonaj(Polecenie polecenie, std::optional<ChwilaPolecenia> chwila) {
    switch (polecenie) {
    case Polecenie::Zapis:
        nacisnijPolecenie(chwila);
        break;
    case Polecenie::Zatrzymaj:
        zatrzymaj();
        break;
    case Polecenie::Pokaz:
        emit pokazOkno();
        break;
    }
}

void Dzialania::sluchaj(SerwerPolecen& serwer) {
    connect(&serwer, &SerwerPolecen::polecenie, this, &Dzialania::wykonaj);
    // Read at once, so that the caller hears whether it was taken; what the
    // windows show of it comes after the answer.
    serwer.ustawOtwieranie([this](const QString& plik) -> std::optional<QString> {
        const WczytanieListy wynik = wczytajListe(plik);
        // The queued call runs once control is back in the event loop, when this function has
        // already returned its answer. wynik is copied into the lambda because the local is gone
        // by then, and with this as the context the call is dropped if the object is destroyed
        // first.
        QMetaObject::invokeMethod(
            this, [this, wynik] { emit wczytanoListe(wynik); }, Qt::QueuedConnection);
        // The answer depends on przyjete and not on whether tekst is empty: an accepted list may
        // carry a text too, about rows passed over, and that reaches the windows through the
        // signal.
        return wynik.przyjete ? std::nullopt : std::optional(wynik.tekst);
    });
}

namespace {

// Polish needs a different ending for one: 1 gives "1 zawodnika", 28 gives "28 zawodników".
QString zawodnikow(std::size_t n) {
    return QString::number(n) +
           (n == 1 ? QStringLiteral(" zawodnika") : QStringLiteral(u" zawodników"));
}

// Each note begins with a line break, so the result can be put straight after a heading, and no
// notes add nothing to it.
QString uwagiListy(const std::vector<std::string>& uwagi) {
    QString t;
    for (const std::string& u : uwagi) {
        t += u'\n' + zUtf8(u);
    }
    return t;
}

} // namespace

// Everything that can refuse the file happens before zastapListe, which is what makes the reading
// all or nothing. The count is taken at the start because the list is moved away later.
Dzialania::WczytanieListy Dzialania::wczytajListe(const QString& plik) {
    PlikListy p = czytajPlikListy(plik);
    const std::size_t ile = p.odczyt.lista.zawodnicy().size();
    if (!p.blad.isEmpty() || ile == 0) {
        const QString powod =
            !p.blad.isEmpty() ? p.blad
                              : QStringLiteral(u"Plik %1 nie zawiera żadnego zawodnika.").arg(plik);
        // The two texts differ on purpose: the short line says that the list is unchanged, the
        // message adds the notes on the rows.
        return {false, powod + QStringLiteral(u" Lista startowa jest bez zmian."),
                powod + uwagiListy(p.odczyt.uwagi)};
    }
    // Has to be read before the replacement; afterwards it would describe the new list, and the
    // hint about Ctrl+Z would appear even when there was nothing to bring back.
    const bool bylaLista = !przebieg_.lista().pusta();
    // The event's name and its team scores' rules stay with the event.
    p.odczyt.lista.ustawNazweZawodow(przebieg_.lista().nazwaZawodow());
    p.odczyt.lista.ustawZasadyDruzyn(przebieg_.lista().zasadyDruzyn());
    przebieg_.zastapListe(std::move(p.odczyt.lista), "wczytanie listy startowej");
    WczytanieListy w{true, QStringLiteral("Wczytano ") + zawodnikow(ile), {}};
    if (bylaLista) {
        w.stan += QStringLiteral(u"; poprzednią listę przywraca Ctrl+Z");
    }
    // Moving the list out of p.odczyt left its notes in place, so they can still be used here.
    if (!p.odczyt.uwagi.empty()) {
        w.tekst = QStringLiteral(u"Nie wszystkie wiersze listy startowej wczytano:") +
                  uwagiListy(p.odczyt.uwagi);
    }
    // Competitors the history cannot tell apart are told as the list is read.
    if (const std::string wspolne = opisWspolnychTozsamosci(przebieg_.lista()); !wspolne.empty()) {
        // A blank line parts this from the note on skipped rows when both are present; alone, it
        // starts the message.
        w.tekst += (w.tekst.isEmpty() ? QString() : QStringLiteral("\n\n")) + zUtf8(wspolne);
    }
    return w;
}

void Dzialania::ustawListe(ListaStartowa lista) {
    przebieg_.ustawListe(std::move(lista));
}

void Dzialania::ustawStatus(std::uint32_t numer, Status status) {
    przebieg_.ustawStatus(numer, status);
}

void Dzialania::ustawOficjalne(bool oficjalne) {
    przebieg_.ustawOficjalne(oficjalne);
}

void Dzialania::ustawZasadyDruzyn(ZasadyDruzyn zasady) {
    przebieg_.ustawZasadyDruzyn(std::move(zasady));
}

// The new list is computed whole from the current one and swapped in by a single call. The
// czasomer:: prefix is needed because this method hides the free function of the same name.
void Dzialania::rozstawStarty(const Rozstawienie& r) {
    przebieg_.zastapListe(czasomer::rozstawStarty(przebieg_.lista(), r), "rozstawienie startów");
}

// Unlike wczytajListe, this carries over neither the event's name nor the team rules: the
// replacement is a default-constructed list.
void Dzialania::nowaLista() {
    ListaStartowa pusta;
    przebieg_.zastapListe(std::move(pusta), "nową listę startową");
}

// The shortcut's signal goes straight to nacisnij with its own moment, so such a press takes the
// same path as one from the window.
void Dzialania::sluchaj(SkrotGlobalny& skrot) {
    connect(&skrot, &SkrotGlobalny::nacisniety, this, &Dzialania::nacisnij);
    skrotGlobalny->setEnabled(true);
}

// The menu names what Ctrl+Z and Ctrl+Y would do, and greys out what cannot be done.
void Dzialania::pokazEdycje() {
    const Przebieg& p = przebieg_;
    // An empty text means that there is nothing to take back, and it governs both the caption and
    // the enabled state. Were it "nową listę startową", the caption would read "&Cofnij nową listę
    // startową"; empty, it falls back to plain "&Cofnij".
    const std::string doCofniecia = p.doCofniecia();
    const std::string doPonowienia = p.doPonowienia();
    cofnij->setText(QStringLiteral("&Cofnij") +
                    (doCofniecia.empty() ? QString() : u' ' + zUtf8(doCofniecia)));
    cofnij->setEnabled(!doCofniecia.empty());
    ponow->setText(QStringLiteral(u"&Ponów") +
                   (doPonowienia.empty() ? QString() : u' ' + zUtf8(doPonowienia)));
    ponow->setEnabled(!doPonowienia.empty());
    // Depends on there being records at all, not on one being indicated, because a change of the
    // indicated record does not call this method. The commands check the index themselves.
    const bool saZapisy = p.pomiar().IloscCzasow() > 0;
    usunZapis->setEnabled(saZapisy);
    opisZapisu->setEnabled(saZapisy);
}

} // namespace czasomer::ui
