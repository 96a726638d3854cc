#!/usr/bin/env bash
# The real program end to end on a virtual X display, as a trader would use it after ./run.sh: ./run.sh
# builds, starts the simulator and opens Quorvex, which logs demo on with the password on its standard
# input; then, with xdotool, instruments go on the quote board from the contract selector, a double click
# charts the first one, its ladder opens from the board's context menu and a click on a buy cell below
# the market places a working order. The main window is photographed in English and, after the language
# menu switched it, in Chinese: <build>/screenshots/main-window-en.png and main-window-zh_CN.png. Back in
# English, the working order is amended from the working-order view (on SHFE, a listed exchange: the
# simulator sees a cancel and a new order), and the IF2409 position is flattened from its ladder beside a
# resting buy of the same account (it fills at the displayed bid; the resting buy stays). Exit's shortcut
# ends Quorvex, and with it the simulator.
#
# A second ./run.sh on the same day starts a new simulator, which carries on with the day from its state
# file: Quorvex shows the first run's orders and position, and a new order from the ladder is accepted
# with the next OrderID (nothing stays "Pending New"). Files -> Reset restarts Quorvex as a program of its
# own, which logs on again to the same simulator; ./run.sh stops the simulator only when that one ends.
#
# Everything runs in a temporary HOME (data folder, settings, logs, the simulator's state file), removed
# afterwards unless QUORVEX_E2E_KEEP=1; the logs and the pictures of the steps are copied to <build>/e2e/.
# Needs Xvfb and xdotool (scripts/install-deps.sh installs both). QUORVEX_RUN_BUILD_DIR picks ./run.sh's
# build folder <build> (default build/); QUORVEX_RUN_NO_BUILD=1 runs what it holds without building.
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
rm -rf "$logs"
mkdir -p "$out" "$logs"

work="$(mktemp -d "${TMPDIR:-/tmp}/quorvex-e2e.XXXXXX")"
mkdir -p "$work/home" "$work/data" "$work/config" "$work/cache" "$work/runtime" "$work/fb"
chmod 700 "$work/runtime"

say() { echo "e2e: $*"; }
fail() {
  echo "e2e: FAILED: $*" >&2
  # What the screen showed when the step failed, for the one who reads the failure.
  if [ -n "${xvfb_pid:-}" ] && [ -e "$work/fb/Xvfb_screen0" ]; then
    python3 "$root/scripts/xwd-to-png.py" "$work/fb/Xvfb_screen0" "$logs/failed.png" 2>/dev/null &&
      echo "e2e: the screen at the failure: $logs/failed.png" >&2
  fi
  exit 1
}

xvfb_pid=""
run_pid=""
restarted=""
cleanup() {
  if [ -n "$restarted" ] && kill -0 "$restarted" 2>/dev/null; then
    kill "$restarted" 2>/dev/null || true
  fi
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
    kill "$run_pid" 2>/dev/null || true
    wait "$run_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  cp "$work"/data/Quorvex/*/log/*.log "$logs/" 2>/dev/null || true
  cp "$work"/*.png "$logs/" 2>/dev/null || true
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
# A calmer market than the simulator's default: the ladder keeps the market in its middle, and a quote
# between finding a row in the picture and pressing it moves the row away from the pointer.
export QUORVEX_SIM_OPTIONS="${QUORVEX_SIM_OPTIONS:---rate 1}"

# ./run.sh as a trader starts it: the password goes on Quorvex's standard input, never on a command line.
# $1 names the start (its output goes to <build>/e2e/run-$1.log).
start_run() {
  run_log="$logs/run-$1.log"
  printf 'demo123\n' | "$root/run.sh" -Udemo -P >"$run_log" 2>&1 &
  run_pid=$!
}
start_run 1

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

# A part of the screen (x y width height) as a PNG, at its own size.
shot_area() {
  local file=$1
  shift
  sleep 0.5
  python3 "$root/scripts/xwd-to-png.py" "$work/fb/Xvfb_screen0" "$file" "$@"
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
# The diagnostic log of the newest Quorvex (each start opens one of its own).
newest_log() { cat "$(ls -t "$work"/data/Quorvex/*/log/diagnostic-*.log | head -1)" 2>/dev/null || true; }

# Waits up to $2 seconds (default 10) until the command in $1 succeeds.
wait_for() {
  local command=$1 seconds=${2:-10}
  for _ in $(seq 1 $((seconds * 10))); do
    eval "$command" && return 0
    sleep 0.1
  done
  return 1
}

# The main window of demo, placed and sized the way a maximised one would be (there is no window manager).
main_window() {
  main=$(window_named '^Quorvex \[demo\]' "${1:-60}") || { cat "$run_log" >&2; fail "no main window of demo"; }
  xdotool windowmove --sync "$main" 0 0
  xdotool windowsize --sync "$main" "$width" "$height"
  sleep 1
}

# A click on a window that opened, found by its name, at x, y relative to its top left corner.
click_window() {
  local id
  id=$(window_named "$1" 10) || fail "no window \"$1\""
  click_in "$id" "$2" "$3"
}

# Exit's shortcut ends Quorvex; ./run.sh then ends and stops its simulator.
exit_quorvex() {
  xdotool windowfocus --sync "$main"
  xdotool key ctrl+q
  wait_for '! kill -0 "$run_pid" 2>/dev/null' 20 || fail "./run.sh did not end after Ctrl+Q"
  wait "$run_pid" || true
  run_pid=""
  grep -q "run.sh: stopped the simulator" "$run_log" || fail "run.sh did not stop the simulator"
}

# ---- the run ---------------------------------------------------------------------------------------------

say "./run.sh starts the simulator and Quorvex (output in $logs/run-1.log)"
main_window 1800
say "main window: $(xdotool getwindowname "$main")"
grep -q "quorvex-sim runs in the background on 127.0.0.1:7200" "$run_log" ||
  fail "run.sh did not start the simulator"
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
# The pointer on the last bar, today's: the legend shows its open, high, low, close and volume, and the
# depth panel beside it the session's opening, highest and lowest prices and its volume.
xdotool mousemove --sync 631 300
sleep 1
shot_area "$work/03-chart-today-legend.png" 0 40 800 40
shot_area "$work/03-chart-today.png" 440 40 1160 640
xdotool mousemove --sync 1300 600 # off the chart again, onto the depth panel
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

# ---- the ladder with real mouse events: a drag moves an order, two quick presses are two orders ----------
# The ladder re-lays its rows around the market with every quote, and the simulator's market walks, so
# rows are found in the picture, never assumed: the BidQ cells are filled green (their pitch is a row's
# height, the last one is the market row), the MBQ cell of a price with own buy orders is filled green as
# well, and the cell under the cursor of a drag under way yellow. ladder_runs prints, for one column of
# the ladder's picture, the runs of rows (top:bottom, window coordinates) of the given colour.
ladder_runs() { # <x in the window> <red> <green> <blue>
  local x=$1 r=$2 g=$3 b=$4
  sleep 0.3
  # shellcheck disable=SC2046
  python3 - "$root/scripts/xwd-to-png.py" "$work/fb/Xvfb_screen0" "$x" "$r" "$g" "$b" $(geometry "$ladder") <<'PY'
import importlib.util
import sys

module_spec = importlib.util.spec_from_file_location("xwd_to_png", sys.argv[1])
xwd = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(xwd)
_, screen_height, rows = xwd.read_xwd(sys.argv[2])
x, r, g, b, wx, wy, _, wh = (int(v) for v in sys.argv[3:11])
wh = min(wh, screen_height - wy)  # a window reaching below the screen is seen down to its edge
runs, start = [], None
for y in range(wh + 1):
    hit = False
    if y < wh:
        p = rows[wy + y][(wx + x) * 3:(wx + x) * 3 + 3]
        hit = all(abs(p[i] - c) <= 6 for i, c in enumerate((r, g, b)))
    if hit and start is None:
        start = y
    elif not hit and start is not None:
        runs.append("%d:%d" % (start, y - 1))
        start = None
print(" ".join(runs))
PY
}
sim_orders() { grep "Simulator - Order - new order - user: demo" "$sim_log" || true; }
sim_replaced() { grep "Simulator - Order - replaced - " "$sim_log" || true; }
centre_of() { echo $(((${1%%:*} + ${1##*:}) / 2)); }
price_of() { sed -n 's/.*price: \([0-9.]*\)$/\1/p' <<<"$1" | tail -1; }
below() { python3 -c "import sys; sys.exit(0 if float('$1') < float('$2') else 1)"; }
quoted() { sed 's/.*Simulator - Order - //' <<<"$1"; }

# Columns of the ladder (373 pixels wide): MBQ spans 45 to 87, BidQ 87 to 145. The scans look near a
# cell's left edge, clear of its centred text.
mbq_x=66
mbq_scan_x=50
bidq_x=114
bidq_scan_x=92
green=(145 237 146)
yellow=(255 242 0)
# One row's height: the median step from one BidQ cell's top to the next (a selected cell, drawn in the
# highlight colour, only skips one).
read -r -a bidq_runs <<<"$(ladder_runs $bidq_scan_x "${green[@]}")"
row_height=$(python3 -c '
import sys
tops = [int(run.split(":")[0]) for run in sys.argv[1:]]
steps = sorted(b - a for a, b in zip(tops, tops[1:]))
print(steps[len(steps) // 2] if len(steps) >= 8 else 0)' "${bidq_runs[@]}")
[ "$row_height" -ge 10 ] || fail "no ladder rows found in the picture's BidQ column (${bidq_runs[*]:-none})"
market_row_y=$(centre_of "${bidq_runs[$((${#bidq_runs[@]} - 1))]}")
say "ladder rows of $row_height pixels, the market row at $market_row_y"
# Far below the market, where a buy order rests longest: three price rows above the market row.
low_y=$((market_row_y - 3 * row_height))

# The ladder selects the cell under the cursor: the cursor rests on the header row's Price cell, so no MBQ
# or BidQ cell is drawn in the highlight colour.
header_y=$((${bidq_runs[0]%%:*} - row_height / 2))
rest_cursor() {
  local x y
  read -r x y _ _ <<<"$(geometry "$ladder")"
  xdotool mousemove --sync $((x + 186)) $((y + header_y))
  sleep 0.2
}
rest_cursor
# The MBQ rows of the own buy orders shown.
order_rows() { ladder_runs $mbq_scan_x "${green[@]}"; }
# Places a buy order at the low row and waits until the ladder shows it; prints the simulator's line.
place_low_order() {
  local before
  before=$(sim_orders | wc -l)
  click_in "$ladder" $bidq_x $low_y
  for _ in $(seq 1 50); do
    [ "$(sim_orders | wc -l)" -gt "$before" ] && [ -n "$(order_rows)" ] && break
    sleep 0.1
  done
  sim_orders | tail -n +$((before + 1)) | tail -1
}

# drag_order <rows, negative up> [click]: the lowest own order's quantity (MBQ) pressed, dragged that many
# rows and released; with "click" the trader clicks the quantity first and presses again at once, which
# the window system reports as the second press of a double click. A press that found no quantity (the
# ladder had just re-laid its rows for a quote) shows no yellow drag cell: it is released where it was,
# which changes nothing, and tried again. Prints the order's line before the drag (new order or last
# amendment) and the simulator's amendments received after the release.
drag_order() {
  local rows=$1 first=${2:-} runs from_y to_y step before attempt armed="" id
  before=$(sim_replaced | wc -l)
  for attempt in 1 2 3; do
    read -r -a runs <<<"$(order_rows)"
    [ "${#runs[@]}" -ge 1 ] || return 0
    from_y=$(centre_of "${runs[$((${#runs[@]} - 1))]}")
    to_y=$((from_y + rows * row_height))
    read -r wx wy _ _ <<<"$(geometry "$ladder")"
    xdotool mousemove --sync $((wx + mbq_x)) $((wy + from_y))
    sleep 0.2
    if [ "$first" = click ]; then
      xdotool click 1 sleep 0.1 mousedown 1
    else
      xdotool mousedown 1
    fi
    xdotool mousemove --sync $((wx + mbq_x)) $((wy + from_y + (to_y - from_y) / 4))
    armed=$(ladder_runs $mbq_scan_x "${yellow[@]}")
    [ -n "$armed" ] && break
    echo "e2e: attempt $attempt: the press at window row $from_y started no drag; released there" >&2
    xdotool mousemove --sync $((wx + mbq_x)) $((wy + from_y)) mouseup 1
    rest_cursor
    sleep 0.5
  done
  [ -n "$armed" ] || return 0
  for step in 2 3 4; do
    xdotool mousemove --sync $((wx + mbq_x)) $((wy + from_y + step * (to_y - from_y) / 4))
    sleep 0.1
  done
  sleep 0.2
  shot "$ladder" "$work/05-ladder-drag${first:+-after-click}.png"
  xdotool mouseup 1
  for _ in $(seq 1 50); do
    [ "$(sim_replaced | wc -l)" -gt "$before" ] && break
    sleep 0.1
  done
  rest_cursor
  sim_replaced | tail -n +$((before + 1))
}

# moved <what> <rows> [click]: one drag of an own order, with a fresh order at the low row whenever the
# market has filled the one shown; checks that the simulator amended the dragged order to a price on the
# side the drag went, from its price before the drag. The ladder keeps the market in its middle, so a
# market that moved as far as the drag while it was under way leaves the cursor over the order's own price
# (or beyond it): such a drag is tried again, up to four times in all.
moved() {
  local what=$1 rows=$2 first=${3:-} line lines id from replaced to tries=0
  while [ $tries -lt 4 ]; do
    tries=$((tries + 1))
    if [ -z "$(order_rows)" ]; then
      line=$(place_low_order)
      [ -n "$line" ] || fail "no order from the ladder's BidQ cell"
      say "the market filled the order; a new one: $(quoted "$line")"
    fi
    lines=$( (sim_orders; sim_replaced) | sort)
    replaced=$(drag_order "$rows" "$first")
    if [ -z "$replaced" ]; then
      [ -n "$(order_rows)" ] && fail "$what: the drag amended nothing"
      continue
    fi
    [ "$(grep -c . <<<"$replaced")" -eq 1 ] || fail "$what: one drag amended more than once: $replaced"
    id=$(sed -n 's/.*OrderID: \([0-9]*\),.*/\1/p' <<<"$replaced")
    from=$(price_of "$(grep "OrderID: $id," <<<"$lines" | tail -1)")
    to=$(price_of "$replaced")
    [ -n "$from" ] || fail "$what: the simulator amended order $id, which the ladder never sent"
    if [ "$rows" -lt 0 ]; then below "$from" "$to"; else below "$to" "$from"; fi && {
      say "$what: the simulator received the amendment of order $id from $from to $to: $(quoted "$replaced")"
      return 0
    }
    say "$what: order $id went from $from to $to, the market having moved the rows under the drag; again"
    sleep 1
  done
  fail "$what: no drag amended an order to the side it went"
}

moved "press, drag two rows up, release" -2
sleep 1
moved "a click on the quantity, then at once a drag two rows up" -2 click
sleep 1
shot "$ladder" "$work/06-ladder-dragged.png"

# Two quick presses (a double click to the window system) on the BidQ cell of the low row: two buy orders
# at that price.
orders_before=$(sim_orders | wc -l)
click_in "$ladder" $bidq_x $low_y 1 2
for _ in $(seq 1 50); do
  [ "$(sim_orders | wc -l)" -ge $((orders_before + 2)) ] && break
  sleep 0.1
done
sleep 0.5
pressed=$(sim_orders | tail -n +$((orders_before + 1)))
[ "$(grep -c . <<<"$pressed")" -eq 2 ] || fail "two quick presses on BidQ sent $(grep -c . <<<"$pressed") orders: $pressed"
# Both are buys of the ladder's quantity; their prices are those of the row under the cursor at each press,
# which differ when a quote re-centred the ladder between the two.
[ "$(grep -c "side: 1, qty: 1, price: " <<<"$pressed")" -eq 2 ] ||
  fail "the presses on BidQ did not send two buy orders of 1: $pressed"
say "two quick presses on BidQ: the simulator received two buy orders:"
quoted "$pressed" | sed 's/^/e2e:   /'
shot "$ladder" "$work/07-ladder-double-press.png"

# The picture: the working orders below, the chart of the ladder's instrument ("Chart" charts the board's
# current row) with the order's line, the depth panel, and the ladder at the right.
click_in "$main" 58 985
click_in "$main" 50 33
xdotool windowsize --sync "$ladder" 373 640
xdotool windowmove --sync "$ladder" 1227 360
sleep 3
shot root "$out/main-window-en.png"
say "wrote $out/main-window-en.png"

# Chinese from the language menu: every window changes at once. A menu that did not open (the click met
# the window while another one was being raised) is opened once more.
for attempt in 1 2; do
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  click_in "$main" 215 8
  click_in "$main" 235 48
  wait_for 'case "$(xdotool getwindowname "$main")" in *"模拟"*) true ;; *) false ;; esac' 5 && break
  [ $attempt = 1 ] && say "the language menu did not switch to Chinese; once more"
  xdotool key Escape
done
case "$(xdotool getwindowname "$main")" in
  *"模拟"*) ;;
  *) fail "the main window's title did not turn Chinese: $(xdotool getwindowname "$main")" ;;
esac
sleep 1
shot root "$out/main-window-zh_CN.png"
say "wrote $out/main-window-zh_CN.png"

# Back to English by the language menu's shortcut and its first entry (the same keys in either language).
xdotool windowfocus --sync "$main"
xdotool key alt+l
sleep 0.5
xdotool key Return
wait_for '[ "$(xdotool getwindowname "$main")" = "Quorvex [demo] - Test" ]' 10 ||
  fail "the main window's title did not turn English again: $(xdotool getwindowname "$main")"

# ---- an amendment from the working-order view --------------------------------------------------------------

# The working-order view's first row is the oldest working rb2410 order (the view lists by ID). A press on
# its Price cell opens the price popup beside it, the order's price in its middle; the entry one tick below
# amends the price. SHFE is one of the listed exchanges, which amend by cancel and re-entry: the simulator
# sees a cancel, then a new order for the open quantity at the new price. Which order the row holds is read
# from what the simulator receives; its price before the amendment from the simulator's log before it.
before_amend=$(wc -l <"$sim_log")
click_in "$main" 1092 703
popup=$(window_named '^Price Ticks$' 10) || fail "the price popup did not open on the Price cell"
shot root "$work/05-amend-popup.png"
click_in "$popup" 30 87
after_click() { tail -n +"$((before_amend + 1))" "$sim_log"; }
wait_for 'after_click | grep -q "canceled - OrderID: [0-9]*$\|replaced - OrderID: [0-9]*,"' 10 ||
  fail "no amendment from the working-order view reached the simulator"
after_click | grep -q "replaced - OrderID: [0-9]*," &&
  fail "the amendment on SHFE went out as a native amend, not as a cancel and a new order"
amended_id=$(after_click | grep -o "canceled - OrderID: [0-9]*$" | head -1 | grep -o "[0-9]*$")
amended_price=$(head -n "$before_amend" "$sim_log" |
  grep -E "new order - user: demo, OrderID: $amended_id, .*price: |replaced - OrderID: $amended_id, .*price: " |
  tail -1 | sed -E 's/.*price: ([0-9]+)(\.[0-9]*)?$/\1/')
[ -n "$amended_id" ] && [ -n "$amended_price" ] || fail "the cancelled order is not one of demo's orders"
wait_for 'sed -n "/canceled - OrderID: $amended_id\$/,\$p" "$sim_log" | grep -q "new order - user: demo, .*instrument: 203, side: 1, qty: 1, price: $((amended_price - 1))\.0"' 10 ||
  fail "no new order at $((amended_price - 1)) after the cancel of order $amended_id"
sleep 1
shot root "$work/06-amended.png"
say "order $amended_id at $amended_price amended from the working-order view: cancelled, entered again at $((amended_price - 1))"

# ---- Flatten beside a resting order of the account ------------------------------------------------------

# DEMO-01 starts the day long 2 IF2409. Its ladder (the first row's context menu) places a buy of 1 far
# below the market, then Flatten sells 2 at the market, answering the question about working orders with
# Yes: the sale fills at the displayed bid, never against the account's own resting buy, which stays.
click_in "$main" 24 33
click_in "$main" 1140 82 3
click_in "$main" 1230 138
if_ladder=$(window_named 'IF2409 - Nimbal Ladder' 10) || fail "the ladder of IF2409 did not open"
sleep 2
click_in "$if_ladder" 114 606
wait_for 'newest_log | grep -q "OrdStatus: New, Side: Buy, OrdType: Limit, UserID: demo, OrderID: [0-9]*, AccountID: DEMO-01, .*InstrumentID: IF2409"' 10 ||
  fail "no resting buy of IF2409 from its ladder"
resting_id=$(newest_log | grep -o "OrdStatus: New, Side: Buy, OrdType: Limit, UserID: demo, OrderID: [0-9]*, AccountID: DEMO-01, ExchangeID: CFFEX, InstrumentID: IF2409" | head -1 | sed -E 's/.*OrderID: ([0-9]+),.*/\1/')
click_in "$if_ladder" 75 671
click_window '^Warning$' 362 62
wait_for 'grep -q "new order - user: demo, OrderID: [0-9]*, ClOrdID: [0-9]*, account: 1001, instrument: 101, side: 2, qty: 2, price: 0\.0" "$sim_log"' 10 ||
  fail "Flatten sent no sale of 2 IF2409"
flatten_id=$(grep -o "new order - user: demo, OrderID: [0-9]*, ClOrdID: [0-9]*, account: 1001, instrument: 101, side: 2, qty: 2, price: 0\.0" "$sim_log" | tail -1 | sed -E 's/.*OrderID: ([0-9]+),.*/\1/')
wait_for 'grep -q "trade - OrderID: $flatten_id, account: 1001, side: 2, qty: 2, price: [0-9.]*, against: the quote" "$sim_log"' 10 ||
  fail "the sale of Flatten did not fill whole at the displayed bid: $(grep "trade - OrderID: $flatten_id," "$sim_log")"
grep -q "trade - OrderID: [0-9]*, .*against: order $resting_id\$\|trade - OrderID: $resting_id," "$sim_log" &&
  fail "the account's own resting buy $resting_id traded"
wait_for 'newest_log | grep "Logical Position Detail - Dump - Account: 1001, Strategy: 0, Instrument: 101," | tail -1 | grep -q "Position: 0,"' 10 ||
  fail "the IF2409 position of DEMO-01 is not flat after Flatten"
sleep 1
shot root "$work/07-flattened.png"
say "Flatten: $(grep -o "trade - OrderID: $flatten_id, .*against: the quote" "$sim_log"); resting buy $resting_id still working"
# The fill alert of the sale is closed.
fills=$(window_named '^Fill Alerts$' 5) && click_in "$fills" 218 246
first_orders=$(grep -o "new order - user: demo, OrderID: [0-9]*" "$sim_log" | sed -E 's/.*OrderID: //' | sort -n | tail -1)

# The password was typed nowhere but standard input: no command line and no log holds it.
check_password() {
  for pid in $(pgrep -x Quorvex || true); do
    if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q demo123; then fail "the password is on a command line"; fi
  done
  if quorvex_log | grep -q demo123; then fail "the password is in the log"; fi
}
check_password

exit_quorvex
cp "$sim_log" "$logs/quorvex-sim-1.log"
say "Quorvex ended and the simulator with it"

# ---- a second start on the same day -----------------------------------------------------------------------

# A new ./run.sh starts a new simulator, which carries on with the day from its state file. Quorvex shows
# the first run's working orders and its flat IF2409 position.
start_run 2
main_window 120
wait_for 'grep -q "trade date [0-9]* carried on from .*: [1-9][0-9]* orders" "$sim_log"' 10 ||
  fail "the second simulator did not carry on with the day: $(grep "trade date" "$sim_log")"
wait_for 'newest_log | grep -q "OrdStatus: New, .*OrderID: $resting_id, AccountID: DEMO-01, ExchangeID: CFFEX, InstrumentID: IF2409"' 20 ||
  fail "the second start does not show the first run's resting order $resting_id"
wait_for 'newest_log | grep "Logical Position Detail - Dump - Account: 1001, Strategy: 0, Instrument: 101," | tail -1 | grep -q "Position: 0,"' 10 ||
  fail "the second start does not show the first run's flat IF2409 position"
click_in "$main" 290 985
sleep 2
shot root "$work/08-second-start-positions.png"
click_in "$main" 58 985
sleep 2
shot root "$work/08-second-start.png"
say "second start: $(grep -o "trade date [0-9]* carried on from .*" "$sim_log" | head -1)"

# A new order from the restored rb2410 ladder: the server numbers it above the first run's orders, and it
# becomes New, with no clash with a stored order.
rb_ladder=$(window_named 'rb2410 - Nimbal Ladder' 20) || fail "the ladder of rb2410 was not restored"
if_ladder=$(window_named 'IF2409 - Nimbal Ladder' 20) || fail "the ladder of IF2409 was not restored"
# The two restored ladders side by side, neither over the other.
xdotool windowsize --sync "$if_ladder" 310 640
xdotool windowmove --sync "$if_ladder" 975 360
xdotool windowsize --sync "$rb_ladder" 310 640
xdotool windowmove --sync "$rb_ladder" 1290 360
xdotool windowraise "$rb_ladder"
sleep 1
click_in "$rb_ladder" 96 470
wait_for 'grep -q "new order - user: demo, OrderID: [0-9]*, .*instrument: 203, side: 1" <(sed -n "/carried on/,\$p" "$sim_log")' 10 ||
  fail "no order from the ladder in the second start"
second_id=$(sed -n '/carried on/,$p' "$sim_log" | grep -o "new order - user: demo, OrderID: [0-9]*, .*instrument: 203, side: 1" | head -1 | sed -E 's/.*OrderID: ([0-9]+),.*/\1/')
[ "$second_id" -gt "$first_orders" ] || fail "the second start's OrderID $second_id is not above the first run's $first_orders"
wait_for 'newest_log | grep -q "OrdStatus: New, Side: Buy, OrdType: Limit, UserID: demo, OrderID: $second_id, .*InstrumentID: rb2410"' 10 ||
  fail "the second start's order $second_id did not become New"
sleep 2
if newest_log | grep -q "duplicate NEW message"; then fail "the client found a duplicate NEW message"; fi
shot root "$work/09-second-order.png"
say "second start: order $second_id from the ladder is New, above the first run's OrderIDs (up to $first_orders)"

# ---- Files -> Reset -----------------------------------------------------------------------------------------

# Reset asks, then restarts Quorvex as a program of its own that logs on again and loads the day's
# contracts and orders anew from the same simulator, which ./run.sh keeps running.
xdotool windowfocus --sync "$main"
xdotool key alt+f
sleep 0.5
xdotool key r Return
click_window '^Update All Information$' 281 60
wait_for 'quorvex_log | grep -q "Main Widget - restarted the program as process"' 15 ||
  fail "Reset did not restart the program"
restarted=$(quorvex_log | grep -o "Main Widget - restarted the program as process [0-9]*" | tail -1 | sed -E 's/.* //')
wait_for '[ "$(grep -c "logged on - user: demo" "$sim_log")" -ge 2 ]' 60 ||
  fail "the restarted program did not log on again"
# The restarted program forgot its stored orders: it asks for all of the day's messages.
wait_for 'awk "/logged on - user: demo/ { n++ } n >= 2" "$sim_log" | grep -q "message sync - account 1001 after MsgID 0: [1-9]"' 30 ||
  fail "the restarted program did not load the day's orders again"
kill -0 "$run_pid" 2>/dev/null || fail "./run.sh ended with the first program"
sim_pid=$(grep -o "quorvex-sim runs in the background on 127.0.0.1:7200 (process [0-9]*" "$run_log" | sed -E 's/.* //')
kill -0 "$sim_pid" 2>/dev/null || fail "the simulator stopped with the first program"
grep -q "run.sh: stopped the simulator" "$run_log" && fail "run.sh stopped the simulator at the restart"
kill -0 "$restarted" 2>/dev/null || fail "the restarted program $restarted is not running"
main_window 60
wait_for 'newest_log | grep -q "OrdStatus: New, .*OrderID: $second_id, .*InstrumentID: rb2410"' 20 ||
  fail "the restarted program does not show order $second_id"
click_in "$main" 58 985
sleep 2
shot root "$work/10-after-reset.png"
say "Files -> Reset: process $restarted logged on again; the simulator (process $sim_pid) kept running"

check_password
exit_quorvex
say "done: the restarted Quorvex ended and the simulator with it; pictures of the steps in $logs/"
