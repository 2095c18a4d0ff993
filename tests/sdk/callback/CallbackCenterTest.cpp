/*
 * Sends Java callback events through a fake bridge to C++ listeners and checks what arrives, on
 * which thread and with which log lines. Registering a listener announces its interface's proxy to
 * Java and then retains it; a Java call enters the proxy, is matched by name, unpacked, and
 * delivered at the next drain unless the method is synchronous. The center, the type registry and
 * the inline ids live as long as the process, so tests that watch a first announcement or exact
 * ids use interfaces of their own. The last test ends a child process while wrappers are still
 * held.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/java/FakeJavaBridge.h"
#include "sdk/bridge/binding/Binding.h"
#include "sdk/bridge/callback/CallbackTrio.h"
#include "sdk/bridge/callback/Callbacks.h"

namespace vantor::bridge {
namespace {

using ll::java::FakeCall;
using ll::java::FakeJavaBridge;
using ll::java::JavaValue;

// The base is virtual so that a class with several callback interfaces, such as Recorder, has just
// one ICallback in it.
struct IPingCallback : virtual ICallback {
    virtual void onPing(std::string text, bool flag) = 0;
};
class IPingCallbackProxy final : public GeneratedCallbackProxy<IPingCallbackProxy, IPingCallback> {
public:
    static constexpr std::string_view kInterfaceName = "IPingCallback";
    static constexpr std::string_view kProxyName = "IPingCallbackProxy";
    static constexpr std::string_view sNativeClassName = "vantor.bridge.PingCallbackProxy";
    // The Java method name is matched against this text, case included, and the parameter types
    // come from the member pointer. Without a delivery argument the call waits for the next drain.
    static constexpr auto kMethods = std::make_tuple(ProxyMethod("onPing", &IPingCallback::onPing));
};
// The center finds the proxy by the interface's type; an interface without this pairing makes
// GetCallbackProxy throw.
LL_REGISTER_CALLBACK_PROXY(IPingCallback, IPingCallbackProxy);

struct IPongCallback : virtual ICallback {
    virtual void onPong(std::string text) = 0;
};
class IPongCallbackProxy final : public GeneratedCallbackProxy<IPongCallbackProxy, IPongCallback> {
public:
    static constexpr std::string_view kInterfaceName = "IPongCallback";
    static constexpr std::string_view kProxyName = "IPongCallbackProxy";
    static constexpr std::string_view sNativeClassName = "vantor.bridge.PongCallbackProxy";
    // Synchronous delivery runs the listener on the thread Java calls from, before the call
    // returns, and puts nothing in the main thread queue.
    static constexpr auto kMethods = std::make_tuple(
        ProxyMethod("onPong", &IPongCallback::onPong, Delivery::Synchronous));
};
LL_REGISTER_CALLBACK_PROXY(IPongCallback, IPongCallbackProxy);

// A delegates class, as bindings write them.
class IPingCallbackDelegates : public IPingCallback {
public:
    using onPingDelegate = CallbackDelegate<std::string, bool>;
    // A delegate left out stays empty, and calling it then does nothing.
    explicit IPingCallbackDelegates(onPingDelegate onPing = {}) : m_onPingDelegate(std::move(onPing)) {}
    void onPing(std::string text, bool flag) override { m_onPingDelegate(std::move(text), flag); }
    onPingDelegate m_onPingDelegate;
};

// Listens on two interfaces and keeps the id of the last calling thread. It needs no lock, because
// JavaCalls joins its thread before a test reads these fields.
struct Recorder : IPingCallback, IPongCallback {
    void onPing(std::string text, bool flag) override {
        events.push_back("ping " + text + (flag ? " true" : " false"));
        thread = std::this_thread::get_id();
    }
    void onPong(std::string text) override {
        events.push_back("pong " + text);
        thread = std::this_thread::get_id();
    }
    std::vector<std::string> events;
    std::thread::id thread;
};
struct PingOnly : IPingCallback {
    void onPing(std::string text, bool) override { events.push_back(text); }
    std::vector<std::string> events;
};
struct PongOnly : IPongCallback {
    void onPong(std::string text) override { events.push_back(text); }
    std::vector<std::string> events;
};

// A JSON parameter, read from its text.
struct ICargoCallback : virtual ICallback {
    virtual void onCargo(JsonObject cargo) = 0;
};
class ICargoCallbackProxy final : public GeneratedCallbackProxy<ICargoCallbackProxy, ICargoCallback> {
public:
    static constexpr std::string_view kInterfaceName = "ICargoCallback";
    static constexpr std::string_view kProxyName = "ICargoCallbackProxy";
    static constexpr std::string_view sNativeClassName = "vantor.bridge.CargoCallbackProxy";
    // The parameter name is there for the log: when the text cannot be read, the line says that
    // cargo was the reason.
    static constexpr auto kMethods = std::make_tuple(ProxyMethod("onCargo", &ICargoCallback::onCargo).Params("cargo"));
};
LL_REGISTER_CALLBACK_PROXY(ICargoCallback, ICargoCallbackProxy);
struct CargoRecorder : ICargoCallback {
    // Turned back into text so that a test can compare it with the JSON it sent in.
    void onCargo(JsonObject cargo) override { events.push_back(minijson::Json::Serialize(JsonValue(cargo))); }
    std::vector<std::string> events;
};

// Registered by the one test that watches its announcement.
struct IOnceCallback : virtual ICallback {
    virtual void onOnce(std::string) = 0;
};
// Has no registration next to it, unlike the other proxies here: the test that counts its
// announcement registers it.
class IOnceCallbackProxy final : public GeneratedCallbackProxy<IOnceCallbackProxy, IOnceCallback> {
public:
    static constexpr std::string_view kInterfaceName = "IOnceCallback";
    static constexpr std::string_view kProxyName = "IOnceCallbackProxy";
    static constexpr std::string_view sNativeClassName = "vantor.bridge.OnceCallbackProxy";
    static constexpr auto kMethods = std::make_tuple(ProxyMethod("onOnce", &IOnceCallback::onOnce));
};

// Each watched for its first announcement by one test.
struct IRaceCallback : virtual ICallback {
    virtual void onRace(std::string) = 0;
};
class IRaceCallbackProxy final : public GeneratedCallbackProxy<IRaceCallbackProxy, IRaceCallback> {
public:
    static constexpr std::string_view kInterfaceName = "IRaceCallback";
    static constexpr std::string_view kProxyName = "IRaceCallbackProxy";
    static constexpr std::string_view sNativeClassName = "vantor.bridge.RaceCallbackProxy";
    static constexpr auto kMethods = std::make_tuple(ProxyMethod("onRace", &IRaceCallback::onRace));
};
LL_REGISTER_CALLBACK_PROXY(IRaceCallback, IRaceCallbackProxy);
struct Racer : IRaceCallback {
    void onRace(std::string) override {}
};

// Java's CallbackManager declares one addUnityProxy per proxy interface, and the retain calls.
constexpr const char* kRetainDescriptor = "(Ljava/lang/String;)V";
// Builds the JNI signature for one proxy: vantor.bridge.PingCallbackProxy gives
// (Ljava/lang/String;Lvantor/bridge/PingCallbackProxy$UnityProxy;)V. The descriptors differ by
// proxy, so each one needs its own handler on the fake.
std::string AddProxyDescriptor(std::string_view nativeClassName) {
    return "(Ljava/lang/String;" +
           ll::java::TypeDescriptor(ll::java::JavaType::Object, std::string(nativeClassName) + "$UnityProxy") + ")V";
}

// Set when the type registry told Java its classes, in any test of this process.
std::atomic<int> registryStarts{0};

class CallbackCenterTest : public ::testing::Test {
protected:
    // The fake is new for each test and its call list starts empty, while the center behind it
    // keeps the proxies it has already announced. A test can therefore count retains exactly, but
    // must not expect an announcement for a shared interface.
    void SetUp() override {
        fake = std::make_shared<FakeJavaBridge>();
        const auto none = [](ll::java::JavaArgs) { return JavaValue(); };
        for (std::string_view proxy : {IPingCallbackProxy::sNativeClassName, IPongCallbackProxy::sNativeClassName,
                                       IOnceCallbackProxy::sNativeClassName, IRaceCallbackProxy::sNativeClassName,
                                       ICargoCallbackProxy::sNativeClassName})
            fake->OnStatic(CallbackCenter::kCallbackManagerClass, "addUnityProxy", AddProxyDescriptor(proxy), none);
        for (const char* m : {"retainCallback", "releaseCallback"})
            fake->OnStatic(CallbackCenter::kCallbackManagerClass, m, kRetainDescriptor, none);
        // Installed for each test, because whichever test first needs the type registry triggers
        // this call.
        fake->OnStatic("vantor.bridgehelper.Bridge", "registerWrapperClasses", "(Ljava/lang/String;)V",
                       [](ll::java::JavaArgs) {
                           ++registryStarts;
                           return JavaValue();
                       });
        ll::java::SetCurrentBridge(fake);
    }
    void TearDown() override {
        // Removal tells Java to release the proxy, so it has to come before the bridge is taken
        // away. One removal takes one registration, so a callback added twice is removed twice.
        for (auto& cb : CallbackCenter::Instance().GetCallbacks()) CallbackCenter::Instance().RemoveCallback(cb);
        TaskDispatcher::Drain();
        ll::java::SetCurrentBridge(nullptr);
    }
    // What Java does: calls the interface's proxy object, here from a Java-like thread of its own.
    void JavaCalls(std::type_index iface, const char* method, std::vector<JavaValue> args) {
        // Fetched on the test's thread, so only the call itself runs on the other one.
        auto javaObject = CallbackCenter::Instance().GetCallbackProxy(iface)->JavaProxy();
        // The join makes the call complete before this returns: log lines and synchronous
        // deliveries can be checked at once, queued ones only after a drain.
        std::thread([&] { FakeJavaBridge::InvokeProxy(javaObject, method, args); }).join();
    }
    size_t Announced(const char* method) {
        return fake->CountCalls(FakeCall::Kind::CallStatic, std::string(CallbackCenter::kCallbackManagerClass), method);
    }

    ll::ScopedLogCapture log;
    std::shared_ptr<FakeJavaBridge> fake;
};

TEST_F(CallbackCenterTest, GlobalCallbacksRunOnTheMainThreadAtTheNextDrain) {
    auto rec = std::make_shared<Recorder>();
    Callbacks::add({rec});
    // The first two arguments choose the receiver: 0 and 0 address the global callbacks, while 1
    // and an id address a single inline callback. The method's own parameters follow.
    JavaCalls(typeid(IPingCallback), "onPing", {JavaValue(0), JavaValue(0), JavaValue("hi"), JavaValue(true)});
    EXPECT_TRUE(rec->events.empty());
    // The whole event was one queued task, and the listener heard nothing until this call.
    EXPECT_EQ(TaskDispatcher::Drain(), 1u);
    EXPECT_EQ(rec->events, std::vector<std::string>{"ping hi true"});
    EXPECT_EQ(rec->thread, std::this_thread::get_id());
    EXPECT_EQ(log.Count("VANTOR_UNITY_BRIDGE: Invoking IPingCallback.onPing"), 1u);
    EXPECT_EQ(log.Count("VANTOR_UNITY_BRIDGE: IPingCallbackProxy.onPing"), 1u);
}

TEST_F(CallbackCenterTest, SynchronousMethodsRunAtOnceOnTheJavaThread) {
    auto rec = std::make_shared<Recorder>();
    Callbacks::add({rec});
    JavaCalls(typeid(IPongCallback), "onPong", {JavaValue(0), JavaValue(0), JavaValue("now")});
    EXPECT_EQ(rec->events, std::vector<std::string>{"pong now"});
    // The Java thread has already ended here, but its stored id still shows that the listener did
    // not run on the test's thread.
    EXPECT_NE(rec->thread, std::this_thread::get_id());
    EXPECT_EQ(TaskDispatcher::Drain(), 0u);
}

TEST_F(CallbackCenterTest, ADuplicateRegistrationDeliversTwiceUntilOneRemoveTakesOneAway) {
    auto ping = std::make_shared<PingOnly>();
    Callbacks::add({ping, ping});
    // Retains are counted per registration and not per object, so the same pointer given twice
    // makes two.
    EXPECT_EQ(Announced("retainCallback"), 2u);
    JavaCalls(typeid(IPingCallback), "onPing", {JavaValue(0), JavaValue(0), JavaValue("a"), JavaValue(false)});
    TaskDispatcher::Drain();
    EXPECT_EQ(ping->events.size(), 2u);
    Callbacks::remove({ping});
    EXPECT_EQ(Announced("releaseCallback"), 1u);
    JavaCalls(typeid(IPingCallback), "onPing", {JavaValue(0), JavaValue(0), JavaValue("b"), JavaValue(false)});
    TaskDispatcher::Drain();
    // The first event reached both registrations and the second only the one left, which makes two
    // entries for a and one for b.
    EXPECT_EQ(ping->events, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(CallbackCenterTest, RemovingACallbackThatWasNeverAddedAnnouncesNoRelease) {
    auto kept = std::make_shared<PingOnly>();
    auto stranger = std::make_shared<PingOnly>();
    Callbacks::add({kept});
    Callbacks::remove({stranger});
    // A release without a matching retain would upset the count that still belongs to the
    // registered callback.
    EXPECT_EQ(Announced("releaseCallback"), 0u);
    // The registered one still receives its events.
    JavaCalls(typeid(IPingCallback), "onPing", {JavaValue(0), JavaValue(0), JavaValue("still"), JavaValue(true)});
    TaskDispatcher::Drain();
    EXPECT_EQ(kept->events, std::vector<std::string>{"still"});
}

TEST_F(CallbackCenterTest, TheFirstRegistrationStartsTheTypeRegistry) {
    Callbacks::add({std::make_shared<PingOnly>()});
    // At least one and not exactly one call per test: the registry starts once in the process, and
    // an earlier test may have caused it. The counter is global for that reason.
    EXPECT_GE(registryStarts.load(), 1);
}

TEST_F(CallbackCenterTest, ASecondThreadWaitsForTheAnnouncementAndAFailedOneIsTriedAgain) {
    // The first announcement fails; the second is held until a retain shows up or a short while
    // passes: a retain that overtook it would reach Java for a proxy it does not know yet.
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> order;
    int announcements = 0;
    fake->OnStatic(CallbackCenter::kCallbackManagerClass, "addUnityProxy",
                   AddProxyDescriptor(IRaceCallbackProxy::sNativeClassName), [&](ll::java::JavaArgs args) {
                       // Calls for other proxies are answered without touching the order, so only
                       // the raced interface is recorded.
                       if (args[0].AsString() != "vantor.bridge.RaceCallbackProxy") return JavaValue();
                       std::unique_lock lock(m);
                       // Failing just the first time shows that a failed announcement is not
                       // remembered as done.
                       if (++announcements == 1)
                           throw ll::java::JavaException("java.lang.IllegalStateException: not yet");
                       // Waiting gives up the mutex, so a retain that came too early could get in
                       // and be recorded first. When the center keeps the order no retain comes,
                       // the wait runs out after 300 ms, and the announcement is recorded ahead of
                       // both retains.
                       cv.wait_for(lock, std::chrono::milliseconds(300), [&] { return !order.empty(); });
                       order.push_back("announce");
                       return JavaValue();
                   });
    fake->OnStatic(CallbackCenter::kCallbackManagerClass, "retainCallback", kRetainDescriptor,
                   [&](ll::java::JavaArgs args) {
                       // This handler serves the retains of all proxies, as the descriptor is the
                       // same for each, so the class name has to be checked.
                       if (args[0].AsString() != "vantor.bridge.RaceCallbackProxy") return JavaValue();
                       std::lock_guard lock(m);
                       order.push_back("retain");
                       cv.notify_all();
                       return JavaValue();
                   });
    // Uses up the failing attempt before the threads start, so both of them meet a proxy that is
    // still unannounced. The exception from Java does not reach this caller.
    CallbackCenter::Instance().GetCallbackProxy(typeid(IRaceCallback));  // the failed announcement
    std::thread first([] { Callbacks::add({std::make_shared<Racer>()}); });
    std::thread second([] { Callbacks::add({std::make_shared<Racer>()}); });
    first.join();
    second.join();
    // One failed attempt plus one that worked; if both threads had announced the proxy for
    // themselves, this would be 3.
    EXPECT_EQ(announcements, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"announce", "retain", "retain"}));
}

TEST_F(CallbackCenterTest, SetReplacesEveryCallbackSharingAnInterface) {
    auto both = std::make_shared<Recorder>();
    auto ping = std::make_shared<PingOnly>();
    auto pong = std::make_shared<PongOnly>();
    Callbacks::add({both, ping});
    // The new callback listens for pong only, yet the Recorder is taken out as a whole because it
    // shares that interface, so it loses its ping events too. The ping-only callback shares
    // nothing with the new one and stays.
    Callbacks::set({pong});
    auto left = CallbackCenter::Instance().GetCallbacks();
    ASSERT_EQ(left.size(), 2u);
    // The survivor keeps its place and the new callback goes to the end.
    EXPECT_EQ(left[0], ping);
    EXPECT_EQ(left[1], pong);
    JavaCalls(typeid(IPongCallback), "onPong", {JavaValue(0), JavaValue(0), JavaValue("x")});
    EXPECT_EQ(pong->events.size(), 1u);
    EXPECT_TRUE(both->events.empty());
}

TEST_F(CallbackCenterTest, InlineCallbacksAnswerOnlyTheirIdAndUnknownIdsAreLogged) {
    auto first = std::make_shared<PingOnly>();
    auto second = std::make_shared<PingOnly>();
    int32_t id1 = CallbackCenter::RegisterInlineCallback<IPingCallback>(first);
    int32_t id2 = CallbackCenter::RegisterInlineCallback<IPingCallback>(second);
    // Compared with each other and not with fixed numbers, since other tests may have used up ids
    // of this interface.
    EXPECT_EQ(id2, id1 + 1);
    JavaCalls(typeid(IPingCallback), "onPing", {JavaValue(1), JavaValue(id2), JavaValue("yours"), JavaValue(true)});
    TaskDispatcher::Drain();
    EXPECT_TRUE(first->events.empty());
    EXPECT_EQ(second->events, std::vector<std::string>{"yours"});
    EXPECT_EQ(Announced("retainCallback"), 0u);  // inline registration does not count
    // No callback holds this id. There is no drain before the check, so the failed lookup is
    // logged while the Java call is still running.
    JavaCalls(typeid(IPingCallback), "onPing", {JavaValue(1), JavaValue(4242), JavaValue("lost"), JavaValue(true)});
    EXPECT_EQ(log.Count("Unable to retreive inline callback instance. Type : IPingCallback id : 4242"), 1u);
}

TEST_F(CallbackCenterTest, InlineIdsCountPerInterfaceStartAtOneAndSkipZero) {
    // Types local to this test have counters that nothing else has advanced, which allows exact
    // ids here. Only the numbers matter, so null callbacks will do.
    struct IFresh : virtual ICallback {};
    struct IOther : virtual ICallback {};
    EXPECT_EQ(InlineCallbackRegistry<IFresh>::Add(nullptr), 1);
    EXPECT_EQ(InlineCallbackRegistry<IFresh>::Add(nullptr), 2);
    EXPECT_EQ(InlineCallbackRegistry<IOther>::Add(nullptr), 1);
    // From -1 the next number would be 0, which is skipped, so the ids go from -1 straight to 1.
    InlineCallbackRegistry<IOther>::SetNextIdForTesting(-1);
    EXPECT_EQ(InlineCallbackRegistry<IOther>::Add(nullptr), -1);
    EXPECT_EQ(InlineCallbackRegistry<IOther>::Add(nullptr), 1);
    // After the largest value the ids wrap to the smallest, so a negative id is a valid one.
    InlineCallbackRegistry<IOther>::SetNextIdForTesting(INT32_MAX);
    EXPECT_EQ(InlineCallbackRegistry<IOther>::Add(nullptr), INT32_MAX);
    EXPECT_EQ(InlineCallbackRegistry<IOther>::Add(nullptr), INT32_MIN);
}

TEST_F(CallbackCenterTest, BadCallsFromJavaAreLoggedAndAnsweredWithNull) {
    auto rec = std::make_shared<Recorder>();
    Callbacks::add({rec});
    // Called directly and not through JavaCalls, which throws away the returned value that this
    // test checks.
    auto javaObject = CallbackCenter::Instance().GetCallbackProxy(typeid(IPingCallback))->JavaProxy();
    std::vector<JavaValue> wrongCase = {JavaValue(0), JavaValue(0), JavaValue("x"), JavaValue(true)};
    EXPECT_TRUE(FakeJavaBridge::InvokeProxy(javaObject, "onping", wrongCase).IsNull());
    EXPECT_EQ(log.Count("Invocation error, no such method:onping"), 1u);
    // A string where onPing takes a bool: the method is found, but its arguments cannot be
    // unpacked.
    std::vector<JavaValue> notABool = {JavaValue(0), JavaValue(0), JavaValue("x"), JavaValue("yes")};
    EXPECT_TRUE(FakeJavaBridge::InvokeProxy(javaObject, "onPing", notABool).IsNull());
    // Too short even for the two leading numbers that choose the receiver.
    std::vector<JavaValue> tooFew = {JavaValue(0)};
    EXPECT_TRUE(FakeJavaBridge::InvokeProxy(javaObject, "onPing", tooFew).IsNull());
    EXPECT_EQ(log.Count("Invocation error"), 2u);  // the no-such-method line and the unpacking failure
    TaskDispatcher::Drain();
    // A bad call is dropped whole: even after a drain the listener has received nothing.
    EXPECT_TRUE(rec->events.empty());
}

TEST_F(CallbackCenterTest, AnArgumentWhoseJsonCannotBeReadDropsTheCallWithOneLine) {
    auto rec = std::make_shared<CargoRecorder>();
    Callbacks::add({rec});
    auto javaObject = CallbackCenter::Instance().GetCallbackProxy(typeid(ICargoCallback))->JavaProxy();
    struct Case {
        const char* text;
        const char* delivered;  // null: dropped
    };
    // The texts go from a readable object, through null, which counts as empty, to broken ones.
    // The last one is valid JSON, but an array cannot fill an object parameter, so it is dropped
    // as well.
    const Case cases[] = {
        {R"({"n":1})", R"({"n":1})"}, {"null", "{}"},  // no value is the empty object, as the serializer reads it
        {"{oops}", nullptr},          {R"({"n" {"m" 2}})", nullptr},  // the lenient reader's null
        {R"({"n":)", nullptr},        {"[1,2]", nullptr},
    };
    for (const auto& c : cases) {
        // The log and the events are cleared for each case, so the counts below belong to one text
        // only.
        log.sink().Clear();
        rec->events.clear();
        std::vector<JavaValue> args = {JavaValue(0), JavaValue(0), JavaValue(c.text)};
        // The answer is null whether the call was delivered or dropped; only the events and the
        // log tell the two apart.
        EXPECT_TRUE(FakeJavaBridge::InvokeProxy(javaObject, "onCargo", args).IsNull());
        TaskDispatcher::Drain();
        EXPECT_EQ(rec->events, c.delivered ? std::vector<std::string>{c.delivered} : std::vector<std::string>{})
            << c.text;
        EXPECT_EQ(log.Count("ICargoCallbackProxy.onCargo: call dropped, cargo cannot be read"), c.delivered ? 0u : 1u)
            << c.text;
    }
}

TEST_F(CallbackCenterTest, AnEventWithoutGlobalCallbacksDoesNothingBeyondTheProxysTwoLines) {
    // Creating the proxy may write lines of its own, so it is done before the log is cleared.
    CallbackCenter::Instance().GetCallbackProxy(typeid(IPingCallback));
    log.sink().Clear();
    JavaCalls(typeid(IPingCallback), "onPing", {JavaValue(0), JavaValue(0), JavaValue("x"), JavaValue(true)});
    EXPECT_EQ(TaskDispatcher::Drain(), 0u);
    // Had the event been queued with nobody to receive it, the queue's own line for an added task
    // would make three.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(CallbackCenterTest, TheProxyIsAnnouncedOnceWithItsJavaInterface) {
    // The static makes the registration happen once in the process, however often this test body
    // runs.
    static bool registered = RegisterCallbackProxy<IOnceCallback, IOnceCallbackProxy>();
    ASSERT_TRUE(registered);
    struct Once : IOnceCallback {
        void onOnce(std::string) override {}
    };
    // Two listeners on one interface: the proxy must be announced once but retained twice, which
    // keeps the two counts apart.
    auto a = std::make_shared<Once>(), b = std::make_shared<Once>();
    Callbacks::add({a, b});
    auto calls = fake->Calls();
    std::vector<FakeCall> announced;
    // The fake's list holds each call made in this test, so it is narrowed to announcements of
    // this one proxy.
    for (auto& c : calls)
        if (c.member == "addUnityProxy" && c.args.at(0).AsString() == "vantor.bridge.OnceCallbackProxy")
            announced.push_back(c);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].descriptor, "(Ljava/lang/String;Lvantor/bridge/OnceCallbackProxy$UnityProxy;)V");
    EXPECT_EQ(log.Count("Increment retain count of native callback proxy vantor.bridge.OnceCallbackProxy"), 2u);
}

TEST_F(CallbackCenterTest, AnInterfaceWithoutAProxyTypeFailsTheRegistration) {
    struct IUnbound : virtual ICallback {};
    struct Unbound : IUnbound {};
    // Not registered anywhere: it is not a callback interface the center knows, so nothing is announced.
    EXPECT_THROW(CallbackCenter::Instance().GetCallbackProxy(typeid(IUnbound)), std::runtime_error);
}

TEST_F(CallbackCenterTest, DelegatesCallTheirFunctionWhenSetAndNothingOtherwise) {
    std::string got;
    IPingCallbackDelegates set([&](std::string t, bool) { got = t; });
    set.onPing("d", true);
    IPingCallbackDelegates unset;
    unset.onPing("ignored", false);
    EXPECT_EQ(got, "d");
}

// What the bridge holds for the life of the process (inline callbacks, tasks still queued for the
// main thread) is still there when the process exits. A wrapper of a native object held that way,
// or by a static of the program, must not tear down against state that static destruction has
// already taken away, nor may a Java thread that calls in while the process ends.
class Ticket final : public Binding<Ticket> {
public:
    static constexpr std::string_view kManagedName = "Vantor.Test.Ticket";
    using Binding::Binding;
};

// An inline callback that keeps a command's result object, as application code does.
struct KeepsTicket : IPingCallback {
    explicit KeepsTicket(int64_t id) : ticket(std::make_shared<Ticket>(ObjectId(id))) {}
    void onPing(std::string, bool) override {}
    // The callback shares ownership, so the wrapper lives at least as long as the inline registry
    // holds the callback.
    std::shared_ptr<Ticket> ticket;
};

// A wrapper kept by the program in a static of its own, destroyed late in the exit.
std::shared_ptr<Ticket> keptByTheProgram;

// Runs in a fresh child process that ends with exit(): the bridge, the log and the queue are in use
// as in a program, and wrappers with native ids are left in every long-lived place.
[[noreturn]] void LeaveWrappersAndExit() {
    auto fake = std::make_shared<FakeJavaBridge>();
    // Wrappers with a native id ask Java to release it when they go, so the call needs an answer:
    // it takes a long and returns a boolean.
    fake->OnStatic("vantor.bridgehelper.ObjectManager", "releaseObject", "(J)Z",
                   [](ll::java::JavaArgs) { return JavaValue(true); });
    ll::java::SetCurrentBridge(fake);
    ll::Debug::AddSink(ll::MakeStderrSink());  // as the program does
    ll::Debug::Log("the log is in use");
    { Ticket early(ObjectId(1)); }  // released while the process runs: the queue exists
    // Leaves 38 callbacks behind, with tickets 2 to 39, each owned by its callback alone.
    for (int64_t id = 2; id < 40; ++id)
        CallbackCenter::RegisterInlineCallback<IPingCallback>(std::make_shared<KeepsTicket>(id));
    // The closure holds the only reference to ticket 40. No drain follows, so both are still in
    // the queue when the process ends.
    TaskDispatcher::RunOnMainThread([kept = std::make_shared<Ticket>(ObjectId(40))] {});
    { Ticket late(ObjectId(41)); }  // its release is still queued at exit
    keptByTheProgram = std::make_shared<Ticket>(ObjectId(42));
    // Java keeps answering commands while the process ends.
    auto javaObject = CallbackCenter::Instance().GetCallbackProxy(typeid(IPingCallback))->JavaProxy();
    // The detached thread refers to this local, which stays valid because std::exit does not
    // unwind the stack: the function never returns and its locals are not destroyed.
    std::atomic<bool> calling{false};
    std::thread([&calling, javaObject] {
        // Addresses inline id 2. Ids start at 1 in a fresh process and the first callback got
        // ticket 2, so this reaches the one with ticket 3.
        const std::vector<JavaValue> args{JavaValue(1), JavaValue(2), JavaValue("late"), JavaValue(true)};
        // Has no end of its own: the thread keeps calling in while statics are destroyed, and
        // stops only with the process.
        for (;;) {
            FakeJavaBridge::InvokeProxy(javaObject, "onPing", args);
            // Set after a call has returned, so once the main thread sees it, the Java side is
            // known to be running.
            calling = true;
        }
    }).detach();
    while (!calling) std::this_thread::yield();
    // A normal exit and not an abrupt one, because it runs the destructors of static objects, and
    // those are what this test is about.
    std::exit(0);
}

TEST(ProcessExitTest, WrappersKeptByInlineCallbacksQueuedTasksAndStaticsDoNotBreakTheExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, as a program ends
    // Only a child that ends with code 0 passes; a crash during static destruction ends it by a
    // signal or with another code and fails the test.
    EXPECT_EXIT(LeaveWrappersAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vantor::bridge
