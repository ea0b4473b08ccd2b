#!/usr/bin/python3
"""The team scores the program saved, against the same scores counted here
from its results file, by places: three scorers and two displacers a team,
places counted among the finishers of complete teams alone.

    druzyny.py WYNIKI_CSV DRUZYNY_CSV TEAM_COLUMN CATEGORY...

the categories in the start list's order.

Prints what differs; the exit status is 1 when anything does.
"""
import csv
import sys

N, D = 3, 2


def dziesiate(tekst):
    g, m, s = tekst.split(":")
    return (int(g) * 3600 + int(m) * 60) * 10 + round(float(s.replace(",", ".")) * 10)


def wiersze(plik):
    with open(plik, encoding="utf-8-sig", newline="") as f:
        return list(csv.reader(f, delimiter=";"))[1:]  # without the title row


def oczekiwane(wyniki, kolumna, kolejnosc):
    naglowek, *reszta = wyniki
    k = {n: i for i, n in enumerate(naglowek)}
    kategorie = {}
    for w in reszta:
        if w[k["Miejsce w kategorii"]]:
            kategorie.setdefault(w[k["Kategoria"]], []).append(w)
    druzyny = []
    for kategoria in kolejnosc:
        meta = sorted(kategorie[kategoria], key=lambda w: int(w[k["Miejsce w kategorii"]]))
        ile = {}
        for w in meta:
            ile[w[k[kolumna]]] = ile.get(w[k[kolumna]], 0) + 1
        wzieto, liczeni = {}, []
        for w in meta:
            t = w[k[kolumna]]
            if ile[t] >= N and wzieto.get(t, 0) < N + D:
                wzieto[t] = wzieto.get(t, 0) + 1
                liczeni.append(w)
        # Places 1, 2, 2, 4 … among those counted, equal shown times sharing one.
        czasy = [dziesiate(w[k["Czas"]]) for w in liczeni]
        biegacze = {}
        for i, w in enumerate(liczeni):
            miejsce = 1 + sum(1 for c in czasy if c < czasy[i])
            biegacze.setdefault(w[k[kolumna]], []).append((w[k["Nr"]], miejsce))
        pelne = []
        for t, b in biegacze.items():
            punkty = sum(m for _, m in b[:N])
            nastepny = b[N][1] if len(b) > N else 10 ** 9
            pelne.append((punkty, nastepny, b[N - 1][1], t, b))
        pelne.sort()
        for miejsce, (punkty, _, _, t, b) in enumerate(pelne, 1):
            zawodnicy = ", ".join(f"{n} ({m})" for n, m in b[:N])
            if len(b) > N:
                zawodnicy += " [" + ", ".join(f"{n} ({m})" for n, m in b[N:]) + "]"
            druzyny.append([str(miejsce), t, kategoria, str(punkty), "", zawodnicy])
        niepelne = [t for t in ile if ile[t] < N]
        for t in sorted(niepelne, key=lambda t: next(i for i, w in enumerate(meta) if w[k[kolumna]] == t)):
            numery = ", ".join(w[k["Nr"]] for w in meta if w[k[kolumna]] == t)
            druzyny.append(["", t, kategoria, "", "", numery + " (niepełna)"])
    return druzyny


def main():
    wyniki_csv, druzyny_csv, kolumna, *kolejnosc = sys.argv[1:]
    zapisane = wiersze(druzyny_csv)
    bledy = []
    if zapisane[0] != ["Miejsce", "Drużyna", "Kategoria", "Punkty", "Czas", "Zawodnicy"]:
        bledy.append(f"header {zapisane[0]}")
    spodziewane = oczekiwane(wiersze(wyniki_csv), kolumna, kolejnosc)
    if not spodziewane:
        bledy.append("no team to score")
    if zapisane[1:] != spodziewane:
        bledy.append(f"saved {zapisane[1:]}\n expected {spodziewane}")
    for b in bledy:
        print("druzyny.py:", b)
    return 1 if bledy else 0


sys.exit(main())
