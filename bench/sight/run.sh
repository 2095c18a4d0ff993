#!/usr/bin/env bash
# How long each letter is in view on the gameplay screen before it reaches the bus: every lane at
# every speed, on 4:3, 16:10, 16:9 and 21:9 screens, in a regular mode and the Christmas mode, with
# the bus in the middle, at either edge (camera rolled by the held steering) and in the letter's
# own lane. Aim: every letter wholly in view 0.15 s after it is made.
# Usage: bench/sight/run.sh [BUILD_DIR]   (default build/release; build ll_sight_framing first)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
tool="$build/bench/sight/ll_sight_framing"
[[ -x "$tool" ]] || { echo "run.sh: $tool is not built" >&2; exit 1; }
exec "$tool" --aim 0.15
