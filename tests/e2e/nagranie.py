"""What the test's sound server played: its null sink's monitor captured
with parec, and the sounds found in it.

    n = Nagranie()   # capturing from now on
    ...
    n.dzwieki()      # stops; [(wall-clock moment, length in ms, pitch in Hz)]

Each chunk is kept with the wall-clock moment it arrived, so that the
capture's samples stand on the same clock as the journal's times of day.
"""
import struct
import subprocess
import threading
import time

CZESTOTLIWOSC = 44100


class Nagranie:
    def __init__(self):
        self.parec = subprocess.Popen(
            ["parec", "-d", "cisza.monitor", "--raw", "--format=s16le",
             "--rate=%d" % CZESTOTLIWOSC, "--channels=1", "--latency-msec=5"],
            stdout=subprocess.PIPE)
        self.probki = bytearray()
        self.przybycia = []  # (wall seconds, samples so far)
        self.watek = threading.Thread(target=self._czytaj, daemon=True)
        self.watek.start()

    def _czytaj(self):
        while True:
            k = self.parec.stdout.read1(4096)
            if not k:
                return
            self.probki.extend(k)
            self.przybycia.append((time.time(), len(self.probki) // 2))

    def dzwieki(self):
        """Runs of loud samples, apart by at least 30 ms of quiet, each with
        its start, its length and its pitch over its first 10 ms."""
        self.parec.terminate()
        self.watek.join(2)
        # Sample i was heard at poczatek + i / rate: the earliest arrival bounds it.
        poczatek = min(t - n / CZESTOTLIWOSC for t, n in self.przybycia)
        x = struct.unpack("<%dh" % (len(self.probki) // 2),
                          bytes(self.probki[: len(self.probki) // 2 * 2]))
        dzwieki = []
        i = 0
        while i < len(x):
            if abs(x[i]) <= 3000:
                i += 1
                continue
            od = ostatni = j = i
            while j < len(x) and j - ostatni < CZESTOTLIWOSC * 30 // 1000:
                if abs(x[j]) > 3000:
                    ostatni = j
                j += 1
            okno = x[od:od + CZESTOTLIWOSC // 100]
            przejscia = sum(1 for a, b in zip(okno, okno[1:]) if (a < 0) != (b < 0))
            hz = przejscia / 2 / (len(okno) / CZESTOTLIWOSC)
            dzwieki.append((poczatek + od / CZESTOTLIWOSC,
                            (ostatni + 1 - od) * 1000 / CZESTOTLIWOSC, hz))
            i = ostatni + 1
        for d in dzwieki:
            print("sound at %.3f, %.0f ms, %.0f Hz" % d)
        return dzwieki
