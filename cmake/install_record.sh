#!/bin/sh
# The record of an install, kept apart from the build trees so that later
# installs (the tests', cpack's) cannot rewrite it: one file per install root
# (DESTDIR + PREFIX) in the records folder, listing every file the install
# wrote there by its full path.
#
# install_record.sh save RECORDS ROOT DESTDIR MANIFEST
#   after `cmake --install`: records the files of MANIFEST (cmake's
#   install_manifest.txt, whose paths leave DESTDIR out) as installed in ROOT
# install_record.sh remove RECORDS ROOT
#   removes the files recorded for ROOT, then the record; directories stay,
#   since others may have put them there first
set -eu

fail() {
    echo "$*" >&2
    exit 1
}

# "/tmp/x" is kept in "_tmp_x"; "%" and "_" are escaped first, so that no two
# roots share a record.
record_of() {
    printf '%s/%s\n' "$1" "$(printf '%s' "$2" | sed 's/%/%25/g; s/_/%5F/g; s|/|_|g')"
}

# Every recorded path must lie inside the root: a list that names anything
# else was not made by an install into it, and nothing of it is recorded or
# removed. WHAT names the list in the message.
check_inside() {
    inside=${1%/} file=$2 what=$3
    while IFS= read -r path; do
        case $path in
        */../* | */..) fail "$what names $path, which climbs out of $1; nothing done" ;;
        "$inside"/*) ;;
        *) fail "$what names $path, outside $1; nothing done" ;;
        esac
    done <"$file"
}

save() {
    records=$1 root=$2 destdir=$3 manifest=$4
    [ -f "$manifest" ] || fail "no $manifest: nothing was installed"
    mkdir -p "$records"
    record=$(record_of "$records" "$root")
    # cmake ends the manifest without a newline; the record ends every line.
    DESTDIR=$destdir awk '{ path = ENVIRON["DESTDIR"] $0; gsub(/\/+/, "/", path); print path }' \
        "$manifest" >"$record.new"
    (check_inside "$root" "$record.new" "$manifest") || { rm -f "$record.new"; exit 1; }
    mv "$record.new" "$record"
    echo "$(wc -l <"$record") files installed into $root, listed in $record for make uninstall"
}

remove() {
    records=$1 root=$2
    record=$(record_of "$records" "$root")
    [ -f "$record" ] || fail "no install into $root is recorded in $records; nothing removed"
    check_inside "$root" "$record" "the record $record"
    removed=0 gone=0 kept=0
    while IFS= read -r path; do
        if [ ! -e "$path" ] && [ ! -L "$path" ]; then
            gone=$((gone + 1))
        elif [ ! -d "$path" ] && rm -f "$path"; then
            removed=$((removed + 1))
        else
            kept=$((kept + 1))
        fi
    done <"$record"
    [ "$kept" -eq 0 ] || fail "$kept recorded files in $root could not be removed; the record $record stays"
    rm -f "$record"
    rmdir "$records" 2>/dev/null || true
    echo "removed $removed files from $root$([ "$gone" -eq 0 ] || echo ", $gone were gone already")"
}

command=$1
shift
case $command in
save) save "$@" ;;
remove) remove "$@" ;;
*) fail "install_record.sh: unknown command $command" ;;
esac
