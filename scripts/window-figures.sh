#!/usr/bin/env bash
# The window figures of the program, measured from outside under Xvfb, in
# interleaved rounds so that the load of a shared machine falls on every build
# alike. Each PROGRAM is a built quenby (a resources folder beside it).
#
#   scripts/window-figures.sh [-n ROUNDS] [-f] PROGRAM [PROGRAM...]
#
# -f measures only the start (map_ms and first_paint_ms), a second or so a
# round: enough rounds for a steady median on a busy machine (-n 30 or more).
#
# Per round and program:
#   first_paint_ms  exec to the first drawn picture (firstdraw: pixels no longer one
#                   colour), continuing a saved game
#   rss_mb, anon_mb resident and private anonymous memory, dealt game on screen
#                   (/proc/PID/smaps_rollup, 3 s after the start)
#   idle_cpu, idle_redraws  CPU % of a core and window redraws per second, game
#                   on screen, nothing moving
#   drag_ms         CPU milliseconds per drawn frame while a run is dragged for
#                   1.5 s in a 720x1280 window (xdotool pointer moves)
#   deal_ms         CPU milliseconds per drawn frame during the stock deal
#   rss_big_mb, anon_big_mb  memory again after the drag and the deal at 720x1280
#   welcome_cpu, welcome_redraws  the same as idle while the first-start welcome
#                   panel waits
# Prints one line per round and program, then the median and range of each figure.
# Needs Xvfb, xdotool, gcc, libx11-dev and libxdamage1.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
rounds=10
start_only=0
while [[ "${1:-}" == -* ]]; do
  case "$1" in
    -n) rounds="$2"; shift 2 ;;
    -f) start_only=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
(($# > 0)) || { echo "usage: $0 [-n ROUNDS] PROGRAM..." >&2; exit 2; }
work="$(mktemp -d /tmp/quenby-figures.XXXXXX)"
xvfb=""
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
firstdraw=/work/shared/tools/firstdraw.c
[[ -f "$firstdraw" ]] || firstdraw="$here/firstdraw.c"
gcc -O2 -o "$work/firstdraw" "$firstdraw" -lX11 -l:libXdamage.so.1
gcc -O2 -o "$work/damagecount" "$here/damagecount.c" -lX11 -l:libXdamage.so.1
display=":$((200 + RANDOM % 400))"
Xvfb "$display" -screen 0 1400x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# Per program, a saved game to continue (the first start's "just play" deal;
# the rating question, which a third start asks, already answered),
# then one window run on it: the data folder of a player who has played before.
n=0
for prog in "$@"; do
  n=$((n + 1))
  printf 'wait 2\nclick NewPlayerPanel 2\nwait 3\nset IsRated true\nquit\n' |
    "$prog" --commands --headless 720x1280 --data-dir "$work/saved$n" >/dev/null 2>&1
  timeout -s TERM 3 "$prog" --data-dir "$work/saved$n" >/dev/null 2>&1 || true
done

# CPU time of every thread of PID so far, in nanoseconds (the scheduler's own
# count: /proc/PID/stat counts in 10 ms ticks, too coarse for a 40 ms deal).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }
window_of() {
  local w=""
  for _ in $(seq 100); do
    w=$(xdotool search --pid "$1" 2>/dev/null | head -1 || true)
    [[ -n "$w" ]] && break
    sleep 0.05
  done
  echo "$w"
}
# CPU % and redraws per second of PID's window WIN over SECONDS.
quiet_figures() {
  local pid=$1 win=$2 secs=$3 t0 t1 r
  t0=$(cpu_ns "$pid")
  r=$("$work/damagecount" "$win" "$secs" | sed 's/.*"redraws":\([0-9]*\).*/\1/')
  t1=$(cpu_ns "$pid")
  echo "$(awk -v a="$t0" -v b="$t1" -v s="$secs" 'BEGIN{printf "%.2f", 100*(b-a)/1e9/s}')" \
       "$(awk -v r="$r" -v s="$secs" 'BEGIN{printf "%.1f", r/s}')"
}
# CPU ms per redraw while COMMAND runs (the redraws counted meanwhile).
busy_figure() {
  local pid=$1 win=$2 secs=$3; shift 3
  local t0 t1 r
  t0=$(cpu_ns "$pid")
  "$work/damagecount" "$win" "$secs" >"$work/dc" &
  local dc=$!
  "$@"
  wait "$dc"
  t1=$(cpu_ns "$pid")
  r=$(sed 's/.*"redraws":\([0-9]*\).*/\1/' "$work/dc")
  awk -v a="$t0" -v b="$t1" -v r="$r" 'BEGIN{printf "%.3f", (r > 0 ? (b-a)/1e6/r : -1)}'
}
drag_run() {
  xdotool mousemove --window "$1" 40 290 mousedown 1
  for i in $(seq 80); do xdotool mousemove --window "$1" $((40 + i * 4)) $((290 + i * 6)); sleep 0.016; done
  xdotool mouseup 1
}
deal_run() { xdotool mousemove --window "$1" 655 115 click 1; sleep 1.6; }

out="$work/rows"
: >"$out"
for round in $(seq "$rounds"); do
  n=0
  for prog in "$@"; do
    n=$((n + 1))
    rm -rf "$work/d" && cp -a "$work/saved$n" "$work/d"
    fd=$("$work/firstdraw" -p -t 10 -- "$prog" --data-dir "$work/d" 2>/dev/null | head -1)
    fp=$(sed -n 's/.*"first_paint_ms":\([0-9.-]*\).*/\1/p' <<<"$fd")
    mp=$(sed -n 's/.*"map_ms":\([0-9.-]*\).*/\1/p' <<<"$fd")
    if ((start_only)); then
      echo "$prog map_ms=$mp first_paint_ms=$fp" | tee -a "$out"
      continue
    fi
    rm -rf "$work/d" && cp -a "$work/saved$n" "$work/d"
    "$prog" --data-dir "$work/d" >/dev/null 2>&1 &
    pid=$!
    win=$(window_of "$pid")
    sleep 3
    rss=$(awk '/^Rss:/{printf "%.1f", $2/1024}' "/proc/$pid/smaps_rollup")
    anon=$(awk '/^Anonymous:/{printf "%.1f", $2/1024}' "/proc/$pid/smaps_rollup")
    read -r icpu iredraw < <(quiet_figures "$pid" "$win" 4)
    xdotool windowsize "$win" 720 1280
    sleep 1.5
    drag=$(busy_figure "$pid" "$win" 2.2 drag_run "$win")
    sleep 1
    deal=$(busy_figure "$pid" "$win" 1.8 deal_run "$win")
    sleep 1
    rss2=$(awk '/^Rss:/{printf "%.1f", $2/1024}' "/proc/$pid/smaps_rollup")
    anon2=$(awk '/^Anonymous:/{printf "%.1f", $2/1024}' "/proc/$pid/smaps_rollup")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    rm -rf "$work/w"
    "$prog" --data-dir "$work/w" >/dev/null 2>&1 &
    pid=$!
    win=$(window_of "$pid")
    sleep 3
    read -r wcpu wredraw < <(quiet_figures "$pid" "$win" 4)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "$prog map_ms=$mp first_paint_ms=$fp rss_mb=$rss anon_mb=$anon idle_cpu=$icpu idle_redraws=$iredraw" \
         "drag_ms=$drag deal_ms=$deal rss_big_mb=$rss2 anon_big_mb=$anon2 welcome_cpu=$wcpu welcome_redraws=$wredraw" | tee -a "$out"
  done
done
echo "== medians [min..max] over $rounds rounds"
for prog in "$@"; do
  echo "$prog"
  for key in map_ms first_paint_ms rss_mb anon_mb idle_cpu idle_redraws drag_ms deal_ms rss_big_mb anon_big_mb welcome_cpu welcome_redraws; do
    grep -F "$prog " "$out" | tr ' ' '\n' | sed -n "s/^$key=//p" | sort -g |
      awk -v k="$key" '{v[NR]=$1} END{if(NR==0)exit; m=(NR%2)?v[(NR+1)/2]:(v[NR/2]+v[NR/2+1])/2;
        printf "  %-16s %8.2f [%.2f..%.2f]\n", k, m, v[1], v[NR]}'
  done
done
