#!/usr/bin/env bash
# Race day on the real program, under Xvfb and openbox, on a session bus of
# its own. At the finish: a row chosen with the arrows takes one number (a
# correction, told in the status line), End returns to the newest row, and
# the next number goes to the record waiting for one. Start-list files handed
# to the running copy on the command line: an empty one, a device, a pipe, a
# folder and a missing file are refused with the copy's Polish reason and exit
# status 1, and the list stays; a spreadsheet is taken with status 0 while the
# copy still shows its messages; the bus's own English never shows.
#   tests/e2e/dzien_zawodow.sh PROGRAM
set -uo pipefail
program=$(readlink -f "$1")
tu=$(cd "$(dirname "$0")" && pwd)
if [ -z "${CZASOMER_WLASNA_SZYNA:-}" ]; then
    exec env CZASOMER_WLASNA_SZYNA=1 dbus-run-session -- "$0" "$@" \
        2> >(grep -v "Failed to set fd limit" >&2)
fi
# shellcheck source=wspolne.sh
. "$tu/wspolne.sh"
dom_i_ekran
export LANG=pl_PL.UTF-8
app=""
wm=""
trap '[ -n "$app" ] && kill -9 "$app" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null;
    kill "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

printf 'Nr;Nazwisko i imię;Kategoria\r\n' >"$tmp/lista.csv"
for n in 1 2 3 4 9; do printf '%d;Zawodniczka %d;Dziewczęta\r\n' "$n" "$n" >>"$tmp/lista.csv"; done

"$program" "$tmp/lista.csv" >"$tmp/program.log" 2>&1 &
app=$!
glowne=$(czekaj_na '^Czasomer$') || { check "the main window appears" false; exit 1; }
lista=$(czekaj_na '^Lista startowa$') || true
check "the start list named on the command line opens" test -n "$lista"
check "the list is journaled" czekaj_na_wiersze L 1
klawisz "$lista" Escape
czekaj_az_zniknie "$lista" || true

# --- The finish ---------------------------------------------------------------
jezyk="finish"
klawisz "$glowne" alt+s
klawisz "$glowne" ctrl+m
meta=$(czekaj_na '^Meta$') || { check "Ctrl+M opens Meta" false; exit 1; }
klawisz "$meta" space space space
check "three finishers are three records" czekaj_na_wiersze N 4
klawisz "$meta" 1 Return 2 Return
check "their numbers reach the journal" czekaj_na_wiersze R 2
# The second was a 4: Up chooses the newest row, Up again the one before it.
klawisz "$meta" Up Up 4 Return
check "the correction reaches the journal" czekaj_na_wiersze R 3
# End, and the next finisher's number goes to the record waiting for one.
klawisz "$meta" End 3 Return
check "the next number reaches the journal" czekaj_na_wiersze R 4
import -window root "$tmp/meta.png" 2>/dev/null || true
# Each record's number as the journal has it last: N lines give the
# records' identities in order, R lines their numbers.
numery() {
    linie_dziennika | awk '$1 == "N" { id[++n] = $2 } $1 == "R" { nr[$2] = $3 }
        END { for (i = 2; i <= n; ++i) printf "%s ", nr[id[i]] }'
}
check "the records' numbers are 1, 4 and 3 (the correction made once)" \
    test "$(numery)" = "1 4 3 "
klawisz "$meta" Escape
czekaj_az_zniknie "$meta" || true

# --- Files handed to the running copy ---------------------------------------
jezyk="files"
: >"$tmp/pusty.csv"
mkfifo "$tmp/kolejka"
mkdir "$tmp/folder.csv"
reszta="$tmp/reszta"
# A file on the command line: its exit status, and what it said.
podaj() { # file
    "$program" "$1" >"$tmp/wyjscie" 2>"$reszta"
}
odmowa() { # description, file, the reason's words
    podaj "$2"
    local kod=$?
    echo "  $1: status $kod: $(cat "$reszta")"
    check "$1: refused with status 1" test "$kod" -eq 1
    check "$1: the copy's reason" grep -q -- "$3" "$reszta"
    check "$1: nothing of the bus's own English" \
        bash -c "! grep -Eiq 'reply|possible causes|timeout|org\\.freedesktop' '$reszta'"
}
odmowa "an empty file" "$tmp/pusty.csv" "nie zawiera żadnego zawodnika"
odmowa "an endless device" /dev/zero "nie jest zwykłym plikiem"
odmowa "a pipe without a writer" "$tmp/kolejka" "nie jest zwykłym plikiem"
odmowa "a folder" "$tmp/folder.csv" "nie jest zwykłym plikiem"
odmowa "a missing file" "$tmp/brak.csv" "nie dał się otworzyć"
check "the list stays as it was" test "$(wiersze_dziennika L)" -eq 1

# A spreadsheet, while the copy still shows its messages of the refusals.
if command -v soffice >/dev/null; then
    printf 'Lp.;Uczeń;Nr startowy;Klasa\n1;Nowak Jan;15;4a\n2;Lis Ewa;16;4b\n' >"$tmp/szkola.csv"
    (cd "$tmp" && soffice --headless --convert-to xlsx --infilter=CSV:59,34,76,1 szkola.csv \
        >/dev/null 2>&1)
    check "messages of the refusals are up in the copy" test -n "$(widoczne '^czasomer$')"
    podaj "$tmp/szkola.xlsx"
    kod=$?
    check "a spreadsheet is taken with status 0 ($(cat "$reszta"))" test "$kod" -eq 0
    check "the list read from it is journaled" czekaj_na_wiersze L 2
    hex=$(printf 'Nowak Jan' | od -An -tx1 | tr -d ' \n')
    check "its competitors are in the journal's list" \
        bash -c "grep -h '^L ' '$XDG_STATE_HOME'/czasomer/dziennik-*.log | tail -n 1 | grep -qi '$hex'"
else
    echo "  (LibreOffice is not there: the spreadsheet is not handed over)"
fi
import -window root "$tmp/pliki.png" 2>/dev/null || true

kill "$app"
wait "$app" 2>/dev/null
app=""
echo "dzien_zawodow: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
