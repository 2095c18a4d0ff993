#pragma once
// Starting the service emulator: the process's Java virtual machine with the emulator's classes on
// its class path, installed as the process's Java bridge. The machine starts in the background;
// the configuration file (when given) is loaded on the starting thread as soon as it is up, so the
// caller (the main thread, before its first frame) never waits. A refused configuration is logged
// with the emulator's message, which names the file and the field; the built-in one then applies.
#include <memory>
#include <string>
#include <vector>

#include "engine/java/JniJavaBridge.h"

namespace vantor::nativesdk {

// The emulator's jar and its sample configuration: installed beside the program's data, else as built.
std::string JarPath();
std::string SampleConfigPath();

// With `gameClock`, the emulator counts its delays (takeover dismissals, scheduled notifications) on
// the game's clock, which AdvanceClock() moves; without, on the wall clock.
std::shared_ptr<ll::java::JniJavaBridge> StartEmulator(const std::string& configPath = {},
                                                       std::vector<std::string> extraVmOptions = {},
                                                       bool gameClock = false);

// Once a frame, with the game's time: delivers everything the emulator has due by then (it reaches
// the game through the task dispatcher on the next frame) and returns when that is done, so a
// scripted run sees the same stages at the same game times however fast it runs.
void AdvanceClock(ll::java::JniJavaBridge& vm, double gameSeconds);

// Once a frame: what the emulator logged since the last call (a refused configuration or takeover,
// a failed callback) goes into the game's log as warnings, "SDK emulator: " and the line. Does
// nothing while the machine is still starting, so a windowed frame never waits for it.
void ForwardLog(ll::java::JniJavaBridge& vm);

}  // namespace vantor::nativesdk
