#!/bin/sh
# Installs the build, stripped and under a DESTDIR as `make install` does,
# into a temporary folder and runs the installed programs on the ten-tooth
# gear there: the installed tree holds exactly the two programs, their
# manual pages and framepeek's thumbnailer entry, the installed programs
# behave as the built ones, the manual pages render, and the thumbnailer
# entry, run as a file manager runs it, makes PNG thumbnails of the sizes
# asked. Then the install's record removes exactly those files, though
# another install has rewritten the build's manifest in between.
#
# install_test.sh CMAKE BUILD_DIR SOURCE_DIR SOLIDFORGE FRAMEPEEK THUMBNAILER_RUN
#   CMAKE           the cmake program
#   BUILD_DIR       the build tree to install from
#   SOURCE_DIR      the source tree, for cmake/install_record.sh
#   SOLIDFORGE      the built solidforge, whose output the installed one must match
#   FRAMEPEEK       the built framepeek, the same
#   THUMBNAILER_RUN the file manager's side of a thumbnailer entry (tests/thumbnailer_run.cpp)
set -eu

cmake=$1 build=$2 source=$3 built_solidforge=$4 built_framepeek=$5 thumbnailer_run=$6

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
destdir=$tmp/dest
prefix=$destdir/opt/solidforge
records=$tmp/records
record() {
    sh "$source/cmake/install_record.sh" "$@"
}

DESTDIR=$destdir "$cmake" --install "$build" --prefix /opt/solidforge --strip >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }
record save "$records" "$prefix" "$destdir" "$build/install_manifest.txt" >"$tmp/save.out" ||
    fail "the install was not recorded"

# Exactly these files, nothing else: no library, header or CMake package.
expected="bin/framepeek
bin/solidforge
share/man/man1/framepeek.1.gz
share/man/man1/solidforge.1.gz
share/thumbnailers/framepeek.thumbnailer"
found=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$found" = "$expected" ] ||
    fail "installed files differ from the expected set:
$found"

for program in solidforge framepeek; do
    [ -x "$prefix/bin/$program" ] || fail "$program is not executable"
    if command -v readelf >/dev/null 2>&1; then
        ! readelf -S "$prefix/bin/$program" | grep -q '\.symtab' || fail "$program is not stripped"
    fi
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
            fail "man $program shows no ten-tooth gear"
    fi
done

# The ten-tooth gear, once with the installed programs and once with the
# built ones, in folders of their own.
tengear() {
    solidforge=$1 framepeek=$2 dir=$3
    mkdir "$dir"
    # Run from inside the folder, so make relative program names absolute.
    case $solidforge in /*) ;; *) solidforge=$PWD/$solidforge ;; esac
    case $framepeek in /*) ;; *) framepeek=$PWD/$framepeek ;; esac
    (cd "$dir" && "$solidforge" gear -w 40 -d 40 -h 10 -t 10 -fv 2 -s 8 >solidforge.out 2>solidforge.err) ||
        fail "$solidforge failed on the ten-tooth gear"
    (cd "$dir" && "$framepeek" -f gear.obj -wire >framepeek.out 2>framepeek.err) ||
        fail "$framepeek failed on the ten-tooth gear"
}
tengear "$prefix/bin/solidforge" "$prefix/bin/framepeek" "$tmp/installed"
tengear "$built_solidforge" "$built_framepeek" "$tmp/built"

cd "$tmp/installed"
[ "$(cat solidforge.out)" = "120 points 240 faces 40,40,10, lead 1" ] ||
    fail "solidforge printed: $(cat solidforge.out)"
[ ! -s solidforge.err ] || fail "solidforge wrote to stderr: $(cat solidforge.err)"
[ "$(grep -c '^v ' gear.obj)" = 120 ] && [ "$(grep -c '^f ' gear.obj)" = 240 ] &&
    [ "$(wc -l <gear.obj)" -eq 360 ] || fail "gear.obj does not hold 120 vertices and 240 faces"
cmp -s gear.obj "$tmp/built/gear.obj" || fail "the installed solidforge wrote another gear.obj"

printf '%s\n' "gear.obj : Rotate Z 45 X 33 Y 0 Type 2" "120 vertices, 240 faces found." >expected.out
cmp -s framepeek.out expected.out || fail "framepeek printed: $(cat framepeek.out)"
[ ! -s framepeek.err ] || fail "framepeek wrote to stderr: $(cat framepeek.err)"
[ "$(wc -c <gear.ppm)" -eq 1440015 ] || fail "gear.ppm is not 1440015 bytes"
printf 'P6\n800 600\n255\n' >header
head -c 15 gear.ppm | cmp -s - header || fail "gear.ppm does not begin with the P6 800 600 255 header"
for file in gear.ppm copygear.obj; do
    cmp -s "$file" "$tmp/built/$file" || fail "the installed framepeek wrote another $file"
done

# The thumbnailer entry as installed, run as a file manager runs it: with
# the installed bin on the PATH, from a folder of its own, on names with
# spaces and quotes, into an output file named as GNOME's factory names it.
# Each size a file manager asks (128, 256, 512, 1024) gives a PNG that fits
# it at the frame's 4:3, on a transparent background, the model filling at
# least 85 % of it, and nothing else is written.
entry=$prefix/share/thumbnailers/framepeek.thumbnailer
cmp -s "$entry" "$source/packaging/framepeek.thumbnailer" || fail "the installed entry is not packaging/framepeek.thumbnailer"
grep -qx 'MimeType=model/obj;model/x-wavefront-obj;model/stl;' "$entry" || fail "the entry's MimeType is $(grep MimeType "$entry")"
mkdir "$tmp/models" "$tmp/thumbs" "$tmp/cwd"
cp "$tmp/installed/gear.obj" "$tmp/models/the gear.obj"
cp "$source/tests/fixtures/house.obj" "$tmp/models/Bob's \"house\".obj"
# A square pyramid four times as tall as it is wide, standing on its base,
# +Y up as modelling tools write it, and the same pyramid +Z up as CAD and
# printers write it: the base's four corners, then the apex.
pyramid() {
    printf 'v %s\nv %s\nv %s\nv %s\nv %s\n' "$1" "$2" "$3" "$4" "$5"
    printf 'f 1 3 2\nf 1 4 3\nf 1 2 5\nf 2 3 5\nf 3 4 5\nf 4 1 5\n'
}
pyramid "0 0 0" "10 0 0" "10 0 10" "0 0 10" "5 40 5" >"$tmp/models/tower-yup.obj"
pyramid "0 0 0" "10 0 0" "10 10 0" "0 10 0" "5 5 40" >"$tmp/models/tower-zup.obj"
(cd "$tmp/models" && "$prefix/bin/solidforge" gear -w 40 -d 40 -h 10 -t 10 -fv 2 -s 8 -o gear.stl >/dev/null) ||
    fail "solidforge wrote no gear.stl"
printf 'ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nend_header\n0\n1\n2\n' >"$tmp/models/points.ply"

# What the file manager gets for INPUT at SIZE into $tmp/got: thumbnailer_run's
# words, or "refused" when the command ended with status 1 and wrote no
# picture.
thumbnail() {
    output="$tmp/thumbs/gnome desktop thumbnailer.png"
    if (cd "$tmp/cwd" && PATH=$prefix/bin:/usr/bin:/bin "$thumbnailer_run" "$entry" "$1" "$output" "$2") \
        >"$tmp/got" 2>"$tmp/run.err"; then
        rm "$output"
    elif grep -q "the command ended with status 1" "$tmp/run.err" && [ ! -e "$output" ]; then
        echo refused >"$tmp/got"
    else
        fail "the thumbnailer entry failed on $1 at $2: $(cat "$tmp/run.err")"
    fi
    left=$(find "$tmp/thumbs" "$tmp/cwd" -mindepth 1)
    [ -z "$left" ] || fail "the thumbnailer left: $left"
}

# WANT is "refused", "SIZE clear empty" (a transparent picture with nothing
# on it), or "SIZE SHAPE": a transparent background, the model filling 85 %
# at least, its box tall or wide ("-" either).
check() {
    name=$1 size=$2 want=$3
    thumbnail "$tmp/models/$name" "$size"
    got=$(cat "$tmp/got")
    case $want in
    refused | *empty)
        [ "$got" = "$want" ] || fail "the thumbnail of $name at $size is $got, not $want" ;;
    *)
        read -r gotsize background word fill shape <"$tmp/got"
        wantsize=${want% *} wantshape=${want#* }
        { [ "$gotsize $background $word" = "$wantsize clear fill" ] && [ "$fill" -ge 85 ] &&
            { [ "$wantshape" = - ] || [ "$shape" = "$wantshape" ]; }; } ||
            fail "the thumbnail of $name at $size is $got, not $want" ;;
    esac
}

# The files the entry reads today, then those whose lines change with work
# under way (flip each as it lands):
# - the Z-up tower lies on its side under the entry's fixed -yup: "wide";
#   once the entry says -up auto it stands: "256x192 tall";
# - an STL file is read as nothing and gives an empty transparent picture;
#   once framepeek reads STL: "256x192 -";
# - a file that is no model gives an empty transparent picture; once -std
#   refuses a file in which nothing is read (exit 1, nothing written):
#   "refused".
while IFS='|' read -r name size want; do
    check "$name" "$size" "$want"
done <<EOF
the gear.obj|128|128x96 -
the gear.obj|256|256x192 -
the gear.obj|512|512x384 -
the gear.obj|1024|800x600 -
Bob's "house".obj|128|128x96 -
Bob's "house".obj|256|256x192 -
Bob's "house".obj|512|512x384 -
Bob's "house".obj|1024|800x600 -
tower-yup.obj|256|256x192 tall
tower-zup.obj|256|256x192 tall
gear.stl|256|256x192 -
points.ply|256|refused
EOF
[ "$(ls "$tmp/models" | wc -l)" -eq 6 ] || fail "the thumbnailer wrote beside the models: $(ls "$tmp/models")"
# Without framepeek on the PATH, a file manager passes the entry by.
if (PATH=/usr/bin:/bin "$thumbnailer_run" "$entry" "$tmp/models/the gear.obj" "$tmp/thumbs/x.png" 128 2>"$tmp/tryexec.err"); then
    fail "the entry ran with framepeek off the PATH"
fi
grep -q "TryExec framepeek is not on the PATH" "$tmp/tryexec.err" || fail "TryExec was not checked: $(cat "$tmp/tryexec.err")"

# A second install, as the package and this test make, rewrites the build's
# install_manifest.txt; the first install's record still names its own files.
other=$tmp/other
"$cmake" --install "$build" --prefix "$other" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "the second cmake --install failed"; }
echo "not ours" >"$prefix/bin/notours"
record remove "$records" "$prefix" >"$tmp/remove.out" 2>&1 || fail "uninstall failed: $(cat "$tmp/remove.out")"
[ "$(cat "$tmp/remove.out")" = "removed 5 files from $prefix" ] || fail "uninstall printed: $(cat "$tmp/remove.out")"
found=$(cd "$prefix" && find . -type f)
[ "$found" = ./bin/notours ] || fail "uninstall left or took other files:
$found"
[ "$(cd "$other" && find . -type f | wc -l)" -eq 5 ] || fail "uninstall took files of the second install"
# The last record gone, so is the folder of records.
[ ! -e "$records" ] || fail "uninstall kept the record or its folder: $(ls -A "$records")"

if record remove "$records" "$prefix" >"$tmp/again.out" 2>&1; then
    fail "a second uninstall succeeded"
fi
[ "$(cat "$tmp/again.out")" = "no install into $prefix is recorded in $records; nothing removed" ] ||
    fail "a second uninstall printed: $(cat "$tmp/again.out")"
[ -f "$prefix/bin/notours" ] || fail "a second uninstall removed a file"
# A manifest that names a file outside the install root is not recorded.
while read -r line reason; do
    printf '%s\n' "$line" >"$tmp/manifest"
    if record save "$records" "$prefix" "$destdir" "$tmp/manifest" >"$tmp/save.out" 2>&1; then
        fail "a manifest naming $line was recorded"
    fi
    [ "$(cat "$tmp/save.out")" = "$tmp/manifest names $destdir$line, $reason $prefix; nothing done" ] ||
        fail "recording $line printed: $(cat "$tmp/save.out")"
    [ -z "$(ls "$records")" ] || fail "a manifest naming $line left a record: $(ls "$records")"
done <<EOF
/opt/solidforge/../../etc/passwd which climbs out of
/opt/solidforgeother/bin/solidforge outside
/opt/bin/solidforge outside
EOF
echo "installed into a temporary DESTDIR and prefix: solidforge framepeek, stripped, manual pages in share/man/man1, the thumbnailer entry in share/thumbnailers, run as a file manager runs it; uninstalled"
