#!/usr/bin/env bash
# ./dev run where no display can be opened: a plain word on what is wrong and
# how to try Tavolin anyway, a failure code, and nothing built or started.
set -uo pipefail

dev=$1
nowhere=$(mktemp -d)
trap 'rm -rf "$nowhere"' EXIT
failures=0

# name | environment
cases=(
    "no display set|"
    "X display not there|DISPLAY=:4242"
    "Wayland socket not there|WAYLAND_DISPLAY=$nowhere/wayland-0"
    "neither display there|DISPLAY=:4242 WAYLAND_DISPLAY=wayland-0 XDG_RUNTIME_DIR=$nowhere"
    "X asked for, only Wayland set|QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=wayland-0 XDG_RUNTIME_DIR=$nowhere"
)

for row in "${cases[@]}"; do
    name=${row%%|*}
    # shellcheck disable=SC2206
    settings=(${row#*|})
    status=0
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${settings[@]}" \
        timeout 120 "$dev" run 2>"$nowhere/err") || status=$?
    err=$(cat "$nowhere/err")
    problems=()
    [ "$status" -eq 1 ] || problems+=("exit code $status, not 1")
    grep -q "Tavolin is a desktop program and needs a desktop session" <<<"$err" ||
        problems+=("does not say it needs a desktop session")
    grep -q "xvfb-run -a ./dev run" <<<"$err" || problems+=("does not say how to try it")
    [ "$(grep -c . <<<"$err")" -le 2 ] || problems+=("says more than two lines")
    grep -q "Built target\|Building" <<<"$out" && problems+=("built the program")
    grep -q "platform plugin" <<<"$err" && problems+=("started the program")
    if [ ${#problems[@]} -eq 0 ]; then
        echo "PASS   : $name"
    else
        failures=$((failures + 1))
        echo "FAIL!  : $name: ${problems[*]}"
        echo "$err" | sed 's/^/    /'
    fi
done

[ "$failures" -eq 0 ]
