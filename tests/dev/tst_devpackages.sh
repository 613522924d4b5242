#!/usr/bin/env bash
# What ./dev test, ./dev quick and ./dev bench would install on a machine
# that has none of its packages: one list, with the package of every font
# the tests' font files take (each named in a comment there); ./dev package
# asks for none that ./dev test doesn't, since the tests make the package
# too. Run by a user other than root, ./dev names what is missing and stops;
# the stand-ins install nothing and build nothing.
set -uo pipefail

dev=$1
# shellcheck source=tests/dev/sandbox.sh
. "$(dirname "${BASH_SOURCE[0]}")/sandbox.sh"
make_sandbox "$dev"
without_packages

mapfile -t fonts < <(grep -ho '<!-- fonts-[a-z0-9.+-]*' "$(dirname "$dev")"/tests/*.conf* | sed 's/^<!-- //' | sort -u)
if [ ${#fonts[@]} -eq 0 ]; then
    echo "FAIL!  : the tests' font files name no font package"
    exit 1
fi

first=
for command in test quick bench package; do
    status=0
    out=$(env PATH="$bin:$PATH" timeout 60 "$tree/dev" "$command" 2>&1) || status=$?
    asked=$(packages_asked "$out")
    problems=()
    [ "$status" -eq 1 ] || problems+=("exit code $status, not 1")
    [ -n "$asked" ] || problems+=("names no package to install")
    grep -q "must not run" <<<"$out" && problems+=("went on to install or build")
    if [ "$command" = package ]; then
        beyond=$(comm -23 <(echo "$asked") <(echo "$first_asked") | paste -sd' ')
        [ -z "$beyond" ] || problems+=("installs [$beyond], which ./dev $first does not")
    else
        for font in "${fonts[@]}"; do
            grep -qx -- "$font" <<<"$asked" || problems+=("does not install $font")
        done
        # The same packages for each.
        if [ -z "$first" ]; then
            first=$command first_asked=$asked
        elif [ "$asked" != "$first_asked" ]; then
            problems+=("installs [$(paste -sd' ' <<<"$asked")], not what ./dev $first does [$(paste -sd' ' <<<"$first_asked")]")
        fi
    fi
    verdict "$command" "${problems[@]}"
done

[ "$failures" -eq 0 ]
