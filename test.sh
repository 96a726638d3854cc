#!/usr/bin/env bash
# Installs what is missing, builds the project with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test with ctest, headless. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
start=$(date +%s)

scripts/install-deps.sh

build="${QUORVEX_TEST_BUILD_DIR:-build-test}"
jobs="${QUORVEX_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEX_SANITIZE=ON -DQUORVEX_TESTS=ON \
      -DQUORVEX_BENCH=ON
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# A Release build of everything, tests and benchmarks included, is compiled too (not run): optimised
# builds warn where the sanitizer build does not, and -Werror makes that a failure.
release="${QUORVEX_RELEASE_BUILD_DIR:-build-release}"
cmake -S . -B "$release" -DCMAKE_BUILD_TYPE=Release -DQUORVEX_SANITIZE=OFF -DQUORVEX_TESTS=ON -DQUORVEX_BENCH=ON
cmake --build "$release" -j "$jobs"

# The decoders of everything that arrives from the network are fuzzed for a bounded time.
if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh
fi

echo "test.sh: all tests passed in $(( $(date +%s) - start )) s"
