#!/usr/bin/env bash
# Every window of the program whole on the screen, frame included, under a
# real window manager (openbox, which frames and places windows), on screens
# of 1024x768 and 1280x1024: with the main window where openbox puts it and
# moved to the screen's bottom-right corner, the chart, the big readout
# (windowed and full screen), the help, the options, the about box, the
# shortcut's dialog, a message box and a note opened one by one.
#   tests/e2e/okna.sh PROGRAM [SCREENSHOT_DIR]
set -uo pipefail
program=$(readlink -f "$1")
zrzuty=${2:-}
tu=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wspolne.sh
. "$tu/wspolne.sh"
dom_i_ekran
export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/brak-szyny LANG=C.UTF-8
app=""
wm=""
ekran=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; kill $wm $ekran "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
szer=1024
wys=768

# The window manager on the X server of $DISPLAY.
menedzer() {
    openbox --sm-disable >>"$tmp/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.05
    done
}

okno() { # title (a regular expression), waits for the window shown with it
    local w
    for _ in $(seq 200); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.05
    done
    return 1
}
# The window's frame on the screen: "x y width height".
ramka() {
    local x y w h l r t b
    read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 }
        /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { print x, y, w, h }')
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //; s/,//gp')
    echo $((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))
}
# The frame's middle within a pixel of the screen's.
na_srodku() { # window
    local x y w h
    read -r x y w h < <(ramka "$1")
    echo "  frame at $x,$y, ${w}x$h on ${szer}x$wys"
    [ $(((2 * x + w - szer) / 2)) -ge -1 ] && [ $(((2 * x + w - szer) / 2)) -le 1 ] &&
        [ $(((2 * y + h - wys) / 2)) -ge -1 ] && [ $(((2 * y + h - wys) / 2)) -le 1 ]
}
# Whole on the screen once the window manager has placed and framed it
# (the program may move it once it knows the frame).
caly() { # window, name
    local x y w h
    for _ in $(seq 40); do
        read -r x y w h < <(ramka "$1")
        [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$szer" ] && [ $((y + h)) -le "$wys" ] &&
            return 0
        sleep 0.05
    done
    echo "  $2: frame at $x,$y, ${w}x$h"
    [ -n "$zrzuty" ] && import -window root "$zrzuty/okna-${szer}-$2.png" 2>/dev/null
    return 1
}
# The window over the whole screen, frame and all, once the window manager has
# made it so.
na_calym_ekranie() { # window
    local r=""
    for _ in $(seq 100); do
        r=$(ramka "$1")
        [ "$r" = "0 0 $szer $wys" ] && return 0
        sleep 0.05
    done
    echo "  frame at $r on ${szer}x$wys"
    return 1
}
klawisz() { # window, keys...
    local w=$1
    shift
    xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
    xdotool key --delay 30 "$@"
}
zamknij() { # window: Esc, as a user would
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool key Escape
}

[ -n "$zrzuty" ] && mkdir -p "$zrzuty"

# One pass: the main window where the window manager puts it, or moved to x,y.
przebieg() { # [x y]
    jezyk="${szer}x$wys, main window ${1:-placed}${2:+,$2}"
    "$program" >>"$tmp/program.log" 2>&1 &
    app=$!
    glowne=$(okno '^Czasomer$') || { check "the main window appears" false; return; }
    [ $# -eq 2 ] && xdotool windowmove --sync "$glowne" "$1" "$2"
    check "the main window" caly "$glowne" glowne
    klawisz "$glowne" alt+s alt+s alt+s
    local krok klawisze tytul nazwa w
    for krok in "ctrl+w|^Wykres międzyczasów$|wykres" "F11|^Duży wyświetlacz$|duzy" \
        "F1|^Czasomer - pomoc$|pomoc" "ctrl+j|^Opcje$|opcje" "ctrl+s|^czasomer$|komunikat" \
        "ctrl+t|^czasomer$|uwaga" "alt+c o|^O Czasomerze$|o_programie" \
        "alt+l s|^Skrót globalny$|skrot"; do
        IFS='|' read -r klawisze tytul nazwa <<<"$krok"
        # shellcheck disable=SC2086 # a key after a menu's key, as typed
        klawisz "$glowne" $klawisze
        w=$(okno "$tytul") || { check "$nazwa opens" false; continue; }
        check "$nazwa is whole on the screen" caly "$w" "$nazwa"
        [ "$nazwa" = opcje ] && check "the options are centred on the screen, frame and all" \
            na_srodku "$w"
        if [ "$nazwa" = duzy ]; then
            klawisz "$w" F11
            check "the big readout at full screen covers the screen" na_calym_ekranie "$w"
            klawisz "$w" F11
        fi
        zamknij "$w"
        sleep 0.2
    done
    kill "$app"
    wait "$app" 2>/dev/null
    app=""
}
menedzer
przebieg
przebieg 750 540
kill "$wm"
# A larger screen of its own.
exec 4<> <(:)
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp >>"$tmp/xvfb.log" 2>&1 &
ekran=$!
read -r -t 10 numer <&4 || { echo "the second Xvfb did not start"; exit 1; }
export DISPLAY=":$numer"
szer=1280
wys=1024
menedzer
przebieg
przebieg 1000 800

echo "windows on the screen: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
