#!/bin/sh
# Builds the Debian package from the build tree into a temporary folder and
# checks its control fields and its contents: the programs in /usr/bin,
# stripped, their manual pages in /usr/share/man/man1, framepeek's
# thumbnailer entry in /usr/share/thumbnailers, the copyright and the
# changelog in /usr/share/doc/solidforge, nothing else; the packaged
# solidforge runs the ten-tooth gear. Exits 77 (skipped) where dpkg-deb or
# dpkg-shlibdeps is missing.
#
# package_test.sh CPACK BUILD_DIR SOURCE_DIR VERSION PROGRAM...
set -eu

cpack=$1 build=$2 source=$3 version=$4
shift 4
programs=$*

for tool in dpkg-deb dpkg-shlibdeps; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "skipped: $tool is not installed (it comes with dpkg-dev)"
        exit 77
    fi
done

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

(cd "$build" && "$cpack" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
    { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
deb=$tmp/out/solidforge_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "cpack made no $(basename "$deb"): $(ls "$tmp/out")"

field() {
    dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = solidforge ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Maintainer)" = "The solidforge project" ] || fail "Maintainer: $(field Maintainer)"
# Worked out by dpkg-shlibdeps from the binaries, not written by hand.
field Depends | grep -q 'libstdc++6 (>= ' || fail "Depends lacks the C++ run-time: $(field Depends)"
field Depends | grep -q 'libc6 (>= ' || fail "Depends lacks the C library: $(field Depends)"
field Depends | grep -q 'libpng16-16 (>= ' || fail "Depends lacks libpng, which framepeek's PNG pictures need: $(field Depends)"

# The files of the package, directories left out.
expected=$({
    for p in $programs; do
        echo "./usr/bin/$p"
        echo "./usr/share/man/man1/$p.1.gz"
    done
    echo ./usr/share/doc/solidforge/changelog.Debian.gz
    echo ./usr/share/doc/solidforge/copyright
    echo ./usr/share/thumbnailers/framepeek.thumbnailer
} | LC_ALL=C sort)
found=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | LC_ALL=C sort)
[ "$found" = "$expected" ] || fail "the package holds:
$found
instead of:
$expected"

dpkg-deb -x "$deb" "$tmp/root"
for p in $programs; do
    [ -x "$tmp/root/usr/bin/$p" ] || fail "/usr/bin/$p is not executable"
    if command -v readelf >/dev/null 2>&1; then
        ! readelf -S "$tmp/root/usr/bin/$p" | grep -q '\.symtab' || fail "/usr/bin/$p is not stripped"
    fi
    gzip -dc "$tmp/root/usr/share/man/man1/$p.1.gz" | cmp -s - "$source/man/$p.1" ||
        fail "the packaged $p.1 is not man/$p.1"
done

# The changelog as Debian compresses it (gzip -9n: no name, no time stamp),
# and its latest entry is this version.
cmp -s "$tmp/root/usr/share/thumbnailers/framepeek.thumbnailer" "$source/packaging/framepeek.thumbnailer" ||
    fail "the packaged thumbnailer entry is not packaging/framepeek.thumbnailer"

doc=$tmp/root/usr/share/doc/solidforge
gzip -dc "$doc/changelog.Debian.gz" | cmp -s - "$source/packaging/changelog" ||
    fail "the packaged changelog.Debian.gz is not packaging/changelog"
gzip -9nc "$source/packaging/changelog" | cmp -s - "$doc/changelog.Debian.gz" ||
    fail "changelog.Debian.gz is not compressed by gzip -9n"
gzip -dc "$doc/changelog.Debian.gz" >"$tmp/changelog"
latest=$(dpkg-parsechangelog -l "$tmp/changelog" -S Version 2>"$tmp/changelog.err") ||
    fail "dpkg-parsechangelog cannot read the changelog: $(cat "$tmp/changelog.err")"
[ "$latest" = "$version" ] || fail "the changelog's latest entry is $latest, not $version"
cmp -s "$doc/copyright" "$source/packaging/copyright" || fail "the packaged copyright is not packaging/copyright"
[ "$(head -n 1 "$doc/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "the copyright file is not in the machine-readable format: $(head -n 1 "$doc/copyright")"

mkdir "$tmp/run"
(cd "$tmp/run" && "$tmp/root/usr/bin/solidforge" gear -w 40 -d 40 -h 10 -t 10 -fv 2 -s 8 >out) ||
    fail "the packaged solidforge failed on the ten-tooth gear"
[ "$(cat "$tmp/run/out")" = "120 points 240 faces 40,40,10, lead 1" ] ||
    fail "the packaged solidforge printed: $(cat "$tmp/run/out")"
echo "$(basename "$deb"): $programs and their manual pages, the thumbnailer entry, copyright, changelog; Depends: $(field Depends)"
