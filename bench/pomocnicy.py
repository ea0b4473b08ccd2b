#!/usr/bin/python3
"""The measurements of bench/pomocnicy (see there), with the environment it sets.

    pomocnicy.py TMP
"""
import json
import os
import re
import socket
import subprocess
import sys
import threading
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import wspolne  # noqa: E402
from wspolne import czekaj, dotknij, percentyl, prawdziwe_przesuniecie, stan, wyslane  # noqa: E402

tmp = sys.argv[1]
program = os.environ["CZASOMER_PROGRAM"]
wstrzykiwacz = os.environ["CZASOMER_WSTRZYKIWACZ"]
rund = int(os.environ.get("ROUNDS", "10"))
nacisniec = int(os.environ.get("N", "300"))
ustawienia = os.path.join(os.environ["XDG_CONFIG_HOME"], "czasomer", "czasomer.conf")
dzienniki = os.path.join(os.environ["XDG_STATE_HOME"], "czasomer")

s = socket.socket()
s.bind(("127.0.0.1", 0))
port = s.getsockname()[1]
s.close()
os.makedirs(os.path.dirname(ustawienia), exist_ok=True)
with open(ustawienia, "w", encoding="utf-8") as f:
    f.write("[siec]\nwlaczona=true\nport=%d\npomocnicy=true\n" % port)
aplikacja = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def klucz_pomocnika():
    t = open(ustawienia, encoding="utf-8").read()
    m = re.search(r"^klucz_pomocnika=([0-9a-f]{32})$", t, re.M)
    return m and m.group(1)


def okno(nazwa):
    return czekaj(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", nazwa],
                                         capture_output=True, text=True).stdout.split(), 20)[0]


def cpu():
    """The program's CPU time in seconds, every thread, to the nanosecond."""
    razem = 0
    folder = "/proc/%d/task" % aplikacja.pid
    for watek in os.listdir(folder):
        try:
            with open(os.path.join(folder, watek, "schedstat")) as f:
                razem += int(f.read().split()[0])
        except OSError:
            pass  # a thread that ended meanwhile
    return razem / 1e9


def zapisy_okna():
    """The time of day (s) of each record that the window made, from the journal."""
    pomocnikow, czasy = set(), {}
    for p in wspolne.naciskniecia(dzienniki):
        czasy[int(p[1])] = int(p[5], 16) / 1e6
    for plik in os.listdir(dzienniki):
        for linia in open(os.path.join(dzienniki, plik), errors="replace"):
            p = linia.split()
            if len(p) >= 3 and p[0] == "M" and int(p[2]) >= 2:
                pomocnikow.add(int(p[1]))
    return [c for i, c in sorted(czasy.items()) if i not in pomocnikow]


class Pomocnik(threading.Thread):
    """A helper's page as the program sees it: actions of its own identity
    POSTed 5 times a second, each a tap at its moment (on this machine the
    monotonic clock is the program's)."""

    def __init__(self, url, strona):
        super().__init__(daemon=True)
        self.url, self.strona, self.dalej, self.wyslanych = url, strona, True, 0

    def run(self):
        n = 0
        nastepny = time.monotonic()
        while self.dalej:
            nastepny += 0.2
            time.sleep(max(0.0, nastepny - time.monotonic()))
            n += 1
            tresc = json.dumps({"id": "%s-%d" % (self.strona, n), "rodzaj": "zapis",
                                "chwila": time.monotonic() * 1000}).encode()
            z = urllib.request.Request(self.url + "akcja", data=tresc, method="POST")
            with urllib.request.urlopen(z, timeout=5) as o:
                o.read()
            urllib.request.urlopen(self.url + "czas", timeout=5).read()
            self.wyslanych += 1


def dokladnosc(glowne):
    """N presses and clicks through XTest 40-400 ms apart: each record's time of
    day against the moment it was sent (ms), p50 and p99."""
    przed = len(zapisy_okna())
    subprocess.run(["xdotool", "windowfocus", "--sync", glowne])
    # The button's centre, as bench/accuracy finds it.
    g = dict(l.split("=") for l in subprocess.run(["xdotool", "getwindowgeometry", "--shell", glowne],
                                                  capture_output=True, text=True).stdout.split())
    bx, by = int(g["X"]) + 54, int(g["Y"]) + int(g["HEIGHT"]) - 200 + 28
    wyjscie = subprocess.run(["nice", "-n", "-10", wstrzykiwacz, "losowo", str(nacisniec), "7", str(bx), str(by)],
                             capture_output=True, text=True).stdout.split("\n")
    wyslane_chwile = [float(l.split()[0]) % 86400 for l in wyjscie if l.strip()]
    zapisane = czekaj(lambda: len(zapisy_okna()) >= przed + len(wyslane_chwile) and zapisy_okna()[przed:], 10)
    if not zapisane or len(zapisane) != len(wyslane_chwile):
        return "%d presses sent, %d recorded" % (len(wyslane_chwile), len(zapisane or []))
    bledy = [abs(z - w) * 1000 for z, w in zip(zapisane, wyslane_chwile)]
    return "a press's record from its moment: p50 %.2f ms, p99 %.2f ms" % (
        percentyl(bledy, 0.5), percentyl(bledy, 0.99))


def koszt(glowne, rund=4, ile=300, odstep=50):
    """The program's CPU a press costs: `ile` presses `odstep` ms apart less as
    long without them, `rund` times in turn; the median, and each."""
    subprocess.run(["xdotool", "windowfocus", "--sync", glowne])
    koszty = []
    for _ in range(rund):
        c0 = cpu()
        time.sleep(ile * odstep / 1000)
        spoczynek = cpu() - c0
        c0 = cpu()
        subprocess.run(["nice", "-n", "-10", wstrzykiwacz, "rowno", str(ile), str(odstep)])
        naciski = cpu() - c0
        koszty.append((naciski - spoczynek) / ile * 1000)
    return "CPU a press %.3f ms (median of %s)" % (
        sorted(koszty)[len(koszty) // 2], ", ".join("%.3f" % k for k in koszty))


def seria(glowne, nazwa):
    print("%-36s %s; %s" % (nazwa, dokladnosc(glowne), koszt(glowne)), flush=True)


try:
    glowne = okno("^Czasomer$")
    pomocnika = czekaj(klucz_pomocnika, 20)
    bezposredni = "http://127.0.0.1:%d/%s/" % (port, pomocnika)
    czekaj(lambda: wspolne.status(bezposredni + "czas") == 200, 20)
    subprocess.run(["xdotool", "windowfocus", "--sync", glowne, "key", "alt+s"])  # the run starts

    # The taps' accuracy through the delaying proxy.
    proxy = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(wspolne.__file__), "opozniacz.py"),
                              str(port), "30", "10"], stdout=subprocess.PIPE, text=True)
    przez = "http://127.0.0.1:%s/%s/" % (proxy.stdout.readline().strip(), pomocnika)
    telefon = wspolne.przegladarka(True, tmp)
    bledy = []
    try:
        for runda in range(rund):
            telefon.get(przez)
            czekaj(lambda: (stan(telefon) or {}).get("probek", 0) >= 8 and stan(telefon)["szacunek"], 30)
            prawda = prawdziwe_przesuniecie(telefon)
            for _ in range(20):
                dotknij(telefon, "#zapis")
                time.sleep(0.2)
            odpowiedzi = wyslane(telefon, 20) or []
            prawda = (prawda + prawdziwe_przesuniecie(telefon)) / 2
            bledy += [abs(a["chwila"] - (a["czasStrony"] + prawda)) for a in odpowiedzi]
    finally:
        telefon.quit()
        proxy.kill()
    print("a tap's record from its true moment, 30 +- 10 ms each way, %d taps over %d page loads: "
          "p50 %.1f ms, p95 %.1f ms, p99 %.1f ms, most %.1f ms" % (
              len(bledy), rund, percentyl(bledy, 0.5), percentyl(bledy, 0.95), percentyl(bledy, 0.99),
              max(bledy)), flush=True)

    # The laptop's presses, without helpers and with four.
    seria(glowne, "no helper")
    pomocnicy = [Pomocnik(bezposredni, "%016x" % (0xabc0 + i)) for i in range(4)]
    for p in pomocnicy:
        p.start()
    time.sleep(2)
    seria(glowne, "4 helpers tapping 5 times a second")
    for p in pomocnicy:
        p.dalej = False
    time.sleep(1)
    zrodla = {}
    for z in wspolne.zapisy_dziennika(dzienniki)[0].values():
        if z["zrodlo"] >= 2:
            zrodla[z["zrodlo"] - 1] = zrodla.get(z["zrodlo"] - 1, 0) + 1
    print("the helpers sent %s actions; the journal's records by helper: %s" % (
        [p.wyslanych for p in pomocnicy], ", ".join("pomocnik %d: %d" % z for z in sorted(zrodla.items()))))
finally:
    aplikacja.kill()
