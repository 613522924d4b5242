#!/usr/bin/env bash
# The verdict of ./dev test and ./dev quick: each of a format drift, a
# clang-format that can't run, a build error, a sanitizer build without the
# sanitizers, a failing test and a filter that matches no test fails the
# command and is named after its "failed:" line; a drift still lets the
# build and the tests run; all well, a filter that matches included, is
# exit 0. Every folder's tests run with the filter given. The real script
# runs in a tree of its own, with the real clang-format (or one missing or
# crashing) and stand-ins for CMake, CTest and the package tools.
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
# STANDIN_FAILING. Configuring writes the folder's CMakeCache.txt from the -D
# options as CMake does: an option CMakeLists.txt declares is typed BOOL, OFF
# unless given, and one it doesn't (those in STANDIN_UNDECLARED, as if
# renamed) is typed UNINITIALIZED; a build is noted "unsanitized" unless its
# sanitizer option came out ON. The packages all count as installed.
export STANDIN_CALLS=$calls
cat >"$bin/cmake" <<'EOF'
#!/usr/bin/env bash
if [ "$1" = --build ]; then
    case " $STANDIN_BROKEN " in *" $2 "*) echo "unbuilt $2" >>"$STANDIN_CALLS"; exit 1 ;; esac
    echo "built $2" >>"$STANDIN_CALLS"
    grep -qx 'TAVOLIN_SANITIZE:BOOL=ON' "$2/CMakeCache.txt" || echo "unsanitized $2" >>"$STANDIN_CALLS"
    exit 0
fi
declare -A cache
for option in TAVOLIN_SANITIZE TAVOLIN_BENCHMARKS TAVOLIN_WARNINGS_AS_ERRORS; do
    [[ " $STANDIN_UNDECLARED " == *" $option "* ]] || cache[$option]=BOOL=OFF
done
while [ $# -gt 0 ]; do
    case $1 in
    -B) dir=$2 && shift ;;
    -D*=*)
        name=${1%%=*} value=${1#*=}
        name=${name#-D}
        if [[ $name == *:* ]]; then
            cache[${name%%:*}]=${name#*:}=$value
        elif [ -n "${cache[$name]:-}" ]; then
            cache[$name]=BOOL=$value
        else
            cache[$name]=UNINITIALIZED=$value
        fi
        ;;
    esac
    shift
done
mkdir -p "$dir"
for name in "${!cache[@]}"; do echo "$name:${cache[$name]}"; done >"$dir/CMakeCache.txt"
EOF
# CTest's stand-in knows a few tests and runs those -R matches, or all of
# them without -R. When none matches it does what CTest 3.25 does: it says so and
# succeeds, but fails with 8 under --no-tests=error, and is silent under
# --no-tests=ignore. It notes the filter each folder's run got: the
# arguments besides those ./dev gives every run.
cat >"$bin/ctest" <<'EOF'
#!/usr/bin/env bash
filter=()
while [ $# -gt 0 ]; do
    case $1 in
    --test-dir) dir=$2 && shift ;;
    --parallel) shift ;;
    --output-on-failure) ;;
    --no-tests=*) no_tests=${1#*=} ;;
    -R) pattern=$2 && filter+=("$1" "$2") && shift ;;
    *) filter+=("$1") ;;
    esac
    shift
done
echo "filter $dir ${filter[*]}" >>"$STANDIN_CALLS"
if ! printf '%s\n' tst_clock tst_graphics tst_presenter | grep -qE -- "${pattern:-}"; then
    echo "found no test in $dir" >>"$STANDIN_CALLS"
    [ "${no_tests:-}" != ignore ] || exit 0
    echo "No tests were found!!!" >&2
    [ "${no_tests:-}" = error ] || exit 0
    echo "Errors while running CTest" >&2
    exit 8
fi
echo "tested $dir" >>"$STANDIN_CALLS"
case " $STANDIN_FAILING " in *" $dir "*) exit 1 ;; esac
EOF
# clang-format's stand-in is the real one, but when STANDIN_CLANG_FORMAT says
# it is missing, which it answers as bash does, or that it crashes, which it
# does with a segmentation fault and no word.
export STANDIN_REAL_CLANG_FORMAT
STANDIN_REAL_CLANG_FORMAT=$(command -v clang-format)
cat >"$bin/clang-format" <<'EOF'
#!/usr/bin/env bash
case ${STANDIN_CLANG_FORMAT:-} in
missing)
    echo "bash: clang-format: command not found" >&2
    exit 127
    ;;
crashes)
    ulimit -c 0
    kill -SEGV $$
    ;;
esac
exec "$STANDIN_REAL_CLANG_FORMAT" "$@"
EOF
printf '#!/bin/sh\nprintf "install ok installed"\n' >"$bin/dpkg-query"
printf '#!/bin/sh\necho "apt-get must not run" >&2\nexit 1\n' >"$bin/apt-get"
chmod +x "$bin"/*

drifted='int   answer( ){return 42;}'
formatted=$(cd "$tree" && clang-format --assume-filename=src/sample.cpp <<<"$drifted")
failures=0

# name | commands | their arguments | source | how the stand-ins differ |
# what the end names, by the word its line starts with; nothing means exit 0
cases=(
    "all pass|test quick||formatted||"
    "format drift|test quick||drifted||format"
    "build/ does not build|test quick||formatted|STANDIN_BROKEN=build|build"
    "tests fail in build/|test quick||formatted|STANDIN_FAILING=build|tests"
    "build-sanitize/ does not build|test||formatted|STANDIN_BROKEN=build-sanitize|build"
    "tests fail in build-sanitize/|test||formatted|STANDIN_FAILING=build-sanitize|tests"
    "format drift and failing tests|test||drifted|STANDIN_FAILING=build-sanitize|format tests"
    "build-sanitize/ without the sanitizers|test||formatted|STANDIN_UNDECLARED=TAVOLIN_SANITIZE|build"
    "a filter that matches|test quick|-R graph|formatted||"
    "a filter that matches no test|test quick|-R nomatch|formatted||tests"
    "clang-format not installed|test quick||formatted|STANDIN_CLANG_FORMAT=missing|format"
    "clang-format crashes|test quick||formatted|STANDIN_CLANG_FORMAT=crashes|format"
)

for row in "${cases[@]}"; do
    IFS='|' read -r case commands arguments source standins named <<<"$row"
    read -ra arguments <<<"$arguments"
    read -ra settings <<<"$standins"
    if [ "$source" = drifted ]; then
        echo "$drifted" >"$tree/src/sample.cpp"
    else
        echo "$formatted" >"$tree/src/sample.cpp"
    fi
    for command in $commands; do
        : >"$calls"
        rm -rf "$tree"/build*
        status=0
        env "${settings[@]}" PATH="$bin:$PATH" \
            timeout 120 "$tree/dev" "$command" "${arguments[@]}" >"$tmp/out" 2>&1 || status=$?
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
        # Every folder that built is tested, or searched for tests where none
        # matches, and no other, but for a build-sanitize/ without the
        # sanitizers: its tests would tell nothing.
        to_test=()
        while read -r folder; do
            [ "$folder" = build-sanitize ] && grep -qx "unsanitized $folder" "$calls" && continue
            to_test+=("$folder")
        done < <(sed -n 's/^built //p' "$calls" | sort)
        tested=$(sed -n 's/^tested //p; s/^found no test in //p' "$calls" | sort | paste -sd' ')
        grep -q "built " "$calls" || problems+=("no build was tried")
        [ "$tested" = "${to_test[*]}" ] || problems+=("tested [$tested], not the folders to test [${to_test[*]}]")
        # Each run got the filter given; ./dev quick without one leaves out the
        # slow tests.
        wanted=${arguments[*]}
        [ -n "$wanted" ] || [ "$command" != quick ] || wanted="-LE slow"
        while read -r folder filter; do
            [ "$filter" = "$wanted" ] || problems+=("$folder/ tested with [$filter], not [$wanted]")
        done < <(sed -n 's/^filter //p' "$calls")
        # CTest's word on it is not swallowed.
        ! grep -q "^found no test" "$calls" || grep -q "No tests were found" <<<"$out" ||
            problems+=("does not say no tests were found")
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
