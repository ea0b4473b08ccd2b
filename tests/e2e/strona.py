#!/usr/bin/python3
"""The shared readout's page in a real browser (Chromium, headless, through
ChromeDriver), the program on Xvfb beside it, and the server's limits from
plain sockets.

    strona.py LINK JOURNAL_FOLDER MAIN_WINDOW_ID

The page must show the elapsed time advancing, a new split within 200 ms of
its press (the press's moment from the journal against the moment the page
showed it, both on this machine's wall clock), and the target's states in
words and colour. Prints one line per failed check; the exit status counts
them.
"""
import os
import re
import socket
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wspolne import check, czekaj, klawisz, ustaw_cel, chwile_nacisniec  # noqa: E402
import wspolne  # noqa: E402

link, dziennik, glowne = sys.argv[1], sys.argv[2], sys.argv[3]


def po(pozniej, wczesniej):
    """Milliseconds from one moment to another."""
    return (pozniej - wczesniej) * 1000


opcje = webdriver.ChromeOptions()
opcje.binary_location = "/usr/bin/chromium"
for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
          "--window-size=400,800", "--user-data-dir=" + tempfile.mkdtemp(prefix="chromium-")):
    opcje.add_argument(a)
przegladarka = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opcje)
try:
    przegladarka.get(link)
    tekst = lambda i: przegladarka.find_element(By.ID, i).text
    check("the page shows the readout", czekaj(lambda: tekst("czas") == "00:00,0"))
    check("the page is live", czekaj(lambda: tekst("polaczenie") == "Na żywo"))
    # Each change of the split's line noted with this machine's wall clock.
    przegladarka.execute_script("""
        window.zmiany = [];
        new MutationObserver(function () {
            window.zmiany.push([Date.now(), document.getElementById('zapis').textContent]);
        }).observe(document.getElementById('zapis'), {childList: true, characterData: true, subtree: true});
    """)

    # A target of 3 s, then the start.
    check("the target's dialog opens", ustaw_cel(glowne, "0:03"))
    check("the page shows the target", czekaj(lambda: tekst("stanCelu") == "Zostało 0:03"))
    klawisz(glowne, "alt+s")
    pierwszy = czekaj(lambda: tekst("czas") not in ("00:00,0", ""))
    a = tekst("czas")
    time.sleep(0.5)
    b = tekst("czas")
    check("the elapsed time advances on the page (%s, then %s)" % (a, b), a < b)

    # Splits: each on the page within 200 ms of its press.
    for n in range(1, 4):
        klawisz(glowne, "alt+s")
        check("split %d shown" % n, czekaj(lambda: tekst("zapis").startswith("Zapis %d: " % n)))
    time.sleep(0.2)
    pokazane = {}
    for chwila, t in przegladarka.execute_script("return window.zmiany;"):
        m = re.match(r"Zapis (\d+):", t)
        if m:
            pokazane.setdefault(int(m.group(1)), chwila)
    nacisniete = chwile_nacisniec(dziennik)
    for n in range(1, 4):
        if n in pokazane and n < len(nacisniete):
            opoznienie = po(pokazane[n] / 1000, nacisniete[n])
            print("split %d on the page %.0f ms after its press" % (n, opoznienie))
            check("split %d within 200 ms of its press (%.0f ms)" % (n, opoznienie), -5 <= opoznienie <= 200)
        else:
            check("split %d's moments known" % n, False)

    # Amber in the last fifth, then red past the target, in words and colour.
    tlo = lambda: przegladarka.execute_script("return getComputedStyle(document.body).backgroundColor;")
    check("amber with its words",
          czekaj(lambda: "koncowka" in przegladarka.find_element(By.TAG_NAME, "body").get_attribute("class")
                 and tekst("stanCelu").startswith("Końcówka: Zostało 0:0")
                 and tlo() == "rgb(255, 193, 7)"))
    check("red with its words",
          czekaj(lambda: "po" in przegladarka.find_element(By.TAG_NAME, "body").get_attribute("class").split()
                 and tekst("stanCelu").startswith("Po czasie +0:0")
                 and tlo() == "rgb(183, 28, 28)"))
finally:
    przegladarka.quit()

# The limits, from plain sockets.
m = re.match(r"http://([^/]+):(\d+)/([0-9a-f]{32})/", link)
host, port, klucz = m.group(1).strip("[]"), int(m.group(2)), m.group(3)


def odpowiedz(bajty):
    with socket.create_connection((host, port), timeout=10) as s:
        s.sendall(bajty)
        w = b""
        while True:
            try:
                k = s.recv(65536)
            except (ConnectionResetError, socket.timeout):
                break
            if not k:
                break
            w += k
    return w


zly = klucz[:-1] + ("1" if klucz[-1] == "0" else "0")
wzor = odpowiedz(b"GET / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n")
check("a 404 for no key", wzor.startswith(b"HTTP/1.1 404 "))
for cel in ("/%s/" % zly, "/%s/stan.json" % zly, "/%s/zdarzenia" % zly, "/%s/nic" % klucz):
    check("the same 404 for " + cel,
          odpowiedz(("GET %s HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n" % cel).encode()) == wzor)
check("431 for a 20 KiB header",
      odpowiedz(b"GET / HTTP/1.1\r\nX: " + b"a" * 20480 + b"\r\n\r\n").startswith(b"HTTP/1.1 431 "))
# 300 connections at once: 200 kept, the rest told 503.
gniazda = []
for _ in range(300):
    s = socket.create_connection((host, port), timeout=10)
    gniazda.append(s)
time.sleep(1)
odrzucone = 0
for s in gniazda:
    s.setblocking(False)
    try:
        if s.recv(100).startswith(b"HTTP/1.1 503 "):
            odrzucone += 1
    except BlockingIOError:
        pass
check("300 connections: 100 told 503 (%d)" % odrzucone, odrzucone == 100)
for s in gniazda:
    s.close()
check("served again once they are gone",
      czekaj(lambda: odpowiedz(("GET /%s/stan.json HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"
                                % klucz).encode()).startswith(b"HTTP/1.1 200 ")))
sys.exit(wspolne.bledy)
