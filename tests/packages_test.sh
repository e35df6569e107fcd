#!/bin/sh
# What `make test` does before the test build when required packages are
# missing, with dpkg-query, id and apt-get replaced by stand-ins: root gets the
# missing packages of the package list installed, anyone else one line that
# names them; packages that are there, or only optional, change nothing.
#
# packages_test.sh MAKE SOURCE_DIR
set -eu

make=$1 source=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
# Every package is installed but those in $NOT_INSTALLED.
cat >"$tmp/bin/dpkg-query" <<'EOF'
#!/bin/sh
for package; do :; done
case " $NOT_INSTALLED " in *" $package "*) exit 1 ;; esac
printf 'install ok installed'
EOF
printf '#!/bin/sh\necho "$FAKE_UID"\n' >"$tmp/bin/id"
printf '#!/bin/sh\necho "apt-get $*" >>"$APT_LOG"\n' >"$tmp/bin/apt-get"
chmod +x "$tmp/bin/dpkg-query" "$tmp/bin/id" "$tmp/bin/apt-get"

# One case: the packages not installed, the user id, the status expected of
# make, then what make prints and what apt-get is asked, one line each.
check() {
    not_installed=$1 uid=$2 status=$3 printed=$4 asked=$5
    : >"$tmp/apt.log"
    actual=0
    PATH=$tmp/bin:$PATH NOT_INSTALLED=$not_installed FAKE_UID=$uid APT_LOG=$tmp/apt.log \
        MAKEFLAGS= MAKELEVEL= "$make" -s -C "$source" required-packages >"$tmp/out" 2>&1 || actual=$?
    # make's own prefix carries the line number of the Makefile.
    sed 's/^Makefile:[0-9]*: //' "$tmp/out" >"$tmp/printed"
    case="[$not_installed] as uid $uid"
    [ $((actual != 0)) -eq $((status != 0)) ] || fail "$case: make exited $actual"
    [ "$(cat "$tmp/printed")" = "$printed" ] || fail "$case: make printed: $(cat "$tmp/out")"
    [ "$(tr '\n' ';' <"$tmp/apt.log")" = "$asked" ] || fail "$case: apt-get was asked: $(cat "$tmp/apt.log")"
}

check "" 1000 0 "" ""
check "groff clang" 1000 0 "" ""
check "libgtest-dev" 1000 1 \
    "*** make test needs the Debian packages libgtest-dev: sudo apt-get install libgtest-dev.  Stop." ""
check "libbenchmark-dev groff libgtest-dev" 1000 1 \
    "*** make test needs the Debian packages libgtest-dev libbenchmark-dev: sudo apt-get install libgtest-dev libbenchmark-dev.  Stop." ""
check "libgtest-dev libbenchmark-dev" 0 0 "" \
    "apt-get update -qq;apt-get install -y -qq libgtest-dev libbenchmark-dev;"
check "cmake" 0 0 "" "apt-get update -qq;apt-get install -y -qq cmake;"
echo "missing packages named in one line, or installed as root"
