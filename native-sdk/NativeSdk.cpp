/*
 * Starts a Java virtual machine with the emulator on its class path, then drives it through static
 * calls on one class. StartEmulator leaves the set-up calls to a callback that runs once the
 * machine is ready, and installs the bridge as the current one. From then on AdvanceClock and
 * ForwardLog work on the bridge they are handed, and both turn a standard exception into an error
 * line, so a failed call does not end the frame.
 */
#include "native-sdk/NativeSdk.h"

#include "engine/core/InstallLayout.h"
#include "engine/core/Log.h"

namespace vantor::nativesdk {

std::string JarPath() { return ll::InstalledOrBuilt("java", LL_NATIVE_SDK_JAR); }
std::string SampleConfigPath() { return ll::InstalledOrBuilt("java", LL_NATIVE_SDK_CONFIG); }

namespace {
constexpr const char* kEmulator = "vantor.emulator.Emulator";
}

std::shared_ptr<ll::java::JniJavaBridge> StartEmulator(const std::string& configPath,
                                                       std::vector<std::string> extraVmOptions, bool gameClock) {
    ll::java::JvmOptions options;
    options.classPath = {JarPath()};
    options.vmOptions = std::move(extraVmOptions);
    // The path and the flag are captured by value because the callback can run after StartEmulator
    // has returned, when references to its parameters would dangle.
    options.onReady = [configPath, gameClock](ll::java::JniJavaBridge& vm) {
        // The clock first: what the configuration schedules is timed on it.
        if (gameClock) {
            std::vector<ll::java::JavaValue> at{ll::java::JavaValue(0.0)};
            vm.CallStatic(kEmulator, "useGameClock", ll::java::JavaType::Void, at);
        }
        if (!configPath.empty()) {
            std::vector<ll::java::JavaValue> args{ll::java::JavaValue(configPath)};
            auto error = vm.CallStatic(kEmulator, "loadConfig", ll::java::JavaType::String, args).AsString();
            // The returned text is the refusal message; none, or an empty one, counts as accepted.
            if (error && !error->empty()) ll::Debug::LogError("SDK emulator configuration refused: " + *error);
            else ll::Debug::Log("SDK emulator configuration loaded: " + configPath);
        }
    };
    auto vm = ll::java::JniJavaBridge::Start(options);
    ll::java::SetCurrentBridge(vm);
    return vm;
}

void AdvanceClock(ll::java::JniJavaBridge& vm, double gameSeconds) {
    try {
        std::vector<ll::java::JavaValue> args{ll::java::JavaValue(gameSeconds)};
        if (!vm.CallStatic(kEmulator, "advanceClock", ll::java::JavaType::Bool, args).AsBool())
            ll::Debug::LogWarning("SDK emulator: its deliveries did not finish within the frame's time-out");
    } catch (const std::exception& e) {
        ll::Debug::LogError(std::string("SDK emulator: advancing its clock failed: ") + e.what());
    }
}

void ForwardLog(ll::java::JniJavaBridge& vm) {
    if (!vm.IsReady()) return;
    try {
        auto lines = vm.CallStatic(kEmulator, "drainLog", ll::java::JavaType::String, {}).AsString();
        if (!lines || lines->empty()) return;
        // A view into `lines`, which has to outlive the loop.
        std::string_view rest = *lines;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            // On the last line without a newline `end` is npos, and substr then takes all that is
            // left. "a\nb" logs "a" and "b"; "a\n" logs only "a", since nothing remains after it.
            ll::Debug::LogWarning("SDK emulator: " + std::string(rest.substr(0, end)));
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    } catch (const std::exception& e) {
        ll::Debug::LogError(std::string("SDK emulator: reading its log failed: ") + e.what());
    }
}

}  // namespace vantor::nativesdk
