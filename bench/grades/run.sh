#!/usr/bin/env bash
# Grades the child player earns (letterlanes --autoplay --player child: it sees only what the frame
# shows and reacts after --reaction seconds) on every level of modes 0 to 3 and the first level of
# every theme, at reactions of 0.5, 0.8 and 1.2 s with the arrow keys and 0.8 s with a finger,
# beside the grades of the autoplay bot that knows where every letter is (the peer). Then the share
# of levels of modes 0 and 1 with 3 stars at 0.8 s (aim: 80 %, none below 2 stars), and the median
# time a letter is in view before it reaches the bus, by lane. Headless, seed 1, each level from a
# fresh preference store; a level not finished in the time given is shown as "-", with the letters
# the child player reports it never saw.
# Usage: bench/grades/run.sh [BUILD_DIR] [SECONDS]   (default build/release, 600 s of game time a level)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
seconds=${2:-600}
game="$build/app/letterlanes"
[[ -x "$game" ]] || { echo "run.sh: $game is not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

levels=()
for mode in 0 1 2 3; do for level in 1 2 3 4 5 6 7 8 9; do levels+=("$mode:$level:"); done; done
for theme in 0 1 2 3 4 5 6 7; do levels+=("5:1:$theme"); done
players=("bot::tilt" "child:0.5:keys" "child:0.8:keys" "child:1.2:keys" "child:0.8:touch")

jobs=()
for l in "${levels[@]}"; do for p in "${players[@]}"; do jobs+=("$l:$p"); done; done
printf '%s\n' "${jobs[@]}" | xargs -P "${LL_BENCH_JOBS:-2}" -I{} bash -c '
  IFS=: read -r mode level theme player reaction steer <<< "{}"
  name="$mode-$level-$theme-$player-$reaction-$steer"
  args=(--headless --seed 1 --start-scene Gameplay --mode "$mode" --level "$level" --autoplay --player "$player"
        --steer "$steer" --seconds "$0" --prefs "$1/$name.sqlite" --state-out "$1/$name.json" --log "$1/$name.log")
  [[ -n "$theme" ]] && args+=(--theme "$theme")
  [[ -n "$reaction" ]] && args+=(--reaction "$reaction")
  "$2" "${args[@]}" >/dev/null 2>&1 || echo "run.sh: $name failed" >&2
' "$seconds" "$work" "$game"

python3 - "$work" "${levels[@]}" <<'PY'
import json, os, re, statistics, sys
work, levels = sys.argv[1], sys.argv[2:]
players = [("bot", "", "tilt"), ("child", "0.5", "keys"), ("child", "0.8", "keys"), ("child", "1.2", "keys"),
           ("child", "0.8", "touch")]
themes = ["Countries", "City", "Animals", "Food", "Body", "Nature", "Clothes", "Stationary"]
def run(mode, level, theme, p):
    name = "%s-%s-%s-%s-%s-%s" % (mode, level, theme, *p)
    grade, unseen = None, set()
    try:
        state = json.load(open(os.path.join(work, name + ".json")))
        key = ("SCORE_KEY_MODE%s_LEVEL%d" % (mode, int(level) - 1)) if mode != "5" else ("SCORE_KEY_THEME%s_LEVEL0" % theme)
        prefs = state.get("prefs", {})
        grade = prefs.get(key)
    except (OSError, ValueError):
        pass
    seen = []
    try:
        for line in open(os.path.join(work, name + ".log"), errors="replace"):
            m = re.match(r"child player: letter (\S) in lane (\d) in view ([\d.]+) s", line)
            if m: seen.append((int(m.group(2)), float(m.group(3))))
            m = re.match(r"child player: has not seen the letter (\S)", line)
            if m: unseen.add(m.group(1))
            if line.startswith("go to result"): break
    except OSError:
        pass
    return grade, unseen, seen

header = ["level", "bot (peer)", "child 0.5 s", "child 0.8 s", "child 1.2 s", "child 0.8 s touch"]
print("%-16s" % header[0] + "".join("%-19s" % h for h in header[1:]))
share = {p: [] for p in players}
lanes = {}
for l in levels:
    mode, level, theme = l.split(":")
    label = ("mode %s level %s" % (mode, level)) if mode != "5" else ("theme %s" % themes[int(theme)])
    cells = []
    for p in players:
        grade, unseen, seen = run(mode, level, theme, p)
        text = "%s" % grade if grade is not None else "-"
        if unseen: text += " (never saw %s)" % "".join(sorted(unseen))
        cells.append(text)
        if mode in ("0", "1"): share[p].append(grade or 0)
        if p == ("child", "0.8", "keys"):
            for lane, t in seen: lanes.setdefault(lane, []).append(t)
    print("%-16s" % label + "".join("%-19s" % c for c in cells))
print()
for p in players:
    g = share[p]
    three = sum(1 for x in g if x == 3) / max(1, len(g))
    label = "bot (peer)" if p[0] == "bot" else "child %s s %s" % (p[1], p[2])
    aim = "" if p[0] == "bot" or p[1] != "0.8" else ("   aim >= 80 %% and none below 2: %s" %
          ("met" if three >= 0.8 and min(g) >= 2 else "MISSED"))
    print("modes 0 and 1, %-18s 3 stars on %3.0f %% of %d levels, lowest %s%s" % (label, 100 * three, len(g), min(g), aim))
print()
print("median time a letter is in view before it reaches the bus (child 0.8 s, keys, every level):")
for lane in sorted(lanes):
    print("  lane %d: %.2f s over %d letters" % (lane, statistics.median(lanes[lane]), len(lanes[lane])))
PY
