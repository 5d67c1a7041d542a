# make run    builds the calculator and starts it
# make test   builds everything and runs every test
# make bench  builds and runs the benchmarks
# make install  builds and installs nbl, nbl-batch and their manual pages under PREFIX
#               (default /usr/local), staged under DESTDIR when it is set
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench install clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/nbl

# The tests run twice: on the normal build, and on a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, where any finding fails.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DNBL_SANITIZE=ON >/dev/null
	cmake --build $(BUILD)-asan -j $(JOBS)
	ctest --test-dir $(BUILD)-asan --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DNBL_BENCH=ON -DNBL_TESTS=OFF >/dev/null
	cmake --build $(BUILD)-bench -j $(JOBS)
	for b in $(BUILD)-bench/bench_*; do $$b; done

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan
