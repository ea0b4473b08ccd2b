#!/usr/bin/python3
"""The results a real run saved, checked against what the records give by hand.

    wyniki.py CZASY_CSV WYNIKI_CSV PDF_TEXT PDF_PAGES CATEGORY...

CZASY_CSV is the CSV export of the run (";" and ","): its records 2 and 3 are
the wave starts of the categories given, in that order; every later record
has a competitor's number. Each competitor's time is their record's time
since the start less their wave's, to the millisecond as the export gives
them: the results' time must be that, rounded up to the tenth (within the
export's millisecond either way), and the places follow those times, equal
shown times sharing one. The PDF's text must hold each category from a page
of its own, in the given order, with every name and time of that category.
Prints what is wrong; exits 1 if anything is.
"""

import csv
import sys


def czytaj(sciezka):
    with open(sciezka, encoding="utf-8-sig", newline="") as f:
        return list(csv.reader(f, delimiter=";"))


def dziesiate(tekst):
    """ "0:01:02,3" in tenths."""
    g, m, s = tekst.split(":")
    sek, d = s.split(",")
    return ((int(g) * 60 + int(m)) * 60 + int(sek)) * 10 + int(d)


def miejsca(kolejni):
    """Places of (key, tenths) in order: equal tenths share a place."""
    wynik, poprzedni = [], None
    for k, (_, t) in enumerate(kolejni):
        wynik.append(wynik[-1] if poprzedni == t else k + 1)
        poprzedni = t
    return wynik


def main():
    czasy_csv, wyniki_csv, pdf_tekst, stron, *kategorie = sys.argv[1:]
    bledy = []
    rekordy = czytaj(czasy_csv)[1:]
    od_startu = lambda r: round(float(r[3].replace(",", ".")) * 1000)
    fale = {k: od_startu(rekordy[1 + i]) for i, k in enumerate(kategorie)}
    reczne = {}  # number: (ms since their wave, name, category)
    for r in rekordy[3:]:
        reczne[r[5]] = (od_startu(r) - fale[r[7]], r[6], r[7])

    tabela = czytaj(wyniki_csv)
    if tabela[0][-1] != "Wyniki nieoficjalne":
        bledy.append(f"title row {tabela[0]}")
    naglowek, wiersze = tabela[1], tabela[2:]
    kol = {n: naglowek.index(n) for n in ("Miejsce", "Miejsce w kategorii", "Nr",
                                          "Nazwisko i imię", "Kategoria", "Czas")}
    if sorted(w[kol["Nr"]] for w in wiersze) != sorted(reczne):
        bledy.append("not every competitor once")
    pokazane = {}
    for w in wiersze:
        nr = w[kol["Nr"]]
        if nr not in reczne:
            continue
        ms, nazwisko, kategoria = reczne[nr]
        t = dziesiate(w[kol["Czas"]])
        # Rounded up from the exact time, which the export gives to the millisecond.
        if not (t * 100 - 100 < ms + 1 and ms - 1 <= t * 100):
            bledy.append(f"{nr}: {w[kol['Czas']]} for {ms} ms")
        if w[kol["Nazwisko i imię"]] != nazwisko or w[kol["Kategoria"]] != kategoria:
            bledy.append(f"{nr}: {w}")
        pokazane[nr] = t
    # The places, overall and in each category, by the times shown.
    for kategoria in [None, *kategorie]:
        ci = [w for w in wiersze if kategoria in (None, w[kol["Kategoria"]])]
        kolumna = kol["Miejsce"] if kategoria is None else kol["Miejsce w kategorii"]
        kolejni = [(w[kol["Nr"]], pokazane.get(w[kol["Nr"]], 0)) for w in ci]
        if [t for _, t in kolejni] != sorted(t for _, t in kolejni):
            bledy.append(f"{kategoria or 'overall'}: not in the order of the times")
        oczekiwane = [str(m) for m in miejsca(kolejni)]
        if [w[kolumna] for w in ci] != oczekiwane:
            bledy.append(f"{kategoria or 'overall'} places {[w[kolumna] for w in ci]}")

    with open(pdf_tekst, encoding="utf-8") as f:
        strony = f.read().split("\f")
    strony = [s for s in strony if s.strip()]
    if int(stron) != len(kategorie) or len(strony) != len(kategorie):
        bledy.append(f"{stron} pages, {len(strony)} with text, for {len(kategorie)} categories")
    for i, kategoria in enumerate(kategorie):
        strona = strony[i] if i < len(strony) else ""
        if f"strona {i + 1} z {len(kategorie)}" not in strona:
            bledy.append(f"page {i + 1}: no 'strona {i + 1} z {len(kategorie)}'")
        if kategoria not in strona:
            bledy.append(f"page {i + 1}: no {kategoria}")
        for w in wiersze:
            if w[kol["Kategoria"]] != kategoria:
                continue
            for pole in (w[kol["Nazwisko i imię"]], w[kol["Czas"]]):
                if pole not in strona:
                    bledy.append(f"page {i + 1}: no {pole}")
    if "Wyniki nieoficjalne" not in strony[0]:
        bledy.append("page 1: not 'Wyniki nieoficjalne'")
    for b in bledy:
        print(b)
    return 1 if bledy else 0


if __name__ == "__main__":
    sys.exit(main())
