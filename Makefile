# Two commands a newcomer needs:  make run  (build and start the tool)  and  make test.
# Each first installs, from Debian's packages, what it needs and is missing (nothing, and
# no question asked, when all is there).
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?=

.PHONY: all build run test test-asan test-fuzz test-minimal deb deps clean

all: build

# The developers' build: the tool with its tests and benchmarks.
$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DBUILD_TESTING=ON -DTARV_BUILD_BENCHMARKS=ON $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD)

# The tool and plvkey only; a build tree that `make test` has not set up yet is made
# without the tests, so that running needs no test library.
run:
	scripts/install-deps run
	[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DBUILD_TESTING=OFF -DTARV_BUILD_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target tarv plvkey
	scripts/run-tarv $(BUILD)

# CTest runs TEST_JOBS tests at once (the processors there are, at most 8: the end-to-end
# tests each drive terminals and X servers), then the skipped tests are listed with why.
TEST_JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 4); [ "$$n" -gt 8 ] && n=8; echo $$n)
test:
	scripts/install-deps test
	cmake -S . -B $(BUILD) -G Ninja -DBUILD_TESTING=ON -DTARV_BUILD_BENCHMARKS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)
	cd $(BUILD) && { status=0; \
	  ctest --output-on-failure --timeout 900 -j $(TEST_JOBS) \
	    --output-junit test-results.xml --test-output-size-passed 1048576 || status=$$?; \
	  python3 $(CURDIR)/tests/tools/skip_summary.py test-results.xml; exit $$status; }

# Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan:
	scripts/install-deps test
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DTARV_SANITIZE=ON -DBUILD_TESTING=ON -DTARV_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(TEST_JOBS) -L unit

# The key file reader, the disk image readers, the terminal input and the emulators' config
# files under libFuzzer, each for a bounded time (needs clang and libFuzzer).
FUZZ_BUILD ?= build-fuzz
test-fuzz:
	scripts/install-deps all
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTARV_BUILD_FUZZERS=ON -DBUILD_TESTING=ON -DTARV_BUILD_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) --target fuzz_key_file fuzz_disk_image fuzz_terminal_input fuzz_emulator_config
	cd $(FUZZ_BUILD) && ctest --output-on-failure -L fuzz

# The tool alone, as a packager builds it: configured with no test or benchmark library to
# be found, built, and installed into a scratch directory.
MINIMAL_BUILD ?= build-minimal
test-minimal:
	rm -rf $(MINIMAL_BUILD)
	cmake -S . -B $(MINIMAL_BUILD) -G Ninja -DBUILD_TESTING=OFF -DTARV_BUILD_BENCHMARKS=OFF \
	  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
	cmake --build $(MINIMAL_BUILD)
	cmake --install $(MINIMAL_BUILD) --prefix $(CURDIR)/$(MINIMAL_BUILD)/installed
	$(MINIMAL_BUILD)/installed/bin/plvkey --version
	test -x $(MINIMAL_BUILD)/installed/bin/tarv

# The Debian package, in $(DEB_BUILD)/package/, of a build of the tool alone, checked by
# lintian: it needs neither the tests' libraries nor their terminals.
DEB_BUILD ?= build-deb
deb:
	scripts/install-deps deb
	cmake -S . -B $(DEB_BUILD) -G Ninja -DBUILD_TESTING=OFF -DTARV_BUILD_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(DEB_BUILD)
	rm -rf $(DEB_BUILD)/package
	cd $(DEB_BUILD) && cpack -G DEB -B package
	lintian --display-info --fail-on error,warning $(DEB_BUILD)/package/*.deb

# Everything a fresh Debian machine lacks for building, testing and fuzzing (as root, or
# with sudo).
deps:
	scripts/install-deps all

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(MINIMAL_BUILD) $(DEB_BUILD)
