#!/usr/bin/env bash
# The number of jobs: every build and every test run that ./dev run, ./dev
# test, ./dev quick, ./dev bench and ./dev package start gets as many as
# nproc counts processors, one included, and two where nproc can't tell. The
# real script runs in a tree of its own, with stand-ins for nproc, CMake,
# CTest, CPack, clang-format and the package tools that note what they were
# given and build nothing.
set -uo pipefail

dev=$1
# shellcheck source=tests/dev/sandbox.sh
. "$(dirname "${BASH_SOURCE[0]}")/sandbox.sh"
make_sandbox "$dev"
calls=$tmp/calls

# nproc counts STANDIN_NPROC processors, or fails where that is empty.
cat >"$bin/nproc" <<'EOF'
#!/bin/sh
[ -n "$STANDIN_NPROC" ] || exit 1
echo "$STANDIN_NPROC"
EOF
# CMake's and CTest's stand-in: a build or a test run notes its folder and
# its jobs, the value after --parallel or -j, "none" without one.
# Configuring writes the cache that says the sanitizers are in; building
# the program leaves one that ends at once.
cat >"$bin/cmake" <<'EOF'
#!/usr/bin/env bash
tool=$(basename "$0")
if [ "$tool" = cmake ] && [ "$1" != --build ]; then
    while [ $# -gt 0 ]; do
        [ "$1" != -B ] || dir=$2
        shift
    done
    mkdir -p "$dir"
    echo 'TAVOLIN_SANITIZE:BOOL=ON' >"$dir/CMakeCache.txt"
    exit 0
fi
jobs=none
while [ $# -gt 0 ]; do
    case $1 in
    --build | --test-dir) dir=$2 && shift ;;
    --parallel | -j) jobs=${2-} && shift ;;
    -j*) jobs=${1#-j} ;;
    esac
    shift
done
if [ "$tool" = ctest ]; then
    echo "test $dir [$jobs]" >>"$STANDIN_CALLS"
    exit 0
fi
echo "build $dir [$jobs]" >>"$STANDIN_CALLS"
printf '#!/bin/sh\nexit 0\n' >"$dir/tavolin"
chmod +x "$dir/tavolin"
EOF
ln -s cmake "$bin/ctest"
printf '#!/bin/sh\nexit 0\n' >"$bin/clang-format"
printf '#!/bin/sh\nexit 0\n' >"$bin/cpack"
printf '#!/bin/sh\nprintf "install ok installed"\n' >"$bin/dpkg-query"
chmod +x "$bin"/*
forbid apt-get
export STANDIN_CALLS=$calls

# command | the builds and test runs it starts
commands=(
    "run|build build-release"
    "test|build build;test build;build build-sanitize;test build-sanitize"
    "quick|build build;test build"
    "bench|build build-bench"
    "package|build build-package"
)
for processors in 1 2 3 8 ""; do
    expected=${processors:-2}
    for row in "${commands[@]}"; do
        IFS='|' read -r command started <<<"$row"
        : >"$calls"
        rm -rf "$tree"/build*
        # run needs no display on the offscreen platform.
        out=$(env STANDIN_NPROC="$processors" QT_QPA_PLATFORM=offscreen PATH="$bin:$PATH" \
            timeout 60 "$tree/dev" "$command" 2>&1)
        wanted=$(tr ';' '\n' <<<"$started" | sed "s/\$/ [$expected]/")
        problems=()
        if [ "$(cat "$calls")" != "$wanted" ]; then
            problems+=("started [$(paste -sd';' "$calls")], not [$(paste -sd';' <<<"$wanted")]")
        fi
        verdict "./dev $command with nproc ${processors:-failing}: $expected jobs" "${problems[@]}"
    done
done

[ "$failures" -eq 0 ]
