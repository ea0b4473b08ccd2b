#include "skrot_globalny.h"

#include "klawiatura_x11.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>

namespace czasomer::ui {

namespace {

const QString UslugaPortalu = QStringLiteral("org.freedesktop.portal.Desktop");
const QString ObiektPortalu = QStringLiteral("/org/freedesktop/portal/desktop");
const QString InterfejsSkrotow = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString IdentyfikatorSkrotu = QStringLiteral("zapis");
const QString KluczUstawienia = QStringLiteral("skrot_globalny");

// A shortcut as the portal takes it: its id and its description.
struct SkrotPortalu {
    QString id;
    QVariantMap opis;
};

// Writes the D-Bus structure (sa{sv}). The fields must go in this order, the same one in which the
// operator below reads them.
QDBusArgument& operator<<(QDBusArgument& a, const SkrotPortalu& s) {
    a.beginStructure();
    a << s.id << s.opis;
    a.endStructure();
    return a;
}

// qDBusRegisterMetaType needs this reading direction as well as the writing one.
const QDBusArgument& operator>>(const QDBusArgument& a, SkrotPortalu& s) {
    a.beginStructure();
    a >> s.id >> s.opis;
    a.endStructure();
    return a;
}

// The combination as the portal's preferred trigger: "CTRL+ALT+space".
QString wyzwalacz(const QKeySequence& kombinacja) {
    // An empty sequence has no element 0 to read, so it gives an empty trigger, which
    // sesjaUtworzona() then leaves out of its request.
    if (kombinacja.isEmpty()) {
        return {};
    }
    const QKeyCombination k = kombinacja[0];
    QStringList czesci;
    const Qt::KeyboardModifiers m = k.keyboardModifiers();
    if (m & Qt::ControlModifier) {
        czesci << QStringLiteral("CTRL");
    }
    if (m & Qt::AltModifier) {
        czesci << QStringLiteral("ALT");
    }
    if (m & Qt::ShiftModifier) {
        czesci << QStringLiteral("SHIFT");
    }
    if (m & Qt::MetaModifier) {
        czesci << QStringLiteral("LOGO");
    }
    // A one-character name is lowered, because Shift is already told by its own part: Ctrl+Shift+A
    // becomes "CTRL+SHIFT+a". A longer name such as F5 stays as Qt writes it.
    QString klawisz = QKeySequence(k.key()).toString(QKeySequence::PortableText);
    if (k.key() == Qt::Key_Space) {
        klawisz = QStringLiteral("space");
    } else if (klawisz.size() == 1) {
        klawisz = klawisz.toLower();
    }
    czesci << klawisz;
    return czesci.join(u'+');
}

// BezX11 leaves the switch and becomes Niedostepny: without an X server there is nothing to grab
// from.
SkrotGlobalny::Stan stanChwytu(ChwytX11 chwyt) {
    switch (chwyt) {
    case ChwytX11::Chwycony:
        return SkrotGlobalny::Stan::Dziala;
    case ChwytX11::Zajety:
        return SkrotGlobalny::Stan::Zajety;
    case ChwytX11::BezKlawisza:
        return SkrotGlobalny::Stan::BezKlawisza;
    case ChwytX11::BezX11:
        break;
    }
    return SkrotGlobalny::Stan::Niedostepny;
}

} // namespace

// The GlobalShortcuts portal: a session of its own, the one shortcut bound
// in it, its activations as presses at their timestamps.
class PortalSkrotow : public QObject {
    Q_OBJECT

public:
    PortalSkrotow(SkrotGlobalny* skrot) : skrot_(skrot), szyna_(QDBusConnection::sessionBus()) {
        // Both the structure and its list must be registered before BindShortcuts is sent, or
        // QtDBus cannot marshal the list held in a QVariant.
        qDBusRegisterMetaType<SkrotPortalu>();
        qDBusRegisterMetaType<QList<SkrotPortalu>>();
        // Subscribed once for the object's whole life, not per session; aktywowany() sorts out the
        // signals of other sessions.
        szyna_.connect(UslugaPortalu, ObiektPortalu, InterfejsSkrotow, QStringLiteral("Activated"),
                       this, SLOT(aktywowany(QDBusMessage)));
    }

    ~PortalSkrotow() override { zamknijSesje(); }

    // Starts the binding and returns at once. The old session is closed first, so that a new
    // combination replaces the former one, and the trigger is kept in wyzwalacz_ because it is
    // needed only when sesjaUtworzona() runs.
    void wiaz(const QKeySequence& kombinacja) {
        zamknijSesje();
        wyzwalacz_ = wyzwalacz(kombinacja);
        const QString zeton = nowyZeton();
        czekajNaOdpowiedz(zeton, SLOT(sesjaUtworzona(uint, QVariantMap)));
        QDBusMessage wywolanie = QDBusMessage::createMethodCall(
            UslugaPortalu, ObiektPortalu, InterfejsSkrotow, QStringLiteral("CreateSession"));
        // Two different tokens: the first names the request whose answer is awaited, the second
        // the session to be made.
        wywolanie << QVariantMap{{QStringLiteral("handle_token"), zeton},
                                 {QStringLiteral("session_handle_token"), nowyZeton()}};
        wyslij(wywolanie);
    }

    // Also drops the subscription to a pending answer, so it serves to abandon a binding half
    // done. With no session and no request it does nothing. The reply to Close is not waited for.
    void zamknijSesje() {
        if (!sesja_.isEmpty()) {
            szyna_.asyncCall(QDBusMessage::createMethodCall(
                UslugaPortalu, sesja_, QStringLiteral("org.freedesktop.portal.Session"),
                QStringLiteral("Close")));
            sesja_.clear();
        }
        odlaczOdpowiedz();
    }

private slots:
    // Second step of the binding: takes the session handle from the first answer and asks for the
    // shortcut in that session. The first subscription is dropped before czekajNaOdpowiedz() sets
    // up the next.
    void sesjaUtworzona(uint kod, const QVariantMap& wyniki) {
        odlaczOdpowiedz();
        const QVariant uchwyt = wyniki.value(QStringLiteral("session_handle"));
        // The handle is accepted both as an object path and as a plain string.
        sesja_ = uchwyt.canConvert<QDBusObjectPath>() ? uchwyt.value<QDBusObjectPath>().path()
                                                      : uchwyt.toString();
        // A nonzero code or an absent handle ends the binding here, with sesja_ emptied so that
        // nothing later tries to close or match it.
        if (kod != 0 || sesja_.isEmpty()) {
            sesja_.clear();
            skrot_->ustawStanPortalu(SkrotGlobalny::Stan::Niedostepny);
            return;
        }
        QVariantMap opis{{QStringLiteral("description"), QStringLiteral(u"Start / Zapis")}};
        if (!wyzwalacz_.isEmpty()) {
            opis.insert(QStringLiteral("preferred_trigger"), wyzwalacz_);
        }
        const QString zeton = nowyZeton();
        czekajNaOdpowiedz(zeton, SLOT(skrotyZwiazane(uint, QVariantMap)));
        QDBusMessage wywolanie = QDBusMessage::createMethodCall(
            UslugaPortalu, ObiektPortalu, InterfejsSkrotow, QStringLiteral("BindShortcuts"));
        // The handle has to be wrapped as an object path: a bare QString would be sent with the
        // D-Bus type "s" instead of "o", and the call's signature would not match.
        wywolanie << QVariant::fromValue(QDBusObjectPath(sesja_))
                  << QVariant::fromValue(QList<SkrotPortalu>{{IdentyfikatorSkrotu, opis}})
                  << QString() << QVariantMap{{QStringLiteral("handle_token"), zeton}};
        wyslij(wywolanie);
    }

    // Last step. A failure here becomes Odmowiony, not Niedostepny as in the steps before, so the
    // user is told to choose the shortcut again.
    void skrotyZwiazane(uint kod, const QVariantMap& /*wyniki*/) {
        odlaczOdpowiedz();
        // 1: the user said no in the desktop's own dialog; 2: it failed.
        skrot_->ustawStanPortalu(kod == 0 ? SkrotGlobalny::Stan::Dziala
                                          : SkrotGlobalny::Stan::Odmowiony);
    }

    // Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options),
    // the timestamp in milliseconds of the display server's clock.
    void aktywowany(const QDBusMessage& sygnal) {
        const QVariantList a = sygnal.arguments();
        // The size is tested before the arguments are indexed. The test for an empty sesja_
        // matters too: an argument that is not an object path converts to an empty path, which
        // would equal an empty sesja_.
        if (a.size() >= 3 && a[0].value<QDBusObjectPath>().path() == sesja_ && !sesja_.isEmpty() &&
            a[1].toString() == IdentyfikatorSkrotu) {
            // The portal sends 64 bits and the cast keeps the low 32, so 4294967301 would become
            // 5.
            emit skrot_->nacisniety(
                ZnacznikZdarzenia{static_cast<std::uint32_t>(a[2].toULongLong())});
        }
    }

private:
    // The counter only grows, giving czasomer1, czasomer2 and so on, so a late answer to an
    // earlier request comes on a path no longer listened to.
    QString nowyZeton() { return QStringLiteral("czasomer%1").arg(++zetony_); }

    // The portal answers on an object of the request, named by the caller's
    // name and the token: listened to before the call, so no answer is missed.
    void czekajNaOdpowiedz(const QString& zeton, const char* slot) {
        // One answer is awaited at a time; prosba_ and slotProsby_ have room for a single
        // subscription.
        odlaczOdpowiedz();
        // The bus name ":1.42" loses its colon and has its dot replaced, so the path ends in
        // "/request/1_42/czasomer1".
        QString nadawca = szyna_.baseService().mid(1);
        nadawca.replace(u'.', u'_');
        prosba_ = ObiektPortalu + QStringLiteral("/request/") + nadawca + u'/' + zeton;
        slotProsby_ = slot;
        szyna_.connect(UslugaPortalu, prosba_, QStringLiteral("org.freedesktop.portal.Request"),
                       QStringLiteral("Response"), this, slot);
    }

    // Disconnecting needs the same path and slot as connecting did, which is why both are kept. An
    // empty prosba_ means nothing is subscribed, so repeated calls do no harm.
    void odlaczOdpowiedz() {
        if (!prosba_.isEmpty()) {
            szyna_.disconnect(UslugaPortalu, prosba_,
                              QStringLiteral("org.freedesktop.portal.Request"),
                              QStringLiteral("Response"), this, slotProsby_);
            prosba_.clear();
        }
    }

    // Watches only whether the call itself fails, for example when no portal is on the bus. A
    // successful reply is ignored here, since the outcome comes in the Response signal.
    void wyslij(const QDBusMessage& wywolanie) {
        auto* obserwator = new QDBusPendingCallWatcher(szyna_.asyncCall(wywolanie), this);
        connect(obserwator, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* o) {
                    // The watcher is no longer needed after its one reply; deleteLater is used
                    // because it is still emitting the signal.
                    o->deleteLater();
                    if (o->isError()) {
                        odlaczOdpowiedz();
                        skrot_->ustawStanPortalu(SkrotGlobalny::Stan::Niedostepny);
                    }
                });
    }

    // Not owned: the SkrotGlobalny pointed to owns this object and outlives it.
    SkrotGlobalny* skrot_;
    QDBusConnection szyna_;
    QString wyzwalacz_;
    // Empty while no session is open.
    QString sesja_;
    QString prosba_;
    // Holds the pointer only, so callers must pass text that lasts, as the literals made by SLOT()
    // do.
    const char* slotProsby_ = nullptr;
    int zetony_ = 0;
};

// Needs a QGuiApplication already made, since the platform name comes from it. X11 is chosen
// without looking at the bus, even when a portal would be there.
SkrotGlobalny::Sposob SkrotGlobalny::sposobSesji() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        return Sposob::X11;
    }
    return QDBusConnection::sessionBus().isConnected() ? Sposob::Portal : Sposob::Brak;
}

SkrotGlobalny::SkrotGlobalny(Sposob sposob, QObject* rodzic) : QObject(rodzic), sposob_(sposob) {
    if (sposob_ == Sposob::Portal) {
        // Made for this route alone; the other branches of ustaw() must not touch portal_, which
        // is null there.
        portal_ = std::make_unique<PortalSkrotow>(this);
    }
}

// Only a working grab is released here. A portal session is closed by the destructor of portal_.
SkrotGlobalny::~SkrotGlobalny() {
    if (sposob_ == Sposob::X11 && stan_ == Stan::Dziala) {
        puscX11();
    }
}

// The returned state is final for X11, but with the portal it is Oczekuje for a combination just
// asked for, and the result follows with stanZmieniony. Setting the same combination again repeats
// the whole request.
SkrotGlobalny::Stan SkrotGlobalny::ustaw(const QKeySequence& kombinacja) {
    // Stored before anything else, because ustawStanPortalu() uses it to tell whether an answer
    // still matters.
    kombinacja_ = pierwszaKombinacja(kombinacja);
    switch (sposob_) {
    case Sposob::Brak:
        ustawStan(kombinacja_.isEmpty() ? Stan::Wylaczony : Stan::Niedostepny);
        break;
    case Sposob::X11:
        if (kombinacja_.isEmpty()) {
            puscX11();
            ustawStan(Stan::Wylaczony);
            break;
        }
        ustawStan(stanChwytu(
            chwycX11(kombinacja_[0], [this](ZnacznikZdarzenia z) { emit nacisniety(z); })));
        break;
    case Sposob::Portal:
        if (kombinacja_.isEmpty()) {
            portal_->zamknijSesje();
            ustawStan(Stan::Wylaczony);
        } else {
            ustawStan(Stan::Oczekuje);
            portal_->wiaz(kombinacja_);
        }
        break;
    }
    return stan_;
}

void SkrotGlobalny::ustawStanPortalu(Stan stan) {
    if (!kombinacja_.isEmpty()) {
        ustawStan(stan);
    }
}

// Signals real changes only. The new state is stored before the signal, so a slot that calls
// stan() or opisStanu() sees it.
void SkrotGlobalny::ustawStan(Stan stan) {
    if (stan != stan_) {
        stan_ = stan;
        emit stanZmieniony();
    }
}

QString SkrotGlobalny::opisStanu(bool innaKopia) const {
    const QString skrot = tekstSkrotu(kombinacja_);
    // innaKopia changes the wording for Zajety alone; other states ignore it.
    if (stan_ == Stan::Zajety && innaKopia) {
        return QStringLiteral(u"Skrót %1 jest zajęty przez inną kopię Czasomera.").arg(skrot);
    }
    switch (stan_) {
    case Stan::Wylaczony:
        return QStringLiteral(u"Skrót globalny jest wyłączony.");
    case Stan::Dziala:
        return {};
    case Stan::Oczekuje:
        return QStringLiteral(u"Pulpit zatwierdza skrót…");
    case Stan::Zajety:
        return QStringLiteral(u"Skrót %1 jest zajęty przez inny program.").arg(skrot);
    case Stan::BezKlawisza:
        return QStringLiteral(u"Żaden klawisz tej klawiatury nie daje skrótu %1.").arg(skrot);
    case Stan::Odmowiony:
        return QStringLiteral(u"Pulpit nie przyznał skrótu %1. Wybierz go ponownie, aby "
                              u"pulpit zapytał jeszcze raz.")
            .arg(skrot);
    case Stan::Niedostepny:
        break;
    }
    return QStringLiteral(
        u"Ten pulpit nie pozwala programom na skróty globalne. W ustawieniach klawiatury "
        u"pulpitu przypisz skrót do polecenia:\nczasomer --zapis");
}

QKeySequence domyslnySkrot() {
    return QKeySequence(Qt::ControlModifier | Qt::AltModifier | Qt::Key_Space);
}

QString tekstSkrotu(const QKeySequence& kombinacja) {
    QString tekst = kombinacja.toString(QKeySequence::NativeText);
    // Qt's Polish texts name most keys; the space bar is named here.
    tekst.replace(QStringLiteral("Space"), QStringLiteral("Spacja"));
    return tekst;
}

// "Ctrl+K, Ctrl+C" gives Ctrl+K. A lone modifier or an unknown key gives an empty sequence, which
// ustaw() takes as switching the shortcut off.
QKeySequence pierwszaKombinacja(const QKeySequence& sekwencja) {
    if (sekwencja.isEmpty()) {
        return {};
    }
    const QKeyCombination k = sekwencja[0];
    switch (k.key()) {
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_unknown:
        return {};
    default:
        return QKeySequence(k);
    }
}

QKeySequence zapisanySkrot() {
    const QSettings ustawienia(plikUstawien(), QSettings::IniFormat);
    // The presence of the key is tested, not its value: a stored empty value means the user chose
    // no shortcut and must not bring the default back.
    if (!ustawienia.contains(KluczUstawienia)) {
        return domyslnySkrot();
    }
    return pierwszaKombinacja(QKeySequence::fromString(ustawienia.value(KluczUstawienia).toString(),
                                                       QKeySequence::PortableText));
}

bool zapiszSkrot(const QKeySequence& kombinacja) {
    przygotujUstawienia(plikUstawien());
    QSettings ustawienia(plikUstawien(), QSettings::IniFormat);
    ustawienia.setValue(KluczUstawienia, kombinacja.toString(QKeySequence::PortableText));
    ustawienia.sync();
    return ustawienia.status() == QSettings::NoError;
}

} // namespace czasomer::ui

#include "skrot_globalny.moc"
