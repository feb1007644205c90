#!/usr/bin/env bash
# The solver table per variant: share of seeded deals solved (winnable with a
# replayed solution, or proven unwinnable) within 20 s and within the budget,
# median / 90th percentile / worst time, peak memory of the search's tables and
# the largest resident size of one solver process, and the deals left.
#
# usage: tools/solve/solver-table.sh [BUILD_DIR] [JOBS]
#   environment: ONE="1 1000" TWO="1 1000" FOUR="1 500" (seed ranges),
#                BUDGET=100 (seconds per deal), RULE=--allow-empty (optional)
# Each deal runs in its own process (at most JOBS at once, default 2), so the
# resident size is per deal. Prints a Markdown table; the per-deal lines are
# kept in $OUT (default a temporary folder, removed at the end).
set -euo pipefail
build=${1:-build}
jobs=${2:-2}
budget=${BUDGET:-100}
solve="$build/tools/solve/quenby-solve"
[ -x "$solve" ] || { echo "no $solve (build the quenby-solve target)" >&2; exit 2; }
keep=${OUT:-}
out=${OUT:-$(mktemp -d)}
mkdir -p "$out"
[ -n "$keep" ] || trap 'rm -rf "$out"' EXIT

run_variant() {  # variant from to
  local v=$1 from=$2 to=$3
  seq "$from" "$to" | xargs -P "$jobs" -I{} /usr/bin/time -f "rss {} %M" -a -o "$out/rss$v.txt" \
    "$solve" seeds --variant "$v" --from {} --to {} --seconds "$budget" ${RULE:-} >"$out/seeds$v.txt"
  sort -k2 -n "$out/seeds$v.txt" -o "$out/seeds$v.txt"
}

summarise() {  # variant
  local v=$1 pct
  # Median, 90th percentile and worst of the times, in seconds.
  pct=$(grep -o 'time=[0-9.]*' "$out/seeds$v.txt" | cut -d= -f2 | sort -n |
        awk '{ t[NR] = $1 } END { printf "%s %s %s", t[int((NR + 1) / 2)], t[int(0.9 * NR + 0.5)], t[NR] }')
  awk -v v="$v" -v budget="$budget" -v pct="$pct" '
    FNR == NR { if ($1 == "rss" && $3 + 0 > rss) rss = $3 + 0; next }
    {
      n++; t = 0; mem = 0
      for (i = 3; i <= NF; i++) {
        if ($i ~ /^time=/) t = substr($i, 6) + 0
        if ($i ~ /^memory=/) mem = substr($i, 8) + 0
      }
      if (mem > peak) peak = mem
      if ($3 == "winnable" || $3 == "unwinnable") {
        if (t <= 20) in20++
        if (t <= budget) inBudget++
        if ($3 == "unwinnable") proven = proven " " $2
      } else {
        left = left " " $2
      }
    }
    END {
      split(pct, q, " ")
      printf "| %d | %d | %.1f %% | %.1f %% | %.0f ms | %.0f ms | %.0f ms | %.1f MiB | %.1f MiB | %s | %s |\n",
             v, n, 100 * in20 / n, 100 * inBudget / n, q[1] * 1000, q[2] * 1000, q[3] * 1000, peak, rss / 1024,
             proven == "" ? "-" : proven, left == "" ? "-" : left
    }' "$out/rss$v.txt" "$out/seeds$v.txt"
}

read -r one_from one_to <<<"${ONE:-1 1000}"
read -r two_from two_to <<<"${TWO:-1 1000}"
read -r four_from four_to <<<"${FOUR:-1 500}"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, $jobs deals at a time, budget ${budget} s ${RULE:-}"
run_variant 1 "$one_from" "$one_to"
run_variant 2 "$two_from" "$two_to"
run_variant 4 "$four_from" "$four_to"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| variant | deals | solved ≤ 20 s | solved ≤ ${budget} s | median | p90 | worst | peak search memory | peak resident | proven unwinnable | left unknown |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for v in 1 2 4; do summarise "$v"; done
