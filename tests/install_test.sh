#!/bin/sh
# Installs the build into a temporary prefix and runs the installed programs
# on the road example there: the installed tree holds exactly the two
# programs and their manual pages, the installed programs behave as the
# built ones, and the manual pages render.
#
# install_test.sh CMAKE BUILD_DIR SOLIDFORGE [FRAMEPEEK]
#   CMAKE       the cmake program
#   BUILD_DIR   the build tree to install from
#   SOLIDFORGE  the built solidforge, whose output the installed one must match
#   FRAMEPEEK   the built framepeek, the same (left out while it is not built)
set -eu

cmake=$1 build=$2 built_solidforge=$3 built_framepeek=${4:-}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix

"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }

# Exactly these files, nothing else: no library, header or CMake package.
expected="bin/solidforge
share/man/man1/solidforge.1.gz"
programs=solidforge
if [ -n "$built_framepeek" ]; then
    expected="bin/framepeek
bin/solidforge
share/man/man1/framepeek.1.gz
share/man/man1/solidforge.1.gz"
    programs="solidforge framepeek"
fi
found=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$found" = "$expected" ] ||
    fail "installed files differ from the expected set:
$found"

for program in $programs; do
    [ -x "$prefix/bin/$program" ] || fail "$program is not executable"
    page=$prefix/share/man/man1/$program.1.gz
    gzip -t "$page" || fail "$page is not a valid gzip file"
    gzip -dc "$page" | grep -q "^\.TH $(echo "$program" | tr a-z A-Z) 1 " ||
        fail "$page does not start the $program page"
    if command -v man >/dev/null 2>&1; then
        # man finds the page by name through the prefix's manual tree.
        MANWIDTH=80 MANPATH=$prefix/share/man man "$program" >"$tmp/$program.txt" 2>"$tmp/$program.err" ||
            fail "man $program failed: $(cat "$tmp/$program.err")"
        [ ! -s "$tmp/$program.err" ] || fail "man $program warned: $(cat "$tmp/$program.err")"
        grep -q "^NAME" "$tmp/$program.txt" || fail "man $program shows no NAME section"
        grep -qF "framepeek -f gear.obj -wire" "$tmp/$program.txt" ||
            fail "man $program shows no road example"
    fi
done

# The road example, once with the installed programs and once with the built
# ones, in folders of their own.
road() {
    solidforge=$1 framepeek=$2 dir=$3
    mkdir "$dir"
    # Run from inside the folder, so make relative program names absolute.
    case $solidforge in /*) ;; *) solidforge=$PWD/$solidforge ;; esac
    case $framepeek in /* | '') ;; *) framepeek=$PWD/$framepeek ;; esac
    (cd "$dir" && "$solidforge" gear -w 40 -d 40 -h 10 -t 10 -fv 2 -s 8 >solidforge.out 2>solidforge.err) ||
        fail "$solidforge failed on the road example"
    [ -z "$framepeek" ] || (cd "$dir" && "$framepeek" -f gear.obj -wire >framepeek.out 2>framepeek.err) ||
        fail "$framepeek failed on the road example"
}
installed_framepeek=
[ -z "$built_framepeek" ] || installed_framepeek=$prefix/bin/framepeek
road "$prefix/bin/solidforge" "$installed_framepeek" "$tmp/installed"
road "$built_solidforge" "$built_framepeek" "$tmp/built"

cd "$tmp/installed"
[ "$(cat solidforge.out)" = "120 points 240 faces 40,40,10, lead 1" ] ||
    fail "solidforge printed: $(cat solidforge.out)"
[ ! -s solidforge.err ] || fail "solidforge wrote to stderr: $(cat solidforge.err)"
[ "$(grep -c '^v ' gear.obj)" = 120 ] && [ "$(grep -c '^f ' gear.obj)" = 240 ] &&
    [ "$(wc -l <gear.obj)" -eq 360 ] || fail "gear.obj does not hold 120 vertices and 240 faces"
cmp -s gear.obj "$tmp/built/gear.obj" || fail "the installed solidforge wrote another gear.obj"

if [ -n "$built_framepeek" ]; then
    printf '%s\n' "gear.obj : Rotate Z 45 X 33 Y 0 Type 2" "120 vertices, 240 faces found." >expected.out
    cmp -s framepeek.out expected.out || fail "framepeek printed: $(cat framepeek.out)"
    [ ! -s framepeek.err ] || fail "framepeek wrote to stderr: $(cat framepeek.err)"
    [ "$(wc -c <gear.ppm)" -eq 1440015 ] || fail "gear.ppm is not 1440015 bytes"
    printf 'P6\n800 600\n255\n' >header
    head -c 15 gear.ppm | cmp -s - header || fail "gear.ppm does not begin with the P6 800 600 255 header"
    for file in gear.ppm copygear.obj; do
        cmp -s "$file" "$tmp/built/$file" || fail "the installed framepeek wrote another $file"
    done
fi
echo "installed into a temporary prefix: $programs, manual pages in share/man/man1"
