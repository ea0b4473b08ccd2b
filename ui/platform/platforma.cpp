/*
 * Gives the windows their fonts, readable colours, messages, places on the screen, start-up paths
 * and regional texts. Placing a window takes two passes, because its frame is unknown until the
 * window manager has drawn it. Before that, wEkranie and naSrodkuEkranu reckon with ostatniaRamka,
 * the frame of an earlier window. At the first exposure after a showing, the event filter put in
 * by pilnujOkienWEkranie stores the real frame there and places the window again. Without that
 * filter ostatniaRamka stays zero and the second pass does not happen.
 */
#include "platforma.h"

#include "core/zegar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace czasomer::ui {

namespace {

QFont czcionka(const QString& rodzina, qreal punkty, bool pogrubiona) {
    QFont f;
    f.setFamilies({rodzina, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                   QStringLiteral("Sans Serif")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(punkty);
    f.setBold(pogrubiona);
    return f;
}

} // namespace

QFont czcionkaOkna(qreal punkty, bool pogrubiona) {
    return czcionka(QStringLiteral("MS Sans Serif"), punkty, pogrubiona);
}

QFont czcionkaArial(qreal punkty, bool pogrubiona) {
    return czcionka(QStringLiteral("Arial"), punkty, pogrubiona);
}

QFont bezKsztaltowania(QFont czcionka) {
    czcionka.setStyleStrategy(QFont::PreferNoShaping);
    return czcionka;
}

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Each sRGB channel is
// made linear before it is weighted, so a channel of 0.5 counts as about 0.214. Alpha plays no
// part.
double luminancja(const QColor& c) {
    const auto kanal = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
}

} // namespace

double kontrast(const QColor& a, const QColor& b) {
    const double la = luminancja(a);
    const double lb = luminancja(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black and
    // white give 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor wyrazny(const QColor& kolor, const QColor& tlo, const QColor& ku, double najmniej) {
    QColor wynik = kolor;
    // The contrast is tested before each step of a twentieth, so a colour that already stands out
    // comes back unchanged. Black on black, mixed towards white for 3.0, stops at step 7: a grey
    // of 0.35 with a contrast of about 3.01. If no mix is enough, step 20 returns the colour of
    // `ku` itself, whose contrast may still be below `najmniej`.
    for (int krok = 1; krok <= 20 && kontrast(wynik, tlo) < najmniej; ++krok) {
        const double t = krok / 20.0;
        wynik = QColor::fromRgbF(float(kolor.redF() + (ku.redF() - kolor.redF()) * t),
                                 float(kolor.greenF() + (ku.greenF() - kolor.greenF()) * t),
                                 float(kolor.blueF() + (ku.blueF() - kolor.blueF()) * t));
    }
    return wynik;
}

QColor tekstNa(const QColor& tlo) {
    // A tie goes to black. A grey of 0.5 also gets black text, at about 5.3 against 4.0 for white.
    return kontrast(tlo, Qt::black) >= kontrast(tlo, Qt::white) ? QColor(Qt::black)
                                                                : QColor(Qt::white);
}

namespace {

// Written by StraznikEkranu::sprawdz alone, and only with a frame that is not zero, so a frameless
// window does not wipe out the last known frame.
QMargins ostatniaRamka;

} // namespace

QMargins ramkaOkien() {
    return ostatniaRamka;
}

void wEkranie(QWidget& okno, const QWidget* glowne) {
    const QScreen* ekran = glowne ? glowne->screen() : okno.screen();
    if (!ekran) {
        return;
    }
    const QRect wolne = ekran->availableGeometry();
    // The frame as the window manager draws it once it has; before that, the
    // window with the frame the last one got, its top left where move() put it.
    const bool zRamka = okno.windowHandle() && !okno.windowHandle()->frameMargins().isNull();
    QRect ramka =
        zRamka ? okno.frameGeometry() : QRect(okno.pos(), okno.size().grownBy(ostatniaRamka));
    // A window larger than the screen is made as small as the screen allows.
    const QSize za = (ramka.size() - wolne.size()).expandedTo(QSize(0, 0));
    if (za.width() > 0 || za.height() > 0) {
        // The excess is taken off the window's inside, since the frame keeps its thickness. The
        // minimum size still wins, so a window with a large minimum may go on reaching past the
        // right or bottom edge.
        okno.resize((okno.size() - za).expandedTo(okno.minimumSize()));
        ramka.setSize(ramka.size() - za);
    }
    const QPoint przesuniecie = okno.pos() - ramka.topLeft();
    // QRect::right() is the last column inside, hence the + 1. On a free area of 0 to 1919, a
    // frame 400 wide at x = 1700 is moved to 1520. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp requires.
    const int x = std::clamp(ramka.left(), wolne.left(),
                             std::max(wolne.left(), wolne.right() + 1 - ramka.width()));
    const int y = std::clamp(ramka.top(), wolne.top(),
                             std::max(wolne.top(), wolne.bottom() + 1 - ramka.height()));
    if (QPoint(x, y) != ramka.topLeft()) {
        okno.move(QPoint(x, y) + przesuniecie);
    }
}

namespace {

// Dynamic property on a widget that was centred with a borrowed frame. naSrodkuEkranu sets it, and
// StraznikEkranu::sprawdz acts on it at the exposure.
constexpr const char* NaSrodku = "czasomerNaSrodku";

// See pilnujOkienWEkranie: a window is checked once, at its first exposure
// after it was shown.
class StraznikEkranu : public QObject {
public:
    using QObject::QObject;

    // Works in two steps: the widget's Show marks its QWindow, and the first Expose that finds the
    // window really exposed uses up the mark. Later exposures, as when a covered window comes
    // back, therefore leave alone a place the user has chosen. It returns false throughout, so
    // that the events still reach their receivers.
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override {
        if (zdarzenie->type() == QEvent::Show && obiekt->isWidgetType()) {
            auto* w = static_cast<QWidget*>(obiekt);
            if (w->isWindow() && w->windowHandle()) {
                w->windowHandle()->setProperty(Swiezy, true);
            }
        } else if (zdarzenie->type() == QEvent::Expose) {
            auto* okno = qobject_cast<QWindow*>(obiekt);
            if (okno && okno->isExposed() && okno->property(Swiezy).toBool()) {
                // Cleared before sprawdz, whose move and resize may bring further exposures.
                okno->setProperty(Swiezy, false);
                sprawdz(*okno);
            }
        }
        return false;
    }

private:
    static constexpr const char* Swiezy = "czasomerSwiezy";

    static void sprawdz(QWindow& okno) {
        if (!okno.frameMargins().isNull()) {
            ostatniaRamka = okno.frameMargins();
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // A full-screen or maximised window is placed by the window manager, so it is not
            // moved.
            if (w->windowHandle() == &okno && !w->isFullScreen() && !w->isMaximized()) {
                if (w->property(NaSrodku).toBool()) {
                    // Cleared first, because naSrodkuEkranu sets the mark anew as long as the
                    // frame still reads as zero.
                    w->setProperty(NaSrodku, false);
                    naSrodkuEkranu(*w);
                }
                wEkranie(*w, nullptr);
            }
        }
    }
};

} // namespace

void pilnujOkienWEkranie(QApplication& aplikacja) {
    // The application is the filter's parent and deletes it at the end.
    aplikacja.installEventFilter(new StraznikEkranu(&aplikacja));
}

void naSrodkuEkranu(QWidget& okno) {
    const QScreen* ekran = okno.screen();
    if (!ekran) {
        return;
    }
    const bool zRamka = okno.windowHandle() && !okno.windowHandle()->frameMargins().isNull();
    // Not yet on the screen: centred again once its own frame is known.
    okno.setProperty(NaSrodku, !zRamka);
    const QSize z = zRamka ? okno.frameGeometry().size() : okno.size().grownBy(ostatniaRamka);
    // The whole screen, panels included, is what the window is centred on; wEkranie, called after
    // this in sprawdz, then brings it into the free area. On a screen 1920 wide, a frame 408 wide
    // starts 756 from the left edge.
    const QRect e = ekran->geometry();
    // move() places the frame's top left.
    okno.move(e.x() + (e.width() - z.width()) / 2, e.y() + (e.height() - z.height()) / 2);
}

void nadOknem(QWidget& okno, const QWidget& glowne) {
    // The size has to be final before the centre is worked out from it.
    okno.adjustSize();
    const QRect nad = glowne.frameGeometry();
    okno.move(nad.center() - QRect(QPoint(), okno.size()).center());
    wEkranie(okno, &glowne);
}

QLabel* etykietaOdLewej(QWidget* rodzic, const char* nazwa, const QString& tekst, QRect miejsce) {
    auto* l = utworz<QLabel>(rodzic, nazwa, tekst, miejsce);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

void komunikat(QWidget* rodzic, const QString& tekst, const QString& tytul) {
    QMessageBox okno(QMessageBox::NoIcon, tytul.isEmpty() ? tytulProgramu() : tytul, tekst,
                     QMessageBox::Ok, rodzic);
    // exec() runs an event loop of its own, so timers and other events are still handled while the
    // caller waits.
    okno.exec();
}

QMessageBox* uwaga(QWidget& okno, const QString& nazwa, QMessageBox::Icon ikona,
                   const QString& tekst, bool naChwile) {
    auto* u = new QMessageBox(ikona, tytulProgramu(), tekst, QMessageBox::Ok, &okno);
    u->setObjectName(nazwa);
    // Closing deletes the box, so a caller that keeps the returned pointer has to hold it in
    // something like a QPointer.
    u->setAttribute(Qt::WA_DeleteOnClose);
    u->setAttribute(Qt::WA_ShowWithoutActivating);
    u->setWindowModality(Qt::NonModal);
    // Read before show(), which may itself move the focus.
    const bool aktywne = okno.isActiveWindow();
    u->show();
    if (aktywne) {
        okno.activateWindow(); // for window systems that give a new window the focus all the same
    }
    if (naChwile) {
        // The box is the timer's context: if the user closes it sooner, it is deleted and the
        // timer no longer fires.
        QTimer::singleShot(std::chrono::seconds(4), u, &QWidget::close);
    }
    return u;
}

QString folderProgramu() {
    QString folder = QCoreApplication::applicationDirPath();
    while (folder.size() > 1 && folder.endsWith(u'/')) {
        folder.chop(1);
    }
    return folder;
}

QString folderZapisuNaStart() {
    const QString folder = folderProgramu();
    const QByteArray bajty = QFile::encodeName(folder);
    // The folder as the system names it: a name Qt could not decode does not
    // come back the same from its QString.
    char program[4096];
    // readlink() writes no terminating zero and cuts a long path without an error, so the length
    // is passed on and a full buffer is not accepted.
    const ssize_t n = ::readlink("/proc/self/exe", program, sizeof program);
    QByteArray surowy = n > 0 && std::size_t(n) < sizeof program ? QByteArray(program, n) : bajty;
    // Cuts the file name off: "/opt/x/czasomer" becomes "/opt/x". The lower bound of 1 keeps the
    // "/" of a program lying in the root.
    surowy.truncate(std::max<qsizetype>(surowy.lastIndexOf('/'), 1));
    // Making a file in a folder takes both the right to write to it and the right to enter it.
    if (!folder.isEmpty() && surowy == bajty && ::access(bajty.constData(), W_OK | X_OK) == 0) {
        return folder;
    }
    return QDir::homePath();
}

QString sciezkaPomocy() {
    const QString nazwa = QStringLiteral("czasomer.html");
    const QDir program(folderProgramu());
    const QString obok = program.filePath(nazwa);
    // Installed, the program lies in libexec/czasomer/ and the help in share/czasomer/.
    for (const char* wzgledem : {"../share/czasomer/", "../../share/czasomer/"}) {
        // From /usr/libexec/czasomer the second pattern leads to
        // /usr/share/czasomer/czasomer.html, and from a bin folder the first one does. cleanPath
        // resolves the ".." parts and the doubled slash.
        const QString zainstalowany =
            QDir::cleanPath(program.filePath(QLatin1String(wzgledem)) + u'/' + nazwa);
        if (!QFileInfo::exists(obok) && QFileInfo::exists(zainstalowany)) {
            return zainstalowany;
        }
    }
    return obok;
}

UstawieniaRegionalne ustawieniaRegionalne(const QLocale& locale) {
    UstawieniaRegionalne u;
    // The texts are stored as UTF-8, so one separator may take several bytes: a no-break space
    // takes two.
    u.separatorDziesietny = locale.decimalPoint().toStdString();
    u.separatorTysiecy = locale.groupSeparator().toStdString();
    u.formatCzasu = bezStrefyCzasu(locale.timeFormat(QLocale::LongFormat).toStdString());
    u.znacznikAm = locale.amText().toStdString();
    u.znacznikPm = locale.pmText().toStdString();
    return u;
}

bool zaladujPolskieTekstyQt(QCoreApplication& aplikacja) {
    // installTranslator() does not take ownership, and the translator must live as long as its
    // texts are used, so the application is its parent.
    auto* tlumaczenie = new QTranslator(&aplikacja);
    if (!tlumaczenie->load(QStringLiteral("qtbase_pl"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete tlumaczenie;
        return false;
    }
    return QCoreApplication::installTranslator(tlumaczenie);
}

void natychmiastowyKoniec() {
    // Hiding runs no close handler of any window.
    for (QWidget* okno : QApplication::topLevelWidgets()) {
        okno->hide();
    }
    // Comes after the hiding, because quit() may first ask visible windows to close, and one that
    // refuses would stop it.
    QCoreApplication::quit();
}

} // namespace czasomer::ui
