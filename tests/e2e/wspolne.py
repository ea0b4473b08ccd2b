"""Shared by the end-to-end scripts in Python: checks counted, waiting for a
condition, keys sent to the program's windows, and the moments of its
presses from its journal."""
import datetime
import glob
import subprocess
import time

bledy = 0


def check(opis, warunek):
    """A check that must hold: told and counted when it does not."""
    global bledy
    if not warunek:
        bledy += 1
        print("FAIL: " + opis, flush=True)


def czekaj(warunek, sekundy=10.0):
    """The condition's value once it holds, or None after `sekundy`."""
    koniec = time.monotonic() + sekundy
    while time.monotonic() < koniec:
        w = warunek()
        if w:
            return w
        time.sleep(0.02)
    return None


def klawisz(okno, *klawisze):
    subprocess.run(["xdotool", "windowfocus", "--sync", okno, "key", *klawisze], check=False)


def ustaw_cel(glowne, tekst):
    """The target time typed into "Plik → Czas docelowy…"; whether the dialog opened."""
    klawisz(glowne, "alt+l", "c")
    okna = czekaj(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Czas docelowy$"],
                                         capture_output=True, text=True).stdout.split())
    if okna:
        subprocess.run(["xdotool", "windowfocus", "--sync", okna[-1], "key", "ctrl+a", "type", tekst])
        subprocess.run(["xdotool", "key", "Return"])
    return bool(okna)


def naciskniecia(dziennik):
    """The fields of the journal's N lines, one line for each press, in the
    order written: the record's monotonic moment in hex ns is the fifth, its
    time of day in hex µs the sixth."""
    for plik in glob.glob(dziennik + "/dziennik-*.log"):
        with open(plik, encoding="utf-8", errors="replace") as f:
            for linia in f:
                p = linia.split()
                if len(p) >= 6 and p[0] == "N":
                    yield p


def chwile_nacisniec(dziennik):
    """The presses' moments in seconds of the wall clock, in order (the
    program runs in UTC, today)."""
    polnoc = datetime.datetime.now(datetime.timezone.utc).replace(hour=0, minute=0, second=0, microsecond=0)
    return sorted(polnoc.timestamp() + int(p[5], 16) / 1e6 for p in naciskniecia(dziennik))
