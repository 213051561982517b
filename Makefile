# Thin wrapper over CMake. `make run` and `make test` work on a fresh Debian
# machine: `make deps` installs whatever of DEB_PACKAGES is missing.

DEB_PACKAGES := cmake make g++ pkg-config qtbase5-dev libqt5xmlpatterns5-dev \
	libboost-dev thrift-compiler libthrift-dev flex bison zlib1g-dev \
	libgtest-dev libgmock-dev libbenchmark-dev poppler-utils gcc lld
# Fonts, so that the editor's windows draw their texts on the offscreen
# platform (the screenshots its tests keep).
DEB_PACKAGES += fonts-dejavu-core

# The fuzz targets also need clang and its libFuzzer runtime.
FUZZ_PACKAGES := clang libclang-rt-14-dev

BUILD_DIR ?= build
BUILD_TYPE ?= Release
SANITIZE ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = "0" ] || echo sudo)
CLI := $(BUILD_DIR)/app/palpix-configurator-cli
EXAMPLE := examples/example.kvpalpix

all: build

.PHONY: deps deps-fuzz configure build run test bench fuzz clean

# Only the missing packages are installed: a machine that has them all does
# no network work.
define install_missing
	@missing=""; \
	for p in $(1); do \
		dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "Installing:$$missing"; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install_missing,$(DEB_PACKAGES))

deps-fuzz: deps
	$(call install_missing,$(FUZZ_PACKAGES))

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKV_SANITIZE=$(SANITIZE) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@out=$$(mktemp -d); cp $(EXAMPLE) $$out/; \
	$(CLI) --config $$out/$(notdir $(EXAMPLE)) --output-dir $$out/GeneratedSource; rc=$$?; \
	echo "--- written to $$out:"; find $$out -type f | sort; \
	for f in $$out/GeneratedSource/*; do echo "--- $$f"; head -n 40 $$f; done; exit $$rc

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench:
	$(MAKE) build BUILD_DIR=build-bench CMAKE_ARGS="-DKV_BUILD_BENCH=ON -DKV_BUILD_TESTS=OFF"
	@for b in build-bench/bench/*_bench; do [ -x $$b ] && $$b; done
	bench/run_vs_floor build-bench

# Fuzzers: libraries are instrumented for coverage and sanitizers too, then
# each build-fuzz/fuzz/NAME_fuzz runs FUZZ_SECONDS with its corpus in
# build-fuzz/corpus/NAME, seeded from tests/data/NAME/fuzz_seeds and
# tests/data/NAME/fuzz_found when present (both replayed by `make test`);
# a crash or sanitizer report stops `make fuzz`, its input in build-fuzz/artifacts.
FUZZ_SECONDS ?= 600
FUZZ_FLAGS := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
fuzz: deps-fuzz
	@command -v clang++ >/dev/null || { echo "clang++ not found: no fuzz targets built"; exit 0; }; \
	$(MAKE) build BUILD_DIR=build-fuzz BUILD_TYPE=Debug CMAKE_ARGS="-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKV_BUILD_FUZZ=ON -DKV_BUILD_TESTS=OFF '-DCMAKE_C_FLAGS=$(FUZZ_FLAGS)' '-DCMAKE_CXX_FLAGS=$(FUZZ_FLAGS)'"
	@set -e; for f in build-fuzz/fuzz/*_fuzz; do \
		[ -x $$f ] || continue; \
		name=$$(basename $$f _fuzz); corpus=build-fuzz/corpus/$$name; mkdir -p $$corpus; \
		seeds=""; for d in fuzz_seeds fuzz_found; do \
			if [ -d tests/data/$$name/$$d ]; then seeds="$$seeds tests/data/$$name/$$d"; fi; done; \
		echo "--- $$f for $(FUZZ_SECONDS) s"; \
		mkdir -p build-fuzz/artifacts; \
		$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=build-fuzz/artifacts/$$name- $$corpus $$seeds; \
	done

clean:
	rm -rf build build-ci build-bench build-fuzz
