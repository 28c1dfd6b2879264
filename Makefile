# The two set-up commands of the README, plus conveniences for developers.
PRESET ?= dev
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: run test deps build bench asan-test package clean

run: build
	$(BUILD_DIR)/app/fenn-orra

test: build
	ctest --preset $(PRESET) -j $(JOBS)

deps:
	bash scripts/install-deps.sh

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

bench:
	$(MAKE) build PRESET=release
	bash bench/run.sh build/release

asan-test:
	$(MAKE) test PRESET=asan

# The Debian package of the programs, written to this folder: fenn-orra_VERSION_ARCH.deb.
package:
	$(MAKE) build PRESET=package
	cd build/package && cpack
	cp build/package/fenn-orra_*.deb .

clean:
	rm -rf build
