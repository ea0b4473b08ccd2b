#!/usr/bin/env bash
# The sounds through a real sound server: PulseAudio of the test's own with a
# null sink, the program on Xvfb playing into it, the sink's monitor captured
# with parec (tests/e2e/dzwieki.py). Then the same program with no sound
# server at all: it starts, times and records as ever, silent.
#   tests/e2e/dzwieki.sh PROGRAM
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
serwer_dzwieku true true

"$program" >"$tmp/program.log" 2>&1 &
app=$!
glowne=$(czekaj_na '^Czasomer$') || { echo "FAIL: the main window did not show"; exit 1; }
sleep 1 # the tones loaded
/usr/bin/python3 "$tu/dzwieki.py" "$XDG_STATE_HOME/czasomer" "$glowne"
wynik=$?
check "every sound at its moment ($wynik failed)" test "$wynik" -eq 0
kill "$app"
wait "$app" 2>/dev/null
app=""

# No sound server: silence, and the presses count as ever.
kill "$pa"
wait "$pa" 2>/dev/null
pa=""
rm -rf "$XDG_STATE_HOME"
"$program" >"$tmp/program2.log" 2>&1 &
app=$!
# The X server may give the new window the old one's id: none is passed over.
glowne=""
glowne=$(czekaj_na '^Czasomer$') || { echo "FAIL: the main window did not show without sound"; exit 1; }
klawisz "$glowne" alt+s alt+s alt+s
zapisy() { cat "$XDG_STATE_HOME"/czasomer/dziennik-*.log 2>/dev/null | grep -c '^N '; }
for _ in $(seq 100); do [ "$(zapisy)" -ge 3 ] && break; sleep 0.1; done
check "without a sound server every press is recorded" test "$(zapisy)" -eq 3
check "and the program still runs" kill -0 "$app"

echo "dzwieki: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
