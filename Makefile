# Thin wrapper over CMake: `make demo` and `make test` do all the set-up.
#
# Two build trees. $(RELEASE_BUILD) holds the two programs and their manual
# pages alone, in a Release build: `make`, `make demo`, `make install` and
# `make package` use it, and it needs no test library. $(BUILD) holds the
# programs with their tests and benchmarks, for `make test`.
BUILD ?= build
RELEASE_BUILD ?= build-release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PACKAGE_LIST ?= packages

# cmake --build runs make once per folder, and each would announce it.
MAKEFLAGS += --no-print-directory

SOLIDFORGE = $(CURDIR)/$(RELEASE_BUILD)/solidforge/solidforge
FRAMEPEEK = $(CURDIR)/$(RELEASE_BUILD)/framepeek/framepeek

.PHONY: all programs required-packages build demo thumbnails test bench install uninstall package clean

all: programs

programs:
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# Before the test tree is configured, the required packages of $(PACKAGE_LIST)
# that dpkg lacks: root gets them installed, as .ci/run does; anyone else is
# stopped by one line that names them ($(error) prints no other).
required-packages:
	$(eval MISSING := $(shell sh cmake/missing_packages.sh $(PACKAGE_LIST) required))
	$(if $(MISSING),$(if $(filter 0,$(shell id -u)),,$(error make test needs the Debian packages $(MISSING): sudo apt-get install $(MISSING))))
	$(if $(MISSING),apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $(MISSING))

build: required-packages
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# A ten-tooth gear, written into demo/ and drawn beside it.
demo: programs
	mkdir -p demo
	cd demo && $(SOLIDFORGE) gear -w 40 -d 40 -h 10 -t 10 -fv 2 -s 8
	cd demo && $(FRAMEPEEK) -f gear.obj -wire

# The README's thumbnails, drawn again into docs/ by the thumbnailer
# entry's own command line (docs/thumbnails.sh).
thumbnails: programs
	sh docs/thumbnails.sh $(FRAMEPEEK) $(SOLIDFORGE) docs

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Timings against the reference commands on the 20,000-tooth gear and the
# jittered terrain, then the shaded view's worst cases against their goals
# (bench/shadeworst), in a Release build that keeps per-stage timers; not part
# of `make test`. Beside it the same build with every fast path's plain twin
# in its place (PLAIN_PATHS), timed in the same rounds, for each program's
# fast/plain ratio; BENCH_PLAIN_BUILD= (empty) leaves it out. BENCH_FLAGS
# takes bench/compare's other options, such as --file-kept.
BENCH_BUILD ?= build-bench
BENCH_PLAIN_BUILD ?= build-bench-plain
BENCH_ROUNDS ?= 5
BENCH_FLAGS ?=
bench:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DSTAGE_TIMES=ON -DBUILD_TESTING=OFF -DPLAIN_PATHS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(if $(BENCH_PLAIN_BUILD),cmake -S . -B $(BENCH_PLAIN_BUILD) -DCMAKE_BUILD_TYPE=Release -DSTAGE_TIMES=ON -DBUILD_TESTING=OFF -DPLAIN_PATHS=ON)
	$(if $(BENCH_PLAIN_BUILD),cmake --build $(BENCH_PLAIN_BUILD) -j $(JOBS) --target solidforge framepeek)
	bench/compare $(BENCH_BUILD) --rounds $(BENCH_ROUNDS) $(if $(BENCH_PLAIN_BUILD),--plain $(BENCH_PLAIN_BUILD)) $(BENCH_FLAGS)
	bench/shadeworst $(BENCH_BUILD)

# The two programs, stripped, and their manual pages, under $(PREFIX) (and
# $(DESTDIR)). What went where is kept in $(RECORDS), one file per
# DESTDIR + PREFIX, for `make uninstall`: the build trees' own
# install_manifest.txt is rewritten by every later install, by the tests' and
# cpack's as well.
PREFIX ?= /usr/local
RECORDS = $(CURDIR)/installed
ABS_DESTDIR = $(if $(DESTDIR),$(abspath $(DESTDIR)))
INSTALL_ROOT = $(abspath $(ABS_DESTDIR)/$(abspath $(PREFIX)))
install: programs
	DESTDIR=$(ABS_DESTDIR) cmake --install $(RELEASE_BUILD) --prefix $(abspath $(PREFIX)) --strip
	sh cmake/install_record.sh save $(RECORDS) $(INSTALL_ROOT) "$(ABS_DESTDIR)" $(RELEASE_BUILD)/install_manifest.txt

# Removes exactly the files that the last `make install` into the same
# DESTDIR + PREFIX put there, whatever ran since.
uninstall:
	sh cmake/install_record.sh remove $(RECORDS) $(INSTALL_ROOT)

# A Debian package of the same, written into $(RELEASE_BUILD)/.
package: programs
	cmake --build $(RELEASE_BUILD) --target package

# The records of installs stay: they describe the system, not a build.
clean:
	rm -rf $(BUILD) $(RELEASE_BUILD) demo
