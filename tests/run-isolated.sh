#!/usr/bin/env bash
# Runs one test executable in a sandbox of its own: a fresh temporary HOME, XDG data, config and cache
# folders and working folder, removed afterwards. Sanitizer settings are shared by every test.
set -u
exe="$1"; shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
box="$(mktemp -d "${TMPDIR:-/tmp}/quorvex-test.XXXXXX")"
mkdir -p "$box/home" "$box/data" "$box/config" "$box/cache" "$box/work" "$box/runtime"
chmod 700 "$box/runtime"
export HOME="$box/home"
export XDG_DATA_HOME="$box/data"
export XDG_CONFIG_HOME="$box/config"
export XDG_CACHE_HOME="$box/cache"
export XDG_RUNTIME_DIR="$box/runtime"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=0}"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$box/work"
"$exe" "$@"
rc=$?
cd /
rm -rf "$box"
exit $rc
