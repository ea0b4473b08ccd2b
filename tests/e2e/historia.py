#!/usr/bin/python3
"""The history's database and a results file, for tests/e2e/historia.sh.

    historia.py zawodow DATABASE            prints how many events it keeps
    historia.py rekordy DATABASE RESULTS    checks each pupil's Rekord,
                                            Poprzednio and Nowy rekord in the
                                            file against the database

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


baza = sqlite3.connect("file:%s?mode=ro" % sys.argv[2], uri=True)
if sys.argv[1] == "zawodow":
    print(baza.execute("SELECT COUNT(*) FROM zawody").fetchone()[0])
    sys.exit(0)

wczesniej = {numer: d for numer, d in baza.execute("SELECT numer, dziesiate FROM wyniki")}
with open(sys.argv[3], encoding="utf-8-sig", newline="") as f:
    wiersze = list(csv.reader(f, delimiter=";"))
naglowek = wiersze[1]
for kolumna in ("Rekord", "Poprzednio", "Nowy rekord"):
    check("the file has the column %s (%s)" % (kolumna, naglowek), kolumna in naglowek)
if all(k in naglowek for k in ("Rekord", "Poprzednio", "Nowy rekord")):
    for w in wiersze[2:]:
        pole = dict(zip(naglowek, w))
        numer = int(pole["Nr"])
        teraz, rekord = dziesiate(pole["Czas"]), wczesniej.get(numer)
        check("pupil %d: the record is the first session's time (%s, %s)" % (numer, pole["Rekord"], rekord),
              dziesiate(pole["Rekord"]) == rekord and dziesiate(pole["Poprzednio"]) == rekord)
        nowy = rekord is not None and teraz is not None and teraz < rekord
        check("pupil %d: a new record only where the time beats it (%s)" % (numer, pole["Nowy rekord"]),
              pole["Nowy rekord"] == ("tak" if nowy else ""))
    check("someone beat their record", any(dict(zip(naglowek, w))["Nowy rekord"] == "tak" for w in wiersze[2:]))
sys.exit(wspolne.bledy)
