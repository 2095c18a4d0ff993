#!/usr/bin/env bash
# Runs a command on a private virtual X display: starts Xvfb on the first free display number
# (Xvfb picks it and reports it through -displayfd, so parallel runs never collide), runs the
# command with DISPLAY pointing there, stops the server and passes the command's exit status on.
# GL under Xvfb is Mesa's software renderer. Listing tests (--gtest_list_tests) needs no display.
# Screen size: LL_XVFB_SCREEN (default 1280x800x24).
set -euo pipefail
for arg in "$@"; do
  [[ "$arg" == --gtest_list_tests ]] && exec "$@"
done
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-xvfb: Xvfb is not installed (tools/bootstrap installs it)" >&2
  exit 1
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/ll-xvfb.XXXXXX")
Xvfb -displayfd 3 -screen 0 "${LL_XVFB_SCREEN:-1280x800x24}" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
server=$!
cleanup() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
for _ in $(seq 1 200); do
  [[ -s "$dir/display" ]] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "with-xvfb: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.05
done
if [[ ! -s "$dir/display" ]]; then
  echo "with-xvfb: Xvfb did not report a display in 10 s" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$dir/display")"
unset WAYLAND_DISPLAY
# Under AddressSanitizer, leak checking is off for windowed runs: the display stack (D-Bus, Xlib,
# Mesa's driver, which libGL unloads before the report so its stacks cannot even be named) keeps
# allocations for the life of the process. Address and undefined-behaviour checks stay on, and the
# desktop tests without a window still check for leaks.
if [[ -n "${ASAN_OPTIONS:-}" ]]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS}:detect_leaks=0"
fi
set +e
"$@"
status=$?
set -e
exit $status
