#!/usr/bin/env bash
# Individual starts on the real program under Xvfb, with PulseAudio of the
# test's own (a null sink, its monitor captured): a start list with starts
# handed over by `czasomer lista.csv`, the start line ("Zawody → Tryb
# startu") counting down with its tones (tests/e2e/starty.py), a late start
# typed at the finish (F8), the finishers' numbers, and the results' file
# with the times, places and the late start that the journal's records give.
#   tests/e2e/starty.sh PROGRAM
set -uo pipefail
program=$(readlink -f "$1")
tu=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wspolne.sh
. "$tu/wspolne.sh"
dom_i_ekran
# In UTC: the journal's times of day compare with the capture's clock.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/brak-szyny LANG=pl_PL.UTF-8 TZ=UTC
app=""
pa=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$pa" ] && kill "$pa" 2>/dev/null; kill "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
printf 'Nr;Nazwisko i imię;Kategoria;Start\r\n1;Adamska Ala;K;0:07\r\n2;Bielski Bartek;M;0:15\r\n3;Cichy Cezary;M;0:15\r\n' >"$tmp/lista.csv"
serwer_dzwieku true false

folder=$tmp/wyniki
mkdir -p "$folder"
(cd "$folder" && exec "$program" "$tmp/lista.csv") >"$tmp/program.log" 2>&1 &
app=$!
glowne=$(czekaj_na '^Czasomer$') || { echo "FAIL: the main window did not show"; exit 1; }
lista=$(czekaj_na '^Lista startowa$') || true
check "the start list named on the command line opens" test -n "$lista"
check "the list is journaled" czekaj_na_wiersze L 1
[ -n "$lista" ] && klawisz "$lista" Escape && czekaj_az_zniknie "$lista"
klawisz "$glowne" alt+o t
duzy=$(czekaj_na '^Du.*y wy.*wietlacz$') || true
check "Zawody → Tryb startu shows the start line" test -n "$duzy"
sleep 1 # the tones loaded
/usr/bin/python3 "$tu/starty.py" tony "$XDG_STATE_HOME/czasomer" "$glowne"
wynik=$?
check "every tone at its second ($wynik failed)" test "$wynik" -eq 0

# 3 starts late, typed at the finish; then 1, 2 and 3 finish.
klawisz "$glowne" ctrl+m
meta=$(czekaj_na '^Meta$') || { check "Ctrl+M opens Meta" false; exit 1; }
klawisz "$meta" 3 F8
check "the late start reaches the journal" czekaj_na_wiersze B 1
for n in 1 2 3; do
    sleep 0.5
    klawisz "$meta" "$n" Return
done
check "three numbers reach the journal" czekaj_na_wiersze R 3
klawisz "$glowne" ctrl+r
wyniki=$(czekaj_na '^Wyniki$') || { check "Ctrl+R opens Wyniki" false; exit 1; }
check "the results are saved" \
    zapisz_przez_okno "$wyniki" ctrl+s 'Zapisz wyniki' "$folder/wyniki.csv"
/usr/bin/python3 "$tu/starty.py" wyniki "$XDG_STATE_HOME/czasomer" "$folder/wyniki.csv"
wynik=$?
check "the results are those of the starts ($wynik failed)" test "$wynik" -eq 0

echo "starty: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
