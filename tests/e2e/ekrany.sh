#!/usr/bin/env bash
# The big readout on the screen chosen: an X server with two screens (a
# laptop's 1280x720 and a projector's 1024x768), a window manager on each,
# the readout sent full screen to the second from its context menu and back
# to the first from the main window's "Plik" menu, by the keyboard as a user
# would.
#   tests/e2e/ekrany.sh PROGRAM
set -uo pipefail
program=$(readlink -f "$1")
tu=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wspolne.sh
. "$tu/wspolne.sh"
tmp=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$tmp"' EXIT
export HOME=$tmp/dom XDG_STATE_HOME=$tmp/dom/stan XDG_CONFIG_HOME=$tmp/dom/ustawienia \
    XDG_RUNTIME_DIR=$tmp/run DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/brak-szyny LANG=C.UTF-8
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x720x24 -screen 1 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 numer <&3 || { echo "Xvfb did not start"; exit 1; }
for e in 0 1; do
    DISPLAY=":$numer.$e" openbox --sm-disable >>"$tmp/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 200); do
        DISPLAY=":$numer.$e" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.05
    done
done
export DISPLAY=":$numer.0"
"$program" >"$tmp/program.log" 2>&1 &
pids+=($!)
glowne=$(czekaj_na '^Czasomer$') || { echo "FAIL: the main window did not show"; exit 1; }

# The readout's window on a screen, and its size there: "WxH", or nothing
# (xdotool searches every screen unless told one).
duzy_na() { # screen number
    local w
    for _ in $(seq 200); do
        w=$(xdotool search --screen "$1" --onlyvisible --name 'wietlacz$' 2>/dev/null | tail -n 1)
        if [ -n "$w" ]; then
            DISPLAY=":$numer.$1" xwininfo -id "$w" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
            return 0
        fi
        sleep 0.05
    done
}
pelny_na() { # screen number: whether the window manager has it full screen
    local w
    w=$(xdotool search --screen "$1" --onlyvisible --name 'wietlacz$' 2>/dev/null | tail -n 1)
    [ -n "$w" ] && DISPLAY=":$numer.$1" xprop -id "$w" _NET_WM_STATE | grep -q FULLSCREEN
}
czekaj_az() { # command...: tries for ten seconds
    local koniec=$((SECONDS + 10))
    while [ "$SECONDS" -lt "$koniec" ]; do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
rozmiar_na() { [ "$(duzy_na "$1")" = "$2" ]; }

klawisz "$glowne" F11
czekaj_az rozmiar_na 0 800x450
check "the readout opens on the main window's screen" rozmiar_na 0 800x450
# Its context menu, "Pokaż na ekranie", the second screen.
w=$(xdotool search --screen 0 --onlyvisible --name 'wietlacz$' | tail -n 1)
xdotool mousemove --window "$w" 100 100 click 3
sleep 0.5
xdotool key e
sleep 0.3
xdotool key 2
czekaj_az rozmiar_na 1 1024x768
check "the context menu sends it full screen to the second screen" rozmiar_na 1 1024x768
check "the window manager has it full screen there" czekaj_az pelny_na 1
check "it is gone from the first" test -z "$(xdotool search --screen 0 --onlyvisible --name 'wietlacz$' 2>/dev/null)"

# The main window's "Plik", "Pokaż na ekranie", the first screen.
klawisz "$glowne" alt+l
sleep 0.3
xdotool key p
sleep 0.3
xdotool key 1
czekaj_az rozmiar_na 0 1280x720
check "the main window's menu brings it full screen to the first screen" rozmiar_na 0 1280x720
check "full screen there too" czekaj_az pelny_na 0

echo "ekrany: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
