# Top-level driver of the two build trees (x64: program, tools, tests and the
# x64 Menuglot the tests run; x86: the shipped Menuglot) and of the staging in dist/.
# make SIGN_PFX=<PKCS#12 file> SIGN_PASS_FILE=<file holding its password>
# also builds a signed release in RELEASE_DIR (release/<version>), a folder
# no other target touches; SIGN_TS_URL='<url> [<url>...]' adds an RFC 3161
# time stamp to every signature (see scripts/package.sh).
BUILD   := build
X64     := $(BUILD)/x64
X86     := $(BUILD)/x86
DIST    := dist
VERSION := $(shell setup/make-msi.sh --version)
RELEASE_DIR ?= release/$(VERSION)
JOBS    ?= $(shell nproc)
PREFIX  := $(X64)/wineprefix
# 32-bit Wine and qemu-i386, unpacked into the x86 tree, and its own prefix.
RUNTIME32 := $(X86)/runtime
PREFIX32  := $(X86)/wineprefix
# Extra CMake options for both trees (the second build of `make reproducible`
# leaves the tests out).
CMAKE_ARGS ?=
# Tools that stamp a date take the last commit's instead of the clock's.
export SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 0)

.PHONY: all deps signing-settings build stage package runtime32 test test-x86 demo bench reproducible check-release clean

all: deps build stage package

deps:
	@scripts/deps.sh

$(X64)/CMakeCache.txt:
	cmake -S . -B $(X64) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x64.cmake $(CMAKE_ARGS)
$(X86)/CMakeCache.txt:
	cmake -S . -B $(X86) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86.cmake $(CMAKE_ARGS)

# The signing settings package.sh reads; a signed build whose settings it
# refuses stops before anything is built or staged.
SIGN_ENV = SIGN_PFX="$(SIGN_PFX)" SIGN_PASS_FILE="$(SIGN_PASS_FILE)" SIGN_TS_URL="$(SIGN_TS_URL)" \
  SIGN_TS_TRIES="$(SIGN_TS_TRIES)" SIGN_TS_WAIT="$(SIGN_TS_WAIT)" SIGN_TS_CA="$(SIGN_TS_CA)"
signing-settings:
	@$(SIGN_ENV) scripts/package.sh --check "$(RELEASE_DIR)"

# The x86 tree first: the x64 tree's test packages carry its binaries, and
# configuring the x64 tree needs them.
build: signing-settings $(X86)/CMakeCache.txt
	cmake --build $(X86) -j $(JOBS)
	@$(MAKE) --no-print-directory $(X64)/CMakeCache.txt
	cmake --build $(X64) -j $(JOBS)

stage: build
	@scripts/stage.sh $(X64) $(X86) $(DIST)

package: stage
	@$(SIGN_ENV) scripts/package.sh $(X64) $(X86) $(DIST) "$(RELEASE_DIR)"

runtime32:
	@scripts/x86-runtime.sh $(RUNTIME32)

# Both suites run, whatever the first one's outcome, each TEST_JOBS tests at
# a time (tests that share a prefix's state take its lock; see tests/CMakeLists.txt).
# ARGS: more ctest arguments for both, e.g. make test ARGS='-R dialog'
TEST_JOBS ?= 2
test: all runtime32
	scripts/wine-session.sh $(PREFIX) ctest --test-dir $(X64) -j $(TEST_JOBS) --output-on-failure --timeout 600 $(ARGS); x64=$$?; \
	scripts/x86-session.sh $(RUNTIME32) $(PREFIX32) ctest --test-dir $(X86) -j $(TEST_JOBS) --output-on-failure --timeout 600 $(ARGS); x86=$$?; \
	[ $$x64 -eq 0 ] && [ $$x86 -eq 0 ]

test-x86: all runtime32
	scripts/x86-session.sh $(RUNTIME32) $(PREFIX32) ctest --test-dir $(X86) -j $(TEST_JOBS) --output-on-failure --timeout 600 $(ARGS)

demo: all runtime32
	scripts/demo.sh $(X64) $(DIST) $(RUNTIME32)

bench: all
	scripts/wine-session.sh $(PREFIX) scripts/bench.sh $(X64) $(DIST)

# A second build of the same sources in a scratch folder, compared file by
# file with dist/.
reproducible: all
	scripts/reproducible.sh $(DIST)

# A signed, time-stamped release (RELEASE=<folder or package>, by default
# RELEASE_DIR) checked as a verifier does, against the issuer's certificate
# CA=<pem> and the time-stamp authority's TSA_CA=<pem>, and against this
# commit's build.
RELEASE ?= $(RELEASE_DIR)
check-release: all
	scripts/check-release.sh "$(RELEASE)" "$(CA)" "$(TSA_CA)" $(X64) $(X86)

# Releases are left alone.
clean:
	rm -rf $(BUILD) $(DIST)
