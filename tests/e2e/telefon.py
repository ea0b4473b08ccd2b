#!/usr/bin/python3
"""The shared page on a phone held upright, with a start list: Chromium
emulating a 390 x 844 phone (mobile, three pixels to a point), the program on
Xvfb beside it, finishers already numbered at its finish.

    telefon.py LINK SCREENSHOT

Nothing on the page may be wider than the screen (the results table scrolls
in its own box), the clock must lie whole in view, each category shows its
own time and its latest finisher in words, its teams under its results, and
no splits' statistics show.
Prints one line per failed check; the exit status counts them.
"""
import os
import re
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wspolne import check, czekaj  # noqa: E402
import wspolne  # noqa: E402

link, zrzut = sys.argv[1], sys.argv[2]
opcje = webdriver.ChromeOptions()
opcje.binary_location = "/usr/bin/chromium"
for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
          "--user-data-dir=" + tempfile.mkdtemp(prefix="chromium-")):
    opcje.add_argument(a)
opcje.add_experimental_option("mobileEmulation", {
    "deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 3.0, "mobile": True, "touch": True},
    "userAgent": "Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) "
                 "Chrome/120.0 Mobile Safari/537.36"})
przegladarka = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opcje)
try:
    przegladarka.get(link)
    tekst = lambda i: przegladarka.find_element(By.ID, i).text
    js = przegladarka.execute_script
    check("the page is live", czekaj(lambda: tekst("polaczenie") == "Na żywo"))
    ostatni = czekaj(lambda: re.search(
        r"Ostatni na mecie: 12 Kowalska Zofia, 0:00:\d\d,\d, 1\. miejsce w kategorii Dziewczęta",
        tekst("kategorieNaMecie")))
    check("the category's latest finisher in words (%s)" % tekst("kategorieNaMecie"), ostatni)
    check("the results are shown", czekaj(lambda: "Kowalska Zofia" in tekst("wiersze")))
    # A category's teams ("Klub") under its results: two clubs of one runner each.
    js("Array.from(document.querySelectorAll('#kategorie button'))"
       ".filter(function (b) { return b.textContent === 'Dziewczęta'; })[0].click();")
    druzyny = czekaj(lambda: "SP 12" in tekst("wierszeDruzyn") and tekst("wierszeDruzyn"))
    check("the category's teams under its results (%s)" % druzyny,
          druzyny and "12 (niepełna)" in druzyny)
    czas = czekaj(lambda: js("return document.querySelector('.czasKategorii').textContent;"))
    check("the category's own time (%s)" % czas, czas and re.match(r"^\d\d:\d\d,\d$", czas))
    check("no splits' statistics with a start list", tekst("zapis") == "" and tekst("roznice") == "")
    szerokosc = js("return window.innerWidth;")
    check("the viewport is the phone's (%s)" % szerokosc, szerokosc == 390)
    caly = js("return document.documentElement.scrollWidth;")
    check("nothing wider than the screen (%s of %s)" % (caly, szerokosc), caly <= szerokosc)
    zegar = js("var r = document.getElementById('czas').getBoundingClientRect();"
               "return [r.left, r.right, r.top, r.bottom, window.innerHeight];")
    check("the clock whole in view (%s)" % zegar,
          zegar[0] >= 0 and zegar[1] <= szerokosc and zegar[2] >= 0 and zegar[3] <= zegar[4])
    tabela = js("var t = document.querySelector('#wyniki table').getBoundingClientRect();"
                "var b = document.querySelector('#wyniki .przewijana').getBoundingClientRect();"
                "return [t.width, b.left, b.right];")
    check("the results scroll in their own box (%s)" % tabela, tabela[1] >= 0 and tabela[2] <= szerokosc)
    przegladarka.save_screenshot(zrzut)
finally:
    przegladarka.quit()
sys.exit(wspolne.bledy)
