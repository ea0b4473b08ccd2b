#!/usr/bin/env bash
# Runs a Qt Test program on a real X server of its own (Xvfb) instead of the
# offscreen platform, with the X client of the end-to-end runs beside it.
#   tests/e2e/na_ekranie.sh TEST_PROGRAM KLIENT_X11
set -uo pipefail
test_program=$(readlink -f "$1")
tu=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wspolne.sh
. "$tu/wspolne.sh"
dom_i_ekran
export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/brak-szyny
KLIENT=$(readlink -f "$2") QT_QPA_PLATFORM=xcb "$test_program"
