"""A stand-in for the desktop's GlobalShortcuts portal on the session bus.

It answers CreateSession and BindShortcuts as the portal does (each through a
Response signal on the request's object), prints "gotowy" once it owns its name
and "zwiazano TRIGGER" when the shortcut is bound, and for every line
"aktywuj MS" on standard input sends Activated with that timestamp (ms).
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAZWA = "org.freedesktop.portal.Desktop"
OBIEKT = "/org/freedesktop/portal/desktop"
SKROTY = "org.freedesktop.portal.GlobalShortcuts"


def powiedz(tekst):
    print(tekst, flush=True)


class Prosba(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, kod, wyniki):
        pass


class Sesja(dbus.service.Object):
    @dbus.service.method("org.freedesktop.portal.Session", in_signature="", out_signature="")
    def Close(self):
        powiedz("zamknieto")
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, szyna):
        super().__init__(szyna, OBIEKT)
        self.szyna = szyna
        self.sesja = None

    def odpowiedz(self, sciezka, wyniki):
        prosba = Prosba(self.szyna, sciezka)

        def wyslij():
            prosba.Response(dbus.UInt32(0), dbus.Dictionary(wyniki, signature="sv"))
            prosba.remove_from_connection()
            return False

        GLib.timeout_add(20, wyslij)

    @staticmethod
    def sciezka(rodzaj, nadawca, zeton):
        return "%s/%s/%s/%s" % (OBIEKT, rodzaj, nadawca[1:].replace(".", "_"), zeton)

    @dbus.service.method(SKROTY, in_signature="a{sv}", out_signature="o", sender_keyword="nadawca")
    def CreateSession(self, opcje, nadawca=None):
        prosba = self.sciezka("request", nadawca, opcje["handle_token"])
        self.sesja = self.sciezka("session", nadawca, opcje["session_handle_token"])
        Sesja(self.szyna, self.sesja)
        self.odpowiedz(prosba, {"session_handle": dbus.String(self.sesja)})
        return dbus.ObjectPath(prosba)

    @dbus.service.method(SKROTY, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="nadawca")
    def BindShortcuts(self, sesja, skroty, okno, opcje, nadawca=None):
        prosba = self.sciezka("request", nadawca, opcje["handle_token"])
        for identyfikator, opis in skroty:
            powiedz("zwiazano %s %s %s" % (identyfikator, opis.get("preferred_trigger", ""),
                                           opis.get("description", "")))
        self.odpowiedz(prosba, {"shortcuts": dbus.Array(
            [(i, dbus.Dictionary({"description": o["description"]}, signature="sv"))
             for i, o in skroty], signature="(sa{sv})")})
        return dbus.ObjectPath(prosba)

    @dbus.service.signal(SKROTY, signature="osta{sv}")
    def Activated(self, sesja, identyfikator, czas, opcje):
        pass


def main():
    DBusGMainLoop(set_as_default=True)
    szyna = dbus.SessionBus()
    nazwa = dbus.service.BusName(NAZWA, szyna)
    portal = Portal(szyna)
    powiedz("gotowy")

    def polecenie(zrodlo, _warunek):
        wiersz = zrodlo.readline()
        if not wiersz:
            petla.quit()
            return False
        czesci = wiersz.split()
        if czesci and czesci[0] == "aktywuj" and portal.sesja:
            portal.Activated(dbus.ObjectPath(portal.sesja), "zapis", dbus.UInt64(int(czesci[1])),
                             dbus.Dictionary({}, signature="sv"))
            powiedz("aktywowano %s" % czesci[1])
        return True

    petla = GLib.MainLoop()
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, polecenie)
    petla.run()
    del nazwa


if __name__ == "__main__":
    main()
