# Two commands a newcomer needs:  make run  (build and start the tool)  and  make test.
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?=

.PHONY: all build run test test-asan test-fuzz deps clean

all: build

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	scripts/run-tarv $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 900

# Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DTARV_SANITIZE=ON -DTARV_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && ctest --output-on-failure -L unit

# The key file reader under libFuzzer for a bounded time (needs clang and libFuzzer).
FUZZ_BUILD ?= build-fuzz
test-fuzz:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTARV_BUILD_FUZZERS=ON -DTARV_BUILD_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) --target fuzz_key_file
	cd $(FUZZ_BUILD) && ctest --output-on-failure -L fuzz

# What a fresh Debian machine lacks for building and testing (as root, or with sudo).
deps:
	scripts/install-deps

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
