#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs each for a bounded time
# (about 60 seconds in all) under AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero when a
# target crashes, reports a sanitizer error or cannot be built.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build="${QUORVEX_FUZZ_BUILD_DIR:-build-fuzz}"
jobs="${QUORVEX_JOBS:-$(nproc)}"
total_seconds="${QUORVEX_FUZZ_SECONDS:-60}"
targets=(fuzz_wire_decoders)

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEX_FUZZ=ON \
    -DQUORVEX_TESTS=OFF -DQUORVEX_BENCH=OFF -DQUORVEX_SANITIZE=OFF
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

per_target=$(( total_seconds / ${#targets[@]} ))
work="$(mktemp -d "${TMPDIR:-/tmp}/quorvex-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus"
  echo "fuzz.sh: running $target for $per_target s"
  # Crash reproducers land in the work folder and are printed by libFuzzer on failure.
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$build/bin/$target" -max_total_time="$per_target" -max_len=8196 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/$target/" "$work/$target/corpus"
done
echo "fuzz.sh: no crash in ${#targets[@]} target(s)"
