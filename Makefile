# The two commands of the README, plus install, the benchmarks and formatting.
.PHONY: run test stress bench deps format install

BUILD_DIR ?= build
# `make install PREFIX=/usr DESTDIR=/tmp/stage` stages a system install.
PREFIX ?= /usr/local

deps:
	scripts/install-deps

run: deps
	scripts/build.sh $(BUILD_DIR)
	scripts/run.sh $(BUILD_DIR)

install: deps
	scripts/build.sh $(BUILD_DIR)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)" --strip

test: deps
	scripts/test-all.sh

# Long crash runs (1,000 SIGKILLs each) and minutes of fuzzing; STRESS_FUZZ_SECONDS
# sets the time per fuzz target.
stress: deps
	scripts/stress.sh $(BUILD_DIR)

bench:
	VANTELO_BENCH=1 scripts/install-deps
	scripts/bench.sh

format:
	git ls-files '*.cpp' '*.hpp' '*.h' | xargs clang-format -i
	cd ui && npx prettier --write .
