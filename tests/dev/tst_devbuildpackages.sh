#!/usr/bin/env bash
# Every Debian package a build needs is one that ./dev installs: each file
# that a configure of this tree (benchmarks on, as ./dev test and ./dev
# bench build it) records and its build uses, the compiler, make, CMake and
# the other tools, the packages' CMake files, the include folders and what
# the link lines name, belongs to a package in ./dev's list or reached from
# it through Depends (any of the alternatives, any version, or a package
# that provides the name). The list is what ./dev run asks for on a machine
# without any of its packages, run by a user other than root, through
# stand-ins that install nothing.
set -uo pipefail

dev=$1
# shellcheck source=tests/dev/sandbox.sh
. "$(dirname "${BASH_SOURCE[0]}")/sandbox.sh"
make_sandbox "$dev"
without_packages
build=$tmp/build

out=$(env PATH="$bin:$PATH" timeout 60 "$tree/dev" run 2>&1)
mapfile -t asked < <(packages_asked "$out")
if [ ${#asked[@]} -eq 0 ]; then
    verdict "./dev run names the packages to install" "it names none"
    exit 1
fi

if ! out=$(cmake -S "$(dirname "$dev")" -B "$build" -DTAVOLIN_BENCHMARKS=ON 2>&1); then
    verdict "the tree configures" "it does not"
    exit 1
fi
out=''  # nothing to show under a file's failure

# The files: the tools CMake found, the folders of the packages' CMake
# files, and the absolute paths in the compile and link lines, but for
# those of the tree and the build.
mapfile -t files < <(
    {
        sed -n 's/^CMAKE_[A-Z_]*:FILEPATH=\(\/.*\)/\1/p; s/^CMAKE_\(CTEST_\)\{0,1\}COMMAND:INTERNAL=//p' \
            "$build/CMakeCache.txt"
        sed -n 's/^[A-Za-z0-9_]*_DIR:PATH=\(\/.*\)/\1/p' "$build/CMakeCache.txt"
        find "$build" \( -name link.txt -o -name flags.make \) -exec cat {} + | tr ' ' '\n' | sed 's/^-I//' | grep '^/'
    } | grep -v -e "^$build" -e "^$(cd "$(dirname "$dev")" && pwd)" | sort -u
)
for wanted in libsqlite3 libQt6Core libxcb; do
    [[ " ${files[*]} " == *"/$wanted.so"* ]] || {
        verdict "the link lines name $wanted" "they don't, so what this test reads is not what the build needs"
        exit 1
    }
done

# The installed packages that the list reaches.
declare -A reached
while read -r package; do
    reached[$package]=1
done < <(
    dpkg-query -W -f='${Package}\t${Status}\t${Provides}\t${Depends}, ${Pre-Depends}\n' | awk -F'\t' -v roots="${asked[*]}" '
        $2 ~ /install ok installed/ {
            installed[$1] = 1
            depends[$1] = $4
            n = split($3, provided, /, */)
            for (i = 1; i <= n; i++) {
                name = provided[i]
                sub(/ .*/, "", name)
                if (name != "") providers[name] = providers[name] " " $1
            }
        }
        END {
            n = split(roots, queue, " ")
            for (i = 1; i <= n; i++) seen[queue[i]] = 1
            for (head = 1; head <= n; head++) {
                m = split(depends[queue[head]], names, /[,|]/)
                for (j = 1; j <= m; j++) {
                    name = names[j]
                    sub(/^ +/, "", name)
                    sub(/[ (:].*/, "", name)
                    if (name == "") continue
                    k = split((name in installed ? name : "") providers[name], found, " ")
                    for (f = 1; f <= k; f++)
                        if (!(found[f] in seen)) { seen[found[f]] = 1; queue[++n] = found[f] }
                }
            }
            for (name in seen) print name
        }'
)

# The packages that own a file: as it is named (a library's development
# link), else where its links lead (a compiler chosen by an alternative).
owners() {
    local path line
    for path in "$1" "$(readlink -f "$1")"; do
        line=$(dpkg-query -S "$path" 2>/dev/null | grep -v '^diversion' | head -n 1)
        [ -z "$line" ] || break
    done
    [ -n "$line" ] || return 0
    sed 's/: \/.*//; s/, /\n/g' <<<"$line" | sed 's/:.*//'
}

for file in "${files[@]}"; do
    mapfile -t owning < <(owners "$file")
    found=
    for package in "${owning[@]}"; do
        [ -z "${reached[$package]:-}" ] || found=$package
    done
    problems=()
    if [ ${#owning[@]} -eq 0 ]; then
        problems+=("belongs to no Debian package")
    elif [ -z "$found" ]; then
        problems+=("comes from ${owning[*]}, which ./dev neither installs nor reaches")
    fi
    verdict "$file${found:+ ($found)}" "${problems[@]}"
done

[ "$failures" -eq 0 ]
