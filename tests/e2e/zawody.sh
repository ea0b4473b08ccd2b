#!/usr/bin/env bash
# A finish line on the real program under Xvfb, driven from outside as a
# teacher would: a start list of 30 in two categories read from a
# Windows-1250 file given on the command line, a wave start for each
# category, 30 finishers pressed in bursts of three within a second (the
# first three with their numbers typed as they cross, the rest numbered
# afterwards in order). The CSV export holds every number on its record, each
# competitor's time measured from their own wave; a kill -9 and the restore
# give the same CSV back. The results window's CSV has the places and times
# those records give by hand, and its PDF each category on a page of its own;
# its team scores (the classes) are those the results give.
#   tests/e2e/zawody.sh PROGRAM SCREENSHOT_DIR
set -euo pipefail
program=$(readlink -f "$1")
zrzuty=$2
mkdir -p "$zrzuty"
tu=$(dirname "$0")
# shellcheck source=wspolne.sh
. "$tu/wspolne.sh"
dom_i_ekran
export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/brak-szyny
export LANG=pl_PL.UTF-8
app_pid=""
trap '{ [ -n "$app_pid" ] && kill -9 "$app_pid"; [ -n "$xvfb" ] && kill "$xvfb"; } 2>/dev/null || true; rm -rf "$tmp"' EXIT
zrzut() { import -window root "$zrzuty/$1.png" 2>/dev/null || true; }
jezyk="zawody"

# The list: 1-15 in "Dziewczęta", 16-30 in "Chłopcy", in Windows-1250.
{
    printf 'Nr;Nazwisko;Imię;Kategoria;Klasa\r\n'
    for n in $(seq 30); do
        if [ "$n" -le 15 ]; then k="Dziewczęta"; else k="Chłopcy"; fi
        printf '%d;Zawodnik%02d;Żaneta;%s;4%s\r\n' "$n" "$n" "$k" "$(printf 'abcd' | cut -c$((n % 4 + 1)))"
    done
} | iconv -f UTF-8 -t WINDOWS-1250 >"$tmp/lista.csv"
folder=$tmp/wyniki
mkdir -p "$folder"

uruchom() { # arguments
    glowne=""
    (cd "$folder" && exec "$program" "$@") >>"$tmp/program.log" 2>&1 &
    app_pid=$!
    glowne=$(czekaj_na '^Czasomer$') || return 1
}
# Ctrl+E into czasy.csv in the save folder (the program's own at first: $folder).
eksport() { # copy to
    rm -f "$folder/czasy.csv"
    zapisz_przez_okno "$glowne" ctrl+e 'Eksport do CSV' "$folder/czasy.csv" || return 1
    cp "$folder/czasy.csv" "$1"
}

uruchom "$tmp/lista.csv" || { check "the main window appears" false; exit 1; }
lista=$(czekaj_na '^Lista startowa$') || true
check "the start list named on the command line opens" test -n "$lista"
check "the list is journaled" czekaj_na_wiersze L 1
zrzut zawody-lista
klawisz "$lista" Escape
czekaj_az_zniknie "$lista" || true

klawisz "$glowne" alt+s # the run starts
check "the run's first press reaches the journal" czekaj_na_wiersze N 1
klawisz "$glowne" ctrl+m
meta=$(czekaj_na '^Meta$') || { check "Ctrl+M opens Meta" false; exit 1; }
# The girls' wave, then the boys', a second apart: Alt+digit ticks a category
# (and unticks it again).
t_fala1=$EPOCHREALTIME
klawisz "$meta" alt+1
sleep 0.3 # a box ticked by its access key is clicked a tenth of a second later
klawisz "$meta" alt+f
sleep 1
t_fala2=$EPOCHREALTIME
# The ticks stay as they were left: the girls' box is unticked, the boys' ticked.
klawisz "$meta" alt+1
sleep 0.3
klawisz "$meta" alt+2
sleep 0.3
klawisz "$meta" alt+f
check "both wave starts reach the journal" czekaj_na_wiersze A 2
sleep 1
# The first three with their numbers as they cross; then nine bursts of three.
klawisz "$meta" 1 Return 1 6 Return 2 Return
for _ in $(seq 9); do
    xdotool key --delay 150 space space space
    sleep 0.4
done
check "33 records reach the journal" czekaj_na_wiersze N 33
t_koniec=$EPOCHREALTIME
# The rest numbered afterwards, in the order they crossed: 3-15, then 17-30.
for n in $(seq 3 15) $(seq 17 30); do
    xdotool key --delay 40 $(sed 's/./& /g' <<<"$n") Return
done
check "every number reaches the journal" czekaj_na_wiersze R 30
zrzut zawody-meta

eksport "$tmp/przed.csv" || { check "the CSV is exported" false; exit 1; }
cp "$tmp/przed.csv" "$zrzuty/zawody.csv" 2>/dev/null || true
check "the CSV has the competitors' columns" \
    grep -q '^Nr;Godzina;Międzyczas, s;Od startu, s;Opis;Numer;Zawodnik;Kategoria' "$tmp/przed.csv"
# Fields: 1 Nr, 4 Od startu, 6 Numer, 7 Zawodnik, 8 Kategoria.
od_startu() { awk -F';' -v r="$1" 'NR == r + 1 { gsub(",", ".", $4); print $4 }' "$tmp/przed.csv"; }
check "records 4 to 33 have the numbers 1, 16, 2, then 3-15 and 17-30" test \
    "$(awk -F';' 'NR >= 5 { print $6 }' "$tmp/przed.csv" | tr '\n' ' ')" = \
    "1 16 2 $(seq 3 15 | tr '\n' ' ')$(seq 17 30 | tr '\n' ' ')"
check "the names come from the list" grep -q ';16;Zawodnik16 Żaneta;Chłopcy' "$tmp/przed.csv"
check "the start and both waves are records 1 to 3, unnumbered" test \
    "$(awk -F';' 'NR >= 2 && NR <= 4 { print $6 }' "$tmp/przed.csv" | tr -d '\n\r')" = ""
# Each competitor's time from their own wave: the girls' from record 2, the
# boys' from record 3, never longer than from the wave's press to the last burst.
fala1=$(od_startu 2)
fala2=$(od_startu 3)
czasy_ok() {
    awk -F';' -v f1="$fala1" -v f2="$fala2" -v najdluzej="$(awk -v a="$t_fala1" -v b="$t_koniec" 'BEGIN { print b - a }')" '
        NR >= 5 {
            gsub(",", ".", $4)
            start = ($8 ~ /^Dziew/) ? f1 : f2
            czas = $4 - start
            if (czas <= 0 || czas > najdluzej) { print "record " $1 ": " czas; bad = 1 }
        }
        END { exit bad }' "$tmp/przed.csv"
}
check "every time is from its own category's wave" czasy_ok
check "the waves are a second or more apart" \
    awk -v a="$fala1" -v b="$fala2" 'BEGIN { exit !(b - a >= 0.9) }'
check "three finishers within a second are three records" \
    awk -v a="$(od_startu 7)" -v b="$(od_startu 9)" 'BEGIN { exit !(b - a < 1.0 && b > a) }'

# A crash, and the restore gives the same CSV back.
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
uruchom || { check "the main window appears again" false; exit 1; }
pytanie=$(czekaj_na '^czasomer$') || true
check "the restore question is asked" test -n "$pytanie"
klawisz "$pytanie" Return
czekaj_az_zniknie "$pytanie" || true
eksport "$tmp/po.csv" || { check "the CSV is exported after the restore" false; exit 1; }
check "the restored run gives the same CSV" cmp -s "$tmp/przed.csv" "$tmp/po.csv"

# The results: Ctrl+R, saved as CSV (Ctrl+S) and as a PDF (Ctrl+Shift+P),
# each through its file dialog.
klawisz "$glowne" ctrl+r
wyniki=$(czekaj_na '^Wyniki$') || { check "Ctrl+R opens Wyniki" false; exit 1; }
xdotool windowsize "$wyniki" 900 640
sleep 0.5
import -window "$wyniki" "$zrzuty/wyniki.png" 2>/dev/null || true
check "the results are saved as CSV" \
    zapisz_przez_okno "$wyniki" ctrl+s 'Zapisz wyniki' "$folder/wyniki.csv"
check "the results are saved as a PDF" \
    zapisz_przez_okno "$wyniki" ctrl+shift+p 'Zapisz wyniki jako PDF' "$folder/wyniki.pdf"
cp "$folder/wyniki.csv" "$folder/wyniki.pdf" "$zrzuty/" 2>/dev/null || true
pdftotext -layout "$folder/wyniki.pdf" "$tmp/wyniki.txt" 2>/dev/null || true
stron=$(pdfinfo "$folder/wyniki.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
check "the results' places and times are those of the records by hand, and the PDF has them" \
    /usr/bin/python3 "$tu/wyniki.py" "$tmp/przed.csv" "$folder/wyniki.csv" "$tmp/wyniki.txt" \
    "${stron:-0}" Dziewczęta Chłopcy
# The classes scored as teams (the list's "Klasa"), saved with Ctrl+Shift+S
# (the dialog's title matched round its Polish letter: X11's older name of a
# window, which xdotool searches, spells it in other bytes).
check "the team scores are saved as CSV" \
    zapisz_przez_okno "$wyniki" ctrl+shift+s 'Zapisz wyniki dru.*yn' "$folder/druzyny.csv"
cp "$folder/druzyny.csv" "$zrzuty/" 2>/dev/null || true
check "the classes' scores are those the results give, by places" \
    /usr/bin/python3 "$tu/druzyny.py" "$folder/wyniki.csv" "$folder/druzyny.csv" Klasa \
    Dziewczęta Chłopcy
klawisz "$glowne" ctrl+x
wait "$app_pid" 2>/dev/null || true
app_pid=""

echo "zawody: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
