#!/usr/bin/env bash
# Installs what is missing, builds the project with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test with ctest, headless; then the Release build and the end-to-end run of the program on it, the
# trade client's scenario tests under ThreadSanitizer and the fuzzing. Exits non-zero when anything fails.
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

# The real program end to end on a virtual X display, run by ./run.sh from that Release build as it is
# (nothing is configured or built again): two starts on one day, trading from the windows, Files -> Reset.
QUORVEX_RUN_BUILD_DIR="$release" QUORVEX_RUN_NO_BUILD=1 scripts/e2e-xvfb.sh

# The trade client's scenario tests once more under ThreadSanitizer, in a build of their own that compiles
# only what they need: a window's thread reads the caches while the network thread fills them.
tsan="${QUORVEX_TSAN_BUILD_DIR:-build-tsan}"
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEX_TSAN=ON -DQUORVEX_SANITIZE=OFF -DQUORVEX_TESTS=ON \
      -DQUORVEX_BENCH=OFF
cmake --build "$tsan" -j "$jobs" --target tst_tradeclient_scenarios template_Quorvex_dat template_NimbalConfig_dat
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" \
  ctest --test-dir "$tsan" -R '^tst_tradeclient_scenarios$' --output-on-failure

# The decoders of everything that arrives from the network are fuzzed for a bounded time
# (QUORVEX_SKIP_FUZZ=1 leaves it out, for a check of a change that does not touch them).
if [ -x scripts/fuzz.sh ] && [ "${QUORVEX_SKIP_FUZZ:-0}" != 1 ]; then
  scripts/fuzz.sh
fi

echo "test.sh: all tests passed in $(( $(date +%s) - start )) s"
