// The JNI bridge against plain JNI on the same virtual machine: a typed call, the attached-thread
// check, upcalls from a Java thread, and the machine's start-up with our options against its defaults.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/Compare.h"
#include "bench/jni/BenchVm.h"
#include "engine/java/JniJavaBridge.h"
#include "sdk/bridge/jni/JniHelper.h"
#include "sdk/takeover/Takeover.h"

// Most benchmarks here run inside this process against one shared virtual machine, each bridge
// path paired with a hand-written JNI path that does the same work. The start-up group instead
// runs this same binary again with an extra environment variable. A static initializer in the
// child sees the variable, does the timed start, prints the seconds to a pipe and exits before any
// benchmark runs. The upcall and start-up groups report times measured elsewhere, in Java or in
// the child, through manual timing. The last initializer pairs the results by benchmark name.
extern char** environ;

namespace ll::bench {

// The benchmark binary's one virtual machine (a process can create only one), with the probe and
// the emulator on its class path; null when it does not start.
std::shared_ptr<ll::java::JniJavaBridge> BenchVm() {
    // A function-local static runs its initializer once, so a failed start is remembered too:
    // later callers get the same null and skip, and no second start is tried.
    static std::shared_ptr<ll::java::JniJavaBridge> vm = [] {
        ll::java::JvmOptions options;
        options.classPath = {LL_BENCH_PROBE_JAR, LL_NATIVE_SDK_JAR};
        auto bridge = ll::java::JniJavaBridge::Start(options);
        if (!bridge->WaitReady()) return std::shared_ptr<ll::java::JniJavaBridge>();
        // JniHelper calls are given no bridge, so the current one is set before any benchmark can
        // obtain the machine.
        ll::java::SetCurrentBridge(bridge);
        return bridge;
    }();
    return vm;
}

}  // namespace ll::bench

namespace {

using ll::java::JavaValue;
using ll::java::JniJavaBridge;

// Dotted form, for the bridge's own calls. Plain FindClass needs the same name with slashes, so
// the two spellings have to change together.
constexpr const char* kProbe = "ll.bench.Probe";
// Set by SpawnStartup for the child and read by kStartupProbe. Its presence alone turns a run of
// this binary into a start-up probe, and its value picks the variant.
constexpr const char* kStartupVar = "LL_BENCH_JVM_STARTUP";

std::shared_ptr<JniJavaBridge> Vm() { return ll::bench::BenchVm(); }

void TypedCall(benchmark::State& state) {
    if (!Vm()) return state.SkipWithError("no JVM");
    int64_t id = 42;
    for (auto _ : state) {
        // The C++ argument types matter: int64_t and int32_t correspond to the (JI) signature that
        // the raw benchmarks look up for the same method.
        auto text = vantor::bridge::JniHelper::CallStatic<vantor::bridge::JavaText>(
            kProbe, "describe", {JavaValue(id), JavaValue(int32_t{7})});
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(TypedCall)->Name("jni/call/typed");

// Copies the Java string into a std::string and gives back both the characters and the local
// reference. The benchmark loops stay in native code, so undeleted references would pile up with
// each iteration. A Java exception is cleared and yields an empty string, because most JNI calls
// are not allowed while one is pending.
std::string RawCall(JNIEnv* env, jclass cls, jmethodID mid) {
    auto s = static_cast<jstring>(env->CallStaticObjectMethod(cls, mid, jlong{42}, jint{7}));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    env->DeleteLocalRef(s);
    return out;
}

void RawCachedCall(benchmark::State& state) {
    if (!Vm()) return state.SkipWithError("no JVM");
    JNIEnv* env = Vm()->Env();
    // The probe class through the bridge's loader, then held as a plain global reference.
    Vm()->OpenClass(kProbe);
    jclass local = env->FindClass("ll/bench/Probe");
    if (!local) {
        env->ExceptionClear();
        return state.SkipWithError("probe class not visible to FindClass");
    }
    // The global reference keeps the class loaded, and the method id stays valid only as long as
    // the class does. Both are obtained before the loop so that the loop times the call alone.
    auto cls = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    jmethodID mid = env->GetStaticMethodID(cls, "describe", "(JI)Ljava/lang/String;");
    for (auto _ : state) benchmark::DoNotOptimize(RawCall(env, cls, mid));
    env->DeleteGlobalRef(cls);
}
BENCHMARK(RawCachedCall)->Name("jni/call/raw_cached");

// A generated binding method against the same bridge method called through plain JNI with its class
// and method id cached: what the binding layer (key, argument boxing, lookup, decoding) costs.
std::shared_ptr<vantor::takeover::TakeoverAvailability> Availability() {
    // Asked once and kept, null included. Callers test Vm() first, and the short-circuit means
    // this first call happens with the bridge already current.
    static auto availability = vantor::takeover::Takeovers::checkAvailability("mainmenu");
    return availability;
}

void GeneratedBindingCall(benchmark::State& state) {
    if (!Vm() || !Availability()) return state.SkipWithError("no JVM");
    auto availability = Availability();
    for (auto _ : state) benchmark::DoNotOptimize(availability->getAvailableCount());
}
BENCHMARK(GeneratedBindingCall)->Name("jni/binding/generated_int");

void GeneratedBindingText(benchmark::State& state) {
    if (!Vm() || !Availability()) return state.SkipWithError("no JVM");
    auto availability = Availability();
    for (auto _ : state) benchmark::DoNotOptimize(availability->getEvent());
}
BENCHMARK(GeneratedBindingText)->Name("jni/binding/generated_text");

// One body for both getters: false measures the int one, true the text one. The if constexpr
// compiles just the chosen branch, so no test of Text is timed.
template <bool Text>
void RawBindingCall(benchmark::State& state) {
    if (!Vm() || !Availability()) return state.SkipWithError("no JVM");
    JNIEnv* env = Vm()->Env();
    jclass local = env->FindClass("vantor/bridge/takeover/TakeoverAvailabilityBridge");
    if (!local) {
        env->ExceptionClear();
        return state.SkipWithError("bridge class not visible to FindClass");
    }
    auto cls = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    // The bridge methods are static and take the object's id as their jlong argument, where an
    // instance call would have a receiver. It is read once, outside the timed loop.
    const jlong id = Availability()->GetObjectId();
    if constexpr (Text) {
        // The text crosses as UTF-16 and is converted, as the bridge does.
        jmethodID mid = env->GetStaticMethodID(cls, "getEvent___String", "(J)Ljava/lang/String;");
        for (auto _ : state) {
            auto s = static_cast<jstring>(env->CallStaticObjectMethod(cls, mid, id));
            jsize len = env->GetStringLength(s);
            // GetStringLength counts UTF-16 units and GetStringRegion writes exactly that many
            // without a terminator, so the buffer needs no extra element.
            std::u16string buf(static_cast<size_t>(len), u'\0');
            env->GetStringRegion(s, 0, len, reinterpret_cast<jchar*>(buf.data()));
            env->DeleteLocalRef(s);
            benchmark::DoNotOptimize(ll::java::Utf16ToUtf8(buf));
        }
    } else {
        jmethodID mid = env->GetStaticMethodID(cls, "getAvailableCount___int", "(J)I");
        for (auto _ : state) benchmark::DoNotOptimize(env->CallStaticIntMethod(cls, mid, id));
    }
    env->DeleteGlobalRef(cls);
}
BENCHMARK(RawBindingCall<false>)->Name("jni/binding/raw_cached_int");
BENCHMARK(RawBindingCall<true>)->Name("jni/binding/raw_cached_text");

// The class and method lookups are inside the loop on purpose: this is the cost of JNI code that
// caches nothing, which the typed call is also compared with.
void RawUncachedCall(benchmark::State& state) {
    if (!Vm()) return state.SkipWithError("no JVM");
    JNIEnv* env = Vm()->Env();
    for (auto _ : state) {
        jclass cls = env->FindClass("ll/bench/Probe");
        jmethodID mid = env->GetStaticMethodID(cls, "describe", "(JI)Ljava/lang/String;");
        benchmark::DoNotOptimize(RawCall(env, cls, mid));
        env->DeleteLocalRef(cls);
    }
}
BENCHMARK(RawUncachedCall)->Name("jni/call/raw_uncached");

void AttachedCheck(benchmark::State& state) {
    if (!Vm()) return state.SkipWithError("no JVM");
    JniJavaBridge& vm = *Vm();
    // The first attach happens before timing, so the loop sees just the repeated call on a thread
    // that is already attached.
    vm.AttachCurrentThread();
    for (auto _ : state) benchmark::DoNotOptimize(vm.AttachCurrentThread());
}
BENCHMARK(AttachedCheck)->Name("jni/attach/ours");

void GetEnvCheck(benchmark::State& state) {
    if (!Vm()) return state.SkipWithError("no JVM");
    JavaVM* vm = Vm()->Vm();
    for (auto _ : state) {
        JNIEnv* env = nullptr;
        benchmark::DoNotOptimize(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8));
        benchmark::DoNotOptimize(env);
    }
}
BENCHMARK(GetEnvCheck)->Name("jni/attach/GetEnv");

// The C++ end of both upcalls does the same work: take the three arguments, the text as UTF-8.
std::atomic<int64_t> g_ticks{0};

// Bound to a static Java method, hence the jclass parameter. The first int is ignored, as in the
// proxy handler: id 3 with a 5-byte text adds 8 to g_ticks on either path. The text reference is
// released by the virtual machine when the call returns to Java.
void JNICALL NativeTick(JNIEnv* env, jclass, jint, jint id, jstring text) {
    jsize len = env->GetStringLength(text);
    std::u16string buf(static_cast<size_t>(len), u'\0');
    env->GetStringRegion(text, 0, len, reinterpret_cast<jchar*>(buf.data()));
    std::string utf8 = ll::java::Utf16ToUtf8(buf);
    g_ticks += id + static_cast<int64_t>(utf8.size());
}

void RunLoop(benchmark::State& state, bool proxy) {
    if (!Vm()) return state.SkipWithError("no JVM");
    // Registration is done once for both upcall benchmarks and its outcome kept. OpenClass comes
    // before FindClass, as in RawCachedCall, and a missing class or failed registration leaves no
    // exception pending for later JNI calls.
    static bool registered = [] {
        JNIEnv* env = Vm()->Env();
        Vm()->OpenClass(kProbe);
        jclass cls = env->FindClass("ll/bench/Probe");
        JNINativeMethod m{const_cast<char*>("nativeTick"), const_cast<char*>("(IILjava/lang/String;)V"),
                          reinterpret_cast<void*>(&NativeTick)};
        bool ok = cls && env->RegisterNatives(cls, &m, 1) == JNI_OK;
        if (env->ExceptionCheck()) env->ExceptionClear();
        if (cls) env->DeleteLocalRef(cls);
        return ok;
    }();
    if (!registered) return state.SkipWithError("cannot register the native method");
    auto listener = Vm()->CreateProxy(
        "ll.bench.Probe$Listener", ll::java::MakeHandler([](std::string_view, ll::java::JavaArgs args) {
            // Indexes 1 and 2 are the id and text that NativeTick receives. A null text counts as
            // empty, adding 0 bytes.
            g_ticks += args[1].AsInt() + static_cast<int64_t>(args[2].AsString().value_or("").size());
            return JavaValue();
        }));
    constexpr int32_t kCalls = 20000;
    for (auto _ : state) {
        JavaValue r = proxy ? Vm()->CallStatic(kProbe, "loopProxy", ll::java::JavaType::Double,
                                               std::vector<JavaValue>{JavaValue(listener), JavaValue(kCalls)})
                            : Vm()->CallStatic(kProbe, "loopNative", ll::java::JavaType::Double,
                                               std::vector<JavaValue>{JavaValue(kCalls)});
        // The Java loop returns nanoseconds and manual timing wants seconds: 5000000 becomes
        // 0.005.
        state.SetIterationTime(r.AsDouble() * 1e-9);
    }
}
void ProxyUpcall(benchmark::State& state) { RunLoop(state, true); }
void DirectNativeCall(benchmark::State& state) { RunLoop(state, false); }
// Iterations(30) and UseManualTime() add "/iterations:30/manual_time" to the reported name. The
// comparison at the end spells that suffix out, so a new count must be changed there too.
BENCHMARK(ProxyUpcall)->Name("jni/upcall/proxy")->UseManualTime()->Iterations(30);
BENCHMARK(DirectNativeCall)->Name("jni/upcall/direct_native")->UseManualTime()->Iterations(30);

// Start-up runs in a fresh process each time: a process can create one virtual machine only.
// The child starts the machine, makes the first SDK call and prints the seconds it took.
double SpawnStartup(const char* mode) {
    // The environment array holds a pointer into this string, so it has to outlive the posix_spawn
    // call.
    std::string var = std::string(kStartupVar) + "=" + mode;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(var.data());
    env.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, so its printf reaches the
    // read below.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, self, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end before reading. Otherwise a child that died without printing
    // would leave read waiting for an end of file that never comes.
    close(fds[1]);
    char buf[64] = {};
    // Reading one byte less than the zeroed buffer holds keeps a terminator for atof: "0.084213\n"
    // gives 0.084213. No output, or a failed spawn, ends as -1.
    ssize_t n = rc == 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
    close(fds[0]);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    return n > 0 ? std::atof(buf) : -1;
}

// The seconds come from the child's own clock, so spawning the process is not counted. Any
// negative value means failure.
void Startup(benchmark::State& state, const char* mode) {
    for (auto _ : state) {
        double seconds = SpawnStartup(mode);
        if (seconds < 0) return state.SkipWithError("start-up probe failed");
        state.SetIterationTime(seconds);
    }
}
void StartupShipped(benchmark::State& state) { Startup(state, "shipped"); }
void StartupDefaults(benchmark::State& state) { Startup(state, "defaults"); }
void StartupBlocks(benchmark::State& state) { Startup(state, "start_returns"); }
BENCHMARK(StartupShipped)
    ->Name("jni/first_sdk_call/shipped_options")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StartupDefaults)
    ->Name("jni/first_sdk_call/jvm_defaults")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
// How long the caller of Start() (the main thread, before its first frame) waits: the machine starts
// on a thread of its own.
BENCHMARK(StartupBlocks)
    ->Name("jni/first_sdk_call/start_blocks_caller")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// The child's side of the start-up run, before main(): start, first SDK call, print, exit.
const bool kStartupProbe = [] {
    // In a normal run the variable is absent and this returns at once, letting main() go on to the
    // benchmarks.
    const char* mode = std::getenv(kStartupVar);
    if (!mode) return false;
    auto t0 = std::chrono::steady_clock::now();
    ll::java::JvmOptions options;
    options.classPath = {LL_NATIVE_SDK_JAR};
    // Every mode but "defaults" uses the shipped options, "start_returns" included.
    options.useShippedOptions = std::string(mode) != "defaults";
    auto vm = JniJavaBridge::Start(options);
    if (std::string(mode) == "start_returns") {
        std::printf("%.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        // _exit does not flush stdio, and output to a pipe is buffered, so without this the parent
        // would read nothing. _exit also skips static destructors and exit handlers.
        std::fflush(stdout);
        _exit(0);
    }
    ll::java::SetCurrentBridge(vm);
    int32_t count = vantor::bridge::JniHelper::CallStatic<int32_t>("vantor.bridgehelper.ObjectManager", "getObjectCount");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // A fresh process is expected to hold no objects. Any other count prints -1, which the parent
    // reports as a failed probe.
    std::printf("%.6f\n", count == 0 ? seconds : -1.0);
    std::fflush(stdout);
    _exit(0);
}();

// The names must match the registered ones exactly, suffixes included. The && chain stops at the
// first call that returns false, so the comparisons after it would not be made.
const bool kCompared = ll::bench::Compare("jni/call/typed", "jni/call/raw_cached", 0.5) &&
                       ll::bench::Compare("jni/binding/generated_int", "jni/binding/raw_cached_int", 0.5) &&
                       ll::bench::Compare("jni/binding/generated_text", "jni/binding/raw_cached_text", 0.5) &&
                       ll::bench::Compare("jni/call/typed", "jni/call/raw_uncached") &&
                       ll::bench::Compare("jni/attach/ours", "jni/attach/GetEnv") &&
                       ll::bench::Compare("jni/upcall/proxy/iterations:30/manual_time",
                                          "jni/upcall/direct_native/iterations:30/manual_time", 0.1) &&
                       ll::bench::Compare("jni/first_sdk_call/shipped_options/iterations:10/manual_time",
                                          "jni/first_sdk_call/jvm_defaults/iterations:10/manual_time") &&
                       ll::bench::Compare("jni/first_sdk_call/start_blocks_caller/iterations:10/manual_time",
                                          "jni/first_sdk_call/shipped_options/iterations:10/manual_time");

}  // namespace
