#!/usr/bin/env bash
# The command line, without a display: --help and --version in Polish with exit
# status 0 and no window, and a display that is missing or cannot be reached
# told in one Polish line on standard error with exit status 1, not an abort.
#   tests/e2e/wiersz_polecen.sh PROGRAM
set -uo pipefail
program=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp XDG_STATE_HOME=$tmp/stan XDG_CONFIG_HOME=$tmp/ustawienia
# No session bus: no copy runs.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/brak-szyny
# shellcheck source=wspolne.sh
. "$(dirname "$0")/wspolne.sh"
bez_ekranu() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

for opcja in --help -h; do
    bez_ekranu "$program" "$opcja" >"$tmp/wyjscie" 2>"$tmp/bledy"
    check "$opcja ends with 0" test $? -eq 0
    check "$opcja is in Polish" grep -q "Sposób użycia" "$tmp/wyjscie"
    check "$opcja names the program czasomer, not its path" \
        grep -q "^Sposób użycia: czasomer \[" "$tmp/wyjscie"
    check "$opcja names --version" grep -q -- "--version  Wyświetla wersję programu" "$tmp/wyjscie"
    for polecenie in --zapis --zatrzymaj --pokaz; do
        check "$opcja names $polecenie" grep -q -- "^ *$polecenie  " "$tmp/wyjscie"
    done
    check "$opcja names the start list argument" grep -q -- "^ *lista.csv  *Lista startowa" "$tmp/wyjscie"
done
bez_ekranu "$program" a.csv b.csv >"$tmp/wyjscie" 2>"$tmp/bledy"
kod=$?
check "two start lists: exit status 2 ($kod)" test "$kod" -eq 2
check "two start lists: told in Polish" grep -q "^czasomer: podaj jeden plik listy startowej$" "$tmp/bledy"
for opcja in --version -v; do
    bez_ekranu "$program" "$opcja" >"$tmp/wyjscie" 2>"$tmp/bledy"
    check "$opcja ends with 0" test $? -eq 0
    check "$opcja gives the version" test "$(cat "$tmp/wyjscie")" = "czasomer 1.2.4"
done

for opcja in --bogus -x; do
    bez_ekranu "$program" "$opcja" >"$tmp/wyjscie" 2>"$tmp/bledy"
    kod=$?
    check "$opcja: exit status 2 ($kod)" test "$kod" -eq 2
    check "$opcja: named on standard error" grep -q -- "nieznana opcja „$opcja”" "$tmp/bledy"
    check "$opcja: the usage follows" \
        grep -q "^Użycie: czasomer \[--help\] \[--version\] \[--zapis | --zatrzymaj | --pokaz\] \[lista.csv\]$" "$tmp/bledy"
    check "$opcja: nothing on standard output" test ! -s "$tmp/wyjscie"
done
# A press or a stop goes to the running copy over the session bus; with no
# bus, no copy runs.
bez_ekranu "$program" --zatrzymaj >"$tmp/wyjscie" 2>"$tmp/bledy"
kod=$?
check "--zatrzymaj with no copy running: exit status 1 ($kod)" test "$kod" -eq 1
check "--zatrzymaj with no copy running: said in Polish" \
    grep -q "^czasomer: program nie działa; nie ma pomiaru do zatrzymania.$" "$tmp/bledy"
bez_ekranu "$program" --zapis --zatrzymaj >"$tmp/wyjscie" 2>"$tmp/bledy"
kod=$?
check "two actions at once: exit status 2 ($kod)" test "$kod" -eq 2
check "two actions at once: said in Polish" grep -q "podaj tylko jedną z opcji" "$tmp/bledy"

# Qt's own options still reach the windows: -platform and its value.
QT_QPA_PLATFORM=offscreen "$program" -platform offscreen --version >"$tmp/wyjscie" 2>"$tmp/bledy"
check "Qt's -platform is let through" test "$(cat "$tmp/wyjscie")" = "czasomer 1.2.4"

bez_ekranu "$program" >"$tmp/wyjscie" 2>"$tmp/bledy"
kod=$?
check "no display: exit status 1, not an abort ($kod)" test "$kod" -eq 1
check "no display: one line on standard error" test "$(grep -vc QStandardPaths "$tmp/bledy")" -eq 1
check "it names DISPLAY and WAYLAND_DISPLAY" grep -q "DISPLAY (X11) lub WAYLAND_DISPLAY" "$tmp/bledy"

env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:987 "$program" >"$tmp/wyjscie" 2>"$tmp/bledy"
kod=$?
check "an X display that is not there: exit status 1 ($kod)" test "$kod" -eq 1
check "and the same line" grep -q "nie można połączyć się z ekranem" "$tmp/bledy"

# Where the program cannot read its own path (no /proc), it runs nothing: a
# czasomer-okna in the folder where the user stands is left alone. A mount
# namespace of its own hides /proc; that takes root, or a kernel that lets
# any user have one.
mkdir -p "$tmp/tutaj"
printf '#!/bin/sh\ntouch "%s/uruchomiony"\n' "$tmp" >"$tmp/tutaj/czasomer-okna"
chmod +x "$tmp/tutaj/czasomer-okna"
bez_proc() { unshare --mount --map-root-user sh -c 'mount -t tmpfs brak /proc && exec "$@"' - "$@"; }
if bez_proc true 2>/dev/null; then
    sciezka=$(readlink -f "$program")
    (cd "$tmp/tutaj" && bez_proc "$sciezka" --version) >"$tmp/wyjscie" 2>"$tmp/bledy"
    kod=$?
    check "no path of its own: exit status 1 ($kod)" test "$kod" -eq 1
    check "no path of its own: said in Polish" grep -q "nie można ustalić folderu programu" "$tmp/bledy"
    check "and nothing in the current folder runs" test ! -e "$tmp/uruchomiony"
else
    echo "skipped: no mount namespace here to hide /proc"
fi

echo "command line: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
