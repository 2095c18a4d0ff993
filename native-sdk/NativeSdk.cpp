#include "native-sdk/NativeSdk.h"

#include "engine/core/Log.h"

namespace vantor::nativesdk {

std::string JarPath() { return LL_NATIVE_SDK_JAR; }
std::string SampleConfigPath() { return LL_NATIVE_SDK_CONFIG; }

std::shared_ptr<ll::java::JniJavaBridge> StartEmulator(const std::string& configPath,
                                                       std::vector<std::string> extraVmOptions) {
    ll::java::JvmOptions options;
    options.classPath = {JarPath()};
    options.vmOptions = std::move(extraVmOptions);
    if (!configPath.empty()) {
        options.onReady = [configPath](ll::java::JniJavaBridge& vm) {
            std::vector<ll::java::JavaValue> args{ll::java::JavaValue(configPath)};
            auto error = vm.CallStatic("vantor.emulator.Emulator", "loadConfig", ll::java::JavaType::String, args).AsString();
            if (error && !error->empty()) ll::Debug::LogError("SDK emulator configuration refused: " + *error);
            else ll::Debug::Log("SDK emulator configuration loaded: " + configPath);
        };
    }
    auto vm = ll::java::JniJavaBridge::Start(options);
    ll::java::SetCurrentBridge(vm);
    return vm;
}

}  // namespace vantor::nativesdk
