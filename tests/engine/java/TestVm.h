#pragma once
// The test process's virtual machine, started once with JNI checking on and the test classes on
// its class path. Messages of the checker come back as "JVM: WARNING" log lines.
#include <memory>

#include "engine/java/JniJavaBridge.h"

namespace ll::test {

inline std::shared_ptr<java::JniJavaBridge> TestVm() {
    java::JvmOptions options;
    options.classPath = {LL_TEST_PROBE_JAR, LL_NATIVE_SDK_JAR};
    options.vmOptions = {"-Xcheck:jni"};
    auto vm = java::JniJavaBridge::Start(options);
    return vm->WaitReady() ? vm : nullptr;
}

}  // namespace ll::test
