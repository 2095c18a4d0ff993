// Many Java-like threads deliver callbacks while the main thread drains and registrations change:
// no delivery may be lost and each thread's deliveries keep their order. Built for ThreadSanitizer
// (the JVM cannot run under it, so the Java side is the in-process double).
#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <thread>

#include "engine/java/FakeJavaBridge.h"
#include "sdk/bridge/callback/CallbackTrio.h"
#include "sdk/bridge/callback/Callbacks.h"

namespace vantor::bridge {
namespace {

using ll::java::JavaValue;

constexpr int kThreads = 8;
// Sequence numbers run from 0 to 99,999 in each producer, so a full run makes 8 * 100,000 =
// 800,000 deliveries.
constexpr int kPerThread = 100'000;

struct ICountCallback : virtual ICallback {
    virtual void onCount(std::string producerAndSeq) = 0;
};
class ICountCallbackProxy final : public GeneratedCallbackProxy<ICountCallbackProxy, ICountCallback> {
public:
    static constexpr std::string_view kInterfaceName = "ICountCallback";
    static constexpr std::string_view kProxyName = "ICountCallbackProxy";
    static constexpr std::string_view sNativeClassName = "vantor.bridge.CountCallbackProxy";
    // The string is the name the producers pass to InvokeProxy, so the two must stay the same for
    // a delivery to find onCount.
    static constexpr auto kMethods = std::make_tuple(ProxyMethod("onCount", &ICountCallback::onCount));
};
LL_REGISTER_CALLBACK_PROXY(ICountCallback, ICountCallbackProxy);

// A second interface that no producer calls, so registering and removing it changes the list
// without touching the counts.
struct IOtherCallback : virtual ICallback {
    virtual void onOther(std::string) = 0;
};
class IOtherCallbackProxy final : public GeneratedCallbackProxy<IOtherCallbackProxy, IOtherCallback> {
public:
    static constexpr std::string_view kInterfaceName = "IOtherCallback";
    static constexpr std::string_view kProxyName = "IOtherCallbackProxy";
    static constexpr std::string_view sNativeClassName = "vantor.bridge.OtherCallbackProxy";
    static constexpr auto kMethods = std::make_tuple(ProxyMethod("onOther", &IOtherCallback::onOther));
};
LL_REGISTER_CALLBACK_PROXY(IOtherCallback, IOtherCallbackProxy);

// Runs only on the main thread, so it needs no lock: a race here is what the sanitizer looks for.
struct Counter : ICountCallback {
    // The text is "producer:seq". "3:41" gives producer 3 and seq 41, which is in order only if
    // next[3] is 41, and leaves it at 42.
    void onCount(std::string text) override {
        size_t colon = text.find(':');
        int producer = 0, seq = 0;
        std::from_chars(text.data(), text.data() + colon, producer);
        std::from_chars(text.data() + colon + 1, text.data() + text.size(), seq);
        // The expected number restarts from what arrived, so one lost delivery counts once and not
        // again for each later one: if 5 is missing, 6 is a mismatch, then 7 matches.
        if (seq != next[producer]) ++outOfOrder;
        next[producer] = seq + 1;
        ++total;
    }
    // Indexed by the producer number in the text, which stays below kThreads.
    int next[kThreads] = {};
    int outOfOrder = 0;
    int total = 0;
};
struct Other : IOtherCallback {
    void onOther(std::string) override {}
};

TEST(CallbackConcurrency, EightProducersLoseNothingAndKeepTheirOrder) {
    auto fake = std::make_shared<ll::java::FakeJavaBridge>();
    const auto none = [](ll::java::JavaArgs) { return JavaValue(); };
    // Java's CallbackManager declares one addUnityProxy per proxy interface.
    for (std::string_view proxy : {ICountCallbackProxy::sNativeClassName, IOtherCallbackProxy::sNativeClassName})
        fake->OnStatic(CallbackCenter::kCallbackManagerClass, "addUnityProxy",
                       "(Ljava/lang/String;" +
                           ll::java::TypeDescriptor(ll::java::JavaType::Object, std::string(proxy) + "$UnityProxy") +
                           ")V",
                       none);
    for (const char* m : {"retainCallback", "releaseCallback"})
        fake->OnStatic(CallbackCenter::kCallbackManagerClass, m, "(Ljava/lang/String;)V", none);
    fake->SetLogging(false);
    ll::java::SetCurrentBridge(fake);

    auto counter = std::make_shared<Counter>();
    // Registered before any producer starts, so even the first delivery has a receiver.
    Callbacks::add({counter});
    // All producers call through this one proxy object, so their deliveries meet on the same path.
    auto javaObject = CallbackCenter::Instance().GetCallbackProxy(typeid(ICountCallback))->JavaProxy();

    std::atomic<int> producersLeft{kThreads};
    std::vector<std::thread> producers;
    for (int p = 0; p < kThreads; ++p)
        producers.emplace_back([&, p] {
            // Each thread has its own argument list and replaces only the last slot, the text that
            // onCount receives.
            std::vector<JavaValue> args = {JavaValue(0), JavaValue(0), JavaValue()};
            for (int i = 0; i < kPerThread; ++i) {
                args[2] = JavaValue(std::to_string(p) + ":" + std::to_string(i));
                ll::java::FakeJavaBridge::InvokeProxy(javaObject, "onCount", args);
            }
            // Comes after the thread's last call, so zero means that every delivery has been made.
            // The churn and drain loops both rely on this to stop.
            --producersLeft;
        });
    // Registrations change while events arrive: the center's list is read on every delivery.
    std::thread churn([&] {
        auto other = std::make_shared<Other>();
        while (producersLeft.load() > 0) {
            Callbacks::add({other});
            // Each pass ends with the removal, and the loop tests its condition only between
            // passes, so no Other stays registered.
            Callbacks::remove({other});
        }
    });

    while (producersLeft.load() > 0 || TaskDispatcher::PendingCount() > 0) TaskDispatcher::Drain();
    for (auto& t : producers) t.join();
    churn.join();
    // Both kinds of thread have ended, so this runs anything queued after the loop's last check,
    // before the counts are read.
    TaskDispatcher::Drain();

    // The total alone would miss one loss offset by one duplicate; the order check below catches
    // that.
    EXPECT_EQ(counter->total, kThreads * kPerThread);
    EXPECT_EQ(counter->outOfOrder, 0);
    // The last number is 99,999, so a complete sequence leaves 100,000 here.
    for (int p = 0; p < kThreads; ++p) EXPECT_EQ(counter->next[p], kPerThread);
    // The callback list and the current bridge outlive this test, so both are put back, the
    // callback first while the fake is still installed.
    Callbacks::remove({counter});
    ll::java::SetCurrentBridge(nullptr);
}

}  // namespace
}  // namespace vantor::bridge
