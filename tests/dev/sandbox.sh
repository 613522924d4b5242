# What the tests of ./dev share, sourced by them: a copy of the script in a
# tree of its own, a folder of stand-ins to put first on PATH, and the
# verdict of each case.

# Makes $tmp, removed at exit, with the copy of the script $1 in $tree and
# an empty $bin.
make_sandbox() {
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    tree=$tmp/tree bin=$tmp/bin
    mkdir -p "$tree" "$bin"
    cp "$1" "$tree/dev"
}

# Stand-ins for the tools named, which say they must not run and fail.
forbid() {
    local tool
    for tool in "$@"; do
        printf '#!/bin/sh\necho "%s must not run" >&2\nexit 1\n' "$tool" >"$bin/$tool"
        chmod +x "$bin/$tool"
    done
}

# A machine without any of the packages, and a user other than root: ./dev
# names what is missing and stops. Nothing that installs or builds may run.
without_packages() {
    printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"
    printf '#!/bin/sh\necho 1000\n' >"$bin/id"
    chmod +x "$bin/dpkg-query" "$bin/id"
    forbid apt-get cmake ctest cpack clang-format
}

# The packages in the install command that ./dev printed, one a line.
packages_asked() {
    sed -n 's/.*apt-get install -y //p' <<<"$1" | tr ' ' '\n' | grep . | sort
}

failures=0

# The verdict of case $1, whose problems are the rest of the arguments,
# with the output $out, if any, shown under a failure.
verdict() {
    local case=$1
    shift
    if [ $# -eq 0 ]; then
        echo "PASS   : $case"
    else
        failures=$((failures + 1))
        echo "FAIL!  : $case: $*"
        [ -z "${out:-}" ] || echo "$out" | sed 's/^/    /'
    fi
}
