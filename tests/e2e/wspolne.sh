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
