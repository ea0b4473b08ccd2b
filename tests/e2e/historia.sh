#!/usr/bin/env bash
# A class timed twice on the real program under Xvfb: the first session saved
# to the history with Ctrl+H, the program killed (kill -9) between the two,
# then the second session's results file, which must give each pupil their
# record and previous time from the first, and "tak" where the second beats it
# (tests/e2e/historia.py reads the database and the file).
#   tests/e2e/historia.sh PROGRAM
set -uo pipefail
program=$(readlink -f "$1")
tu=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wspolne.sh
. "$tu/wspolne.sh"
dom_i_ekran
export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/brak-szyny LANG=pl_PL.UTF-8 TZ=UTC
app=""
trap '[ -n "$app" ] && kill -9 "$app" 2>/dev/null; kill "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
printf 'Nr;Nazwisko i imię;Kategoria;Rocznik\r\n1;Adamska Ala;K;2014\r\n2;Bury Bartek;M;2014\r\n3;Cichy Cezary;M;2013\r\n' >"$tmp/lista.csv"
baza=$HOME/.local/share/czasomer/historia.sqlite
folder=$tmp/wyniki
mkdir -p "$folder"

# Sharing on from the start, as a user left it: the phones see the results.
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$XDG_CONFIG_HOME/czasomer"
printf '[siec]\nwlaczona=true\nport=%s\n' "$port" >"$XDG_CONFIG_HOME/czasomer/czasomer.conf"

# The first session: 1 and 2 finish, 3 does not.
(cd "$folder" && exec "$program" "$tmp/lista.csv") >"$tmp/program.log" 2>&1 &
app=$!
glowne=$(czekaj_na '^Czasomer$') || { echo "FAIL: the main window did not show"; exit 1; }
lista=$(czekaj_na '^Lista startowa$') && klawisz "$lista" Escape && czekaj_az_zniknie "$lista"
klawisz "$glowne" alt+s
klawisz "$glowne" ctrl+m
meta=$(czekaj_na '^Meta$') || { check "Ctrl+M opens Meta" false; exit 1; }
sleep 1.5
klawisz "$meta" 1 Return
sleep 0.5
klawisz "$meta" 2 Return
check "two numbers reach the journal" czekaj_na_wiersze R 2
klawisz "$glowne" ctrl+h
zapisane() { /usr/bin/python3 "$tu/historia.py" zawodow "$baza" 2>/dev/null | grep -qx "$1"; }
for _ in $(seq 100); do zapisane 1 && break; sleep 0.1; done
check "Ctrl+H keeps the session in the history" zapisane 1
check "the history's file is its owner's alone" test "$(stat -c %a "$baza")" = 600

# Killed between the sessions; the next run puts the first back, clears it
# and times the second, all three faster than the first, its results shared
# with the phones.
kill -9 "$app"
wait "$app" 2>/dev/null
(cd "$folder" && exec "$program") >>"$tmp/program.log" 2>&1 &
app=$!
glowne=""
pytanie=$(czekaj_na '^czasomer$') && klawisz "$pytanie" Return && czekaj_az_zniknie "$pytanie"
glowne=$(czekaj_na '^Czasomer$') || { echo "FAIL: the main window did not show again"; exit 1; }
klawisz "$glowne" alt+w alt+s
klawisz "$glowne" ctrl+m
meta=$(czekaj_na '^Meta$') || { check "Ctrl+M opens Meta again" false; exit 1; }
sleep 0.5
klawisz "$meta" 1 Return
sleep 1.5
klawisz "$meta" 2 Return 3 Return
check "three more numbers reach the journal" czekaj_na_wiersze R 3
klawisz "$glowne" ctrl+r
wyniki=$(czekaj_na '^Wyniki$') || { check "Ctrl+R opens Wyniki" false; exit 1; }
check "the second session's results are saved" \
    zapisz_przez_okno "$wyniki" ctrl+s 'Zapisz wyniki' "$folder/wyniki.csv"
/usr/bin/python3 "$tu/historia.py" rekordy "$baza" "$folder/wyniki.csv"
wynik=$?
check "each pupil's record and mark in the file ($wynik failed)" test "$wynik" -eq 0
check "the first session is still the one event in the history" zapisane 1
klucz=$(sed -n 's/^klucz=//p' "$XDG_CONFIG_HOME/czasomer/czasomer.conf")
/usr/bin/python3 "$tu/historia.py" strona "http://127.0.0.1:$port/$klucz/" "$folder/wyniki.csv" "$tmp"
wynik=$?
check "the phones' results mark the new records ($wynik failed)" test "$wynik" -eq 0

echo "historia: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
