// Starting the process's Java virtual machine: the options it starts with, finding and loading
// libjvm, creating the machine on a background thread, and waiting for it to be ready. Wrapping a
// machine that already runs (Android) starts here too. What the bridge does once the machine is up
// (classes, calls, proxies) is in JniJavaBridge.cpp.
#include <dlfcn.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/InstallLayout.h"
#include "engine/core/Log.h"
#include "engine/java/JniJavaBridge.h"

namespace ll::java {

// ---------------------------------------------------------------------------------------------
// Options and paths

std::vector<std::string> ShippedVmOptions() {
    return {
        // The game owns the process's signals.
        "-Xrs",
        // A small heap: the SDK's objects are few and short-lived. The default collector stays: the
        // class-data archive's heap objects are only mapped with it, and losing them costs more
        // start-up time than a simpler collector saves.
        "-Xms8m",
        "-Xmx128m",
        // Start fast: class data sharing, no performance-data file, the quick compiler tier only.
        "-Xshare:auto",
        "-XX:-UsePerfData",
        "-XX:TieredStopAtLevel=1",
    };
}

std::string EngineJarPath() {
#ifdef LL_ENGINE_JAVA_JAR
    return InstalledOrBuilt("java", LL_ENGINE_JAVA_JAR);
#else
    return "ll_engine_java.jar";
#endif
}

namespace {

std::string JvmLibraryPath(const std::string& javaHome) {
    std::vector<std::string> homes;
    if (!javaHome.empty()) homes.push_back(javaHome);
    if (const char* env = std::getenv("JAVA_HOME"); env && *env) homes.push_back(env);
#ifdef LL_JAVA_HOME
    homes.push_back(LL_JAVA_HOME);
#endif
    homes.push_back("/usr/lib/jvm/java-17-openjdk-amd64");
    for (const std::string& home : homes) {
        std::string path = home + "/lib/server/libjvm.so";
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) return path;
    }
    return {};
}

// Where the machine's own messages go: the log and standard error.
jint JNICALL VmPrintf(FILE* stream, const char* format, va_list args) {
    char buf[2048];
    int n = std::vsnprintf(buf, sizeof buf, format, args);
    if (n > 0) {
        std::fputs(buf, stream ? stream : stderr);
        std::string text(buf);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (text.find("WARNING") != std::string::npos) Debug::LogWarning("JVM: " + text);
    }
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

namespace {
std::mutex g_startMutex;
std::weak_ptr<JniJavaBridge> g_started;
// The machine outlives every bridge object: JNI cannot create a second one in this process.
std::shared_ptr<JniJavaBridge>* g_keep = nullptr;
}  // namespace

std::shared_ptr<JniJavaBridge> JniJavaBridge::Start(const JvmOptions& options) {
    std::lock_guard lock(g_startMutex);
    if (g_keep) return *g_keep;
    std::shared_ptr<JniJavaBridge> bridge(new JniJavaBridge());
    g_keep = new std::shared_ptr<JniJavaBridge>(bridge);
    bridge->starter_ = std::thread([raw = bridge.get(), options] { raw->StartVm(options); });
    return bridge;
}

std::shared_ptr<JniJavaBridge> JniJavaBridge::FromExistingVm(JavaVM* vm, jobject classLoader, jobject activity) {
    std::lock_guard lock(g_startMutex);
    if (g_keep) return *g_keep;
    std::shared_ptr<JniJavaBridge> bridge(new JniJavaBridge());
    g_keep = new std::shared_ptr<JniJavaBridge>(bridge);
    bridge->vm_ = vm;
    JNIEnv* env = nullptr;
    try {
        if (bridge->AttachRaw(&env) != JNI_OK) throw JavaException("cannot attach to the running virtual machine");
        bridge->InitOnThread(env, classLoader);
        if (activity) bridge->KeepUiRunner(env, activity);
    } catch (const std::exception& e) {
        bridge->error_ = e.what();
    }
    bridge->done_ = true;
    bridge->ready_ = bridge->error_.empty();
    return bridge;
}

void JniJavaBridge::StartVm(JvmOptions options) {
    auto t0 = std::chrono::steady_clock::now();
    std::string error;
    try {
        std::string lib = JvmLibraryPath(options.javaHome);
        if (lib.empty()) throw JavaException("libjvm.so not found (set JAVA_HOME to a JDK 17)");
        void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle) throw JavaException(std::string("cannot load ") + lib + ": " + dlerror());
        using CreateFn = jint(JNICALL*)(JavaVM**, void**, void*);
        auto create = reinterpret_cast<CreateFn>(dlsym(handle, "JNI_CreateJavaVM"));
        if (!create) throw JavaException("JNI_CreateJavaVM missing in " + lib);

        std::string classPath = "-Djava.class.path=" + EngineJarPath();
        for (const std::string& entry : options.classPath) classPath += ":" + entry;
        std::vector<std::string> texts{classPath};
        if (options.useShippedOptions)
            for (auto& o : ShippedVmOptions()) texts.push_back(o);
        for (auto& o : options.vmOptions) texts.push_back(o);
        std::vector<JavaVMOption> vmOptions;
        for (auto& t : texts) vmOptions.push_back(JavaVMOption{t.data(), nullptr});
        vmOptions.push_back(JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&VmPrintf)});

        JavaVMInitArgs args{};
        args.version = JNI_VERSION_10;
        args.nOptions = static_cast<jint>(vmOptions.size());
        args.options = vmOptions.data();
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        jint rc = create(&vm_, reinterpret_cast<void**>(&env), &args);
        if (rc != JNI_OK) {
            vm_ = nullptr;
            throw JavaException("JNI_CreateJavaVM failed with status " + std::to_string(rc));
        }
        InitOnThread(env, nullptr);
        if (options.onReady) {
            try {
                options.onReady(*this);
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Java virtual machine set-up failed: ") + e.what());
            }
        }
        DetachStartingThread();
    } catch (const std::exception& e) {
        error = e.what();
        Debug::LogError(std::string("Java virtual machine did not start: ") + error);
    }
    std::lock_guard lock(readyMutex_);
    error_ = error;
    startSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    done_ = true;
    ready_ = error.empty();
    readyCv_.notify_all();
}

bool JniJavaBridge::WaitReady() {
    if (ready_.load(std::memory_order_acquire)) return true;
    std::unique_lock lock(readyMutex_);
    readyCv_.wait(lock, [&] { return done_; });
    return ready_;
}

std::string JniJavaBridge::StartError() {
    std::unique_lock lock(readyMutex_);
    return error_;
}

double JniJavaBridge::StartSeconds() {
    WaitReady();
    std::unique_lock lock(readyMutex_);
    return startSeconds_;
}

}  // namespace ll::java
