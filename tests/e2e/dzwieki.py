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
import struct
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wspolne import check, klawisz, ustaw_cel, chwile_nacisniec  # noqa: E402
import wspolne  # noqa: E402

dziennik, glowne = sys.argv[1], sys.argv[2]
CZESTOTLIWOSC = 44100


# The capture: every chunk with the wall-clock moment it arrived.
parec = subprocess.Popen(["parec", "-d", "cisza.monitor", "--raw", "--format=s16le",
                          "--rate=%d" % CZESTOTLIWOSC, "--channels=1", "--latency-msec=5"],
                         stdout=subprocess.PIPE)
probki = bytearray()
przybycia = []  # (wall seconds, samples so far)


def czytaj():
    while True:
        k = parec.stdout.read1(4096)
        if not k:
            return
        probki.extend(k)
        przybycia.append((time.time(), len(probki) // 2))


watek = threading.Thread(target=czytaj, daemon=True)
watek.start()
time.sleep(1.0)


check("the target's dialog opens", ustaw_cel(glowne, "0:03"))
time.sleep(0.5)
klawisz(glowne, "alt+s")
time.sleep(0.7)
klawisz(glowne, "alt+s")
time.sleep(4.0)
parec.terminate()
watek.join(2)

# Sample i was heard at poczatek + i / rate: the earliest arrival bounds it.
poczatek = min(t - n / CZESTOTLIWOSC for t, n in przybycia)
x = struct.unpack("<%dh" % (len(probki) // 2), bytes(probki[: len(probki) // 2 * 2]))

# Sounds: runs of loud samples, apart by at least 30 ms of quiet.
dzwieki = []
i = 0
while i < len(x):
    if abs(x[i]) > 3000:
        od = i
        ostatni = i
        j = i
        while j < len(x) and j - ostatni < CZESTOTLIWOSC * 30 // 1000:
            if abs(x[j]) > 3000:
                ostatni = j
            j += 1
        # The pitch over its first 10 ms, from the zero crossings.
        okno = x[od:od + CZESTOTLIWOSC // 100]
        przejscia = sum(1 for a, b in zip(okno, okno[1:]) if (a < 0) != (b < 0))
        hz = przejscia / 2 / (len(okno) / CZESTOTLIWOSC)
        dzwieki.append((poczatek + od / CZESTOTLIWOSC, (ostatni + 1 - od) * 1000 / CZESTOTLIWOSC, hz))
        i = ostatni + 1
    else:
        i += 1
for d in dzwieki:
    print("sound at %.3f, %.0f ms, %.0f Hz" % d)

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
