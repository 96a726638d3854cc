#!/usr/bin/env bash
# Installs what is missing, builds the program (Release), starts the simulated trading server quorvex-sim on
# 127.0.0.1:7200 in the background and opens Quorvex; the simulator stops when Quorvex has ended, and every
# Quorvex it restarted (Files -> Reset, a new trade date) too. Log on as demo with the password demo123.
# Arguments go to Quorvex (for instance -Udemo -P, with the password on standard input).
#
# QUORVEX_RUN_BUILD_DIR names the build folder (default build/); QUORVEX_RUN_NO_BUILD=1 runs the programs
# already built there and installs and builds nothing (the end-to-end run of ./test.sh does so).
# QUORVEX_SIM_OPTIONS holds more options of the simulator, split at blanks (the end-to-end run asks for a
# calmer market with --rate, so that its mouse moves over the ladder meet the rows they aimed at).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

host=127.0.0.1
port=7200
build="${QUORVEX_RUN_BUILD_DIR:-build}"
jobs="${QUORVEX_JOBS:-$(nproc)}"

say() { echo "run.sh: $*"; }

# A window needs a display; say how to get one before anything is built.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'EOF'
run.sh: there is no display to open Quorvex on (neither DISPLAY nor WAYLAND_DISPLAY is set).
  - On a desktop: run ./run.sh in a terminal of the desktop session.
  - Over ssh: log in with X forwarding (ssh -X <machine>) and run it again.
  - Without a screen: start a virtual one and point the program at it, for instance
        Xvfb :99 -screen 0 1600x1000x24 &
        DISPLAY=:99 ./run.sh
    (Xvfb is in the package xvfb, which scripts/install-deps.sh installs.)
EOF
  exit 2
fi

if [ "${QUORVEX_RUN_NO_BUILD:-0}" = 1 ]; then
  for program in Quorvex quorvex-sim; do
    if [ ! -x "$build/bin/$program" ]; then
      echo "run.sh: $build/bin/$program is missing; run ./run.sh without QUORVEX_RUN_NO_BUILD to build it" >&2
      exit 2
    fi
  done
  say "running what $build/ holds (nothing is built)"
else
  scripts/install-deps.sh

  say "building Quorvex and quorvex-sim (Release) in $build/"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEX_SANITIZE=OFF -DQUORVEX_TESTS=OFF -DQUORVEX_BENCH=OFF \
        >/dev/null
  cmake --build "$build" -j "$jobs" --target Quorvex quorvex-sim
fi

port_taken() { (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null; }

sim_pid=""
sim_log="$build/quorvex-sim.log"
quorvex_pid=""
output_pid=""
output_pipe=""
stop_sim() {
  # Interrupted or stopped: the Quorvex this script opened ends too.
  for pid in "$quorvex_pid" "$output_pid"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  [ -n "$output_pipe" ] && rm -f "$output_pipe"
  if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    say "stopped the simulator (process $sim_pid)"
  fi
}
trap stop_sim EXIT
trap 'exit 130' INT TERM

if port_taken; then
  cat <<EOF
run.sh: PORT $port ON $host IS ALREADY TAKEN: no simulator is started.
  Something already listens there (a simulator of an earlier run still going, or another program).
  Quorvex logs on to whatever listens on $host:$port; if that is not a quorvex-sim, stop that program
  (for instance: ss -ltnp 'sport = :$port' shows which one) and run ./run.sh again.
EOF
else
  # Commands on standard input are off (it is not a terminal here); the server runs until it is stopped. It
  # keeps its trading day in its state file, so a second ./run.sh on the same day carries on with it.
  read -r -a sim_options <<<"${QUORVEX_SIM_OPTIONS:-}"
  "$build/bin/quorvex-sim" --listen "$host" --port "$port" "${sim_options[@]}" </dev/null >"$sim_log" 2>&1 &
  sim_pid=$!
  for _ in $(seq 1 100); do
    if grep -q "listening on" "$sim_log" 2>/dev/null; then
      break
    fi
    if ! kill -0 "$sim_pid" 2>/dev/null; then
      say "the simulator did not start:"
      cat "$sim_log" >&2
      sim_pid=""
      exit 3
    fi
    sleep 0.1
  done
  if ! grep -q "listening on" "$sim_log"; then
    say "the simulator did not report that it listens; its output is in $sim_log"
    exit 3
  fi
  say "quorvex-sim runs in the background on $host:$port (process $sim_pid, output in $sim_log)"
fi

say "opening Quorvex; log on as user demo with the password demo123"
# Files -> Reset, and a new trade date, restart Quorvex as a program of its own that outlives this one.
# Every Quorvex inherits the output of the first, here a named pipe that this script reads: it ends when
# the last of them has ended, and only then is the simulator stopped. The exit status is the first
# Quorvex's. Both run in the background so that an interrupt stops them at once (a shell runs its traps
# only once a command in the foreground has returned).
output_pipe="$(mktemp -u "${TMPDIR:-/tmp}/quorvex-run.XXXXXX")"
mkfifo -m 600 "$output_pipe"
cat "$output_pipe" &
output_pid=$!
"$build/bin/Quorvex" "$@" <&0 >"$output_pipe" 2>&1 &
quorvex_pid=$!
status=0
wait "$quorvex_pid" || status=$?
quorvex_pid=""
wait "$output_pid" || true
output_pid=""
exit "$status"
