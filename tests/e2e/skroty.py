"""Presses from anywhere, checked in the program's journal.

Every record's moment (the journal keeps it in nanoseconds of the monotonic
clock) must lie between two moments this script or its X client took around
the press: the press counts when it was made, not when the program got to it.
No check depends on how long anything takes.
"""
import glob
import os
import subprocess
import sys
import time

import dbus

PROGRAM = os.environ["PROGRAM"]
KLIENT = os.environ["KLIENT"]
TU = os.environ["TU"]
STANY = os.environ["XDG_STATE_HOME"]
NAZWA = "example.kwadrans.czasomer"
ZAJETY = "Skrót Ctrl+Alt+Spacja jest zajęty przez inny program."

zaliczone = 0
bledy = 0


def sprawdz(opis, warunek):
    global zaliczone, bledy
    if warunek:
        zaliczone += 1
    else:
        bledy += 1
        print("FAIL: " + opis, flush=True)


def czekaj(warunek, sekundy=60):
    koniec = time.monotonic() + sekundy
    while time.monotonic() < koniec:
        wynik = warunek()
        if wynik:
            return wynik
        time.sleep(0.05)
    return warunek()


def dzienniki(pid):
    return glob.glob(os.path.join(STANY, "*", "czasomer", "dziennik-%d-*.log" % pid))


def rekordy(pid):
    """The records of a copy's journal: (moment in ns, started a run)."""
    wynik = []
    for plik in dzienniki(pid):
        with open(plik, encoding="ascii", errors="replace") as f:
            for wiersz in f:
                pola = wiersz.split()
                # N <id> <time> <interval> <moment> <time µs> <start>
                if pola and pola[0] == "N" and len(pola) >= 7:
                    wynik.append((int(pola[4], 16), pola[6] == "1"))
    return wynik


def linie(pid, litera):
    """How many lines of a kind (Z a stop, L a start list) a copy's journal has."""
    n = 0
    for plik in dzienniki(pid):
        with open(plik, encoding="ascii", errors="replace") as f:
            n += sum(1 for w in f if w.startswith(litera + " "))
    return n


def zatrzymania(pid):
    return linie(pid, "Z")


szyna = dbus.SessionBus()


def wlasciciel():
    """The process that owns the program's bus name, or None."""
    if not szyna.name_has_owner(NAZWA):
        return None
    dbus_obj = szyna.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
    return int(dbus_obj.GetConnectionUnixProcessID(NAZWA, dbus_interface="org.freedesktop.DBus"))


def okno_programu():
    wynik = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Czasomer$"],
                           capture_output=True, text=True)
    return wynik.stdout.split()[0] if wynik.stdout.split() else None


def uruchom(*opcje, srodowisko=None):
    """The program, with a journal folder of its own: a copy ended before
    leaves its records there, and they would be offered back."""
    znacznik = time.monotonic_ns()
    log = open(os.path.join(os.environ["HOME"], "czasomer-%d.log" % znacznik), "w+")
    env = dict(os.environ, XDG_STATE_HOME=os.path.join(STANY, str(znacznik)),
               **(srodowisko or {}))
    return subprocess.Popen([PROGRAM, *opcje], stdout=log, stderr=log, env=env), log


def zakoncz(proces):
    proces.terminate()
    proces.wait(timeout=30)


def w_przedzialach(opis, chwile, przedzialy, ms=False):
    """Each moment inside its press's span; an X event's timestamp is in whole
    milliseconds, so the span then starts at the millisecond of its start."""
    sprawdz("%s: %d records, %d presses" % (opis, len(chwile), len(przedzialy)),
            len(chwile) == len(przedzialy))
    poza = [(i, c, p) for i, (c, p) in enumerate(zip(chwile, przedzialy))
            if not (p[0] // 1000000 * 1000000 if ms else p[0]) <= c <= p[1]]
    sprawdz("%s: every moment inside its press (outside: %s)" % (opis, poza[:3]), not poza)


# The global shortcut, with another client's window holding the focus.
program, _ = uruchom()
sprawdz("the program owns its bus name", czekaj(lambda: wlasciciel() == program.pid))
glowne = czekaj(okno_programu)
inny = subprocess.Popen(["xmessage", "-name", "inny", "inny program"], stderr=subprocess.DEVNULL)
okno_innego = czekaj(lambda: subprocess.run(["xdotool", "search", "--name", "^inny$"],
                                            capture_output=True, text=True).stdout.split())
subprocess.run(["xdotool", "windowfocus", "--sync", okno_innego[0]], check=True)
nacisniecia = subprocess.run([KLIENT, "skrot", "20", "150"], capture_output=True, text=True,
                             check=True).stdout.split("\n")
przedzialy = [tuple(int(x) for x in w.split()[:2]) for w in nacisniecia if w.strip()]
num_lock = [w.split()[2] for w in nacisniecia if w.strip()]
sprawdz("Num Lock was on for half the presses", num_lock.count("1") == 10)
czekaj(lambda: len(rekordy(program.pid)) >= 20, 30)
zapisane = rekordy(program.pid)[:20]
w_przedzialach("global shortcut", [c for c, _ in zapisane], przedzialy, ms=True)
sprawdz("the first press started the run", zapisane and zapisane[0][1])
# Held down past the server's key repeat, it is one press.
przed = len(rekordy(program.pid))
trzymany = subprocess.run([KLIENT, "trzymaj", "1500"], capture_output=True, text=True,
                          check=True).stdout.split()
czekaj(lambda: len(rekordy(program.pid)) > przed, 30)
time.sleep(0.5)
sprawdz("a held shortcut is one press (%d)" % (len(rekordy(program.pid)) - przed),
        len(rekordy(program.pid)) == przed + 1)
w_przedzialach("held shortcut", [c for c, _ in rekordy(program.pid)[przed:]],
               [(int(trzymany[0]), int(trzymany[1]))], ms=True)
aktywne = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True).stdout
sprawdz("the other window kept the focus", aktywne.strip() == okno_innego[0])
inny.terminate()

# The shortcut is the shortcut in the program's own window too, whichever
# control has the keyboard (here the list, four Tabs on from the button).
subprocess.run(["xdotool", "windowfocus", "--sync", glowne], check=True)
subprocess.run(["xdotool", "key", "Tab", "Tab", "Tab", "Tab"], check=True)
przed = len(rekordy(program.pid))
nacisniecia = subprocess.run([KLIENT, "skrot", "3", "150"], capture_output=True, text=True,
                             check=True).stdout.split("\n")
czekaj(lambda: len(rekordy(program.pid)) >= przed + 3, 30)
w_przedzialach("global shortcut in the program's window",
               [c for c, _ in rekordy(program.pid)[przed:]],
               [tuple(int(x) for x in w.split()[:2]) for w in nacisniecia if w.strip()], ms=True)

subprocess.run(["xdotool", "key", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab"],
               check=True)

# Space and Enter pressed as fast as XTest can: every press counts.
przed = len(rekordy(program.pid))
subprocess.run(["xdotool", "key", "--delay", "0"] + ["space"] * 10 + ["Return"] * 10, check=True)
czekaj(lambda: len(rekordy(program.pid)) >= przed + 20, 30)
sprawdz("20 quick presses of Space and Enter give 20 records (%d)"
        % (len(rekordy(program.pid)) - przed), len(rekordy(program.pid)) - przed == 20)

# The command line: 50 presses, 30 ms apart, and a stop.
przed = len(rekordy(program.pid))
przedzialy = []
kody = []
for _ in range(50):
    od = time.monotonic_ns()
    kody.append(subprocess.run([PROGRAM, "--zapis"]).returncode)
    przedzialy.append((od, time.monotonic_ns()))
    time.sleep(0.03)
sprawdz("every --zapis ends with 0", kody == [0] * 50)
czekaj(lambda: len(rekordy(program.pid)) >= przed + 50, 30)
w_przedzialach("command line", [c for c, _ in rekordy(program.pid)[przed:]], przedzialy)
sprawdz("--zatrzymaj ends with 0", subprocess.run([PROGRAM, "--zatrzymaj"]).returncode == 0)
sprawdz("and the run stops", czekaj(lambda: zatrzymania(program.pid) == 1, 30))

# A start list named on the command line goes to the copy that runs (Open
# with the file's URI): its window shows, and the list is in the journal.
lista = os.path.join(os.environ["HOME"], "lista startowa.csv")
with open(lista, "w", encoding="utf-8") as f:
    f.write("Nr;Nazwisko i imię;Kategoria\n7;Żak Józef;M\n")



sprawdz("a start list sent to the running copy ends with 0",
        subprocess.run([PROGRAM, lista]).returncode == 0)
sprawdz("the running copy reads it into its journal",
        czekaj(lambda: linie(program.pid, "L") >= 1, 30))
sprawdz("and shows it", czekaj(lambda: subprocess.run(
    ["xdotool", "search", "--onlyvisible", "--name", "^Lista startowa$"],
    capture_output=True).returncode == 0, 30))
subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Lista startowa$",
                "windowfocus", "--sync", "key", "Escape"])

# The bus lets anyone send a moment: one at the ends of the clock, or not
# inside the last 2 s, counts when the press is handled.
aplikacja = dbus.Interface(szyna.get_object(NAZWA, "/example/kwadrans/czasomer"),
                           "org.freedesktop.Application")
przed = len(rekordy(program.pid))
przedzialy = []
wartosci = (-2**63, 2**63 - 1, -1, time.monotonic_ns() - 5 * 10**9)
for wartosc in wartosci:
    od = time.monotonic_ns()
    aplikacja.ActivateAction("zapis", dbus.Array([], signature="v"),
                             dbus.Dictionary({"czasomer-chwila-ns": dbus.Int64(wartosc)},
                                             signature="sv"))
    przedzialy.append((od, time.monotonic_ns()))
czekaj(lambda: len(rekordy(program.pid)) >= przed + len(wartosci), 30)
w_przedzialach("a moment from the bus at the ends of the clock",
               [c for c, _ in rekordy(program.pid)[przed:]], przedzialy)
sprawdz("the program is still there", program.poll() is None)

# A second copy runs beside the first; the actions still go to the first.
drugi, log_drugiego = uruchom()
czekaj(lambda: dzienniki(drugi.pid))


def uwaga_drugiego():
    """The second copy's word that the first holds its shortcut: on standard
    error, and in a note over its window ("czasomer") that waits for nobody."""
    log_drugiego.seek(0)
    okna = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(drugi.pid),
                           "--name", "^czasomer$"], capture_output=True, text=True).stdout.split()
    return "jest zajęty przez inną kopię Czasomera." in log_drugiego.read() and okna


sprawdz("the second copy says another copy of Czasomer holds its shortcut",
        czekaj(uwaga_drugiego, 30))
przed = len(rekordy(program.pid))
sprawdz("--zapis beside a second copy", subprocess.run([PROGRAM, "--zapis"]).returncode == 0)
czekaj(lambda: len(rekordy(program.pid)) > przed, 30)
sprawdz("goes to the copy that owns the name", len(rekordy(program.pid)) == przed + 1)
sprawdz("and not to the second", rekordy(drugi.pid) == [] and wlasciciel() == program.pid)
zakoncz(drugi)
zakoncz(program)

# A combination that another client holds: told in Polish, and the program works on.
chwyt = subprocess.Popen([KLIENT, "chwyc"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
sprawdz("the other client grabbed the combination", chwyt.stdout.readline().strip() == "chwycono")
program, log = uruchom()
czekaj(lambda: wlasciciel() == program.pid)


def komunikat():
    log.seek(0)
    return ZAJETY in log.read()


sprawdz("the taken combination is told in Polish", czekaj(komunikat, 30))
sprawdz("and the program goes on", program.poll() is None)
sprawdz("--zapis still presses", subprocess.run([PROGRAM, "--zapis"]).returncode == 0)
sprawdz("into its journal", czekaj(lambda: len(rekordy(program.pid)) == 1, 30))
zakoncz(program)
chwyt.stdin.close()
chwyt.wait()

# With no copy running, --zapis starts one and its run.
sprawdz("no copy owns the name now", czekaj(lambda: wlasciciel() is None, 30))
od = time.monotonic_ns()
program, _ = uruchom("--zapis")
czekaj(lambda: rekordy(program.pid), 60)
do = time.monotonic_ns()
zapisane = rekordy(program.pid)
sprawdz("--zapis with no copy starts a run", len(zapisane) == 1 and zapisane[0][1])
w_przedzialach("--zapis with no copy", [c for c, _ in zapisane], [(od, do)])
zakoncz(program)

# The portal: a program not on X11 binds its shortcut there, and each
# activation is a press at the activation's timestamp.
portal = subprocess.Popen(["/usr/bin/python3", os.path.join(TU, "portal.py")],
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
sprawdz("the stand-in portal is on the bus", portal.stdout.readline().strip() == "gotowy")
program, _ = uruchom(srodowisko={"QT_QPA_PLATFORM": "offscreen"})
zwiazano = portal.stdout.readline().split()
sprawdz("the shortcut is bound with Ctrl+Alt+Space as its trigger (%s)" % zwiazano,
        zwiazano[:3] == ["zwiazano", "zapis", "CTRL+ALT+space"])
czekaj(lambda: wlasciciel() == program.pid)
oczekiwane = []
for opoznienie in (120, 40, 75):
    ms = time.monotonic_ns() // 1000000 - opoznienie
    oczekiwane.append(ms * 1000000)
    portal.stdin.write("aktywuj %d\n" % ms)
    portal.stdin.flush()
    portal.stdout.readline()
    time.sleep(0.2)
czekaj(lambda: len(rekordy(program.pid)) >= 3, 30)
sprawdz("each activation is a press at its timestamp (%s vs %s)"
        % (rekordy(program.pid), oczekiwane), [c for c, _ in rekordy(program.pid)] == oczekiwane)
zakoncz(program)
portal.stdin.close()
portal.wait(timeout=30)

print("presses from anywhere: %d passed, %d failed" % (zaliczone, bledy))
sys.exit(1 if bledy else 0)
