/*
 * Turns computed results into a printable document and lays it out on pages. drukWynikow builds
 * plain data: a results section per category, followed by a team section where there are team
 * scores. rysujDruk then runs Strony over that data twice, first without a painter to learn the
 * number of pages, then with one to draw them. Strony keeps a running vertical position, and both
 * passes must move it by the same steps, or "strona N z M" would not match the pages. A section's
 * column widths have to be set before its header and rows are laid out.
 */
#include "druk_wynikow.h"

#include "platform/platforma.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace czasomer::ui {

namespace {

// The caller passes the title already made for the category's results, so an unnamed category
// keeps its "(bez kategorii)" here too. The cells of a row follow the order of the four headers; a
// column added to one must be added to the other and to doPrawej.
DrukWynikow::Sekcja sekcjaDruzyn(const QString& kategoria, const std::vector<WynikDruzyny>& druzyny,
                                 ZasadyDruzyn::Rodzaj rodzaj, const UstawieniaRegionalne& u) {
    DrukWynikow::Sekcja s;
    s.tytul = kategoria + QStringLiteral(u" — drużyny");
    s.zNowejStrony = false;
    s.naglowki = {QStringLiteral("Miejsce"), QStringLiteral(u"Drużyna"),
                  QString::fromUtf8(naglowekPunktow(rodzaj)), QStringLiteral("Zawodnicy")};
    s.doPrawej = {true, false, true, false};
    for (const WynikDruzyny& d : druzyny) {
        s.wiersze.push_back({zUtf8(tekstMiejsca(d.miejsce)), zUtf8(d.druzyna),
                             zUtf8(tekstPunktow(d, rodzaj, u)),
                             zUtf8(tekstZawodnikow(d, rodzaj, u))});
    }
    return s;
}

// The columns that the history adds, its two times to the right.
void naglowkiHistorii(DrukWynikow::Sekcja& s, const DodatkiHistorii& historia) {
    // These names must come in the order in which polaHistorii gives the values: sekcjaWynikow
    // puts both right after the time behind, and a difference would set values under the wrong
    // headers.
    for (const std::string_view k : kolumnyHistorii(historia)) {
        s.naglowki.push_back(zUtf8(k));
        s.doPrawej.push_back(k == "Rekord" || k == "Poprzednio");
    }
}

// A category's results: place, number, name, the further columns, the laps
// (where anyone runs more than one), time, time behind, and the remarks on
// late starts where there are any.
DrukWynikow::Sekcja sekcjaWynikow(const Wyniki& wyniki, const ListaStartowa& lista,
                                  const UstawieniaRegionalne& u, std::size_t k,
                                  const DodatkiHistorii& historia) {
    const auto& zawodnicy = lista.zawodnicy();
    const auto& kolejnosc = wyniki.kolejnosc(int(k));
    // One competitor with more laps is enough for the column: laps of 1, 1 and 3 show it for all
    // three, while 1, 1 and 1 leave it out.
    const bool okrazenia = std::any_of(kolejnosc.begin(), kolejnosc.end(),
                                       [&](std::uint32_t i) { return zawodnicy[i].okrazenia > 1; });
    DrukWynikow::Sekcja s;
    const std::string& kategoria = wyniki.kategorie()[k];
    s.tytul = kategoria.empty() ? QStringLiteral("(bez kategorii)") : zUtf8(kategoria);
    s.naglowki = {QStringLiteral("Miejsce"), QStringLiteral("Nr"),
                  QStringLiteral(u"Nazwisko i imię")};
    s.doPrawej = {true, true, false};
    // From here on naglowki and doPrawej grow together, since komorki reads both by the same
    // column number. Each condition that adds a header must add a cell in the row loop below as
    // well.
    for (const std::string& n : lista.dodatkoweKolumny()) {
        s.naglowki.push_back(zUtf8(n));
        s.doPrawej.push_back(false);
    }
    if (okrazenia) {
        s.naglowki.push_back(QStringLiteral(u"Okrążenia"));
        s.doPrawej.push_back(true);
    }
    s.naglowki += {QStringLiteral("Czas"), QStringLiteral("Strata")};
    s.doPrawej.insert(s.doPrawej.end(), {true, true});
    naglowkiHistorii(s, historia);
    const bool uwagi = saUwagi(wyniki, kolejnosc);
    if (uwagi) {
        s.naglowki.push_back(QStringLiteral("Uwagi"));
        s.doPrawej.push_back(false);
    }
    const auto pierwszy = wyniki.czasPierwszego(int(k));
    for (const std::uint32_t i : kolejnosc) {
        const Wyniki::Wynik& w = wyniki.wynik(i);
        const Zawodnik& z = zawodnicy[i];
        QStringList wiersz{zUtf8(tekstMiejsca(w.miejsceWKategorii)), QString::number(z.numer),
                           zUtf8(z.nazwisko)};
        for (const std::string& v : z.dodatkowe) {
            wiersz.push_back(zUtf8(v));
        }
        if (okrazenia) {
            wiersz.push_back(zUtf8(tekstOkrazen(w, z)));
        }
        wiersz += {zUtf8(tekstCzasu(w, z, u)), zUtf8(tekstStraty(w, pierwszy, u))};
        for (const std::string& p : polaHistorii(historia, i, u)) {
            wiersz.push_back(zUtf8(p));
        }
        if (uwagi) {
            wiersz.push_back(zUtf8(tekstUwag(w, u)));
        }
        s.wiersze.push_back(std::move(wiersz));
    }
    return s;
}

} // namespace

DrukWynikow drukWynikow(const Wyniki& wyniki, const ListaStartowa& lista,
                        const UstawieniaRegionalne& u, bool oficjalne, QDate dzien,
                        const std::vector<std::vector<WynikDruzyny>>& druzyny,
                        const DodatkiHistorii& historia) {
    DrukWynikow d;
    const QString nazwa =
        lista.nazwaZawodow().empty() ? QStringLiteral("Wyniki") : zUtf8(lista.nazwaZawodow());
    // Polish is fixed here, so the month's name does not follow the system's language.
    d.tytul =
        nazwa + QStringLiteral(u" — ") +
        QLocale(QLocale::Polish, QLocale::Poland).toString(dzien, QStringLiteral("d MMMM yyyy"));
    d.podtytul =
        oficjalne ? QStringLiteral("Wyniki oficjalne") : QStringLiteral("Wyniki nieoficjalne");
    for (std::size_t k = 0; k < wyniki.kategorie().size(); ++k) {
        DrukWynikow::Sekcja s = sekcjaWynikow(wyniki, lista, u, k, historia);
        // Copied before the section is moved into the list, because the team table's title is
        // built from it.
        const QString tytul = s.tytul;
        d.sekcje.push_back(std::move(s));
        // druzyny may be shorter than the list of categories, or empty as by default; the
        // categories past its end get no team table.
        if (k < druzyny.size() && !druzyny[k].empty()) {
            d.sekcje.push_back(sekcjaDruzyn(tytul, druzyny[k], lista.zasadyDruzyn().rodzaj, u));
        }
    }
    return d;
}

namespace {

// The printout laid out on pages of one size; drawn, or only counted.
class Strony {
public:
    // Without a painter (p null) the pages are only counted, and wszystkich is not used.
    Strony(QPagedPaintDevice& urzadzenie, QPainter* p, int wszystkich)
        : urzadzenie_(urzadzenie), p_(p), wszystkich_(wszystkich),
          tekst_(QStringLiteral("DejaVu Sans"), 10), gruby_(tekst_), duzy_(tekst_),
          miary_(tekst_, &urzadzenie) {
        // No ligatures: the text copied or searched in the PDF is the text written.
        tekst_.setStyleStrategy(QFont::PreferNoShaping);
        // The copies made in the initialiser list came before the style strategy was set, so both
        // fonts are taken again.
        gruby_ = tekst_;
        duzy_ = tekst_;
        gruby_.setBold(true);
        duzy_.setPointSize(16);
        duzy_.setBold(true);
        wiersz_ = miary_.height() * 1.4;
        // Rows end two row heights above the bottom of the page. The footer starts half a row
        // below that line, which leaves another half row free under it.
        dol_ = urzadzenie.height() - 2 * wiersz_;
    }

    int rysuj(const DrukWynikow& d) {
        if (d.sekcje.empty()) {
            linia(duzy_, d.tytul, 1.8);
            linia(gruby_, d.podtytul, 1.6);
        }
        // The gap, the title at 1.6, the header and one row come to 1 + 1.6 + 1 + 1 = 4.6 row
        // heights, so the 5 asked for below hold them while the title stays on one line. The first
        // section starts no page of its own even with zNowejStrony set, for its page is already
        // there.
        bool pierwsza = true;
        for (const DrukWynikow::Sekcja& s : d.sekcje) {
            // A table that follows another starts on its page where its
            // title, its header and a row still fit there.
            if (!pierwsza && (s.zNowejStrony || y_ + 5 * wiersz_ > dol_)) {
                nowaStrona();
            } else if (!pierwsza) {
                y_ += wiersz_;
            }
            if (pierwsza) {
                linia(duzy_, d.tytul, 1.8);
                linia(gruby_, d.podtytul, 1.6);
            }
            pierwsza = false;
            szerokosci(s);
            linia(gruby_, s.tytul, 1.6);
            naglowek(s);
            for (const QStringList& w : s.wiersze) {
                // Checked before the row is laid out, so that no row reaches into the footer; the
                // new page repeats the title and the header before the row goes on.
                if (y_ + wiersz_ > dol_) {
                    nowaStrona();
                    linia(gruby_, s.tytul + QStringLiteral(u" (ciąg dalszy)"), 1.6);
                    naglowek(s);
                }
                komorki(tekst_, s, w);
            }
        }
        // nowaStrona closes each page but the last, which is closed here; strona_ then equals the
        // number of pages.
        stopka();
        return strona_;
    }

private:
    // A title too long for the page's width wraps onto further lines, the
    // same in the count as in the drawing.
    void linia(const QFont& f, const QString& t, double wysokosc) {
        const QFontMetricsF m(f, &urzadzenie_);
        const int flagi = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
        const QRectF zajete = m.boundingRect(QRectF(0, 0, urzadzenie_.width(), 1e6), flagi, t);
        // A title on one line takes just wysokosc row heights, and further lines add what they
        // need. With a row of 20, wysokosc 1.6 and a text 15 higher than one line, h is 32 + 15 =
        // 47.
        const double h = wiersz_ * wysokosc + std::max(0.0, zajete.height() - m.height());
        if (p_) {
            p_->setFont(f);
            p_->drawText(QRectF(0, y_, urzadzenie_.width(), h), flagi, t);
        }
        y_ += h;
    }
    void naglowek(const DrukWynikow::Sekcja& s) {
        komorki(gruby_, s, s.naglowki);
        if (p_) {
            p_->drawLine(QPointF(0, y_), QPointF(urzadzenie_.width(), y_));
        }
    }
    void komorki(const QFont& f, const DrukWynikow::Sekcja& s, const QStringList& w) {
        if (p_) {
            p_->setFont(f);
            const QFontMetricsF m(f, &urzadzenie_);
            double x = 0;
            for (qsizetype k = 0; k < w.size() && std::size_t(k) < szerokosci_.size(); ++k) {
                const double szer = szerokosci_[std::size_t(k)];
                // The gap between columns is taken from the right of each cell; a text wider than
                // what remains is cut with an ellipsis.
                const QRectF komorka(x, y_, szer - odstep(), wiersz_);
                p_->drawText(komorka,
                             (s.doPrawej[std::size_t(k)] ? Qt::AlignRight : Qt::AlignLeft) |
                                 Qt::AlignVCenter,
                             m.elidedText(w[k], Qt::ElideRight, komorka.width()));
                x += szer;
            }
        }
        y_ += wiersz_;
    }
    // Each column as wide as its widest text; the name's column takes what
    // is left or gives up what is missing.
    void szerokosci(const DrukWynikow::Sekcja& s) {
        const QFontMetricsF zwykle(tekst_, &urzadzenie_);
        const QFontMetricsF grube(gruby_, &urzadzenie_);
        szerokosci_.assign(std::size_t(s.naglowki.size()), 0);
        for (qsizetype k = 0; k < s.naglowki.size(); ++k) {
            szerokosci_[std::size_t(k)] = grube.horizontalAdvance(s.naglowki[k]) + odstep();
        }
        for (const QStringList& w : s.wiersze) {
            for (qsizetype k = 0; k < w.size() && std::size_t(k) < szerokosci_.size(); ++k) {
                szerokosci_[std::size_t(k)] = std::max(szerokosci_[std::size_t(k)],
                                                       zwykle.horizontalAdvance(w[k]) + odstep());
            }
        }
        double razem = 0;
        for (const double x : szerokosci_) {
            razem += x;
        }
        constexpr std::size_t Nazwisko = 2;
        // On a page 1000 wide whose columns sum to 900, a column of 200 grows to 300; with a sum
        // of 1100 it shrinks to 100, though not below four gaps. The index is not checked, so a
        // section needs at least three columns.
        szerokosci_[Nazwisko] =
            std::max(odstep() * 4, szerokosci_[Nazwisko] + urzadzenie_.width() - razem);
    }
    double odstep() const { return miary_.averageCharWidth() * 2; }
    void nowaStrona() {
        // The footer belongs to the page being left, so it goes out before newPage.
        stopka();
        if (p_) {
            urzadzenie_.newPage();
        }
        y_ = 0;
    }
    void stopka() {
        ++strona_;
        if (p_) {
            p_->setFont(tekst_);
            p_->drawText(QRectF(0, dol_ + wiersz_ * 0.5, urzadzenie_.width(), wiersz_),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         QStringLiteral("strona %1 z %2").arg(strona_).arg(wszystkich_));
        }
    }

    QPagedPaintDevice& urzadzenie_;
    QPainter* p_;
    int wszystkich_;
    QFont tekst_, gruby_, duzy_;
    QFontMetricsF miary_;
    double wiersz_ = 0;
    double dol_ = 0;
    double y_ = 0;
    int strona_ = 0;
    std::vector<double> szerokosci_;
};

} // namespace

int rysujDruk(QPagedPaintDevice& urzadzenie, const DrukWynikow& druk) {
    // Counted first, for "strona N z M".
    const int stron = Strony(urzadzenie, nullptr, 0).rysuj(druk);
    QPainter p;
    // A failed begin gives 0, which a drawn printout cannot return, since rysuj closes at least
    // one page even for a document without sections.
    if (!p.begin(&urzadzenie)) {
        return 0;
    }
    Strony(urzadzenie, &p, stron).rysuj(druk);
    p.end();
    return stron;
}

} // namespace czasomer::ui
