#!/usr/bin/env bash
# Runs the real program under Xvfb and drives it from outside with xdotool, as
# a person would: start a run, record splits, choose the save folder in the
# folder browser, save, change the file's columns in the options dialog, save
# again, and leave with Ctrl+X. Checks the window and every byte of czasy.txt,
# under a Polish and an English locale. Then, under libfaketime, quick presses
# and a wall clock stepped back an hour in the middle of a run. Screenshots go to $2.
#   tests/e2e/przebieg.sh PROGRAM SCREENSHOT_DIR
set -euo pipefail
program=$(readlink -f "$1")
zrzuty=$2
mkdir -p "$zrzuty"
tmp=$(mktemp -d)
# A home of its own: the program keeps its journal under it.
export HOME=$tmp/dom XDG_STATE_HOME=$tmp/dom/stan XDG_CONFIG_HOME=$tmp/dom/ustawienia
# No session bus: the copy under test takes no name and answers no other copy.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/brak-szyny
mkdir -p "$HOME"
dzienniki=$XDG_STATE_HOME/czasomer
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# shellcheck source=wspolne.sh
. "$(dirname "$0")/wspolne.sh"

# A display of our own; no window manager, so the focus is set by hand.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 numer <&3 || { echo "Xvfb did not start"; cat "$tmp/xvfb.log"; exit 1; }
export DISPLAY=":$numer"

zrzut() { import -window root "$zrzuty/$1.png" 2>/dev/null || true; }

# Checks one record line of czasy.txt column by column: the number in columns
# 1-14, the time of day (or nothing) in 15-28, the interval from column 29.
sprawdz_wiersz() { # line, number, time column?, decimal separator
    local linia=$1 numer=$2 czas=$3 sep=$4
    local pole1 pole2 pole3
    pole1=${linia:0:14}
    pole2=${linia:14:14}
    pole3=${linia:28}
    [ "$pole1" = "$(printf '%-14s' "$(printf '%3d:  ' "$numer")")" ] || return 1
    if [ "$czas" = 1 ]; then
        grep -Eq "^[0-9]{1,2}:[0-5][0-9]:[0-5][0-9]\\${sep}[0-9]{2,3} +\$" <<<"$pole2" || return 1
    else
        [ "$pole2" = "              " ] || return 1
    fi
    grep -Eq "^  - [0-9]+\\${sep}[0-9]"$'\r'"\$" <<<"$pole3"
}

sprawdz_plik() { # file, expected record count, time column?, decimal separator
    local plik=$1 ile=$2 czas=$3 sep=$4
    check "the file exists" test -f "$plik"
    [ -f "$plik" ] || return 0
    check "the header is in Windows-1250 with CR LF" \
        test "$(head -c 38 "$plik" | od -An -tx1 | tr -d ' \n')" = \
        "$(printf 'num           czas          interwa\xb3\r\n' | od -An -tx1 | tr -d ' \n')"
    check "the file has a line for each record and ends with CR LF" \
        test "$(wc -l <"$plik")" -eq $((ile + 1))
    check "the last byte ends a line" test "$(tail -c 2 "$plik" | od -An -tx1 | tr -d ' ')" = "0d0a"
    local k
    for k in $(seq "$ile"); do
        local linia
        linia=$(sed -n "$((k + 1))p" "$plik")
        check "record $k: $(printf '%q' "$linia")" sprawdz_wiersz "$linia" "$k" "$czas" "$sep"
    done
    check "the first record is the start, with a zero interval" \
        grep -q "  - 0${sep}0"$'\r'"\$" <<<"$(sed -n 2p "$plik")"
}

jeden_przebieg() { # LANG, decimal separator, screenshot prefix
    local jezyk=$1 sep=$2 nazwa=$3
    glowne=""
    local folder="$tmp/pomiary-$nazwa"
    mkdir -p "$folder"
    (cd "$tmp" && LANG=$jezyk exec "$program") >"$tmp/$nazwa.log" 2>&1 &
    app_pid=$!

    local okno
    okno=$(czekaj_na '^Czasomer$') || { check "the main window appears" false; return; }
    check "the main window appears" true
    glowne=$okno
    check "the caption is Czasomer" test "$(xdotool getwindowname "$okno")" = "Czasomer"
    local szerokosc
    szerokosc=$(xwininfo -id "$okno" | awk '/Width:/ {print $2}')
    local wysokosc
    wysokosc=$(xwininfo -id "$okno" | awk '/Height:/ {print $2}')
    check "the window is 265 pixels wide" test "$szerokosc" -eq 265
    check "the client area below the menu is 200 pixels high" test "$wysokosc" -ge 200 -a "$wysokosc" -le 240
    zrzut "$nazwa-1-start"

    # One start press and three splits.
    local i
    for i in 1 2 3 4; do
        klawisz "$okno" alt+s
        sleep 0.3
    done
    zrzut "$nazwa-2-splits"

    # The folder browser: type the folder's path, as a person would.
    klawisz "$okno" ctrl+f
    local przegladarka
    przegladarka=$(czekaj_na '^C:\\$') || { check "the folder browser opens" false; return; }
    check "the folder browser opens" true
    wpisz "$przegladarka" "$folder"
    zrzut "$nazwa-3-folder"
    xdotool key Return
    check "the folder browser closes" czekaj_az_zniknie "$przegladarka"
    check "the journal names the folder chosen" czekaj_na_folder "$folder"

    klawisz "$okno" ctrl+s
    local komunikat
    komunikat=$(czekaj_na '^czasomer$') || { check "the save is reported" false; return; }
    check "the save is reported" true
    zrzut "$nazwa-4-saved"
    klawisz "$komunikat" Return
    czekaj_az_zniknie "$komunikat" || true
    sprawdz_plik "$folder/czasy.txt" 4 1 "$sep"
    cp "$folder/czasy.txt" "$zrzuty/$nazwa-czasy.txt" 2>/dev/null || true

    # Options: the file's tab, the time column off, Esc applies and closes.
    klawisz "$okno" ctrl+j
    local opcje
    opcje=$(czekaj_na '^Opcje$') || { check "the options dialog opens" false; return; }
    check "the options dialog opens" true
    klawisz "$opcje" ctrl+Tab Tab Tab Tab Tab space
    zrzut "$nazwa-5-options"
    klawisz "$opcje" Escape
    check "Esc closes the options dialog" czekaj_az_zniknie "$opcje"

    klawisz "$okno" alt+s
    zapisz_plik || { check "the second save is reported" false; return; }
    sprawdz_plik "$folder/czasy.txt" 5 0 "$sep"
    zrzut "$nazwa-6-without-time"

    klawisz "$okno" ctrl+x
    check "Ctrl+X ends the program" czekaj_na_koniec
}

# Seconds from one $EPOCHREALTIME to another.
odstep() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

# A value shown to a tenth of a second lies between two bounds in seconds.
miedzy() { # value, least, most
    awk -v v="$1" -v a="$2" -v b="$3" 'BEGIN { exit !(v != "" && v + 0.05 >= a && v - 0.05 <= b) }'
}

# Seconds since midnight of a time column "H:MM:SS.ff".
sekundy() { awk -F: '{ printf "%.3f", $1 * 3600 + $2 * 60 + $3 }' <<<"$1"; }

# Ten presses of Alt+S 30 ms apart (xdotool waits its delay after each key
# event, press and release) are ten records. Then the wall clock steps
# back an hour (what libfaketime makes the program see; the monotonic clock
# stays real), and the split across the step is the real time between the presses.
przebieg_zegara() {
    local jezyk=przestawiony
    glowne=""
    local folder="$tmp/pomiary-zegar"
    mkdir -p "$folder"
    local sztuczny="$tmp/faketime.rc"
    echo "+0" >"$sztuczny"
    # A sanitizer build wants its runtime first among the libraries; libfaketime
    # is preloaded ahead of it here, which does no harm to either.
    (cd "$tmp" && TZ=UTC LANG=en_US.UTF-8 ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
        LD_PRELOAD=$libfaketime FAKETIME_TIMESTAMP_FILE=$sztuczny \
        FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 exec "$program") >"$tmp/zegar.log" 2>&1 &
    app_pid=$!
    local okno
    okno=$(czekaj_na '^Czasomer$') || { check "the main window appears under libfaketime" false; return; }
    glowne=$okno
    xdotool windowfocus --sync "$okno" 2>/dev/null || true
    # The tenth press lies between t0 and t1, the last one between t2 and t3.
    local t0=$EPOCHREALTIME
    xdotool key --delay 15 alt+s alt+s alt+s alt+s alt+s alt+s alt+s alt+s alt+s alt+s
    local t1=$EPOCHREALTIME
    sleep 1
    echo "-3600" >"$sztuczny"
    sleep 1.5
    local t2=$EPOCHREALTIME
    xdotool key alt+s
    local t3=$EPOCHREALTIME
    zrzut "zegar-1-stepped"

    wybierz_folder "$folder" || { check "the folder is chosen" false; return; }
    zapisz_plik || { check "the save is reported" false; return; }
    local plik="$folder/czasy.txt"
    zapisany "$plik" || { check "the save writes czasy.txt" false; return; }
    cp "$plik" "$zrzuty/zegar-czasy.txt" 2>/dev/null || true
    check "ten quick presses and one after the step are eleven records" \
        test "$(wc -l <"$plik")" -eq 12
    local dziesiaty ostatni
    dziesiaty=$(sed -n 11p "$plik" | tr -d '\r')
    ostatni=$(sed -n 12p "$plik" | tr -d '\r')
    local interwal czas10 czas11
    interwal=$(awk '{ print $NF }' <<<"$ostatni")
    czas10=$(sekundy "$(awk '{ print $2 }' <<<"$dziesiaty")")
    czas11=$(sekundy "$(awk '{ print $2 }' <<<"$ostatni")")
    check "the split across the step is the real time ($interwal s)" \
        miedzy "$interwal" "$(odstep "$t1" "$t2")" "$(odstep "$t0" "$t3")"
    check "the time column shows the stepped clock ($czas10 -> $czas11)" \
        awk -v a="$czas10" -v b="$czas11" -v i="$interwal" \
        'BEGIN { d = b - a - i + 3600; d = d > 43200 ? d - 86400 : d; exit !(d < 0.1 && d > -0.1) }'
    klawisz "$okno" ctrl+x
    check "Ctrl+X ends the program" czekaj_na_koniec
}

# What the screen and the running journal hold, for a step that went wrong:
# the windows on show and the journal's lines (its folder, its records).
stan() { # [journal folder]
    local w
    echo "-- windows on show:"
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "   $w $(xdotool getwindowname "$w" 2>/dev/null)"
    done
    echo "-- journal:"
    linie_dziennika "$@" | sed 's/^/   /'
}

# Starts the program in $tmp with LANG=en_US.UTF-8; sets app_pid and glowne.
uruchom() {
    glowne=""
    (cd "$tmp" && LANG=en_US.UTF-8 exec "$program") >>"$tmp/dziennik.log" 2>&1 &
    app_pid=$!
    glowne=$(czekaj_na '^Czasomer$') || return 1
}

# The folder browser answered as a person would: the folder typed, Enter.
odpowiedz_przegladarce() { # folder
    klawisz "$glowne" ctrl+f
    local p
    p=$(czekaj_na '^C:\\$') || return 1
    wpisz "$p" "$1"
    xdotool key Return
    czekaj_az_zniknie "$p" || { zrzut "folder-nie-wybrany-${jezyk// /_}"; return 1; }
}

wybierz_folder() { # folder
    odpowiedz_przegladarce "$1" && czekaj_na_folder "$1"
}

# Waits until the running journal names the folder as the save folder: the
# program has taken the folder browser's answer before any key that follows.
czekaj_na_folder() { # folder
    local szukany i
    szukany="F $(printf '%s' "$1" | od -An -tx1 | tr -d ' \n')"
    for i in $(seq 400); do
        [ "$(linie_dziennika | grep '^F ' | tail -n 1 | cut -d ' ' -f 1,2)" = "$szukany" ] && return 0
        sleep 0.05
    done
    echo "the journal does not name the folder $1"
    stan
    return 1
}

# Waits until the clipboard (the table Ctrl+T copies) has n lines, header
# included; they are in $tmp/schowek.txt.
czekaj_na_schowek() { # n
    local i
    for i in $(seq 200); do
        xclip -o -selection clipboard >"$tmp/schowek.txt" 2>/dev/null || true
        [ "$(grep -c . "$tmp/schowek.txt")" -ge "$1" ] && return 0
        sleep 0.05
    done
    echo "the clipboard holds:"
    sed 's/^/   /' "$tmp/schowek.txt"
    stan
    return 1
}

# Ctrl+S and its message, answered. The message's size is kept for a step
# that then finds no file: the success, the refusal of an empty store and a
# failure with its reason each have a size of their own.
komunikat_zapisu=""
zapisz_plik() {
    klawisz "$glowne" ctrl+s
    local k
    k=$(czekaj_na '^czasomer$') || return 1
    komunikat_zapisu=$(xwininfo -id "$k" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { print w "x" $2 }')
    klawisz "$k" Return
    czekaj_az_zniknie "$k"
}

# A file that a reported save must have written; if it is not there, what the
# message was like and where a czasy.txt went instead.
zapisany() { # file
    [ -f "$1" ] && return 0
    echo "no $1 after the save's message (${komunikat_zapisu:-none} pixels); czasy.txt elsewhere:"
    find "$tmp" "$(dirname "$program")" -name czasy.txt 2>/dev/null | sed 's/^/   /'
    stan
    return 1
}

# A program that a failed step left running goes before the next run starts.
sprzataj() {
    if [ -n "$app_pid" ]; then
        kill -9 "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
        app_pid=""
    fi
}

czekaj_na_koniec() {
    local i
    for i in $(seq 200); do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            kod_wyjscia=0
            wait "$app_pid" 2>/dev/null || kod_wyjscia=$?
            app_pid=""
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# Waits until the running journal (in $dzienniki, or the folder given) holds n record lines.
czekaj_na_rekordy() { # n [folder]
    local i
    for i in $(seq 400); do
        [ "$(linie_dziennika "${2:-}" | grep -c '^N ')" -ge "$1" ] && return 0
        sleep 0.05
    done
    stan "${2:-}"
    return 1
}

# Splits saved, two more, then the program ends as $1 says (kill -9, SIGTERM,
# the X server gone). At the next start the question puts them back, and
# Ctrl+S writes the saved file and the two records after it.
przebieg_dziennika() {
    sprzataj
    local jezyk="journal, $1"
    local folder="$tmp/pomiary-dziennik-$1"
    mkdir -p "$folder"
    rm -rf "$dzienniki"
    local ekran=$DISPLAY xvfb2=""
    if [ "$1" = xserver ]; then
        exec 4<> <(:)
        Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb2=$!
        local n2
        read -r -t 10 n2 <&4
        export DISPLAY=":$n2"
    fi
    uruchom || { check "the main window appears" false; return; }
    wybierz_folder "$folder" || { check "the folder is chosen" false; return; }
    klawisz "$glowne" alt+s alt+s alt+s
    check "the three presses reach the journal" czekaj_na_rekordy 3
    zapisz_plik || { check "the first save is reported" false; return; }
    zapisany "$folder/czasy.txt" || { check "the first save writes czasy.txt" false; return; }
    cp "$folder/czasy.txt" "$tmp/przed.txt"
    # The moments around each press bound the interval between them, however
    # long xdotool takes to start on a busy machine.
    local t1 t2 t3 t4
    t1=$EPOCHREALTIME
    klawisz "$glowne" alt+s
    t2=$EPOCHREALTIME
    sleep 0.4
    t3=$EPOCHREALTIME
    klawisz "$glowne" alt+s
    t4=$EPOCHREALTIME
    check "the five records reach the journal" czekaj_na_rekordy 5
    case $1 in
    kill9) kill -9 "$app_pid" ;;
    term) kill -TERM "$app_pid" ;;
    xserver) kill "$xvfb2" ;;
    esac
    check "the program ends ($1)" czekaj_na_koniec
    export DISPLAY=$ekran
    check "the journal is kept" test -n "$(ls "$dzienniki"/dziennik-*.log 2>/dev/null)"

    rm -f "$folder/czasy.txt"
    uruchom || { check "the main window appears again" false; return; }
    local pytanie
    pytanie=$(czekaj_na '^czasomer$') || { check "the restore question is asked" false; return; }
    check "the restore question is asked" true
    zrzut "dziennik-$1-pytanie"
    klawisz "$pytanie" Return # "Przywróć" is the default
    czekaj_az_zniknie "$pytanie" || true
    zapisz_plik || { check "the restored records are saved" false; return; }
    cp "$folder/czasy.txt" "$zrzuty/dziennik-$1-czasy.txt" 2>/dev/null || true
    check "the file starts with the earlier save, byte for byte" \
        cmp -s -n "$(stat -c %s "$tmp/przed.txt")" "$tmp/przed.txt" "$folder/czasy.txt"
    check "and holds the two records after it" \
        test "$(wc -l <"$folder/czasy.txt")" -eq $(($(wc -l <"$tmp/przed.txt") + 2))
    check "the record after the pause has the interval between its presses" \
        miedzy "$(awk 'NR == 6 { print $NF }' "$folder/czasy.txt" | tr -d '\r')" \
        "$(odstep "$t2" "$t3")" "$(odstep "$t1" "$t4")"
    check "the journal put back is gone" test "$(ls "$dzienniki"/dziennik-*.log | wc -l)" -eq 1
    klawisz "$glowne" ctrl+x
    czekaj_na_koniec || true
    check "a journal whose records were all saved is removed" \
        test -z "$(ls "$dzienniki"/dziennik-*.log 2>/dev/null)"
}

# A journal folder that cannot be made: the program says so once and works on.
przebieg_bez_dziennika() {
    sprzataj
    local jezyk="no journal"
    local folder="$tmp/pomiary-bez-dziennika"
    mkdir -p "$folder"
    : >"$tmp/nie-folder"
    glowne=""
    (cd "$tmp" && XDG_STATE_HOME=$tmp/nie-folder LANG=en_US.UTF-8 exec "$program") >>"$tmp/bez.log" 2>&1 &
    app_pid=$!
    local k
    k=$(czekaj_na '^czasomer$') || { check "the missing journal is reported" false; return; }
    check "the missing journal is reported" true
    zrzut "bez-dziennika"
    klawisz "$k" Return
    czekaj_az_zniknie "$k" || true
    glowne=$(czekaj_na '^Czasomer$') || { check "the main window is there" false; return; }
    # With no journal to read, the table copied with Ctrl+T shows the presses taken.
    klawisz "$glowne" alt+s alt+s ctrl+t
    check "both presses are recorded" czekaj_na_schowek 3
    odpowiedz_przegladarce "$folder" || { check "the folder is chosen" false; return; }
    zapisz_plik || { check "the save is reported" false; return; }
    zapisany "$folder/czasy.txt" || { check "the save writes czasy.txt" false; return; }
    check "the program works without its journal" test "$(wc -l <"$folder/czasy.txt")" -eq 3
    klawisz "$glowne" ctrl+x
    czekaj_na_koniec || true
}

# A signal while the restore question waits ends the program and leaves the
# journal as it was: the next start asks again. Declining then keeps the
# journal aside as a dated file.
przebieg_odmowy() {
    sprzataj
    local jezyk="journal, declined"
    rm -rf "$dzienniki"
    uruchom || { check "the main window appears" false; return; }
    klawisz "$glowne" alt+s alt+s
    check "both records reach the journal" czekaj_na_rekordy 2
    kill -9 "$app_pid"
    czekaj_na_koniec || true
    local pytanie
    # Ended from inside the question's own event loop, libdbus keeps a buffer
    # that LeakSanitizer reports at the end; the program's own memory is
    # checked in every other run.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 uruchom ||
        { check "the main window appears" false; return; }
    pytanie=$(czekaj_na '^czasomer$') || { check "the restore question is asked" false; return; }
    kill -TERM "$app_pid"
    check "SIGTERM during the question ends the program" czekaj_na_koniec
    check "as any SIGTERM does, by its own hand" test "$kod_wyjscia" -eq 0
    check "and the journal is left as it was" \
        test "$(ls "$dzienniki" | tr '\n' ' ')" = "$(cd "$dzienniki" && ls dziennik-*.log) "
    uruchom || { check "the main window appears again" false; return; }
    pytanie=$(czekaj_na '^czasomer$') || { check "the restore question is asked again" false; return; }
    check "the restore question is asked again" true
    klawisz "$pytanie" Escape
    czekaj_az_zniknie "$pytanie" || true
    check "the journal declined is kept aside, dated" \
        test -n "$(ls "$dzienniki"/odrzucony-20[0-9][0-9]-[0-9][0-9]-[0-9][0-9]-[0-9]*.txt 2>/dev/null)"
    klawisz "$glowne" ctrl+x
    czekaj_na_koniec || true
}

# The save folder at the start: where the program lies cannot be written to
# (an installed copy run by an ordinary user), or its name is not valid in the
# file-name encoding. Either way the first save goes to the home folder.
przebieg_folderu() { # how: installed | undecodable
    sprzataj
    local jezyk="default folder, $1"
    local dom="$tmp/dom-$1" bin uzytkownik=()
    mkdir -p "$dom"
    if [ "$1" = installed ]; then
        bin="$tmp/usr/bin"
        command -v setpriv >/dev/null && [ "$(id -u)" -eq 0 ] || { echo "skip: $jezyk (needs root and setpriv)"; return; }
        uzytkownik=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        chown 65534:65534 "$dom"
        chmod 755 "$tmp"
    else
        bin=$tmp/$'program-\xff-folder'
    fi
    mkdir -p "$bin"
    cp "$program" "$bin/czasomer"
    cp "$(dirname "$program")/czasomer-okna" "$bin/czasomer-okna"
    glowne=""
    (cd "$dom" && HOME=$dom XDG_STATE_HOME=$dom/stan LANG=en_US.UTF-8 exec "${uzytkownik[@]}" "$bin/czasomer") \
        >>"$tmp/folder.log" 2>&1 &
    app_pid=$!
    glowne=$(czekaj_na '^Czasomer$') || { check "the main window appears" false; return; }
    klawisz "$glowne" alt+s alt+s
    check "both presses are recorded" czekaj_na_rekordy 2 "$dom/stan/czasomer"
    zapisz_plik || { check "the save is reported" false; return; }
    check "the first save goes to the home folder" test -f "$dom/czasy.txt"
    check "and not to the program's folder" test ! -e "$bin/czasy.txt"
    check "and not to the root folder" test ! -e /czasy.txt
    klawisz "$glowne" ctrl+x
    czekaj_na_koniec || true
    chmod 700 "$tmp"
}

# Starts the program in $tmp under strace, with every call of one system call
# held back as strace's inject action says; sets app_pid and glowne.
uruchom_spowolniony() { # system call, inject action
    glowne=""
    (cd "$tmp" && LANG=en_US.UTF-8 exec strace -f -qq --seccomp-bpf -o /dev/null \
        -e trace="$1" -e inject="$1:$2" "$program") >>"$tmp/wolny.log" 2>&1 &
    app_pid=$!
    glowne=$(czekaj_na '^Czasomer$')
}

# Starts the program with every fsync held back 1.5 s (the journal's fdatasync
# is left alone), and chooses the save folder.
na_wolnym_dysku() { # folder
    mkdir -p "$1"
    rm -rf "$dzienniki"
    uruchom_spowolniony fsync delay_enter=1500000 || { check "the main window appears" false; return 1; }
    wybierz_folder "$1" || { check "the folder is chosen" false; return 1; }
}

# A slow disk: every fsync of the program held back 1.5 s (the journal's
# fdatasync is left alone). The window goes on meanwhile and takes a press; the
# file holds the store as it was at Ctrl+S.
przebieg_wolnego_dysku() {
    sprzataj
    local jezyk="slow disk"
    command -v strace >/dev/null || { echo "skip: $jezyk (no strace)"; return; }
    local folder="$tmp/pomiary-wolny"
    na_wolnym_dysku "$folder" || return
    klawisz "$glowne" alt+s alt+s alt+s
    check "the three presses reach the journal" czekaj_na_rekordy 3
    local t0=$EPOCHREALTIME
    klawisz "$glowne" ctrl+s
    sleep 0.3
    import -window "$glowne" -crop 70x30+170+25 "$tmp/suma-1.png" 2>/dev/null || true
    klawisz "$glowne" alt+s
    sleep 0.4
    import -window "$glowne" -crop 70x30+170+25 "$tmp/suma-2.png" 2>/dev/null || true
    # Only while the held-back fsync lasts can the file not be there yet.
    check "the save is not in place yet" \
        bash -c '[ ! -e "$1" ] || [ "$(awk -v a="$2" -v b="$EPOCHREALTIME" "BEGIN { print (b - a >= 1.5) }")" = 1 ]' \
        _ "$folder/czasy.txt" "$t0"
    check "the elapsed time goes on during the save" \
        test "$(compare -metric AE "$tmp/suma-1.png" "$tmp/suma-2.png" null: 2>&1)" != 0
    local k
    k=$(czekaj_na '^czasomer$') || { check "the save is reported" false; return; }
    check "the save is reported once the file is in place" test -f "$folder/czasy.txt"
    check "the file holds the three records of Ctrl+S" test "$(wc -l <"$folder/czasy.txt")" -eq 4
    klawisz "$k" Return
    czekaj_az_zniknie "$k" || true
    zapisz_plik || { check "the second save is reported" false; return; }
    check "the press during the save was recorded" test "$(wc -l <"$folder/czasy.txt")" -eq 5
    klawisz "$glowne" ctrl+x
    czekaj_na_koniec || true
}

# Saves asked for while a slow one is written: Ctrl+S, a CSV export and Ctrl+S
# again each end in their own message, in order, and the journal knows what
# the two saves of czasy.txt held.
przebieg_kolejki_zapisow() {
    sprzataj
    local jezyk="saves queued"
    command -v strace >/dev/null || { echo "skip: $jezyk (no strace)"; return; }
    local folder="$tmp/pomiary-kolejka"
    na_wolnym_dysku "$folder" || return
    klawisz "$glowne" alt+s alt+s alt+s
    check "the three presses reach the journal" czekaj_na_rekordy 3
    klawisz "$glowne" ctrl+s
    klawisz "$glowne" ctrl+e
    local d
    d=$(czekaj_na '^Eksport do CSV$') || { check "the export dialog opens" false; return; }
    klawisz "$d" Return
    czekaj_az_zniknie "$d" || true
    klawisz "$glowne" alt+s
    klawisz "$glowne" ctrl+s
    local n k
    for n in 1 2 3; do
        k=$(czekaj_na '^czasomer$') || break
        klawisz "$k" Return
        czekaj_az_zniknie "$k" || break
    done
    check "three saves, three messages ($n)" test "$n" = 3 -a -n "$k"
    check "the CSV file is written" test -f "$folder/czasy.csv"
    check "czasy.txt holds the four records of the second Ctrl+S" test "$(wc -l <"$folder/czasy.txt")" -eq 5
    check "the journal knows both saves" \
        test "$(linie_dziennika | grep -o '^S [0-9]*' | tr '\n' ' ')" = "S 3 S 4 "
    # Ctrl+X, not a kill: the program would outlive a killed strace.
    klawisz "$glowne" ctrl+x
    check "Ctrl+X ends the program" czekaj_na_koniec
}

# Folders read slowly (every directory listing of the program held back
# 0.3 s, as on a network folder): the folder browser answered before it has
# read the folder typed, and splits pressed as soon as it is gone. Each of
# them counts; the browser's completion list, opening late, must not take them.
przebieg_wolnego_folderu() {
    sprzataj
    local jezyk="slow folder listing"
    command -v strace >/dev/null || { echo "skip: $jezyk (no strace)"; return; }
    local folder="$tmp/pomiary-wolny-folder"
    mkdir -p "$folder"
    rm -rf "$dzienniki"
    uruchom_spowolniony getdents64 delay_exit=300000 || { check "the main window appears" false; return; }
    odpowiedz_przegladarce "$folder" || { check "the folder browser is answered" false; return; }
    klawisz "$glowne" alt+s alt+s
    check "both splits pressed right after the browser count" czekaj_na_rekordy 2
    check "the folder typed is the save folder" czekaj_na_folder "$folder"
    # Ctrl+X, not a kill: the program would outlive a killed strace.
    klawisz "$glowne" ctrl+x
    check "Ctrl+X ends the program" czekaj_na_koniec
}

# Splits into a spreadsheet: the CSV export read back by Python's csv module
# and by LibreOffice Calc, and the clipboard table read back with xclip.
przebieg_arkusza() { # LANG, field separator, decimal separator, LibreOffice language
    sprzataj
    local jezyk="spreadsheet, $1"
    command -v soffice >/dev/null && command -v xclip >/dev/null ||
        { echo "skip: $jezyk (needs LibreOffice and xclip)"; return; }
    local folder="$tmp/arkusz-${1%%_*}"
    mkdir -p "$folder"
    rm -rf "$dzienniki" # the run before left its unsaved records there
    glowne=""
    (cd "$tmp" && LANG=$1 exec "$program") >>"$tmp/arkusz.log" 2>&1 &
    app_pid=$!
    glowne=$(czekaj_na '^Czasomer$') || { check "the main window appears" false; return; }
    wybierz_folder "$folder" || { check "the folder is chosen" false; return; }
    klawisz "$glowne" alt+s
    sleep 0.3
    klawisz "$glowne" alt+s
    sleep 0.5
    klawisz "$glowne" alt+s
    klawisz "$glowne" ctrl+e
    local d
    d=$(czekaj_na '^Eksport do CSV$') || { check "the export dialog opens" false; return; }
    klawisz "$d" Return # "czasy.csv" in the save folder
    czekaj_az_zniknie "$d" || true
    local k
    k=$(czekaj_na '^czasomer$') || { check "the export is reported" false; return; }
    klawisz "$k" Return
    czekaj_az_zniknie "$k" || true
    check "czasy.csv is written in the save folder" test -f "$folder/czasy.csv"
    cp "$folder/czasy.csv" "$zrzuty/arkusz-${1%%_*}.csv" 2>/dev/null || true
    check "the CSV reads back in Python and in LibreOffice with numbers as numbers" \
        /usr/bin/python3 "$(dirname "$0")/arkusz.py" "$folder/czasy.csv" "$2" "$3" "$4"
    klawisz "$glowne" ctrl+t
    czekaj_na_schowek 4 || true
    check "the clipboard holds the header and three rows" test "$(grep -c . "$tmp/schowek.txt")" -eq 4
    check "its fields are tab-separated" \
        test "$(head -n 1 "$tmp/schowek.txt" | tr -d '\r')" = "$(printf 'Nr\tGodzina\tMiędzyczas, s\tOd startu, s')"
    check "its rows carry the records" grep -Eq "^3"$'\t'"[0-9]{2}:[0-9]{2}:[0-9]{2}\\$3[0-9]{3}"$'\t'"0\\$3[0-9]" "$tmp/schowek.txt"
    klawisz "$glowne" ctrl+x
    check "Ctrl+X ends the program" czekaj_na_koniec
    if [ -n "$app_pid" ]; then
        kill -9 "$app_pid"
        czekaj_na_koniec || true
    fi
}

# A run of its own from the start: no journal of an earlier one, the program
# started and its save folder chosen.
od_nowa_w() { # folder
    sprzataj
    mkdir -p "$1"
    rm -rf "$dzienniki"
    uruchom || { check "the main window appears" false; return 1; }
    wybierz_folder "$1" || { check "the folder is chosen" false; return 1; }
}

# Ctrl+E, the file the dialog offers (czasy.csv in the save folder), and the
# message that reports it.
eksportuj_csv() {
    local d k
    klawisz "$glowne" ctrl+e
    d=$(czekaj_na '^Eksport do CSV$') || { check "the export dialog opens" false; return 1; }
    klawisz "$d" Return
    czekaj_az_zniknie "$d" || true
    k=$(czekaj_na '^czasomer$') || { check "the export is reported" false; return 1; }
    klawisz "$k" Return
    czekaj_az_zniknie "$k" || true
}

# The F2 note of the latest record (the list's row n): typed, or pasted (Ctrl+V) when
# the text is in the clipboard.
opisz_ostatni() { # n, text to type, or "" to paste
    local d
    klawisz "$glowne" F2
    d=$(czekaj_na "^Opis zapisu $1\$") || return 1
    if [ -n "$2" ]; then
        wpisz "$d" "$2"
    else
        xdotool key --window "$d" ctrl+v
    fi
    xdotool key Return
    czekaj_az_zniknie "$d" || true
}

# Input that no one may turn against the records: a note that a spreadsheet
# would run as a formula, a NUL byte pasted into a note, and a journal whose
# second half a power cut left as NUL bytes.
przebieg_wrogiego_wejscia() {
    local jezyk="hostile input"
    local folder="$tmp/wrogie"
    od_nowa_w "$folder" || return
    klawisz "$glowne" alt+s alt+s alt+s alt+s alt+s alt+s
    check "six records reach the journal" czekaj_na_rekordy 6
    opisz_ostatni 5 "=1+1" || { check "F2 opens the note of the list's row 5" false; return; }
    klawisz "$glowne" alt+s
    check "the seventh record reaches the journal" czekaj_na_rekordy 7
    printf 'a\000b\tc' | xclip -selection clipboard -t UTF8_STRING
    opisz_ostatni 6 "" || { check "F2 opens the note of the list's row 6" false; return; }
    check "both notes reach the journal" czekaj_na_wiersze P 2
    eksportuj_csv || return
    cp "$folder/czasy.csv" "$zrzuty/wrogie.csv" 2>/dev/null || true
    check "a note of =1+1 is text in the CSV" grep -q "^6,.*,'=1+1"$'\r$' "$folder/czasy.csv"
    check "a pasted NUL and tab are spaces" grep -q '^7,.*,a b c'$'\r$' "$folder/czasy.csv"
    check "no NUL byte in the CSV" test "$(tr -cd '\000' <"$folder/czasy.csv" | wc -c)" -eq 0
    kill -9 "$app_pid"
    czekaj_na_koniec || true
    local dziennik rozmiar
    dziennik=$(ls "$dzienniki"/dziennik-*.log)
    rozmiar=$(stat -c %s "$dziennik")
    truncate -s $((rozmiar / 2)) "$dziennik"
    head -c 4096 /dev/zero >>"$dziennik"
    uruchom || { check "the main window appears again" false; return; }
    local pytanie
    pytanie=$(czekaj_na '^czasomer$') || { check "the damaged journal is offered" false; return; }
    check "the damaged journal is offered" true
    zrzut "wrogie-pytanie"
    klawisz "$pytanie" Return # "Przywróć"
    czekaj_az_zniknie "$pytanie" || true
    check "the records before the damage are back" czekaj_na_rekordy 2
    check "and the damaged journal is kept aside" test -n "$(ls "$dzienniki"/dziennik-*.txt 2>/dev/null)"
    check "fewer records than were pressed" test "$(wiersze_dziennika N)" -lt 7
    klawisz "$glowne" ctrl+x
    czekaj_na_koniec || true
}

# Mending from the keyboard: Ctrl+Z after a split, Ctrl+Z after "Wyczyść",
# and a note typed in the F2 dialog, which after a kill -9 and the restore
# is in the CSV export.
przebieg_naprawy() {
    local jezyk="mending"
    local folder="$tmp/naprawy"
    od_nowa_w "$folder" || return
    klawisz "$glowne" alt+s alt+s alt+s
    check "three records reach the journal" czekaj_na_rekordy 3
    klawisz "$glowne" ctrl+z
    check "Ctrl+Z after a split takes it back, in the journal too" czekaj_na_wiersze U 1
    zapisz_plik || { check "the save is reported" false; return; }
    check "czasy.txt holds the two records left" test "$(wc -l <"$folder/czasy.txt")" -eq 3
    klawisz "$glowne" alt+w
    klawisz "$glowne" ctrl+z
    check "Ctrl+Z after Wyczyść puts the records back" czekaj_na_wiersze I 2
    rm -f "$folder/czasy.txt"
    zapisz_plik || { check "the save after the undo is reported" false; return; }
    check "and czasy.txt holds them again" test "$(wc -l <"$folder/czasy.txt")" -eq 3
    klawisz "$glowne" F2
    local d
    d=$(czekaj_na '^Opis zapisu 1$') || { check "F2 opens the note of the latest record" false; return; }
    wpisz "$d" "nr 17 Kowalski"
    xdotool key Return
    czekaj_az_zniknie "$d" || true
    check "the note reaches the journal" czekaj_na_wiersze P 1
    kill -9 "$app_pid"
    czekaj_na_koniec || true
    uruchom || { check "the main window appears again" false; return; }
    local pytanie
    pytanie=$(czekaj_na '^czasomer$') || { check "a note no CSV holds asks to be restored" false; return; }
    check "a note no CSV holds asks to be restored" true
    klawisz "$pytanie" Return
    czekaj_az_zniknie "$pytanie" || true
    eksportuj_csv || return
    cp "$folder/czasy.csv" "$zrzuty/naprawy.csv" 2>/dev/null || true
    # English settings: fields separated by commas.
    check "the restored note is in the CSV" grep -q '^2,.*,nr 17 Kowalski' "$folder/czasy.csv"
    check "under the column Opis" grep -q ',Opis' "$folder/czasy.csv"
    klawisz "$glowne" ctrl+x
    czekaj_na_koniec || true
}

jeden_przebieg pl_PL.UTF-8 , pl
jeden_przebieg en_US.UTF-8 . en
libfaketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
przebieg_zegara
for sposob in kill9 term xserver; do
    przebieg_dziennika "$sposob"
done
przebieg_odmowy
przebieg_naprawy
przebieg_wrogiego_wejscia
przebieg_bez_dziennika
przebieg_arkusza pl_PL.UTF-8 ";" , 1045
przebieg_arkusza en_US.UTF-8 , . 1033
przebieg_wolnego_dysku
przebieg_kolejki_zapisow
przebieg_wolnego_folderu
przebieg_folderu installed
przebieg_folderu undecodable

if [ "$failed" -ne 0 ]; then
    for log in "$tmp"/*.log; do
        echo "== $(basename "$log")"
        tail -n 20 "$log"
    done
fi
echo "e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
