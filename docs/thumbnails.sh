#!/bin/sh
# The README's thumbnails: four models from tests/fixtures, drawn at 256
# pixels by the command line of the thumbnailer entry itself
# (packaging/framepeek.thumbnailer), as a file manager runs it. The chest and
# the boat are +Y up, the lamp and solidforge's gear, written as an STL
# file, +Z up.
#
#   docs/thumbnails.sh FRAMEPEEK SOLIDFORGE FOLDER
#
# writes thumb-chest.png, thumb-boat.png, thumb-lamp.png and thumb-gear.png
# into FOLDER; `make thumbnails` writes them into docs/.
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
framepeek=$1
solidforge=$2
out=$(cd "$3" && pwd)
line=$(sed -n 's/^Exec=//p' "$source/packaging/framepeek.thumbnailer")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/tests/fixtures/chest.obj" "$source/tests/fixtures/boat.obj" "$source/tests/fixtures/lamp.obj" "$work/"
(cd "$work" && "$solidforge" gear -w 40 -d 40 -h 10 -t 10 -fv 2 -s 8 -o gear.stl >/dev/null)
for model in chest.obj boat.obj lamp.obj gear.stl; do
    # The entry's words, the program's name first, with the file manager's
    # size, input and output in place of %s, %i and %o.
    set --
    for word in $line; do
        case $word in
        %s) set -- "$@" 256 ;;
        %i) set -- "$@" "$work/$model" ;;
        %o) set -- "$@" "$out/thumb-${model%.*}.png" ;;
        *) set -- "$@" "$word" ;;
        esac
    done
    shift
    (cd "$work" && "$framepeek" "$@")
done
