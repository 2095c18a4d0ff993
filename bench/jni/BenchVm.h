#pragma once
// The benchmark binary's one Java virtual machine, shared by every benchmark that needs it.
#include <memory>

#include "engine/java/JniJavaBridge.h"

namespace ll::bench {

// Started on first use with the bench probe and the services emulator on its class path; null
// when it does not start.
std::shared_ptr<ll::java::JniJavaBridge> BenchVm();

}  // namespace ll::bench
