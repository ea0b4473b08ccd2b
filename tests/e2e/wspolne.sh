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
