#!/usr/bin/python3
"""Individual starts on the real program: the start line's countdown heard
through the test's sound server, and the results those starts give.

    starty.py tony JOURNAL_FOLDER MAIN_WINDOW_ID
    starty.py wyniki JOURNAL_FOLDER RESULTS_CSV

The program shows the start line ("Tryb startu") of a list whose starts are
0:07 and 0:15 after the run's first press; it starts the run and listens:
a short 1000 Hz tone at each of the five seconds before each start and a
long 1250 Hz one at it, each within 20 ms of its second. The moments come
from the journal (the first press's time of day, the program in UTC).

The results: the records' exact moments read from the journal (the start,
3's late start, then 1, 2 and 3 at the finish) give each competitor's time
from their own start, or from their late start, in tenths rounded up; the
results file must have those times, the places they give, and 3's remark.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from nagranie import Nagranie  # noqa: E402
from wspolne import check, klawisz, chwile_nacisniec, naciskniecia  # noqa: E402
import wspolne  # noqa: E402

STARTY = (7.0, 15.0)


def tony(dziennik, glowne):
    nagranie = Nagranie()
    time.sleep(1.0)
    klawisz(glowne, "alt+s")
    time.sleep(STARTY[-1] + 1.5)
    dzwieki = nagranie.dzwieki()

    momenty = chwile_nacisniec(dziennik)
    check("the run's first press in the journal", len(momenty) == 1)
    if momenty:
        oczekiwane = []
        for p in STARTY:
            oczekiwane += [("%d s before the start at %g s" % (k, p), momenty[0] + p - k, 1000, 150)
                           for k in range(5, 0, -1)]
            oczekiwane.append(("the start at %g s" % p, momenty[0] + p, 1250, 600))
        for opis, kiedy, hz, ms in oczekiwane:
            pasujace = [d for d in dzwieki if abs(d[2] - hz) < hz * 0.1 and abs(d[0] - kiedy) <= 0.2]
            if pasujace:
                roznica = (pasujace[0][0] - kiedy) * 1000
                print("%s: %+.0f ms from its second, %.0f ms long" % (opis, roznica, pasujace[0][1]))
                check("%s within 20 ms (%+.0f ms)" % (opis, roznica), abs(roznica) <= 20)
                check("%s as long as it should be" % opis, abs(pasujace[0][1] - ms) < 30)
            else:
                check(opis + " heard", False)
        check("nothing else heard (%d sounds)" % len(dzwieki), len(dzwieki) == len(oczekiwane))


def wyniki(dziennik, plik):
    def tekst(ns):
        d = -(-ns // 100_000_000)
        return "%d:%02d:%02d,%d" % (d // 36000, d // 600 % 60, d // 10 % 60, d % 10)
    # The records' exact monotonic moments, in the order pressed.
    m = [int(p[4], 16) for p in naciskniecia(dziennik)]
    check("five records: the start, a late start, three finishers (%d)" % len(m), len(m) == 5)
    if len(m) != 5:
        return
    start, spozniony, meta = m[0], m[1], m[2:]
    czasy = {1: meta[0] - (start + 7 * 10**9), 2: meta[1] - (start + 15 * 10**9),
             3: meta[2] - spozniony}
    with open(plik, encoding="utf-8-sig") as f:
        wiersze = [w.rstrip("\r\n").split(";") for w in f][2:]
    kolejnosc = sorted(czasy, key=lambda n: czasy[n])
    for miejsce, n in enumerate(kolejnosc, 1):
        w = next((w for w in wiersze if w[2] == str(n)), None)
        check("%d in the results" % n, w is not None)
        if w:
            print("results:", ";".join(w))
            check("%d: place %d, time %s (%s)" % (n, miejsce, tekst(czasy[n]), w),
                  w[0] == str(miejsce) and w[6] == tekst(czasy[n]))
    d = -(-(spozniony - (start + 15 * 10**9)) // 100_000_000)
    w3 = next((w for w in wiersze if w[2] == "3"), [""])
    check("3 started late, as told (%s)" % w3[-1],
          w3[-1] == "start spóźniony o %d:%02d,%d" % (d // 600, d // 10 % 60, d % 10))


if sys.argv[1] == "tony":
    tony(sys.argv[2], sys.argv[3])
else:
    wyniki(sys.argv[2], sys.argv[3])
sys.exit(wspolne.bledy)
