#!/usr/bin/env bash
# The verdict of ./dev test and ./dev quick: each of a format drift, a build
# error and a failing test fails the command and is named after its
# "failed:" line; a drift still lets the build and the tests run; all well is
# exit 0. The real script runs in a tree of its own, with the real
# clang-format and stand-ins for CMake, CTest and the package tools.
set -uo pipefail

dev=$1
if ! command -v clang-format >/dev/null; then
    echo "FAIL!  : clang-format is not installed (./dev installs it), so no verdict can be checked"
    exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tree=$tmp/tree bin=$tmp/bin calls=$tmp/calls
mkdir -p "$tree/src" "$tree/tests" "$tree/bench" "$bin"
cp "$dev" "$tree/dev"
cp "$(dirname "$dev")/.clang-format" "$tree/"

# The stand-ins note which folders were built and tested; the build of a
# folder named in STANDIN_BROKEN fails, and so do the tests of one named in
# STANDIN_FAILING. The packages all count as installed.
cat >"$bin/cmake" <<EOF
#!/bin/sh
[ "\$1" = --build ] || exit 0
case " \$STANDIN_BROKEN " in *" \$2 "*) echo "unbuilt \$2" >>"$calls"; exit 1 ;; esac
echo "built \$2" >>"$calls"
EOF
cat >"$bin/ctest" <<EOF
#!/bin/sh
echo "tested \$2" >>"$calls"
case " \$STANDIN_FAILING " in *" \$2 "*) exit 1 ;; esac
EOF
printf '#!/bin/sh\nprintf "install ok installed"\n' >"$bin/dpkg-query"
printf '#!/bin/sh\necho "apt-get must not run" >&2\nexit 1\n' >"$bin/apt-get"
chmod +x "$bin"/*

drifted='int   answer( ){return 42;}'
formatted=$(cd "$tree" && clang-format --assume-filename=src/sample.cpp <<<"$drifted")
failures=0

# name | commands | source | builds that fail | tests that fail | what the
# end names, by the word its line starts with; nothing means exit 0
cases=(
    "all pass|test quick|formatted|||"
    "format drift|test quick|drifted|||format"
    "build/ does not build|test quick|formatted|build||build"
    "tests fail in build/|test quick|formatted||build|tests"
    "build-sanitize/ does not build|test|formatted|build-sanitize||build"
    "tests fail in build-sanitize/|test|formatted||build-sanitize|tests"
    "format drift and failing tests|test|drifted||build-sanitize|format tests"
)

for row in "${cases[@]}"; do
    IFS='|' read -r case commands source broken failing named <<<"$row"
    if [ "$source" = drifted ]; then
        echo "$drifted" >"$tree/src/sample.cpp"
    else
        echo "$formatted" >"$tree/src/sample.cpp"
    fi
    for command in $commands; do
        : >"$calls"
        status=0
        STANDIN_BROKEN=$broken STANDIN_FAILING=$failing PATH="$bin:$PATH" \
            timeout 120 "$tree/dev" "$command" >"$tmp/out" 2>&1 || status=$?
        out=$(cat "$tmp/out")
        # What is told after the last "failed:" line.
        end=$(awk -v line="./dev $command failed:" '$0 == line { end = ""; found = 1; next }
            found { end = end $0 "\n" } END { printf "%s", end }' <<<"$out")
        problems=()
        if [ -z "$named" ]; then
            [ "$status" -eq 0 ] || problems+=("exit code $status, not 0")
            grep -q "failed:" <<<"$out" && problems+=("says it failed")
        else
            [ "$status" -ne 0 ] || problems+=("exit code 0")
            grep -qxF "./dev $command failed:" <<<"$out" || problems+=("no \"./dev $command failed:\" line")
        fi
        for what in format build tests; do
            if [[ " $named " == *" $what "* ]]; then
                grep -q "^ *$what:" <<<"$end" || problems+=("the end does not name the $what")
            else
                grep -q "^ *$what:" <<<"$end" && problems+=("the end names the $what, which did not fail")
            fi
        done
        [ "$source" = formatted ] || grep -q "src/sample\.cpp" <<<"$end" ||
            problems+=("the end does not name src/sample.cpp")
        # Every folder that built is tested, and no other.
        built=$(sed -n 's/^built //p' "$calls" | sort | paste -sd' ')
        tested=$(sed -n 's/^tested //p' "$calls" | sort | paste -sd' ')
        grep -q "built " "$calls" || problems+=("no build was tried")
        [ "$tested" = "$built" ] || problems+=("tested [$tested], not the folders built [$built]")
        if [ ${#problems[@]} -eq 0 ]; then
            echo "PASS   : $command: $case"
        else
            failures=$((failures + 1))
            echo "FAIL!  : $command: $case: ${problems[*]}"
            echo "$out" | sed 's/^/    /'
        fi
    done
done

[ "$failures" -eq 0 ]
