#!/usr/bin/env bash
# Runs the desktop benchmarks on a private Xvfb display (Mesa's software GL), each figure beside
# its aim:
#   1. ll_bench_desktop: frame times of the drawing-only gameplay scene, and its start-up
#   2. ll_bench_desktop --game: frame times of the gameplay scene with the game's components and the bot
#   3. ll_bench_desktop --game with and without --record: the frame p95 of the same play with the learning
#      record kept beside it with none, three interleaved runs of each, their medians side by side
#   4. letterlanes: process start to first drawn frame (from its log), at the title and in gameplay;
#      the median of five starts
# Usage: bench/desktop/run.sh [BUILD_DIR]   (default build/release; build the targets first)
# Pin it for figures comparable with the aims: LP_NUM_THREADS=2 taskset -c 0,1 bench/desktop/run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
xvfb="$root/tests/engine/desktop/with-xvfb.sh"
bench="$build/bench/desktop/ll_bench_desktop"
game="$build/app/letterlanes"
[[ -x "$bench" ]] || { echo "run.sh: $bench is not built" >&2; exit 1; }
export LL_BENCH_BENCH="$bench" LL_BENCH_GAME="$game"
exec "$xvfb" bash -c '
  set -euo pipefail
  echo "== ll_bench_desktop: gameplay scene, drawing only (1280x800) =="
  "$LL_BENCH_BENCH" --seconds 5
  echo
  echo "== ll_bench_desktop --game: gameplay, every component, the bot driving (1280x800) =="
  "$LL_BENCH_BENCH" --game --seconds 8
  echo
  echo "== ll_bench_desktop --game, the learning record kept (--record) or not: the same 3600 frames, 3 interleaved runs each =="
  # Each run: its frame p95, and the median frame time of the frames in which a word ended.
  figures() {
    "$LL_BENCH_BENCH" --game "$@" --frames 3600 |
      awk "/^frame time p95/ {p = \$(NF-5)} /at a word end/ {w = \$0; sub(/.*end [^0-9]*/, \"\", w); split(w, f, \" \"); e = f[1]} END {print p, e}"
  }
  with=() without=() withEnd=() withoutEnd=()
  for i in 1 2 3; do
    read -r p e < <(figures); without+=("$p"); withoutEnd+=("$e")
    read -r p e < <(figures --record); with+=("$p"); withEnd+=("$e")
  done
  median() { printf "%s\n" "$@" | sort -n | sed -n 2p; }
  printf "%-40s %12s %12s   runs (no record | recording)\n" "figure" "no record" "recording"
  printf "%-40s %9s ms %9s ms   %s | %s\n" "frame time p95" "$(median "${without[@]}")" "$(median "${with[@]}")" \
    "${without[*]}" "${with[*]}"
  printf "%-40s %9s ms %9s ms   %s | %s\n" "frame time at a word end (median)" "$(median "${withoutEnd[@]}")" \
    "$(median "${withEnd[@]}")" "${withoutEnd[*]}" "${withEnd[*]}"
  if [[ -x "$LL_BENCH_GAME" ]]; then
    echo
    echo "== letterlanes: start to first drawn frame (median of 5) =="
    dir=$(mktemp -d)
    trap "rm -rf \"$dir\"" EXIT
    for where in title gameplay; do
      args=(--frames 1 --prefs "$dir/prefs.sqlite" --log "$dir/log")
      [[ $where == gameplay ]] && args+=(--start-scene Gameplay --mode 0 --level 1)
      for i in 1 2 3 4 5; do
        rm -f "$dir/log"
        "$LL_BENCH_GAME" "${args[@]}" 2>/dev/null
        grep -o "first frame drawn [0-9.]*" "$dir/log" | awk "{print \$4}" >>"$dir/$where"
      done
      sort -n "$dir/$where" | awk -v what="letterlanes start to first frame ($where)" \
        "{v[NR]=\$1} END {m=v[int((NR+1)/2)]; printf \"%-48s %7.3f s    <= 0.3 s   %s\n\", what, m, (m <= 0.3 ? \"met\" : \"MISSED\")}"
    done
  fi
'
