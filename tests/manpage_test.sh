#!/bin/sh
# Formats a manual page with every groff warning turned on, once for the
# default device and once for the terminal (as man shows it); any warning or
# error fails the test.
#
# manpage_test.sh GROFF PAGE
set -u

groff=$1 page=$2
status=0
for device in ps utf8; do
    out=$("$groff" -ww -man -T$device -z "$page" 2>&1) || status=1
    if [ -n "$out" ]; then
        echo "groff -ww -man -T$device -z $page:"
        echo "$out"
        status=1
    fi
done
exit $status
