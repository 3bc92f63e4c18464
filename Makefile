# Entry points for people and CI. Everything else is plain CMake.
#   make run    set up, build the utility and cv-dev, start the utility in the sandbox
#   make test   set up, build and run every test
#   make fuzz   build the libFuzzer targets into build-fuzz/ and run each for
#               FUZZ_SECONDS (default 60); a finding lands in build-fuzz/crashes/
# Options: SANDBOX=0 (run against the real system), CMAKE_ARGS=... (extra
# configure arguments, e.g. -DCORVANTIS_EDITION=Dymo), PRESET=sanitize.

PRESET ?= default
SANDBOX ?= 1
CMAKE_ARGS ?=
BUILD_DIR := $(if $(filter default,$(PRESET)),build,build-$(PRESET))
BIN := $(BUILD_DIR)/bundle/bin

FUZZ_SECONDS ?= 60

.PHONY: all deps configure build build-app run test bench fuzz clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/CMakeCache.txt ] || [ -n "$(CMAKE_ARGS)" ]; then \
	  cmake --preset $(PRESET) $(CMAKE_ARGS); fi

build: configure
	cmake --build --preset $(PRESET)

# Only what `make run` starts: the utility, cv-dev and the bundle's resources,
# not the test programs.
build-app: configure
	cmake --build --preset $(PRESET) --target corvantis-utility cv-dev

run: build-app
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ "$$QT_QPA_PLATFORM" != "offscreen" ]; then \
	  echo "No display found. Run the utility in a virtual display instead:"; \
	  echo "    xvfb-run -a make run"; \
	  exit 1; fi
ifeq ($(SANDBOX),0)
	$(BIN)/corvantis-utility
else
	$(BIN)/cv-dev sandbox -- $(BIN)/corvantis-utility
endif

test: build
	ctest --preset $(PRESET)

# Runs every benchmark program; the build's folders of the same prefix
# (bench_*_autogen) are skipped.
RUN_BENCHMARKS = for b in $(BUILD_DIR)/bench/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b"; fi; done; true

bench: build
	@$(RUN_BENCHMARKS)

fuzz: deps
	@if [ ! -f build-fuzz/CMakeCache.txt ]; then cmake --preset fuzz; fi
	cmake --build --preset fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run-fuzzers build-fuzz

clean:
	rm -rf $(BUILD_DIR)
