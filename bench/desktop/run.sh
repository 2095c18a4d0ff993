#!/usr/bin/env bash
# Runs the desktop benchmarks on a private Xvfb display (Mesa's software GL):
#   1. ll_bench_desktop: frames per second of the gameplay-sized scene and time to first frame
#   2. the letterlanes program itself in the gameplay scene: frames per second over 5 s of real
#      time (from its --state-out) and the wall time of a run that draws one frame
# Usage: bench/desktop/run.sh [BUILD_DIR]   (default build/release; build the targets first)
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
  echo "== ll_bench_desktop (1280x800) =="
  "$LL_BENCH_BENCH" --seconds 5
  if [[ -x "$LL_BENCH_GAME" ]]; then
    echo
    echo "== letterlanes, gameplay scene (1280x800) =="
    state=$(mktemp)
    "$LL_BENCH_GAME" --start-scene Gameplay --mode 0 --level 1 --seconds 5 --state-out "$state" 2>/dev/null
    python3 - "$state" <<"PY"
import json, sys
d = json.load(open(sys.argv[1]))
fps = d["frames"] / d["time"]
print("%-40s %10.1f fps   >= 60 fps  %s" % ("frames per second (letterlanes)", fps, "met" if fps >= 60 else "MISSED"))
PY
    rm -f "$state"
    t0=$(date +%s.%N)
    "$LL_BENCH_GAME" --start-scene Gameplay --mode 0 --level 1 --frames 1 2>/dev/null
    t1=$(date +%s.%N)
    python3 -c "import sys; t=float(sys.argv[2])-float(sys.argv[1]); print(\"%-40s %10.3f s     < 0.5 s    %s  (whole run: start, one frame, exit)\" % (\"letterlanes start to first frame\", t, \"met\" if t < 0.5 else \"MISSED\"))" "$t0" "$t1"
  fi
'
