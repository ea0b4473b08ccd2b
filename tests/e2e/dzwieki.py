#!/usr/bin/python3
"""The program's sounds, captured from a PulseAudio null sink's monitor.

    dzwieki.py JOURNAL_FOLDER MAIN_WINDOW_ID

With sounds on (the target's tones and the clicks), it sets a target of
3 s, starts a run, records a split, and listens: a click at each press, one
880 Hz tone as the target turns amber (2.35 s in), two 660 Hz tones as it
turns red (3.05 s in), each within 50 ms of its moment. Moments are read
from the journal (the records' times of day, the program in UTC); the
capture's samples are placed on the same clock by the moments they arrived.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from nagranie import Nagranie  # noqa: E402
from wspolne import check, klawisz, ustaw_cel, chwile_nacisniec  # noqa: E402
import wspolne  # noqa: E402

dziennik, glowne = sys.argv[1], sys.argv[2]

nagranie = Nagranie()
time.sleep(1.0)
check("the target's dialog opens", ustaw_cel(glowne, "0:03"))
time.sleep(0.5)
klawisz(glowne, "alt+s")
time.sleep(0.7)
klawisz(glowne, "alt+s")
time.sleep(4.0)
dzwieki = nagranie.dzwieki()

momenty = chwile_nacisniec(dziennik)
check("two presses in the journal", len(momenty) == 2)
if len(momenty) == 2:
    start = momenty[0]
    oczekiwane = [("a click at the start", momenty[0], 1500), ("a click at the split", momenty[1], 1500),
                  ("one tone at amber", start + 2.35, 880), ("the first of two at red", start + 3.05, 660),
                  ("the second of two at red", start + 3.05 + 0.25, 660)]
    for opis, kiedy, hz in oczekiwane:
        pasujace = [d for d in dzwieki if abs(d[2] - hz) < hz * 0.15 and -0.005 <= d[0] - kiedy <= 0.2]
        if pasujace:
            opoznienie = (pasujace[0][0] - kiedy) * 1000
            print("%s: %.0f ms after its moment" % (opis, opoznienie))
            check("%s within 50 ms (%.0f ms)" % (opis, opoznienie), opoznienie <= 50)
        else:
            check(opis + " heard", False)
    check("nothing else heard (%d sounds)" % len(dzwieki), len(dzwieki) == 5)
sys.exit(wspolne.bledy)
