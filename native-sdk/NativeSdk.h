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

// The emulator's jar and its sample configuration, as built.
std::string JarPath();
std::string SampleConfigPath();

std::shared_ptr<ll::java::JniJavaBridge> StartEmulator(const std::string& configPath = {},
                                                       std::vector<std::string> extraVmOptions = {});

}  // namespace vantor::nativesdk
