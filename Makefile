# Thin wrapper over CMake. `make run` and `make test` work on a fresh Debian
# machine: `make deps` installs whatever of DEB_PACKAGES is missing.

DEB_PACKAGES := cmake make g++ pkg-config qtbase5-dev libqt5xmlpatterns5-dev \
	libboost-dev thrift-compiler libthrift-dev flex bison zlib1g-dev \
	libgtest-dev libgmock-dev libbenchmark-dev poppler-utils gcc

BUILD_DIR ?= build
BUILD_TYPE ?= Release
SANITIZE ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = "0" ] || echo sudo)
CLI := $(BUILD_DIR)/app/palpix-configurator-cli
EXAMPLE := examples/example.kvpalpix

.PHONY: deps configure build run test bench fuzz clean

deps:
	@missing=""; \
	for p in $(DEB_PACKAGES); do \
		dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "Installing:$$missing"; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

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

fuzz:
	$(MAKE) build BUILD_DIR=build-fuzz BUILD_TYPE=Debug CMAKE_ARGS="-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKV_BUILD_FUZZ=ON -DKV_BUILD_TESTS=OFF"

clean:
	rm -rf build build-ci build-bench build-fuzz
