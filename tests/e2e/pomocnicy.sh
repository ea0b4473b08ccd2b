#!/usr/bin/env bash
# Helpers' phones at the finish and the start, end to end: the real program on
# Xvfb with helpers on, its helper's page in Chromium (a phone held upright
# and a laptop) through a proxy that holds every packet 30 +- 10 ms each way,
# the program killed with taps in flight and started again
# (tests/e2e/pomocnicy.py does it all).
#   tests/e2e/pomocnicy.sh PROGRAM
set -uo pipefail
program=$(readlink -f "$1")
tu=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wspolne.sh
. "$tu/wspolne.sh"
dom_i_ekran
export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/brak-szyny LANG=pl_PL.UTF-8 TZ=UTC
/usr/bin/python3 "$tu/pomocnicy.py" "$program" "$tmp"
wynik=$?
check "the helpers' pages on the real program ($wynik failed)" test "$wynik" -eq 0
echo "pomocnicy: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
