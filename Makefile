# Thin wrapper over CMake: `make demo` and `make test` do all the set-up.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

SOLIDFORGE = $(CURDIR)/$(BUILD)/solidforge/solidforge
FRAMEPEEK = $(CURDIR)/$(BUILD)/framepeek/framepeek

.PHONY: all build demo test bench install package clean

all: build

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The road example: a ten-tooth gear, written into demo/ and drawn beside it.
demo: build
	mkdir -p demo
	cd demo && $(SOLIDFORGE) gear -w 40 -d 40 -h 10 -t 10 -fv 2 -s 8
	cd demo && $(FRAMEPEEK) -f gear.obj -wire

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Timings against the reference commands on the 20,000-tooth gear and the
# jittered terrain, in a Release build that keeps per-stage timers; not part
# of `make test`. BENCH_FLAGS takes bench/compare's other options, such as
# --file-not-kept.
BENCH_BUILD ?= build-bench
BENCH_ROUNDS ?= 5
BENCH_FLAGS ?=
bench:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DSTAGE_TIMES=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bench/compare $(BENCH_BUILD) --rounds $(BENCH_ROUNDS) $(BENCH_FLAGS)

# The two programs and their manual pages, under $(PREFIX) (and $(DESTDIR)).
PREFIX ?= /usr/local
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the same, written into $(BUILD)/.
package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD) demo
