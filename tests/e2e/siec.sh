#!/usr/bin/env bash
# Sharing on the local network, end to end: the real program on Xvfb serving
# its readout, the page in a real browser (tests/e2e/strona.py), the server's
# limits from plain sockets, and the dialog's QR code read back with zbarimg
# and compared with the link the dialog copies.
#   tests/e2e/siec.sh PROGRAM
set -uo pipefail
program=$(readlink -f "$1")
tu=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wspolne.sh
. "$tu/wspolne.sh"
dom_i_ekran
# In UTC: the journal's times of day compare with the browser's clock.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/brak-szyny LANG=pl_PL.UTF-8 TZ=UTC
app=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; kill "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
# A port free now, and sharing on from the start, as a user left it.
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("", 0)); print(s.getsockname()[1])')
mkdir -p "$XDG_CONFIG_HOME/czasomer"
printf '[siec]\nwlaczona=true\nport=%s\n' "$port" >"$XDG_CONFIG_HOME/czasomer/czasomer.conf"
"$program" >"$tmp/program.log" 2>&1 &
app=$!
glowne=$(czekaj_na '^Czasomer$') || { echo "FAIL: the main window did not show"; exit 1; }
# The key is made as sharing comes on, once the window is up.
for _ in $(seq 100); do
    klucz=$(sed -n 's/^klucz=//p' "$XDG_CONFIG_HOME/czasomer/czasomer.conf")
    [ -n "$klucz" ] && break
    sleep 0.1
done
check "a key of 32 hex digits was made and kept" grep -Eq '^[0-9a-f]{32}$' <<<"$klucz"
link="http://127.0.0.1:$port/$klucz/"
for _ in $(seq 100); do
    /usr/bin/python3 -c "import urllib.request as u; u.urlopen('${link}stan.json', timeout=2)" 2>/dev/null && break
    sleep 0.1
done

/usr/bin/python3 "$tu/strona.py" "$link" "$XDG_STATE_HOME/czasomer" "$glowne"
wynik=$?
check "the page in the browser and the limits ($wynik failed)" test "$wynik" -eq 0

# The dialog: its QR code is the link it copies.
klawisz "$glowne" alt+l u
okno=$(czekaj_na 'w sieci$') || { echo "FAIL: the dialog did not show"; exit 1; }
sleep 0.5
klawisz "$okno" alt+k
skopiowany=""
for _ in $(seq 50); do
    skopiowany=$(xclip -o -selection clipboard 2>/dev/null) && [ -n "$skopiowany" ] && break
    sleep 0.1
done
import -window "$okno" "$tmp/dialog.png"
odczytany=$(zbarimg --raw -q "$tmp/dialog.png" 2>/dev/null)
check "the dialog copies a link with the port and the key ($skopiowany)" \
    grep -Eq "^http://[^/]+:$port/$klucz/\$" <<<"$skopiowany"
check "its QR code reads as that link ($odczytany)" test "$odczytany" = "$skopiowany"

check "the settings file is its owner's alone" test "$(stat -c %a "$XDG_CONFIG_HOME/czasomer/czasomer.conf")" = 600

# A race on a phone: the program again, with a start list, three finishers
# numbered at its finish, and the page as a phone held upright shows it.
kill "$app"
wait "$app" 2>/dev/null
rm -rf "$XDG_STATE_HOME/czasomer" # no restore question: a run of its own
{
    printf 'Nr;Nazwisko i imię;Kategoria;Szkoła i klasa, opiekun, uwagi;Klub\r\n'
    printf '12;Kowalska Zofia;Dziewczęta;Szkoła Podstawowa nr 12 im. Marii Konopnickiej, 4a;SP 12\r\n'
    printf '14;Wiśniewska-Nowakowska Aleksandra;Dziewczęta;SP 3, 4b;SP 3\r\n'
    printf '21;Zieliński Jan;Chłopcy;SP 12, 4a;SP 12\r\n'
} >"$tmp/lista.csv"
"$program" "$tmp/lista.csv" >>"$tmp/program.log" 2>&1 &
app=$!
glowne="" # the new window may get the old one's id
glowne=$(czekaj_na '^Czasomer$') || { echo "FAIL: the main window did not show again"; exit 1; }
lista=$(czekaj_na '^Lista startowa$') && klawisz "$lista" Escape
klawisz "$glowne" alt+s ctrl+m
meta=$(czekaj_na '^Meta$') || { echo "FAIL: Meta did not show"; exit 1; }
klawisz "$meta" space space 1 2 Return 2 1 Return
check "both numbers reach the journal" czekaj_na_wiersze R 2
/usr/bin/python3 "$tu/telefon.py" "$link" "$tmp/telefon.png"
wynik=$?
check "the page on a phone ($wynik failed)" test "$wynik" -eq 0
[ -n "${CZASOMER_ZRZUTY:-}" ] && cp "$tmp/telefon.png" "$CZASOMER_ZRZUTY/" 2>/dev/null

echo "siec: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
