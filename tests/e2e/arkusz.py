# Reads back a CSV export as a spreadsheet would: Python's csv module, and
# LibreOffice Calc (headless) converting it to .xlsx, whose cells are then read.
# Every number must arrive as a number equal to the record's 32-bit float.
#   python3 arkusz.py FILE.csv SEPARATOR DECIMAL_SEPARATOR LANGUAGE_ID
import csv
import os
import struct
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

plik, separator, dziesietny, jezyk = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
bledy = []


def sprawdz(opis, warunek):
    if not warunek:
        bledy.append(opis)
        print("FAIL:", opis)


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


with open(plik, newline="", encoding="utf-8") as f:
    wiersze = list(csv.reader(f, delimiter=separator, strict=True))
sprawdz(f"the header ({wiersze[0]})", wiersze[0] == ["Nr", "Godzina", "Międzyczas, s", "Od startu, s"])
rekordy = wiersze[1:]
sprawdz("there are records", len(rekordy) >= 2)
liczby = []
godziny = []
for r in rekordy:
    sprawdz(f"four fields in {r}", len(r) == 4)
    interwal = float(r[2].replace(dziesietny, "."))
    od_startu = float(r[3].replace(dziesietny, "."))
    liczby.append((int(r[0]), interwal, od_startu))
    # The time of day with the locale's decimal separator before its milliseconds.
    g, m, s = r[1].split(":")
    sprawdz(f"the time of day {r[1]!r} has milliseconds", len(s) == 6 and s[2] == dziesietny)
    godziny.append((int(g) * 3600 + int(m) * 60 + float(s.replace(dziesietny, "."))) / 86400)
with open(plik, "rb") as f:
    surowe = f.read()
sprawdz("every line ends with CR LF", surowe.endswith(b"\r\n") and surowe.count(b"\n") == surowe.count(b"\r\n"))

# LibreOffice: the separator and the language as a Polish or English user's
# spreadsheet would take them.
wyjscie = tempfile.mkdtemp()
filtr = f"CSV:{ord(separator)},34,76,1,,{jezyk}"
subprocess.run(["soffice", "--headless", "--norestore", f"-env:UserInstallation=file://{wyjscie}/profil",
                f"--infilter={filtr}", "--convert-to", "xlsx", "--outdir", wyjscie, plik],
               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)
xlsx = os.path.join(wyjscie, os.path.splitext(os.path.basename(plik))[0] + ".xlsx")
ns = {"s": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
with zipfile.ZipFile(xlsx) as z:
    arkusz = ET.fromstring(z.read("xl/worksheets/sheet1.xml"))
komorki = {}
for c in arkusz.iterfind(".//s:c", ns):
    v = c.find("s:v", ns)
    komorki[c.get("r")] = (c.get("t", "n"), v.text if v is not None else None)
for i, (nr, interwal, od_startu) in enumerate(liczby, start=2):
    for kol, oczekiwana in (("A", nr), ("C", interwal), ("D", od_startu)):
        typ, wartosc = komorki.get(f"{kol}{i}", ("brak", None))
        sprawdz(f"{kol}{i} is a number ({typ})", typ == "n" and wartosc is not None)
        if typ == "n" and wartosc is not None:
            sprawdz(f"{kol}{i} = {wartosc}, the record's {oczekiwana}", f32(float(wartosc)) == f32(oczekiwana))
# A spreadsheet takes the time of day as a time: a number, the fraction of a day.
for i, doba in enumerate(godziny, start=2):
    typ, wartosc = komorki.get(f"B{i}", ("brak", None))
    sprawdz(f"B{i} is a time ({typ})", typ == "n" and wartosc is not None)
    if typ == "n" and wartosc is not None:
        sprawdz(f"B{i} = {wartosc}, the time of day {doba}", abs(float(wartosc) - doba) < 1e-9)
print(f"spreadsheet: {len(liczby) * 9 + 3 - len(bledy)} passed, {len(bledy)} failed")
sys.exit(1 if bledy else 0)
