# Thin wrapper over CMake: `make demo` and `make test` do all the set-up.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

SOLIDFORGE = $(CURDIR)/$(BUILD)/solidforge/solidforge
FRAMEPEEK = $(CURDIR)/$(BUILD)/framepeek/framepeek

.PHONY: all build demo test install package clean

all: build

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The road example: a ten-tooth gear, written into demo/.
demo: build
	mkdir -p demo
	cd demo && $(SOLIDFORGE) gear -w 40 -d 40 -h 10 -t 10 -fv 2 -s 8

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The two programs and their manual pages, under $(PREFIX) (and $(DESTDIR)).
PREFIX ?= /usr/local
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the same, written into $(BUILD)/.
package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD) demo
