#!/usr/bin/env bash
# The real program end to end on a virtual X display, as a trader would use it after ./run.sh: ./run.sh
# builds, starts the simulator and opens Quorvex, which logs demo on with the password on its standard
# input; then, with xdotool, instruments go on the quote board from the contract selector, a double click
# charts the first one, its ladder opens from the board's context menu and a click on a buy cell below
# the market places a working order. The main window is photographed in English and, after the language
# menu switched it, in Chinese: build/screenshots/main-window-en.png and main-window-zh_CN.png. Exit's
# shortcut ends Quorvex, and with it the simulator.
#
# Everything runs in a temporary HOME (data folder, settings, logs), removed afterwards unless
# QUORVEX_E2E_KEEP=1; its log and the simulator's are copied to build/e2e/. Needs Xvfb and xdotool
# (scripts/install-deps.sh installs both). QUORVEX_RUN_BUILD_DIR picks ./run.sh's build folder.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD

display="${QUORVEX_E2E_DISPLAY:-:97}"
width=1600
height=1000
build="${QUORVEX_RUN_BUILD_DIR:-build}"
case "$build" in
  /*) build_dir="$build" ;;
  *) build_dir="$root/$build" ;;
esac
export QUORVEX_RUN_BUILD_DIR="$build_dir"
out="$build_dir/screenshots"
logs="$build_dir/e2e"
sim_log="$build_dir/quorvex-sim.log"
mkdir -p "$out" "$logs"

work="$(mktemp -d "${TMPDIR:-/tmp}/quorvex-e2e.XXXXXX")"
mkdir -p "$work/home" "$work/data" "$work/config" "$work/cache" "$work/runtime" "$work/fb"
chmod 700 "$work/runtime"

say() { echo "e2e: $*"; }
fail() {
  echo "e2e: FAILED: $*" >&2
  exit 1
}

xvfb_pid=""
run_pid=""
cleanup() {
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
    kill "$run_pid" 2>/dev/null || true
    wait "$run_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  cp "$work"/data/Quorvex/*/log/*.log "$logs/" 2>/dev/null || true
  if [ "${QUORVEX_E2E_KEEP:-0}" != 1 ]; then
    rm -rf "$work"
  else
    say "kept $work"
  fi
}
trap cleanup EXIT

Xvfb "$display" -screen 0 "${width}x${height}x24" -fbdir "$work/fb" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 1 50); do
  xdpyinfo >/dev/null 2>&1 && break
  [ -e "$work/fb/Xvfb_screen0" ] && xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool getdisplaygeometry >/dev/null || fail "Xvfb did not start on $display"
say "virtual display $display (${width}x${height})"

export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# ./run.sh as a trader starts it: the password goes on Quorvex's standard input, never on a command line.
printf 'demo123\n' | "$root/run.sh" -Udemo -P >"$logs/run.log" 2>&1 &
run_pid=$!

# ---- helpers ---------------------------------------------------------------------------------------------

# The id of the first visible window whose name matches, waiting up to $2 seconds.
window_named() {
  local pattern=$1 seconds=${2:-30} id=""
  for _ in $(seq 1 $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$run_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# x y width height of a window.
geometry() {
  local id=$1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# A click (button $4, default 1; $5 clicks) at x, y relative to the window's top left corner.
click_in() {
  local id=$1 dx=$2 dy=$3 button=${4:-1} repeat=${5:-1}
  read -r wx wy _ _ <<<"$(geometry "$id")"
  xdotool mousemove --sync $((wx + dx)) $((wy + dy))
  sleep 0.2
  xdotool click --repeat "$repeat" --delay 120 "$button"
  sleep 0.5
}

# The window's picture (or the whole screen for "root") as a PNG.
shot() {
  local id=$1 file=$2
  sleep 0.5
  if [ "$id" = root ]; then
    python3 "$root/scripts/xwd-to-png.py" "$work/fb/Xvfb_screen0" "$file"
  else
    # shellcheck disable=SC2046
    python3 "$root/scripts/xwd-to-png.py" "$work/fb/Xvfb_screen0" "$file" $(geometry "$id")
  fi
}

quorvex_log() { cat "$work"/data/Quorvex/*/log/*.log 2>/dev/null || true; }

# ---- the run ---------------------------------------------------------------------------------------------

say "./run.sh builds and starts the simulator and Quorvex (output in build/e2e/run.log)"
main=$(window_named '^Quorvex \[demo\]' 1800) || { cat "$logs/run.log" >&2; fail "no main window of demo"; }
say "main window: $(xdotool getwindowname "$main")"
grep -q "quorvex-sim runs in the background on 127.0.0.1:7200" "$logs/run.log" ||
  fail "run.sh did not start the simulator"
# No window manager here: the window is placed and sized the way a maximised one would be.
xdotool windowmove --sync "$main" 0 0
xdotool windowsize --sync "$main" "$width" "$height"
sleep 1
shot root "$work/00-after-logon.png"

# The contract selector from the "add hot quotes." toolbar button. Its tree is opened out ("*" on an
# exchange opens everything below it), and each double click on a contract puts it on the board and takes
# it out of the tree (with a product or exchange left empty), so the next contract moves into its place.
click_in "$main" 82 33
selector=$(window_named '^Selector$' 10) || fail "the contract selector did not open"
sleep 0.5
click_in "$selector" 94 7
xdotool key asterisk End asterisk Home
sleep 0.5
shot "$selector" "$work/01-selector.png"
click_in "$selector" 84 35 1 2 # IF2409
click_in "$selector" 84 35 1 2 # TF2412
click_in "$selector" 84 49 1 2 # au2412
click_in "$selector" 84 49 1 2 # cu2409
click_in "$selector" 84 49 1 2 # rb2410
xdotool key Escape
sleep 2
shot "$main" "$work/02-quotes.png"
for id in 101 102 202 201 203; do
  quorvex_log | grep -q "Subscribe market data for instrument: $id, ref count: 1, send: true" ||
    fail "instrument $id was not subscribed"
done
say "five instruments on the quote board, their quotes streaming"

# A double click on the first row (outside the bid and ask cells, which open the order ticket) charts it.
click_in "$main" 1140 82 1 2
sleep 3
grep -q "bar request .* - instrument 101, type 5" "$sim_log" || fail "no chart of IF2409"
shot "$main" "$work/03-chart.png"
say "chart of IF2409 with its day bars"

# Back to the board; the fifth row's context menu opens its ladder.
click_in "$main" 24 33
click_in "$main" 1140 177 3
click_in "$main" 1230 233
ladder=$(window_named 'Nimbal Ladder' 10) || fail "the ladder did not open"
say "ladder: $(xdotool getwindowname "$ladder")"
sleep 2
shot "$ladder" "$work/04-ladder.png"
# A click on the BUY column eleven rows below the header, some ticks under the market: a buy limit order
# that stays working.
click_in "$ladder" 114 567
sleep 2
quorvex_log | grep -q "OrdStatus: New, Side: Buy, OrdType: Limit, UserID: demo, .*InstrumentID: rb2410" ||
  fail "no working order from the ladder"
say "working buy order from the ladder: $(quorvex_log | grep -o "OrdStatus: New, Side: Buy, OrdType: Limit.*Price: [0-9.]*" | head -1)"

# The picture: the working orders below, the chart of the ladder's instrument ("Chart" charts the board's
# current row) with the order's line, the depth panel, and the ladder at the right.
click_in "$main" 58 985
click_in "$main" 50 33
xdotool windowsize --sync "$ladder" 310 640
xdotool windowmove --sync "$ladder" 1290 360
sleep 3
shot root "$out/main-window-en.png"
say "wrote build/screenshots/main-window-en.png"

# Chinese from the language menu: every window changes at once.
click_in "$main" 215 8
click_in "$main" 235 48
sleep 3
case "$(xdotool getwindowname "$main")" in
  *"模拟"*) ;;
  *) fail "the main window's title did not turn Chinese: $(xdotool getwindowname "$main")" ;;
esac
shot root "$out/main-window-zh_CN.png"
say "wrote build/screenshots/main-window-zh_CN.png"

# The password was typed nowhere but standard input: no command line and no log holds it.
for pid in $(pgrep -x Quorvex || true); do
  if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q demo123; then fail "the password is on a command line"; fi
done
if quorvex_log | grep -q demo123; then fail "the password is in the log"; fi

# Exit's shortcut ends Quorvex, and ./run.sh stops the simulator.
xdotool windowfocus --sync "$main"
xdotool key ctrl+q
for _ in $(seq 1 100); do
  kill -0 "$run_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$run_pid" 2>/dev/null && fail "Quorvex did not end on Ctrl+Q"
wait "$run_pid" || true
run_pid=""
grep -q "run.sh: stopped the simulator" "$logs/run.log" || fail "run.sh did not stop the simulator"
cp "$work"/0*.png "$logs/" 2>/dev/null || true
say "done: Quorvex ended and the simulator with it; pictures of the steps in build/e2e/"
