#!/usr/bin/env bash
# The real program on a real Wayland compositor: Weston's headless backend,
# watched through its debug protocol. The program starts on QT_QPA_PLATFORM=
# wayland, its window is mapped (a toplevel "Czasomer" with a buffer attached,
# as the compositor saw it), and SIGTERM ends it cleanly: exit status 0, and
# the journal of a run without records flushed and removed.
#   tests/e2e/wayland.sh PROGRAM
set -uo pipefail
program=$(readlink -f "$1")
tmp=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$tmp/run HOME=$tmp/dom XDG_STATE_HOME=$tmp/dom/stan XDG_CONFIG_HOME=$tmp/dom/ustawienia
# No session bus: the copy under test takes no name and answers no other copy.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/brak-szyny
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
# shellcheck source=wspolne.sh
. "$(dirname "$0")/wspolne.sh"
czekaj() { # seconds, command...
    local koniec=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$koniec" ] && return 1
        sleep 0.1
    done
}

weston --backend=headless-backend.so --socket=czasomer-test --idle-time=0 --debug \
    --log="$tmp/weston.log" >/dev/null 2>&1 &
pids+=($!)
export WAYLAND_DISPLAY=czasomer-test
check "weston starts" czekaj 30 test -S "$XDG_RUNTIME_DIR/czasomer-test"
weston-debug proto >"$tmp/proto.log" 2>&1 &
pids+=($!)
# The protocol stream is being watched once another client's requests show in it.
watched() {
    weston-debug -l >/dev/null 2>&1
    test -s "$tmp/proto.log"
}
check "the protocol is watched" czekaj 20 watched

# Under the sanitizers: Qt's Wayland plugin and libwayland-client leave some
# allocations of their own at exit; the program's own leaks are checked by the
# other tests.
(cd "$tmp" && unset DISPLAY && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    QT_QPA_PLATFORM=wayland LANG=pl_PL.UTF-8 exec "$program") >"$tmp/czasomer.log" 2>&1 &
app=$!
pids+=("$app")
zmapowane() {
    grep -q 'xdg_toplevel@[0-9]*\.set_title("Czasomer")' "$tmp/proto.log" &&
        grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$tmp/proto.log"
}
check "the window is mapped on the compositor" czekaj 60 zmapowane
check "the journal of the run is there" czekaj 30 bash -c "ls '$XDG_STATE_HOME'/czasomer/dziennik-*.log >/dev/null 2>&1"
kill -TERM "$app"
wait "$app"
kod=$?
check "SIGTERM ends the program cleanly (status $kod)" test "$kod" -eq 0
check "with its journal flushed and, holding no record, removed" \
    test -z "$(ls "$XDG_STATE_HOME"/czasomer/dziennik-*.log 2>/dev/null)"
[ "$failed" -eq 0 ] || { tail -60 "$tmp/czasomer.log"; }
echo "wayland: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
