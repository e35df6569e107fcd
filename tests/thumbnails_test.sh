#!/bin/sh
# The README's thumbnails in docs/ are what the build draws: docs/thumbnails.sh
# run again into a temporary folder writes the same bytes.
#   thumbnails_test.sh SOURCE FRAMEPEEK SOLIDFORGE
set -eu
source=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sh "$source/docs/thumbnails.sh" "$2" "$3" "$tmp"
status=0
for name in thumb-chest.png thumb-boat.png thumb-lamp.png thumb-gear.png; do
    if ! cmp -s "$tmp/$name" "$source/docs/$name"; then
        echo "FAIL: docs/$name is not what the build draws; make thumbnails draws it again" >&2
        status=1
    fi
done
exit $status
