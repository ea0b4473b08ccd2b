#!/usr/bin/python3
"""The history's database and a results file, for tests/e2e/historia.sh.

    historia.py zawodow DATABASE            prints how many events it keeps
    historia.py rekordy DATABASE RESULTS    checks each pupil's Rekord,
                                            Poprzednio and Nowy rekord in the
                                            file against the database
    historia.py strona LINK RESULTS FOLDER  checks the shared page in a real
                                            browser against the file: the same
                                            records, a new record's row marked

Prints one line per failed check; the exit status counts them.
"""
import csv
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wspolne import check  # noqa: E402
import wspolne  # noqa: E402


def dziesiate(tekst):
    """ "0:00:09,5" as tenths; None for no time."""
    if not tekst or ":" not in tekst:
        return None
    g, m, s = tekst.replace(",", ".").split(":")
    return round((int(g) * 3600 + int(m) * 60 + float(s)) * 10)


def wiersze_pliku(plik):
    """The results file's header and rows."""
    with open(plik, encoding="utf-8-sig", newline="") as f:
        wiersze = list(csv.reader(f, delimiter=";"))
    return wiersze[1], wiersze[2:]


def strona(link, plik, folder):
    naglowek, wiersze = wiersze_pliku(plik)
    kolumny = ("Nr", "Rekord", "Poprzednio", "Nowy rekord")
    oczekiwane = sorted(tuple(dict(zip(naglowek, w))[k] for k in kolumny) for w in wiersze)
    p = wspolne.przegladarka(True, folder)
    try:
        p.get(link)
        js = p.execute_script
        pokazane = lambda: js("""
            var k = arguments[0];
            var n = Array.from(document.querySelectorAll('#naglowki th')).map(function (t) { return t.textContent; });
            return Array.from(document.querySelectorAll('#wiersze tr')).map(function (tr) {
              var td = tr.querySelectorAll('td');
              return k.map(function (c) { return td[n.indexOf(c)] ? td[n.indexOf(c)].textContent : null; })
                .concat([tr.className]);
            });""", list(kolumny))
        wczytane = wspolne.czekaj(lambda: len(pokazane()) == len(wiersze) and pokazane())
        check("the page shows every result with its record (%s)" % wczytane,
              wczytane and sorted(tuple(w[:4]) for w in wczytane) == oczekiwane)
        for w in wczytane or []:
            check("pupil %s: the row marked exactly where the record is new (%s)" % (w[0], w[4]),
                  (w[4] == "rekord") == (w[3] == "tak"))
        wyrownanie = js("var n = Array.from(document.querySelectorAll('#naglowki th'))"
                        ".map(function (t) { return t.textContent; }).indexOf('Rekord');"
                        "var t = document.querySelector('#wiersze td:nth-child(' + (n + 1) + ')');"
                        "return n >= 0 && t ? getComputedStyle(t).textAlign : null;")
        check("the record's time aligned as a number (%s)" % wyrownanie, wyrownanie == "right")
    finally:
        p.quit()


if sys.argv[1] == "strona":
    strona(sys.argv[2], sys.argv[3], sys.argv[4])
    sys.exit(wspolne.bledy)

baza = sqlite3.connect("file:%s?mode=ro" % sys.argv[2], uri=True)
if sys.argv[1] == "zawodow":
    print(baza.execute("SELECT COUNT(*) FROM zawody").fetchone()[0])
    sys.exit(0)

wczesniej = {numer: d for numer, d in baza.execute("SELECT numer, dziesiate FROM wyniki")}
naglowek, wiersze = wiersze_pliku(sys.argv[3])
for kolumna in ("Rekord", "Poprzednio", "Nowy rekord"):
    check("the file has the column %s (%s)" % (kolumna, naglowek), kolumna in naglowek)
if all(k in naglowek for k in ("Rekord", "Poprzednio", "Nowy rekord")):
    for w in wiersze:
        pole = dict(zip(naglowek, w))
        numer = int(pole["Nr"])
        teraz, rekord = dziesiate(pole["Czas"]), wczesniej.get(numer)
        check("pupil %d: the record is the first session's time (%s, %s)" % (numer, pole["Rekord"], rekord),
              dziesiate(pole["Rekord"]) == rekord and dziesiate(pole["Poprzednio"]) == rekord)
        nowy = rekord is not None and teraz is not None and teraz < rekord
        check("pupil %d: a new record only where the time beats it (%s)" % (numer, pole["Nowy rekord"]),
              pole["Nowy rekord"] == ("tak" if nowy else ""))
    check("someone beat their record", any(dict(zip(naglowek, w))["Nowy rekord"] == "tak" for w in wiersze))
sys.exit(wspolne.bledy)
