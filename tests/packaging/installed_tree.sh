#!/usr/bin/env bash
# installed_tree.sh CMAKE BUILD_DIR SOURCE_ASSETS APP_ID game|services
# Installs BUILD_DIR into a scratch prefix, moves the prefix (a moved or unpacked installation), and
# runs the installed program from an unrelated folder with a scratch home:
#   game      it finds its own assets (a scene only the installed tree has), --assets still
#             overrides them, the title starts, and the desktop's files are where a desktop looks;
#   services  it starts the services emulator from the installed jars with the installed sample
#             configuration.
set -euo pipefail
cmake=$1 build=$2 source_assets=$3 app_id=$4 what=$5
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ll_installed.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$scratch/first" >/dev/null
mv "$scratch/first" "$scratch/prefix"
prefix=$scratch/prefix
data=$prefix/share/letterlanes
program=$prefix/bin/letterlanes
mkdir -p "$scratch/elsewhere" "$scratch/home"
cd "$scratch/elsewhere"
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data XDG_CACHE_HOME=$scratch/home/cache XDG_STATE_HOME=$scratch/home/state
run() { "$program" --headless --seconds 2 --prefs "$scratch/prefs.sqlite" "$@"; }
scene_of() { grep -o '"scene": "[^"]*"' "$1" | head -1; }

case $what in
game)
  for f in "applications/$app_id.desktop" "metainfo/$app_id.metainfo.xml" \
           icons/hicolor/{48x48,64x64,128x128,256x256,512x512}/apps/"$app_id.png" \
           "icons/hicolor/scalable/apps/$app_id.svg" letterlanes/Scenes/Startup.scene.json; do
    [[ -s "$prefix/share/$f" ]] || fail "not installed: share/$f"
  done
  # A scene only the installed tree holds: the program found its data relative to itself.
  echo '{"objects": [{"name": "InstalledProbe", "components": []}]}' > "$data/Scenes/InstalledProbe.scene.json"
  run --start-scene InstalledProbe --state-out probe.json >run.log 2>&1 || { cat run.log; fail "the installed program did not start"; }
  [[ "$(scene_of probe.json)" == '"scene": "InstalledProbe"' ]] || fail "wrong scene: $(scene_of probe.json)"
  # --assets overrides: the source tree's assets have no such scene.
  status=0
  run --assets "$source_assets" --start-scene InstalledProbe >override.log 2>&1 || status=$?
  [[ $status -eq 2 ]] || { cat override.log; fail "--assets did not override the installed assets (exit $status)"; }
  run --state-out title.json >title.log 2>&1 || { cat title.log; fail "the installed program did not reach the title"; }
  [[ "$(scene_of title.json)" == '"scene": "Title"' ]] || fail "wrong scene: $(scene_of title.json)"
  ;;
services)
  [[ -s "$data/java/ll_engine_java.jar" && -s "$data/java/vantor-native-sdk.jar" ]] || fail "the jars are not installed"
  # The machine reads JAVA_TOOL_OPTIONS as it is created: it lists where each class came from.
  JAVA_TOOL_OPTIONS="-Xlog:class+load=info:file=$scratch/classes.log" \
    run --sdk-config "$data/java/emulator.json" --log services.log >run.log 2>&1 || { cat run.log; fail "the services run failed"; }
  grep -q "SDK emulator configuration loaded: $data/java/emulator.json" services.log ||
    { cat services.log; fail "the services emulator did not start from the installed tree"; }
  for class in "vantor.emulator.Emulator source: file:$data/java/vantor-native-sdk.jar" \
               "ll.engine.java.NativeProxyHandler source: file:$data/java/ll_engine_java.jar"; do
    grep -qF "$class" "$scratch/classes.log" || fail "not loaded from the installed jars: ${class%% *}"
  done
  ;;
*) fail "unknown check $what" ;;
esac
echo "installed tree ($what): ok"
