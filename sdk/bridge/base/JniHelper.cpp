/*
 * Runs static Java methods through the process's current bridge and turns exceptions into a logged
 * error plus a fallback result. Untyped calls report success as a bool and use the thread as it
 * is. Typed and reply calls share one path that attaches the thread first and can also hand back
 * the failure text.
 */
#include "sdk/bridge/base/JniHelper.h"

#include "sdk/bridge/base/DebugUtil.h"

namespace vantor::bridge {

namespace {
void LogFailure(std::string_view className, std::string_view methodName, std::string_view what) {
    DebugUtil::LogError("JNI bridge call failed: " + std::string(className) + "." + std::string(methodName) + " : " +
                        std::string(what));
}
}  // namespace

void JniHelper::CallStatic(std::string_view className, std::string_view methodName, BridgeArgs args) {
    TryCallStatic(className, methodName, args);
}

bool JniHelper::TryCallStatic(std::string_view className, std::string_view methodName, BridgeArgs args) {
    try {
        ll::java::JavaBridge* bridge = ll::java::CurrentBridge();
        // Throwing here sends a missing bridge through the same catch and log line as a Java
        // failure.
        if (!bridge) throw ll::java::JavaException(std::string(kNoJavaMachine));
        // The class handle is dropped on every path when it leaves this scope.
        ll::java::JavaClassPtr cls = bridge->OpenClass(className);
        cls->CallStatic(methodName, ll::java::JavaType::Void, args);
        return true;
    } catch (const std::exception& e) {
        LogFailure(className, methodName, e.what());
    }
    return false;
}

JavaText JniHelper::CallForReply(std::string_view className, std::string_view methodName, BridgeArgs args,
                                 std::optional<std::string>& failure) {
    // Cleared first, so text left from an earlier call can't make a successful one look failed.
    failure.reset();
    return CallTyped(className, methodName, ll::java::JavaType::String, args, &failure).AsString();
}

ll::java::JavaValue JniHelper::CallTyped(std::string_view className, std::string_view methodName,
                                         ll::java::JavaType result, BridgeArgs args,
                                         std::optional<std::string>* failure) {
    ll::java::JavaBridge* bridge = ll::java::CurrentBridge();
    if (bridge) {
        // Attachment comes before the class is opened; a non-zero status ends the call with an
        // empty value.
        if (int status = bridge->AttachCurrentThread(); status != 0) {
            DebugUtil::LogError("Thread attachment failed with status " + std::to_string(status));
            if (failure) *failure = "thread attachment failed with status " + std::to_string(status);
            return {};
        }
    }
    try {
        if (!bridge) throw ll::java::JavaException(std::string(kNoJavaMachine));
        ll::java::JavaClassPtr cls = bridge->OpenClass(className);
        return cls->CallStatic(methodName, result, args);
    } catch (const std::exception& e) {
        LogFailure(className, methodName, e.what());
        // The empty value returned below looks like a null reply; only this text tells the two
        // apart.
        if (failure) *failure = e.what();
    }
    return {};
}

}  // namespace vantor::bridge
