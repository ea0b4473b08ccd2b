#!/usr/bin/env bash
# The program under Xvfb with the accessibility bus (at-spi2-core), read
# through AT-SPI as a screen reader reads it: see czytnik_ekranu.py.
#   tests/e2e/czytnik_ekranu.sh PROGRAM
set -uo pipefail
program=$(readlink -f "$1")
tu=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wspolne.sh
. "$tu/wspolne.sh"
dom_i_ekran
export PROGRAM=$program TU=$tu
# A session bus of its own, with the accessibility bus on it.
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    # The program looks for the accessibility bus once, at its start.
    for i in $(seq 600); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.1
    done
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=pl_PL.UTF-8 "$PROGRAM" >"$HOME/czasomer.log" 2>&1 &
    app=$!
    /usr/bin/python3 "$TU/czytnik_ekranu.py"
    kod=$?
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    exit $kod
' 2> >(grep -v "Failed to set fd limit" >&2)
