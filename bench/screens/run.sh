#!/usr/bin/env bash
# Frames per second of each menu screen (title, garage, parent area, privacy notice, mode, theme and
# level selection, level complete) in the letterlanes program itself, in a real window on a private Xvfb display (Mesa's
# software GL), on two pinned cores with two llvmpipe threads, side by side with the gameplay scene
# as the peer. Each figure is frames / game time over S seconds of real time (from --state-out),
# and the CPU time the process spent a frame (all its threads), which a busy machine disturbs less;
# these runs are --unpaced (frames as fast as they can be drawn). Then the title and gameplay held
# to the display as a player gets them (Xvfb has no vsync, so the program paces them itself): the
# CPU time a second, start-up left out (a run of S seconds less a run of 1), beside the unpaced peer.
# Usage: bench/screens/run.sh [BUILD_DIR] [SECONDS]   (default build/release, 5 s; build letterlanes first)
# Scene switches between menus are timed in ll_bench: ll_bench --benchmark_filter=screens/switch
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
seconds=${2:-5}
game="$build/app/letterlanes"
[[ -x "$game" ]] || { echo "run.sh: $game is not built" >&2; exit 1; }
export LL_BENCH_GAME="$game" LL_BENCH_SECONDS="$seconds" LP_NUM_THREADS=2
exec taskset -c 0,1 "$root/tests/engine/desktop/with-xvfb.sh" bash -c '
  set -euo pipefail
  work=$(mktemp -d)
  trap "rm -rf $work" EXIT
  echo "== letterlanes menu screens, 1280x800, 2 cores, LP_NUM_THREADS=2 =="
  run() {  # label, then the program flags
    local label=$1; shift
    /usr/bin/time -f "%U %S" -o "$work/cpu" "$LL_BENCH_GAME" --size 1280x800 --seconds "$LL_BENCH_SECONDS" \
      --prefs "$work/p.sqlite" --state-out "$work/s.json" --unpaced "$@" 2>/dev/null
    python3 - "$work/s.json" "$work/cpu" "$label" <<"PY"
import json, sys
d = json.load(open(sys.argv[1]))
user, system = (float(x) for x in open(sys.argv[2]).read().split()[-2:])
fps = d["frames"] / d["time"]
cpu = 1000 * (user + system) / max(d["frames"], 1)
print("%-32s %8.1f fps   >= 60 fps  %-6s  %6.1f ms CPU a frame   (scene %s)"
      % (sys.argv[3], fps, "met" if fps >= 60 else "MISSED", cpu, d["scene"]))
PY
  }
  run "Title (3D landscape and car)"
  run "Garage (turning stage, strip)" --start-scene Garage
  run "Parent" --start-scene Parent
  run "Privacy (GUI pass)" --start-scene Privacy
  run "ModeSelection" --start-scene ModeSelection
  run "ThemeSelection" --start-scene ThemeSelection --mode 5
  run "LevelSelection (3 preview cars)" --start-scene LevelSelection --mode 0
  run "LevelComplete" --start-scene LevelComplete --mode 0 --level 3
  run "peer: Gameplay" --start-scene Gameplay --mode 0 --level 2
  cpu() {  # seconds, then the program flags: prints the CPU seconds and the frames
    local seconds=$1; shift
    /usr/bin/time -f "%U %S" -o "$work/cpu" "$LL_BENCH_GAME" --size 1280x800 --seconds "$seconds" \
      --prefs "$work/p.sqlite" --state-out "$work/s.json" "$@" 2>/dev/null
    python3 -c "import json, sys; u, s = open(sys.argv[1]).read().split()[-2:]; \
print(float(u) + float(s), json.load(open(sys.argv[2]))[\"frames\"])" "$work/cpu" "$work/s.json"
  }
  paced() {  # label, then the program flags
    local label=$1; shift
    read -r c1 f1 < <(cpu 1 "$@"); read -r cs fs < <(cpu "$LL_BENCH_SECONDS" "$@")
    read -r u1 g1 < <(cpu 1 --unpaced "$@"); read -r us gs < <(cpu "$LL_BENCH_SECONDS" --unpaced "$@")
    python3 -c "
import sys
label, n, c1, f1, cs, fs, u1, g1, us, gs = sys.argv[1], float(sys.argv[2]), *map(float, sys.argv[3:])
fps, cpu = (fs - f1) / (n - 1), (cs - c1) / (n - 1)
peer_fps, peer_cpu = (gs - g1) / (n - 1), (us - u1) / (n - 1)
print(\"%-32s %8.1f fps  <= 61 fps  %-6s  %5.2f s CPU a second   (unpaced peer: %.1f fps, %.2f s CPU a second)\"
      % (label, fps, \"met\" if fps <= 61 else \"MISSED\", cpu, peer_fps, peer_cpu))
" "$label" "$LL_BENCH_SECONDS" "$c1" "$f1" "$cs" "$fs" "$u1" "$g1" "$us" "$gs"
  }
  echo
  echo "== held to the display (60 Hz, no vsync under Xvfb), start-up left out =="
  paced "Title, paced"
  paced "Gameplay (the bot), paced" --start-scene Gameplay --mode 0 --level 2 --autoplay
'
