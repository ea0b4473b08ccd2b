"""The measurement behind bench/zrodla: see there."""
import glob
import os
import subprocess
import time

PROGRAM = os.environ["PROGRAM"]
KLIENT = os.environ["KLIENT"]
PORTAL = os.environ["PORTAL"]
CHWILA = os.environ["CHWILA"]
N = int(os.environ["N"])
STANY = os.environ["XDG_STATE_HOME"]
ODSTEP_MS = 100


def rekordy(pid):
    chwile = []
    for plik in glob.glob(os.path.join(STANY, "*", "czasomer", "dziennik-%d-*.log" % pid)):
        with open(plik, encoding="ascii", errors="replace") as f:
            chwile += [int(w.split()[4], 16) for w in f if w.startswith("N ")]
    return chwile


def czekaj(warunek, sekundy=120):
    koniec = time.monotonic() + sekundy
    while time.monotonic() < koniec and not warunek():
        time.sleep(0.05)
    return warunek()


def uruchom(**srodowisko):
    znacznik = str(time.monotonic_ns())
    env = dict(os.environ, XDG_STATE_HOME=os.path.join(STANY, znacznik), **srodowisko)
    proces = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    czekaj(lambda: glob.glob(os.path.join(STANY, znacznik, "czasomer", "dziennik-*.log")))
    time.sleep(1)
    return proces


def okno(nazwa):
    w = czekaj(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", nazwa],
                                      capture_output=True, text=True).stdout.split())
    return w[0]


def przez_x(tryb):
    """Presses through XTest; the sent moment is the one taken just before the key."""
    program = uruchom()
    glowne = okno("^Czasomer$")
    inny = None
    if tryb == "skrot":
        inny = subprocess.Popen(["xmessage", "-name", "inny", "inny"], stderr=subprocess.DEVNULL)
        subprocess.run(["xdotool", "windowfocus", "--sync", okno("^inny$")], check=True)
    else:
        subprocess.run(["xdotool", "windowfocus", "--sync", glowne], check=True)
    wyjscie = subprocess.run(["nice", "-n", "-10", KLIENT, tryb, str(N), str(ODSTEP_MS)],
                             capture_output=True, text=True, check=True).stdout.split("\n")
    wyslane = [int(w.split()[0]) for w in wyjscie if w.strip()]
    czekaj(lambda: len(rekordy(program.pid)) >= N, 60)
    zapisane = rekordy(program.pid)
    if inny:
        inny.terminate()
    program.terminate()
    program.wait()
    return wyslane, zapisane


# A bare process start, measured taking turns with the command line, so that
# both meet the same load.
goly = ([], [])


def polecenie():
    program = uruchom()
    wyslane = []
    goly[0].clear()
    goly[1].clear()
    for _ in range(N):
        wyslane.append(time.monotonic_ns())
        subprocess.run([PROGRAM, "--zapis"], check=True)
        time.sleep(ODSTEP_MS / 2000)
        goly[0].append(time.monotonic_ns())
        goly[1].append(int(subprocess.run([CHWILA], capture_output=True, text=True,
                                          check=True).stdout))
        time.sleep(ODSTEP_MS / 2000)
    czekaj(lambda: len(rekordy(program.pid)) >= N, 60)
    zapisane = rekordy(program.pid)
    program.terminate()
    program.wait()
    return wyslane, zapisane


def portal():
    stand_in = subprocess.Popen(["nice", "-n", "-10", "/usr/bin/python3", PORTAL],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    stand_in.stdout.readline()
    program = uruchom(QT_QPA_PLATFORM="offscreen")
    stand_in.stdout.readline()  # bound
    wyslane = []
    for _ in range(N):
        teraz = time.monotonic_ns()
        wyslane.append(teraz)
        stand_in.stdin.write("aktywuj %d\n" % (teraz // 1000000))
        stand_in.stdin.flush()
        stand_in.stdout.readline()
        time.sleep(ODSTEP_MS / 1000)
    czekaj(lambda: len(rekordy(program.pid)) >= N, 60)
    zapisane = rekordy(program.pid)
    program.terminate()
    program.wait()
    stand_in.stdin.close()
    stand_in.wait()
    return wyslane, zapisane


def centyl(wartosci, p):
    w = sorted(wartosci)
    return w[min(len(w) - 1, int(round(p / 100 * (len(w) - 1))))]


ZRODLA = [("window key (Alt+S)", lambda: przez_x("alts")),
          ("global shortcut", lambda: przez_x("skrot")),
          ("command line", polecenie),
          ("(a bare process start, taking turns with it)", lambda: goly),
          ("portal", portal)]

# ZRODLA=2,3 measures only those sources (counted from 0; 3 needs 2 before it).
if os.environ.get("ZRODLA"):
    ZRODLA = [ZRODLA[int(i)] for i in os.environ["ZRODLA"].split(",")]

print("| source | load | presses | p50 | p99 | max |")
print("|---|---|---|---|---|---|")
for obciazenie in ("idle", "every core busy"):
    stress = None
    if obciazenie != "idle":
        stress = subprocess.Popen(["stress-ng", "--cpu", str(os.cpu_count()), "--quiet"])
        time.sleep(1)
    for nazwa, pomiar in ZRODLA:
        wyslane, zapisane = pomiar()
        if len(zapisane) != len(wyslane):
            print("| %s | %s | %d of %d recorded | | | |" % (nazwa, obciazenie, len(zapisane),
                                                          len(wyslane)), flush=True)
            continue
        bledy = [abs(z - w) / 1e6 for w, z in zip(wyslane, zapisane)]
        print("| %s | %s | %d | %.2f ms | %.2f ms | %.2f ms |"
              % (nazwa, obciazenie, len(bledy), centyl(bledy, 50), centyl(bledy, 99), max(bledy)),
              flush=True)
    if stress:
        stress.terminate()
        stress.wait()
