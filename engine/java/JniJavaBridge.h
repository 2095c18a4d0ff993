#pragma once
// The Java bridge over JNI. On desktop it embeds an OpenJDK virtual machine, created once per
// process (JNI allows no second one) on a background thread so that the first frame does not wait
// for it; every call waits until the machine is up. On Android the same code wraps the activity's
// machine (FromExistingVm).
//
// Classes are loaded through the class loader captured at start, never by FindClass from an
// attached thread. Class references and method and field ids are cached once per class and
// member. Each call deletes the local references it makes; each upcall into C++ runs in its own
// local frame. Text crosses as UTF-16 (NewString / GetStringRegion), so every code point survives.
// Interface proxies are java.lang.reflect.Proxy objects whose handler (the engine's Java class
// "ll.engine.java.NativeProxyHandler", shipped in the engine's jar) calls a registered native method
// on the Java thread that invoked the interface.
#include <jni.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/java/JavaBridge.h"

namespace ll::java {

struct JvmOptions {
    // Class path entries; the engine's own jar is always added.
    std::vector<std::string> classPath;
    // Raw VM options ("-Xcheck:jni", "-Xmx64m"), after ShippedVmOptions() when useShippedOptions.
    std::vector<std::string> vmOptions;
    bool useShippedOptions = true;
    // Where to find libjvm.so: this folder, else $JAVA_HOME, else the build machine's JDK.
    std::string javaHome;
    // Runs on the starting thread once the machine is up, before any waiting call proceeds (for
    // set-up calls that must not hold up the main thread). Calls the bridge directly; exceptions
    // are logged.
    std::function<void(class JniJavaBridge&)> onReady;
};

// The options the program starts its machine with: tuned for a short start and a small footprint.
std::vector<std::string> ShippedVmOptions();
// The engine's jar (the proxy handler class): installed beside the program's data, else as built.
std::string EngineJarPath();

class JniJavaBridge final : public JavaBridge {
public:
    // Starts the process's machine in the background, or returns the one already started (the
    // options of later calls are then ignored).
    static std::shared_ptr<JniJavaBridge> Start(const JvmOptions& options);
    // Wraps a machine that already runs (Android), with the class loader to load classes through
    // (null: the system class loader) and the activity whose runOnUiThread runs UI work (may be null).
    static std::shared_ptr<JniJavaBridge> FromExistingVm(JavaVM* vm, jobject classLoader, jobject activity);

    ~JniJavaBridge() override;

    // Blocks until the machine is up. False when it failed to start; StartError() tells why.
    bool WaitReady();
    // True once the machine is up and its start-up work has run (never blocks).
    bool IsReady() const { return ready_.load(std::memory_order_acquire); }
    std::string StartError();
    // Seconds from Start() to the machine being ready.
    double StartSeconds();

    int AttachCurrentThread() override;
    JavaClassPtr OpenClass(std::string_view className) override;
    JavaObjectPtr CreateProxy(std::string_view interfaceName, JavaInterfaceHandlerPtr handler) override;
    bool RunOnUiThread(std::function<void()> task) override;

    // The calling thread's environment, attaching it when needed; null when the machine is not up.
    JNIEnv* Env();
    JavaVM* Vm() { return vm_; }

    // Internals shared with the class and object handles.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    JniJavaBridge();
    void StartVm(JvmOptions options);
    void InitOnThread(JNIEnv* env, jobject classLoader);
    int AttachRaw(JNIEnv** out);
    // The start-up's hooks into the bridge's own state.
    void KeepUiRunner(JNIEnv* env, jobject activity);
    void DetachStartingThread();

    std::unique_ptr<Impl> impl_;
    JavaVM* vm_ = nullptr;
    std::thread starter_;
    std::mutex readyMutex_;
    std::condition_variable readyCv_;
    std::atomic<bool> ready_{false};
    bool done_ = false;
    std::string error_;
    double startSeconds_ = 0;
};

}  // namespace ll::java
