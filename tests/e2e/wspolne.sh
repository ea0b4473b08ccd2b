# Shared by the end-to-end scripts (sourced): checks, counted and reported.
passed=0
failed=0
check() { # description, then a command that must succeed
    local opis=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL${jezyk:+ [$jezyk]}: $opis"
    fi
}

# A folder ($tmp), a home and an X server of the script's own, all gone when
# the script ends: HOME and the XDG folders under $tmp, DISPLAY set.
dom_i_ekran() {
    tmp=$(mktemp -d)
    xvfb=""
    trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
    export HOME=$tmp/dom XDG_STATE_HOME=$tmp/dom/stan XDG_CONFIG_HOME=$tmp/dom/ustawienia \
        XDG_RUNTIME_DIR=$tmp/run
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    exec 3<> <(:)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
    xvfb=$!
    local numer
    read -r -t 10 numer <&3 || { echo "Xvfb did not start"; exit 1; }
    export DISPLAY=":$numer"
}

# The first visible window whose name matches, letter case included (xdotool
# ignores case, so "czasomer" would also find the main window "Czasomer").
glowne=""
widoczne() {
    local w
    for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
        [ "$w" = "${glowne:-none}" ] && continue
        if xdotool getwindowname "$w" 2>/dev/null | grep -Eq -- "$1"; then
            echo "$w"
            return 0
        fi
    done
}

# Windows are waited for a minute at most: a sanitizer build under strace on a
# busy machine takes its time to start.
czekaj_na() { # window name pattern; prints the window id
    local koniec=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$koniec" ]; do
        local w
        w=$(widoczne "$1")
        if [ -n "$w" ]; then
            echo "$w"
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# A dialog is closed once its own window is off the screen; from then on the
# main window takes keys (Qt lifts a modal dialog's hold before it unmaps it).
# The dialog is followed by its id: a search by name walks every window, and
# while others come and go (a completer's popup, a dialog's own parts) it now
# and then finds nothing, though the dialog is still up.
czekaj_az_zniknie() { # window id
    local koniec=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$koniec" ]; do
        xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
        sleep 0.02
    done
    return 1
}

klawisz() { # window, keys...
    local w=$1
    shift
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    xdotool key --delay 60 "$@"
}

# Types into a dialog, as a person would.
wpisz() { # window, text
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool type --delay 15 "$2"
}

# The lines of the running journal (in $dzienniki, or the folder given).
linie_dziennika() { # [folder]
    cat "${1:-${dzienniki:-$XDG_STATE_HOME/czasomer}}"/dziennik-*.log 2>/dev/null || true
}

# The lines of a kind (N, U, I, P ...) in the running journal.
wiersze_dziennika() { # letter
    linie_dziennika | grep -c "^$1 "
}
czekaj_na_wiersze() { # letter, n
    local i
    for i in $(seq 400); do
        [ "$(wiersze_dziennika "$1")" -ge "$2" ] && return 0
        sleep 0.05
    done
    return 1
}

# A save through its file dialog: the keys in a window open the dialog, the
# file's path is typed, and the message that follows is answered.
zapisz_przez_okno() { # window, keys, dialog title, file
    local d k
    klawisz "$1" "$2"
    d=$(czekaj_na "^$3\$") || return 1
    xdotool key --window "$d" ctrl+a
    wpisz "$d" "$4"
    xdotool key Return
    czekaj_az_zniknie "$d" || true
    k=$(czekaj_na '^czasomer$') || return 1
    klawisz "$k" Return
    czekaj_az_zniknie "$k" || true
    test -s "$4"
}

# A sound server of the script's own: PulseAudio with a null sink "cisza",
# whose monitor the scripts capture; its pid in $pa. The program's sounds on
# as asked.
serwer_dzwieku() { # target's tones, clicks: true or false
    mkdir -p "$XDG_CONFIG_HOME/czasomer"
    printf '[dzwieki]\nsygnaly=%s\nklik=%s\n' "$1" "$2" >"$XDG_CONFIG_HOME/czasomer/czasomer.conf"
    pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no \
        --load=module-native-protocol-unix --load="module-null-sink sink_name=cisza" \
        >"$tmp/pulseaudio.log" 2>&1 &
    pa=$!
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    check "the sound server runs" pactl info >/dev/null
}
