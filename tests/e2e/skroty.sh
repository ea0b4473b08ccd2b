#!/usr/bin/env bash
# Presses from anywhere, on the real program: the global shortcut pressed
# through XTest while another client's window has the focus, a combination
# that another client holds, quick presses of Space and Enter, presses and a
# stop from the command line, a second copy beside the first, and the desktop
# portal's shortcut (a stand-in portal on the bus): see skroty.py.
# Everything runs on an X server and a session bus of its own.
#   tests/e2e/skroty.sh PROGRAM KLIENT_X11
set -uo pipefail
program=$(readlink -f "$1")
klient=$(readlink -f "$2")
tu=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wspolne.sh
. "$tu/wspolne.sh"
dom_i_ekran
export PROGRAM=$program KLIENT=$klient TU=$tu LANG=C.UTF-8
dbus-run-session -- /usr/bin/python3 "$tu/skroty.py" 2> >(grep -v "Failed to set fd limit" >&2)
