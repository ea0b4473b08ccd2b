/*
 * Reads a start list from a given path, be it a spreadsheet or text, and keeps the program's own
 * saved list. czytajPlikListy() loads the bytes under a size limit and hands them to
 * wierszeArkusza(), which turns .xlsx and .ods archives into rows of text; bytes without a zip
 * signature go to the text reader instead. Both spreadsheet readers walk the XML as a stream and
 * yield WierszCsv rows that carry their row number in the sheet. zapisanaLista() and
 * zachowajListe() share one path, from plikListyStartowej(), and the journal's line format.
 */
#include "plik_listy.h"

#include "dziennik/dziennik_wiersze.h"
#include "platform/platforma.h"
#include "pliki/bledy.h"
#include "pliki/zapis_pliku.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <private/qzipreader_p.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <map>
#include <optional>

namespace czasomer::ui {

namespace {

// The most an entry of a spreadsheet may hold once unpacked: a list's sheet
// is far smaller, a bomb far larger.
constexpr qint64 NajwiekszyWpis = 64 << 20;
// The cells of a row taken at most: a sheet's last column is far beyond.
constexpr std::size_t NajwiecejKomorek = 1024;

// A number as a list's cell shows it: a whole one as its digits.
std::string liczbaKomorki(const QString& tekst) {
    bool dobra = false;
    const double v = tekst.toDouble(&dobra);
    // "12.0" becomes "12" and "1E3" becomes "1000", while "12.5" and plain words pass through
    // unchanged. Below 1e15 a double holds whole numbers exactly and the cast cannot overflow.
    if (dobra && std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e15) {
        return std::to_string(static_cast<long long>(v));
    }
    return tekst.toStdString();
}

// The column of a cell's reference: "C7" is 2.
std::size_t kolumnaOdwolania(QStringView odwolanie) {
    // Letters are digits in base 26 with A as 1: "AB12" gives 1 * 26 + 2 = 28, so index 27.
    // Stopping at the limit keeps a long run of letters from overflowing, and ustawKomorke() drops
    // the index returned then.
    std::size_t k = 0;
    for (const QChar c : odwolanie) {
        if (c < u'A' || c > u'Z') {
            break;
        }
        k = k * 26 + std::size_t(c.unicode() - u'A' + 1);
        if (k > NajwiecejKomorek) {
            return NajwiecejKomorek;
        }
    }
    return k == 0 ? 0 : k - 1;
}

void ustawKomorke(WierszCsv& w, std::size_t k, std::string tekst) {
    // Cells beyond the limit are dropped silently. A gap before a cell is filled with empty
    // fields, so setting column 3 of an empty row makes four fields.
    if (k >= NajwiecejKomorek) {
        return;
    }
    if (w.pola.size() <= k) {
        w.pola.resize(k + 1);
    }
    w.pola[k] = std::move(tekst);
}

// The texts of an element's <t> children, the phonetic ones (<rPh>) left out.
QString tekstElementu(QXmlStreamReader& x) {
    QString t;
    // The reader must stand on the element's start. Its name is copied, as the reader's own
    // changes with the next token, and the matching end tag stops the loop.
    const QString koniec = x.name().toString();
    int fonetyczny = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"rPh") {
            ++fonetyczny;
        } else if (x.isEndElement() && x.name() == u"rPh") {
            --fonetyczny;
        } else if (x.isStartElement() && x.name() == u"t" && fonetyczny == 0) {
            t += x.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (x.isEndElement() && x.name() == koniec) {
            break;
        }
    }
    return t;
}

// An archive held in memory with its reader. The reader works on the buffer's address, so bufor_
// is declared first and destroyed last.
class Zip {
public:
    explicit Zip(const QByteArray& bajty) {
        bufor_.setData(bajty);
        bufor_.open(QIODevice::ReadOnly);
        czytnik_.emplace(&bufor_);
    }
    bool dobry() const { return czytnik_->status() == QZipReader::NoError; }
    bool ma(const QString& nazwa) const {
        for (const QZipReader::FileInfo& f : czytnik_->fileInfoList()) {
            if (f.filePath == nazwa) {
                return true;
            }
        }
        return false;
    }
    // The entry unpacked; none when it is missing or too large.
    std::optional<QByteArray> wpis(const QString& nazwa) const {
        for (const QZipReader::FileInfo& f : czytnik_->fileInfoList()) {
            // The size the archive states is tested before unpacking, and the length that really
            // came out after it, since the two need not agree.
            if (f.filePath == nazwa && f.isFile && f.size <= NajwiekszyWpis) {
                QByteArray dane = czytnik_->fileData(nazwa);
                if (dane.size() <= NajwiekszyWpis) {
                    return dane;
                }
            }
        }
        return std::nullopt;
    }

private:
    QBuffer bufor_;
    std::optional<QZipReader> czytnik_; // made once the buffer is open
};

// Cells refer to these texts by position, so an empty <si> must be kept too. Without the entry the
// list is empty, as in a workbook that has no shared texts.
std::vector<QString> wspolneTeksty(const Zip& zip) {
    std::vector<QString> teksty;
    const auto xml = zip.wpis(QStringLiteral("xl/sharedStrings.xml"));
    if (!xml) {
        return teksty;
    }
    QXmlStreamReader x(*xml);
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"si") {
            teksty.push_back(tekstElementu(x));
        }
    }
    return teksty;
}

// The first sheet's entry: the workbook's first <sheet>, through its relation.
QString pierwszyArkusz(const Zip& zip) {
    QString id;
    if (const auto xml = zip.wpis(QStringLiteral("xl/workbook.xml"))) {
        QXmlStreamReader x(*xml);
        while (!x.atEnd() && id.isEmpty()) {
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet") {
                // The name is compared without its prefix, so "r:id" matches under whatever prefix
                // the file declares, while "sheetId" does not.
                for (const QXmlStreamAttribute& a : x.attributes()) {
                    if (a.name() == u"id") {
                        id = a.value().toString();
                    }
                }
            }
        }
    }
    if (const auto xml = zip.wpis(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader x(*xml);
        while (!x.atEnd()) {
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"Relationship" &&
                x.attributes().value(QLatin1String("Id")) == id) {
                QString cel = x.attributes().value(QLatin1String("Target")).toString();
                // Targets are relative to xl/ unless they start with a slash:
                // "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml", and "/xl/a.xml"
                // loses its slash, as zip entry names have none.
                return cel.startsWith(u'/') ? cel.mid(1) : QStringLiteral("xl/") + cel;
            }
        }
    }
    // The customary name, used when no relation matches.
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// No value means the sheet is missing or its XML is broken, which wierszeArkusza() reports as
// damage.
std::optional<std::vector<WierszCsv>> wierszeXlsx(const Zip& zip) {
    const auto xml = zip.wpis(pierwszyArkusz(zip));
    if (!xml) {
        return std::nullopt;
    }
    const std::vector<QString> wspolne = wspolneTeksty(zip);
    std::vector<WierszCsv> wiersze;
    QXmlStreamReader x(*xml);
    std::size_t kolumna = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) {
            continue;
        }
        if (x.name() == u"row") {
            // A sheet may leave out empty rows, so the row's own number is preferred; a missing
            // one reads as 0 and the count of rows so far stands in.
            const std::size_t r = x.attributes().value(QLatin1String("r")).toULongLong();
            wiersze.push_back({r > 0 ? r : wiersze.size() + 1, {}, false});
            kolumna = 0;
        } else if (x.name() == u"c" && !wiersze.empty()) {
            const auto odwolanie = x.attributes().value(QLatin1String("r"));
            // Empty cells may be left out too, so the reference sets the column. A cell without
            // one follows its neighbour: after "C7", column 2, it lands in column 3.
            if (!odwolanie.isEmpty()) {
                kolumna = kolumnaOdwolania(odwolanie);
            }
            const QString typ = x.attributes().value(QLatin1String("t")).toString();
            QString wartosc;
            // Reads up to the cell's end tag. Only the stored value or the inline text is taken; a
            // formula's own text in <f> passes unread.
            while (!x.atEnd() &&
                   !(x.readNext() == QXmlStreamReader::EndElement && x.name() == u"c")) {
                if (x.isStartElement() && x.name() == u"v") {
                    wartosc = x.readElementText();
                } else if (x.isStartElement() && x.name() == u"is") {
                    wartosc = tekstElementu(x);
                }
            }
            std::string tekst;
            if (typ == u"s") {
                const qulonglong i = wartosc.toULongLong();
                // An index beyond the shared texts gives an empty cell rather than a read past the
                // end.
                tekst = i < wspolne.size() ? wspolne[i].toStdString() : std::string();
            } else if (typ.isEmpty() || typ == u"n") {
                tekst = liczbaKomorki(wartosc);
            } else {
                tekst = wartosc.toStdString();
            }
            ustawKomorke(wiersze.back(), kolumna++, std::move(tekst));
        }
    }
    // Also true for XML that is cut short, so the rows read until then are discarded rather than
    // returned as a shorter list.
    if (x.hasError()) {
        return std::nullopt;
    }
    return wiersze;
}

// A cell's paragraphs, with their spaces (<text:s text:c="n"/>) and tabs.
QString tekstKomorkiOds(QXmlStreamReader& x) {
    QString t;
    int akapitow = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && x.name() == u"table-cell") {
            break;
        }
        // The paragraphs "A" and "B" give "A B": a space goes before each one but the first.
        if (x.isStartElement() && x.name() == u"p" && akapitow++ > 0) {
            t += u' ';
        } else if (x.isStartElement() && x.name() == u"s") {
            // Without a count toInt() gives 0, raised to 1 for a single space; the upper bound
            // keeps a huge count from filling memory.
            t += QString(std::clamp(x.attributes().value(QLatin1String("text:c")).toInt(), 1, 200),
                         u' ');
        } else if (x.isStartElement() && (x.name() == u"tab" || x.name() == u"line-break")) {
            t += u' ';
        } else if (x.isCharacters()) {
            t += x.text();
        }
    }
    return t;
}

std::optional<std::vector<WierszCsv>> wierszeOds(const Zip& zip) {
    const auto xml = zip.wpis(QStringLiteral("content.xml"));
    if (!xml) {
        return std::nullopt;
    }
    std::vector<WierszCsv> wiersze;
    QXmlStreamReader x(*xml);
    std::size_t linia = 0;
    std::size_t kolumna = 0;
    int tabel = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && x.name() == u"table" && ++tabel == 1) {
            break; // the first sheet alone
        }
        if (!x.isStartElement()) {
            continue;
        }
        if (x.name() == u"table-row") {
            const int powtorzen = std::max(
                1, x.attributes().value(QLatin1String("table:number-rows-repeated")).toInt());
            // A row repeated is the sheet's empty rest: its number counts, no more.
            wiersze.push_back({linia + 1, {}, false});
            // With linia at 4, a row repeated 3 times is stored once as row 5 and moves linia to
            // 7, so the next row is 8.
            linia += std::size_t(powtorzen);
            kolumna = 0;
        } else if ((x.name() == u"table-cell" || x.name() == u"covered-table-cell") &&
                   !wiersze.empty()) {
            // Attributes are taken before tekstKomorkiOds() moves the reader on to later tokens.
            const auto a = x.attributes();
            // The cap loses nothing: a step of 1024 columns already lands past the last one
            // ustawKomorke() accepts.
            const std::size_t powtorzen = std::size_t(
                std::clamp(a.value(QLatin1String("table:number-columns-repeated")).toInt(), 1,
                           int(NajwiecejKomorek)));
            // A number comes from its stored value, not from its display: a cell showing "12,50"
            // with the value 12.5 gives "12.5".
            const bool liczba = a.value(QLatin1String("office:value-type")) == u"float";
            const QString wartosc = a.value(QLatin1String("office:value")).toString();
            const QString tekst = tekstKomorkiOds(x);
            const std::string komorka = liczba ? liczbaKomorki(wartosc) : tekst.toStdString();
            // An empty cell only moves the column on, so a long empty tail of a row adds no
            // fields.
            for (std::size_t i = 0; i < powtorzen && !komorka.empty(); ++i) {
                ustawKomorke(wiersze.back(), kolumna + i, komorka);
            }
            kolumna += powtorzen;
        }
    }
    if (x.hasError()) {
        return std::nullopt;
    }
    return wiersze;
}

} // namespace

// Three outcomes: no value when the bytes are no zip archive, so the caller tries them as text;
// rows with `blad` untouched; or no rows with `blad` set. The caller must pass `blad` empty, as it
// is written only on refusal.
std::optional<std::vector<WierszCsv>> wierszeArkusza(const QByteArray& bajty, QString& blad) {
    if (!bajty.startsWith("PK\x03\x04")) {
        return std::nullopt;
    }
    const Zip zip(bajty);
    std::optional<std::vector<WierszCsv>> wiersze;
    if (zip.dobry() && zip.ma(QStringLiteral("xl/workbook.xml"))) {
        wiersze = wierszeXlsx(zip);
    } else if (zip.dobry() && zip.ma(QStringLiteral("content.xml"))) {
        wiersze = wierszeOds(zip);
    } else {
        blad = QStringLiteral(u"nie jest arkuszem .xlsx ani .ods");
        return std::vector<WierszCsv>{};
    }
    if (!wiersze) {
        blad = QStringLiteral(u"jest uszkodzonym arkuszem");
        return std::vector<WierszCsv>{};
    }
    return wiersze;
}

PlikListy czytajPlikListy(const QString& plik) {
    PlikListy wynik;
    const auto odmowa = [&](QString powod) {
        // The sentence below adds its own full stop, so one ending the reason is cut.
        if (powod.endsWith(u'.')) {
            powod.chop(1);
        }
        // Both values go in by one arg() call: in a chain of calls, a "%2" in the file's name
        // would be taken for a placeholder.
        wynik.blad = QStringLiteral(u"Plik %1 %2.").arg(plik, powod);
        return wynik;
    };
    // Without waiting: a pipe with no writer would hold the window.
    const int fd = ::open(QFile::encodeName(plik).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return odmowa(QStringLiteral(u"nie dał się otworzyć: ") + zUtf8(powodPoPolsku(errno)));
    }
    struct stat st {};
    // Asked of the open descriptor, not the path, so the file tested is the one read. Pipes,
    // devices and directories end here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return odmowa(QStringLiteral(u"nie jest zwykłym plikiem"));
    }
    // Counted as read: a file may say it is empty and never end.
    QByteArray bajty;
    // Keeps the read's errno, which close() might overwrite before the message is made.
    int kod = 0;
    for (char kawalek[1 << 16];;) {
        const ssize_t n = ::read(fd, kawalek, sizeof kawalek);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            kod = n < 0 ? errno : 0;
            break;
        }
        bajty.append(kawalek, n);
        // Tested after each piece, so memory use passes the limit by one piece of 64 KiB at most.
        if (std::size_t(bajty.size()) > NajwiekszaListaStartowa) {
            ::close(fd);
            return odmowa(QStringLiteral(u"jest za duży na listę startową (ponad 16 MiB)"));
        }
    }
    ::close(fd);
    // A failed read refuses the file whole; the part already read is not used as a list.
    if (kod != 0) {
        return odmowa(QStringLiteral(u"nie dał się odczytać: ") + zUtf8(powodPoPolsku(kod)));
    }
    QString blad;
    if (auto wiersze = wierszeArkusza(bajty, blad)) {
        if (!blad.isEmpty()) {
            return odmowa(blad);
        }
        wynik.odczyt = listaZWierszy(std::move(*wiersze));
    } else {
        wynik.odczyt = czytajListeStartowa(std::string_view(bajty.constData(), bajty.size()));
        if (!wynik.odczyt.blad.empty()) {
            return odmowa(zUtf8(wynik.odczyt.blad));
        }
    }
    return wynik;
}

QString plikListyStartowej() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/czasomer/lista-startowa");
}

ListaStartowa zapisanaLista() {
    const OdczytDziennika o = czytajDziennik(QFile::encodeName(plikListyStartowej()).toStdString());
    // When the file yields no list, the caller gets an empty one, not an error.
    return o.jestLista ? o.lista : ListaStartowa{};
}

bool zachowajListe(const ListaStartowa& lista) {
    const QString plik = plikListyStartowej();
    // The folder may not exist before the first save; mkpath() also succeeds when it is already
    // there.
    QDir().mkpath(QFileInfo(plik).path());
    // People's names: their owner's alone, as the journal is.
    return zapiszDlaWlasciciela(QFile::encodeName(plik).toStdString(),
                                wiersz::naglowek() + wiersz::listaCala(lista))
        .udany();
}

} // namespace czasomer::ui
