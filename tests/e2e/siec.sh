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
klucz=$(sed -n 's/^klucz=//p' "$XDG_CONFIG_HOME/czasomer/czasomer.conf")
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

echo "siec: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
