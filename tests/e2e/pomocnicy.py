#!/usr/bin/python3
"""Helpers' pages on the real program: run by pomocnicy.sh, with HOME, the
XDG folders and DISPLAY set.

    pomocnicy.py PROGRAM TMP

The program is started with a start list and helpers on; the helper's page
opens in Chromium as a phone held upright (390 x 844, touch) and as a laptop,
both through tests/e2e/opozniacz.py (30 +- 10 ms each way). Checked: the page's
offset estimate in a table of exchanges; taps counted at their own moments
(each against the tap's true moment on this machine's monotonic clock, read
through the browser's clock); taps made offline, and waiting over a reload,
arriving once each; numbers and "OK"; a wave start; the read-only page with
no button that records; the helpers' key refused for anything else; the
program killed with taps in flight and each tap there once after the
restore; "Nowy klucz pomocnika" ending the old page. Prints one line per
failed check and the taps' figures; the exit status counts the failures.
"""
import json
import os
import re
import signal
import socket
import subprocess
import sys
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

tu = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, tu)
from wspolne import check, czekaj, dotknij, klawisz, percentyl, prawdziwe_przesuniecie, stan, wyslane  # noqa: E402
import wspolne  # noqa: E402

program, tmp = sys.argv[1], sys.argv[2]
ustawienia = os.path.join(os.environ["XDG_CONFIG_HOME"], "czasomer", "czasomer.conf")
dzienniki = os.path.join(os.environ["XDG_STATE_HOME"], "czasomer")
log = open(os.path.join(tmp, "program.log"), "ab")


def wolny_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    p = s.getsockname()[1]
    s.close()
    return p


def okno(wzor, poza=()):
    """The id of a visible window whose whole name matches `wzor`."""
    def szukaj():
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", wzor],
                             capture_output=True, text=True).stdout.split()
        for i in ids:
            nazwa = subprocess.run(["xdotool", "getwindowname", i], capture_output=True, text=True).stdout
            if i not in poza and re.search(wzor, nazwa.strip()):
                return i
        return None
    return czekaj(szukaj, 20)


def uruchom(*argumenty):
    return subprocess.Popen([program, *argumenty], stdout=log, stderr=log)


def klucze():
    tekst = open(ustawienia, encoding="utf-8").read() if os.path.exists(ustawienia) else ""
    k = re.search(r"^klucz=([0-9a-f]{32})$", tekst, re.M)
    p = re.search(r"^klucz_pomocnika=([0-9a-f]{32})$", tekst, re.M)
    return (k.group(1), p.group(1)) if k and p else None


def zapisy():
    return wspolne.zapisy_dziennika(dzienniki)


# The estimate's table: exchanges (t0, t1 on the page's clock, s on the
# program's), the true offset 1000 ms, what must come out.
def wymiana(t0, tam, z_powrotem, przesuniecie=1000.0):
    return {"t0": t0, "s": t0 + tam + przesuniecie, "t1": t0 + tam + z_powrotem}


PRZYPADKI = [
    ("symmetric delays", [wymiana(100 * i, 30, 30) for i in range(8)], 1000.0),
    ("asymmetric delays: half the asymmetry", [wymiana(100 * i, 40, 20) for i in range(8)], 1010.0),
    ("jitter: the shortest round trip counts",
     [wymiana(100 * i, d, e) for i, (d, e) in enumerate([(35, 22), (28, 39), (21, 21), (40, 25),
                                                         (33, 31), (26, 38), (39, 20), (30, 34)])], 1000.0),
    ("a slow first exchange", [wymiana(0, 1900, 100)] + [wymiana(3000 + 100 * i, 25, 25) for i in range(7)],
     1000.0),
    ("the phone's clock stepped: the exchanges before it go",
     [wymiana(100 * i, 5, 5) for i in range(5)] + [wymiana(600 + 100 * i, 30, 30, 1500.0) for i in range(3)],
     1500.0),
]

conf_dir = os.path.dirname(ustawienia)
os.makedirs(conf_dir, exist_ok=True)
port = wolny_port()
with open(ustawienia, "w", encoding="utf-8") as f:
    f.write("[siec]\nwlaczona=true\nport=%d\npomocnicy=true\n" % port)
lista = os.path.join(tmp, "lista.csv")
with open(lista, "w", encoding="utf-8") as f:
    f.write("Nr;Nazwisko i imię;Kategoria\r\n")
    for n, (nazwisko, kat) in enumerate([("Adamska Ala", "K"), ("Bury Bartek", "M"), ("Cicha Celina", "K")], 1):
        f.write("%d;%s;%s\r\n" % (n + 10, nazwisko, kat))

aplikacja = uruchom(lista)
proxy = None
strony = []
try:
    glowne = okno("^Czasomer$")
    check("the main window shows", glowne)
    lista_okno = okno("^Lista startowa$")
    if lista_okno:
        klawisz(lista_okno, "Escape")
    k = czekaj(klucze, 20)
    check("both keys were made and kept", k)
    klucz, pomocnika = k
    bezposredni = "http://127.0.0.1:%d/" % port
    check("the helper's page is served",
          czekaj(lambda: wspolne.status(bezposredni + pomocnika + "/czas") == 200, 20))
    proxy = subprocess.Popen([sys.executable, os.path.join(tu, "opozniacz.py"), str(port), "30", "10"],
                             stdout=subprocess.PIPE, text=True)
    przez = "http://127.0.0.1:%s/" % proxy.stdout.readline().strip()

    telefon = wspolne.przegladarka(True, tmp)
    strony.append(telefon)
    laptop = wspolne.przegladarka(False, tmp)
    strony.append(laptop)

    # The read-only page: no button that records.
    laptop.get(przez + klucz + "/")
    czekaj(lambda: laptop.execute_script("return document.readyState") == "complete")
    przyciski = [b.text for b in laptop.find_elements(By.TAG_NAME, "button")]
    check("the read-only page has no button that records (%s)" % przyciski,
          not any(t in ("Zapis", "OK", "Start fali") for t in przyciski)
          and not laptop.find_elements(By.ID, "klawisze"))
    # The helpers' key does nothing but its three actions; the read-only key none.
    akcja = json.dumps({"id": "0123456789abcdef-1", "rodzaj": "zapis", "chwila": 1}).encode()
    for opis, url, tresc, kod in [
            ("an action under the read-only key", bezposredni + klucz + "/akcja", akcja, 404),
            ("a stop under the helpers' key", bezposredni + pomocnika + "/zatrzymaj", b"{}", 404),
            ("an action that is none of the three", bezposredni + pomocnika + "/akcja",
             json.dumps({"id": "0123456789abcdef-1", "rodzaj": "wyczysc", "chwila": 1}).encode(), 400),
            ("a GET of the actions", bezposredni + pomocnika + "/akcja", None, 405),
            ("a body over 1 KiB", bezposredni + pomocnika + "/akcja", b" " * 1025, 413),
            ("a wrong key", bezposredni + "0" * 32 + "/akcja", akcja, 404)]:
        got = wspolne.status(url, tresc)
        check("%s is refused with %d (%s)" % (opis, kod, got), got == kod)

    # The estimate, in the page's own script.
    telefon.get(przez + pomocnika + "/")
    for opis, probki, oczekiwane in PRZYPADKI:
        w = telefon.execute_script("return window.czasomer.szacuj(arguments[0]);", probki)
        check("the offset estimate: %s (%s, not %s)" % (opis, w, oczekiwane),
              w and abs(w["przesuniecie"] - oczekiwane) < 1e-6)

    check("the phone's page has its offset from eight exchanges",
          czekaj(lambda: (stan(telefon) or {}).get("probek", 0) >= 8 and stan(telefon)["szacunek"], 20))
    # Before the run: refused, and told so on the page.
    dotknij(telefon, "#zapis")
    check("a tap before the run is shown refused with its reason",
          czekaj(lambda: "Zapis odrzucony: bieg się jeszcze nie zaczął" in telefon.find_element(By.ID, "odrzucone").text))
    # The run started on the laptop.
    klawisz(glowne, "alt+s")
    check("the run starts", czekaj(lambda: len(zapisy()[0]) == 1))

    # Numbers: to the record that waits for one, then with the OK's own moment.
    klawisz(glowne, "alt+s")
    czekaj(lambda: len(zapisy()[0]) == 2)
    for c in ("1", "1"):
        telefon.find_element(By.CSS_SELECTOR, '[data-cyfra="%s"]' % c).click()
    dotknij(telefon, "#ok")
    check("the number goes to the laptop's record that waits",
          czekaj(lambda: any(z["numer"] == 11 and z["zrodlo"] == 0 for z in zapisy()[0].values())))
    check("the phone shows it with its competitor",
          czekaj(lambda: "Adamska Ala" in telefon.find_element(By.ID, "wiersze").text))
    for c in ("1", "2"):
        telefon.find_element(By.CSS_SELECTOR, '[data-cyfra="%s"]' % c).click()
    dotknij(telefon, "#ok")
    check("with none waiting, OK is the finisher's own record",
          czekaj(lambda: any(z["numer"] == 12 and z["zrodlo"] >= 2 for z in zapisy()[0].values())))
    # A wave start of "K" from the start line.
    czekaj(lambda: telefon.find_elements(By.CSS_SELECTOR, '#kategorie input[value="K"]'))
    telefon.find_element(By.CSS_SELECTOR, '#kategorie input[value="K"]').click()
    dotknij(telefon, "#fala")
    check("the wave start of K is recorded",
          czekaj(lambda: any(z["fala"] == "K" and z["zrodlo"] >= 2 for z in zapisy()[0].values())))

    # Upright on a phone, the finish's records in its table: nothing wider than the screen, the button whole in view.
    szerokosc = telefon.execute_script(
        "return [Math.max.apply(null, Array.prototype.map.call(document.querySelectorAll('main > *, #klawisze *'),"
        " function (e) { return e.getBoundingClientRect().right; })),"
        " document.documentElement.scrollWidth, window.innerWidth];")
    check("nothing on the phone wider than its screen (%s)" % szerokosc, max(szerokosc[:2]) <= szerokosc[2] == 390)
    przycisk = telefon.execute_script("var r = document.getElementById('zapis').getBoundingClientRect();"
                                      "return [r.top, r.bottom, r.width, window.innerHeight];")
    check("the button whole in view, the screen's width (%s)" % przycisk,
          przycisk[0] >= 0 and przycisk[1] <= przycisk[3] and przycisk[2] >= 350)
    if os.environ.get("ZRZUT_POMOCNIKA"):
        telefon.save_screenshot(os.environ["ZRZUT_POMOCNIKA"])
    # Taps on the phone, each against its true moment.
    prawda = prawdziwe_przesuniecie(telefon)
    for _ in range(40):
        dotknij(telefon, "#zapis")
        time.sleep(0.1)
    odpowiedzi = wyslane(telefon, 40)
    prawda = (prawda + prawdziwe_przesuniecie(telefon)) / 2
    check("40 taps taken", odpowiedzi and all(a["wynik"] == "przyjety" for a in odpowiedzi))
    if odpowiedzi:
        bledy = [abs(a["chwila"] - (a["czasStrony"] + prawda)) for a in odpowiedzi]
        p95, p99 = percentyl(bledy, 0.95), percentyl(bledy, 0.99)
        print("a tap's record from its true moment, through 30 +- 10 ms each way: p50 %.1f ms, p95 %.1f ms, "
              "p99 %.1f ms, most %.1f ms" % (percentyl(bledy, 0.5), p95, p99, max(bledy)), flush=True)
        check("p95 within 15 ms (%.1f)" % p95, p95 <= 15)
        check("p99 within 25 ms (%.1f)" % p99, p99 <= 25)
        r, _ = zapisy()
        chwile = sorted(z["ns"] for z in r.values() if z["zrodlo"] == 2 and z["numer"] == 0 and not z["fala"])
        wyslane_ns = sorted(round(a["chwila"] * 1e6) for a in odpowiedzi)
        check("each tap is one record at the moment it was sent (%d records)" % len(chwile),
              len(chwile) == 40 and all(abs(a - b) < 2000 for a, b in zip(chwile, wyslane_ns)))

    # Offline: the taps wait, and arrive once each when the link is back.
    telefon.execute_cdp_cmd("Network.enable", {})
    telefon.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    for _ in range(3):
        dotknij(telefon, "#zapis")
        time.sleep(0.05)
    check("offline, three taps wait", czekaj(lambda: telefon.find_element(By.ID, "kolejka").text
                                             == "Czeka na wysłanie: 3"))
    telefon.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    odpowiedzi = wyslane(telefon, 3)
    check("back online, each taken once", odpowiedzi and all(a["wynik"] == "przyjety" for a in odpowiedzi))
    # Waiting over a reload of the page.
    telefon.execute_cdp_cmd("Network.setBlockedURLs", {"urls": ["*/akcja"]})
    for _ in range(2):
        dotknij(telefon, "#zapis")
        time.sleep(0.05)
    czekaj(lambda: len(stan(telefon)["kolejka"]) == 2)
    przed = [a["id"] for a in stan(telefon)["kolejka"]]
    telefon.refresh()
    po_odswiezeniu = czekaj(lambda: stan(telefon) and [a["id"] for a in stan(telefon)["kolejka"]])
    check("reloaded, the page still holds its two taps (%s)" % po_odswiezeniu, po_odswiezeniu == przed)
    telefon.execute_cdp_cmd("Network.setBlockedURLs", {"urls": []})
    odpowiedzi = wyslane(telefon, 2)
    check("then each is taken once",
          odpowiedzi and [a["id"] for a in odpowiedzi] == przed and all(a["wynik"] == "przyjety" for a in odpowiedzi))
    r, przyjete = zapisy()
    taps = lambda r: [z["ns"] for z in r.values() if z["zrodlo"] == 2 and z["numer"] == 0 and not z["fala"]]
    check("45 taps' records; 48 identities taken, with the two numbers' and the wave's",
          len(taps(r)) == 45 and len(przyjete) == 48 == len(set(przyjete)))

    # A laptop's page: Space records.
    laptop.get(przez + pomocnika + "/")
    czekaj(lambda: (stan(laptop) or {}).get("probek", 0) >= 8, 20)
    for _ in range(3):
        ActionChains(laptop).send_keys(" ").perform()
        time.sleep(0.05)
    odpowiedzi = wyslane(laptop, 3)
    check("three Space presses on a laptop's page taken",
          odpowiedzi and all(a["wynik"] == "przyjety" for a in odpowiedzi))
    r, _ = zapisy()
    check("a second helper is known apart", any(z["zrodlo"] == 3 for z in r.values()))

    # The program killed with taps in flight, then started again and restored.
    for _ in range(6):
        dotknij(telefon, "#zapis")
        time.sleep(0.03)
    time.sleep(0.1)
    os.kill(aplikacja.pid, signal.SIGKILL)
    aplikacja.wait()
    for _ in range(2):
        dotknij(telefon, "#zapis") # made while the program is gone
        time.sleep(0.05)
    aplikacja = uruchom()
    pytanie = okno("^czasomer$")
    check("the restore question is asked", pytanie)
    if pytanie:
        klawisz(pytanie, "Return")
    odpowiedzi = wyslane(telefon, 8)
    check("after the restore, every tap has its answer (%s)" % [a["wynik"] for a in (odpowiedzi or [])],
          odpowiedzi and all(a["wynik"] in ("przyjety", "juz") for a in odpowiedzi))
    r, przyjete = zapisy()
    wszystkie = [a for a in stan(telefon)["historia"] if a["rodzaj"] == "zapis" and a["wynik"] != "odrzucony"]
    chwile = taps(r)
    brak = [a["id"] for a in wszystkie if sum(1 for c in chwile if abs(c - round(a["chwila"] * 1e6)) < 2000) != 1]
    check("each of the phone's %d taps since its reload is there once after the restore (not once: %s)"
          % (len(wszystkie), brak), len(wszystkie) == 10 and not brak)
    check("53 taps' records in all (%d), no identity twice" % len(chwile),
          len(chwile) == 53 and len(przyjete) == len(set(przyjete)) == 59)

    # "Nowy klucz pomocnika": the old page stops at once.
    glowne = okno("^Czasomer$")
    klawisz(glowne, "alt+l", "u")
    dialog = okno("w sieci$")
    check("the sharing dialog shows", dialog)
    if dialog:
        # Its QR codes: the readout's link and the helper's, as the phones read them.
        time.sleep(0.5)
        zrzut = os.path.join(tmp, "dialog.png")
        subprocess.run(["import", "-window", dialog, zrzut])
        kody = subprocess.run(["zbarimg", "--raw", "-q", zrzut], capture_output=True, text=True).stdout.split()
        check("the dialog's QR codes read as the readout's link and the helper's (%s)" % kody,
              any(k.endswith(":%d/%s/" % (port, pomocnika)) for k in kody)
              and any(k.endswith(":%d/%s/" % (port, klucz)) for k in kody))
        klawisz(dialog, "alt+w")
    check("the new helpers' key is kept", czekaj(lambda: klucze() and klucze()[1] != pomocnika))
    check("the old page says its link no longer works",
          czekaj(lambda: stan(telefon)["wygasl"] and telefon.find_element(By.ID, "wygasl").is_displayed(), 20))
finally:
    for s in strony:
        s.quit()
    if proxy:
        proxy.kill()
    aplikacja.kill()
sys.exit(wspolne.bledy)
