"""Shared by the end-to-end scripts in Python: checks counted, waiting for a
condition, keys sent to the program's windows, and the moments of its
presses from its journal."""
import datetime
import glob
import os
import subprocess
import tempfile
import time

bledy = 0


def check(opis, warunek):
    """A check that must hold: told and counted when it does not."""
    global bledy
    if not warunek:
        bledy += 1
        print("FAIL: " + opis, flush=True)


def czekaj(warunek, sekundy=10.0):
    """The condition's value once it holds, or None after `sekundy`."""
    koniec = time.monotonic() + sekundy
    while time.monotonic() < koniec:
        w = warunek()
        if w:
            return w
        time.sleep(0.02)
    return None


def klawisz(okno, *klawisze):
    subprocess.run(["xdotool", "windowfocus", "--sync", okno, "key", *klawisze], check=False)


def ustaw_cel(glowne, tekst):
    """The target time typed into "Plik → Czas docelowy…"; whether the dialog opened."""
    klawisz(glowne, "alt+l", "c")
    okna = czekaj(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Czas docelowy$"],
                                         capture_output=True, text=True).stdout.split())
    if okna:
        subprocess.run(["xdotool", "windowfocus", "--sync", okna[-1], "key", "ctrl+a", "type", tekst])
        subprocess.run(["xdotool", "key", "Return"])
    return bool(okna)


def naciskniecia(dziennik):
    """The fields of the journal's N lines, one line for each press, in the
    order written: the record's monotonic moment in hex ns is the fifth, its
    time of day in hex µs the sixth."""
    for plik in glob.glob(dziennik + "/dziennik-*.log"):
        with open(plik, encoding="utf-8", errors="replace") as f:
            for linia in f:
                p = linia.split()
                if len(p) >= 6 and p[0] == "N":
                    yield p


def chwile_nacisniec(dziennik):
    """The presses' moments in seconds of the wall clock, in order (the
    program runs in UTC, today)."""
    polnoc = datetime.datetime.now(datetime.timezone.utc).replace(hour=0, minute=0, second=0, microsecond=0)
    return sorted(polnoc.timestamp() + int(p[5], 16) / 1e6 for p in naciskniecia(dziennik))


def przegladarka(telefon, folder):
    """Chromium, headless, through ChromeDriver: a phone held upright (390 x 844,
    touch) or a laptop's window; its profile in `folder`."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    opcje = webdriver.ChromeOptions()
    opcje.binary_location = "/usr/bin/chromium"
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
              "--user-data-dir=" + tempfile.mkdtemp(prefix="chromium-", dir=folder)):
        opcje.add_argument(a)
    if telefon:
        opcje.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 3.0, "mobile": True, "touch": True},
            "userAgent": "Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) "
                         "Chrome/120.0 Mobile Safari/537.36"})
    else:
        opcje.add_argument("--window-size=1280,800")
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opcje)


def stan(p):
    return p.execute_script("return window.czasomer ? window.czasomer.stan() : null;")


def prawdziwe_przesuniecie(p):
    """The browser's performance.now() against this machine's monotonic clock
    (ms), from the quickest of many round trips to the page."""
    najlepsza = None
    for _ in range(40):
        a = time.monotonic()
        t = p.execute_script("return performance.now();")
        b = time.monotonic()
        if najlepsza is None or b - a < najlepsza[0]:
            najlepsza = (b - a, (a + b) / 2 * 1000 - t)
    return najlepsza[1]


def dotknij(p, wybor):
    """A finger down and up on the element, as a touch screen sends it."""
    x, y = p.execute_script(
        "var r = document.querySelector(arguments[0]).getBoundingClientRect();"
        "return [r.left + r.width / 2, r.top + r.height / 2];", wybor)
    p.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    p.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def wyslane(p, ile):
    """The page's latest `ile` actions once each has its answer."""
    def gotowe():
        s = stan(p)
        return s and not s["kolejka"] and len(s["historia"]) >= ile and s["historia"][-ile:]
    return czekaj(gotowe, 30)


def percentyl(wartosci, q):
    w = sorted(wartosci)
    return w[min(len(w) - 1, int(round(q * (len(w) - 1))))]


def status(url, tresc=None):
    """The HTTP status of a GET, or of a POST of JSON `tresc`; None when nothing answers."""
    import urllib.error
    import urllib.request
    z = urllib.request.Request(url, data=tresc, method="POST" if tresc is not None else "GET",
                               headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(z, timeout=5) as o:
            return o.status
    except urllib.error.HTTPError as e:
        return e.code
    except OSError:
        return None


def zapisy_dziennika(dzienniki):
    """The records of the newest journal in `dzienniki` as it leaves them (id ->
    moment in ns, number, source, wave), and the helpers' identities it took."""
    pliki = sorted((os.path.join(dzienniki, f) for f in os.listdir(dzienniki) if f.startswith("dziennik-")),
                   key=os.path.getmtime)
    r = {}
    przyjete = []
    if not pliki:
        return r, przyjete
    for linia in open(pliki[-1], encoding="utf-8", errors="replace"):
        p = linia.split()
        if not p:
            continue
        if p[0] == "W":
            r = {}
        elif p[0] in ("N", "I") and len(p) >= 7:
            r[int(p[1])] = {"ns": int(p[4], 16), "numer": 0, "zrodlo": 0, "fala": ""}
        elif p[0] == "U" and int(p[1]) in r:
            del r[int(p[1])]
        elif p[0] == "R" and int(p[1]) in r:
            r[int(p[1])]["numer"] = int(p[2])
        elif p[0] == "M" and int(p[1]) in r:
            r[int(p[1])]["zrodlo"] = int(p[2])
        elif p[0] == "A" and int(p[1]) in r:
            r[int(p[1])]["fala"] = bytes.fromhex(p[2]).decode()
        elif p[0] == "Y":
            przyjete.append(p[1])
    return r, przyjete
