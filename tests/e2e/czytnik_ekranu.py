# What a screen reader sees of the running program, through AT-SPI: every
# control with its role and Polish name; "Start / Zapis" pressed through its
# accessible action records a split, and the new row of the list raises the
# text-inserted event that a screen reader announces.
#   python3 czytnik_ekranu.py   (the program already running on the a11y bus)
import sys
import time

import pyatspi
from gi.repository import GLib

OCZEKIWANE = [
    ("push button", "Start / Zapis"),
    ("push button", "Zatrzymaj"),
    ("push button", "Wyczyść"),
    ("push button", "Zapis do pliku"),
    ("label", "Ostatni międzyczas"),
    ("label", "Czas od startu"),
    ("label", "Zegar"),
    ("text", "Lista zapisów"),
    ("menu item", "Plik"),
    ("menu item", "Zapis"),
    ("menu item", "Ustaw folder do zapisu danych"),
    ("menu item", "Opcje"),
    ("menu item", "Wyjście"),
    ("menu item", "Pomoc"),
    ("menu item", "O Czasomerze"),
]

bledy = []
udane = 0


def sprawdz(opis, warunek):
    global udane
    if warunek:
        udane += 1
    else:
        bledy.append(opis)
        print("FAIL:", opis)


def aplikacja(nazwa, czas=20):
    koniec = time.time() + czas
    while time.time() < koniec:
        pulpit = pyatspi.Registry.getDesktop(0)
        for i in range(pulpit.childCount):
            a = pulpit.getChildAtIndex(i)
            if a is not None and a.name == nazwa:
                return a
        time.sleep(0.2)
    return None


def drzewo(w, wynik):
    wynik.append(w)
    for i in range(w.childCount):
        dziecko = w.getChildAtIndex(i)
        if dziecko is not None:
            drzewo(dziecko, wynik)
    return wynik


app = aplikacja("czasomer")
sprawdz("the program is on the accessibility bus", app is not None)
if app is None:
    sys.exit(1)
kontrolki = drzewo(app, [])
widziane = {(k.getRoleName(), k.name): k for k in kontrolki}
for rola, nazwa in OCZEKIWANE:
    sprawdz(f"{rola} {nazwa!r} is there", (rola, nazwa) in widziane)

przycisk = widziane.get(("push button", "Start / Zapis"))
lista = widziane.get(("text", "Lista zapisów"))
wstawione = []


def wstawienie(zdarzenie):
    if zdarzenie.source == lista:
        wstawione.append(str(zdarzenie.any_data))


pyatspi.Registry.registerEventListener(wstawienie, "object:text-changed:insert")
kroki = []


def nacisnij():
    akcje = przycisk.queryAction()
    nazwy = [akcje.getName(i) for i in range(akcje.nActions)]
    sprawdz(f"the button offers the action Press ({nazwy})", "Press" in nazwy)
    akcje.doAction(nazwy.index("Press") if "Press" in nazwy else 0)
    kroki.append(1)
    if len(kroki) == 2:
        GLib.timeout_add(100, koniec, time.time() + 30)
        return False
    return True


# The events come when the program gets round to them: waits for the row's,
# for half a minute at most.
def koniec(do_kiedy):
    if any("1:" in w for w in wstawione) or time.time() > do_kiedy:
        pyatspi.Registry.stop()
        return False
    return True


if przycisk is not None and lista is not None:
    GLib.timeout_add(700, nacisnij)
    pyatspi.Registry.start()
    tekst = lista.queryText().getText(0, -1)
    sprawdz(f"the split is in the list ({tekst!r})", "1:" in tekst)
    sprawdz(f"its row raised text-inserted ({wstawione!r})", any("1:" in w for w in wstawione))

print(f"screen reader: {udane} passed, {len(bledy)} failed")
sys.exit(1 if bledy else 0)
