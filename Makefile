# The two commands of the README, plus the benchmarks.
.PHONY: run test bench deps format

BUILD_DIR ?= build

deps:
	scripts/install-deps

run: deps
	scripts/build.sh $(BUILD_DIR)
	scripts/run.sh $(BUILD_DIR)

test: deps
	scripts/test-all.sh

bench:
	VANTELO_BENCH=1 scripts/install-deps
	scripts/bench.sh

format:
	git ls-files '*.cpp' '*.hpp' '*.h' | xargs clang-format -i
	cd ui && npx prettier --write .
