#!/bin/sh
# Prints, on one line, the packages of one line of the package list that
# dpkg does not report as installed. Prints nothing where dpkg-query is not
# there (not a Debian system): CMake then says itself what it cannot find.
#
# missing_packages.sh LIST KIND
#   LIST  the package list (lines "KIND: package ...")
#   KIND  required or optional
set -eu

list=$1 kind=$2

command -v dpkg-query >/dev/null 2>&1 || exit 0
missing=
for package in $(sed -n "s/^$kind://p" "$list"); do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing="$missing $package"
done
echo $missing
