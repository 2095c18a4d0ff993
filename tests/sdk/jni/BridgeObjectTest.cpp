/*
 * Checks the native half of the Java bridge against a scripted double, with no JVM: identity and
 * hashing of wrappers, queued release of Java objects, the factory, JSON ids, failed calls and
 * debug text. Static initialization registers two binding types; the fixture then installs the
 * double, whose handlers give answers that local code would not, so a result shows who produced
 * it. Wrapper destructors queue their release in TaskDispatcher, and the tests call Drain on their
 * own thread to run it. The queue and the current bridge are shared state, which SetUp and
 * TearDown clear.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/java/FakeJavaBridge.h"
#include "sdk/bridge/dispatch/TaskDispatcher.h"
#include "sdk/bridge/exceptions/Exceptions.h"
#include "sdk/bridge/jni/Binding.h"
#include "sdk/bridge/jni/BridgeFactory.h"
#include "sdk/bridge/jni/DebugUtil.h"

namespace vantor::bridge {
namespace {

using ll::java::FakeCall;
using ll::java::FakeJavaBridge;
using ll::java::JavaArgs;
using ll::java::JavaException;
using ll::java::JavaValue;

constexpr std::string_view kBridge = "vantor.bridgehelper.Bridge";
constexpr std::string_view kObjects = "vantor.bridgehelper.ObjectManager";

class Thing final : public Binding<Thing> {
public:
    static constexpr std::string_view kManagedName = "Vantor.Test.Thing";
    static constexpr std::string_view kNativeClass = "vantor.android.test.Thing";
    // Calls made through the wrapper go to this Java class, not to kNativeClass. The failed-call
    // test uses the same name for its throwing methods.
    static constexpr std::string_view _bridgeClassName = "vantor.bridge.test.ThingBridge";
    using Binding::Binding;
    std::string name() const { return Call<std::string>("getName___String"); }
};

// It carries no kNativeClass, so the registry can't map a Java class to it directly; the factory
// must find IAppProxy, the registered type that implements it.
struct IApp {
    static constexpr std::string_view kManagedName = "Vantor.IApp";
    static constexpr bool kIsInterface = true;
    virtual ~IApp() = default;
};
class IAppProxy final : public Binding<IAppProxy>, public IApp {
public:
    static constexpr std::string_view kManagedName = "Vantor.IAppProxy";
    static constexpr std::string_view kNativeClass = "vantor.android.App";
    using Binding::Binding;
};

// Runs during static initialization, so the types are registered once for all tests in the binary.
// The array is static and stays valid after the lambda returns. SetUp reads the flag.
const bool kRegistered = [] {
    static const BridgeTypeInfo table[] = {Thing::TypeInfo(), IAppProxy::TypeInfo()};
    TypeRegistry::AddTable(table);
    return true;
}();

class BridgeObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kRegistered);
        fake = std::make_shared<FakeJavaBridge>();
        fake->OnStatic(kBridge, "registerWrapperClasses", "(Ljava/lang/String;)V", [](JavaArgs) { return JavaValue(); });
        // Says equal for whatever ids it gets, so a true result for two different ids must have
        // come from Java.
        fake->OnStatic(kBridge, "isEqual", "(JJ)Z", [](JavaArgs) { return JavaValue(true); });
        // Three times the id, cut to 32 bits: id 7 gives 21, which differs from the id itself.
        fake->OnStatic(kBridge, "hashCode", "(J)I",
                       [](JavaArgs a) { return JavaValue(static_cast<int32_t>(a[0].AsLong() * 3)); });
        fake->OnStatic(kBridge, "toString", "(J)Ljava/lang/String;",
                       [](JavaArgs a) { return JavaValue("thing#" + std::to_string(a[0].AsLong())); });
        // Notes the thread that performs the release and refuses id 13, which gives the tests a
        // failing release on demand.
        fake->OnStatic(kObjects, "releaseObject", "(J)Z", [this](JavaArgs a) {
            releasedOn = std::this_thread::get_id();
            return JavaValue(a[0].AsLong() != 13);
        });
        ll::java::SetCurrentBridge(fake);
        // Work left in the shared queue runs first and its calls are then cleared. In the other
        // order those calls would count towards the test's own.
        TaskDispatcher::Drain();
        fake->ClearCalls();
    }
    void TearDown() override {
        // Wrappers local to a test body have queued their releases by now, and these must run
        // while the double is still installed.
        TaskDispatcher::Drain();
        ll::java::SetCurrentBridge(nullptr);
    }
    size_t JavaCalls() {
        size_t n = 0;
        for (const FakeCall& c : fake->Calls()) n += c.kind == FakeCall::Kind::CallStatic;
        return n;
    }

    ll::ScopedLogCapture log;
    std::shared_ptr<FakeJavaBridge> fake;
    std::thread::id releasedOn;
};

TEST_F(BridgeObjectTest, IdentityIsAnsweredLocallyWhenTheIdsDecide) {
    // Equal ids, or no id on both sides, settle the question. The zero call count at the end
    // proves that Java was not asked, even for the hash and text of a wrapper with id 0.
    Thing a(ObjectId(7)), b(ObjectId(7)), none1(ObjectId(0)), none2(ObjectId(0));
    VantorException notAnObject("x");
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_TRUE(none1.Equals(&none2));
    EXPECT_EQ(none1.GetHashCode(), 0);
    EXPECT_FALSE(a.Equals(&notAnObject));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_FALSE(none1.Equals(&a));
    // The text names the implementation type, not Thing's own managed name.
    EXPECT_EQ(none1.ToString(), "Vantor.Bridge.BridgeObjectImpl");
    EXPECT_EQ(JavaCalls(), 0u);
}

TEST_F(BridgeObjectTest, OtherwiseTheJavaSideDecides) {
    Thing a(ObjectId(7)), c(ObjectId(8));
    EXPECT_TRUE(a.Equals(&c));  // the double says the objects are equal
    EXPECT_EQ(a.GetHashCode(), 21);
    EXPECT_EQ(a.ToString(), "thing#7");
    EXPECT_EQ(fake->CountCalls(FakeCall::Kind::CallStatic, std::string(kBridge), "isEqual"), 1u);
    // The id has 5 in its high half and 3 in its low half. A dummy folds them locally, 5 ^ 3 = 6,
    // while the double would have answered 9, the low 32 bits of three times the id.
    Thing dummy(ObjectId((int64_t{5} << 32) | 3));
    dummy.SetAsDummyObject();
    EXPECT_EQ(dummy.GetHashCode(), 5 ^ 3);
    // The double would say true here, so false shows that a dummy does not take Java's answer.
    EXPECT_FALSE(dummy.Equals(&a));
}

TEST_F(BridgeObjectTest, ReleaseIsQueuedToTheMainThreadOncePerWrapper) {
    // Compared with the count before, so that the id 0 wrapper is shown to add no release of its
    // own.
    size_t pending = TaskDispatcher::PendingCount();
    { Thing none(ObjectId(0)); }
    EXPECT_EQ(TaskDispatcher::PendingCount(), pending);
    EXPECT_TRUE(log.Lines().empty());
    const int64_t big = (int64_t{1} << 53) + 1;  // exact only as a 64-bit integer
    // Both wrappers die on the other thread. Joining it before the checks makes sure that their
    // two releases are already in the queue.
    std::thread([&] {
        Thing a{ObjectId(big)};
        Thing b{ObjectId(big)};
    }).join();
    EXPECT_EQ(JavaCalls(), 0u);  // nothing ran on the destroying thread
    EXPECT_EQ(log.Count("~BridgeObject(): Releasing native object with id: 9007199254740993"), 2u);
    TaskDispatcher::Drain();
    // The release ran on the thread that called Drain, not on the one that destroyed the wrappers.
    EXPECT_EQ(releasedOn, std::this_thread::get_id());
    std::vector<FakeCall> calls;
    for (const FakeCall& c : fake->Calls())
        if (c.kind == FakeCall::Kind::CallStatic) calls.push_back(c);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].member, "releaseObject");
    EXPECT_EQ(calls[0].descriptor, "(J)Z");
    EXPECT_EQ(calls[0].args.at(0).AsLong(), big);
    EXPECT_EQ(log.Count("Released java object with id 9007199254740993"), 2u);
    { Thing refused(ObjectId(13)); }
    // The double answers false for 13, which is logged as a failure and does not throw.
    TaskDispatcher::Drain();
    EXPECT_EQ(log.Count("Failed to release java id: 13"), 1u);
}

TEST_F(BridgeObjectTest, ASecondInitReplacesTheRecordAndAnImplRefusesTwoIds) {
    Thing t(ObjectId(0));
    t.Init(ObjectId(9));
    EXPECT_EQ(t.GetObjectId(), 9);
    EXPECT_EQ(TaskDispatcher::PendingCount(), 0u);  // the replaced record had id 0
    // Going from id 0 to a real id is allowed, but a second real id is refused: 0, then 4, then 5
    // throws.
    BridgeObjectImpl impl;
    impl.Init(ObjectId(0));
    impl.Init(ObjectId(4));
    try {
        impl.Init(ObjectId(5));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Assertion failure: ");
    }
    impl.SetAsDummyObject();
}

TEST_F(BridgeObjectTest, TheFactoryFallsBackToTheInterfacesProxyAndRefusesUnknownClasses) {
    // The class name is not registered, but the requested type is an interface, so its proxy is
    // used. The single log line counted below shows that this fallback is silent.
    auto app = BridgeFactory::Create<IApp>("vantor.android.SomeAppNobodyKnows", ObjectId(3));
    ASSERT_TRUE(app);
    EXPECT_NE(dynamic_cast<IAppProxy*>(app.get()), nullptr);
    EXPECT_EQ(BridgeFactory::Create<Thing>("vantor.android.test.Thing", ObjectId(4))->GetObjectId(), 4);
    // Thing is no interface and has no proxy to fall back to, so an unknown class yields null and
    // one log line.
    EXPECT_EQ(BridgeFactory::Create<Thing>("vantor.android.Unknown", ObjectId(5)), nullptr);
    auto lines = log.sink().Matching("No managed class exists");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("vantor.android.Unknown"));
    // This class is registered, but as IAppProxy, which is not a Thing. A known class of the wrong
    // type throws instead of giving null.
    EXPECT_THROW(BridgeFactory::Create<Thing>("vantor.android.App", ObjectId(6)), std::runtime_error);
    auto e = BridgeFactory::CreateException("vantor.android.takeover.TakeoverShowNotCalledException", "m");
    EXPECT_NE(std::dynamic_pointer_cast<takeover::TakeoverShowNotCalledException>(e), nullptr);
    EXPECT_EQ(e->Message(), "m");
    EXPECT_NE(std::dynamic_pointer_cast<VantorException>(BridgeFactory::CreateException("vantor.android.Nope", "n")),
              nullptr);
}

TEST_F(BridgeObjectTest, SixtyFourBitIdsCrossJsonExactly) {
    // The largest signed 64-bit id. Passing through a double would round it to
    // 9223372036854775808, so reading and writing must keep it an integer.
    auto t = JsonHelper::Deserialize<std::shared_ptr<Thing>>(
        std::string(R"({"value0":{"id":9223372036854775807,"class":"vantor.android.test.Thing"}})"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetObjectId(), INT64_MAX);
    t->SetAsDummyObject();  // never released: the double has no such object
    EXPECT_EQ(JsonHelper::Serialize(*t), R"({"value0":{"id":9223372036854775807,"class":"vantor.android.test.Thing"}})");
}


TEST_F(BridgeObjectTest, FailedCallsLogOneLineAndYieldTheDefault) {
    const char* cls = "vantor.bridge.test.ThingBridge";
    // One throwing method per result type read below (the JVM tells them apart by descriptor).
    for (const char* descriptor : {"()Z", "()I", "()J", "()D", "()Ljava/lang/String;", "()V"})
        fake->OnStatic(cls, "boom", descriptor, [](JavaArgs) -> JavaValue {
            throw JavaException("java.lang.IllegalStateException: boom", "java.lang.IllegalStateException");
        });
    EXPECT_FALSE(JniHelper::CallStatic<bool>(cls, "boom"));
    EXPECT_EQ(JniHelper::CallStatic<int32_t>(cls, "boom"), 0);
    EXPECT_EQ(JniHelper::CallStatic<int64_t>(cls, "boom"), 0);
    EXPECT_EQ(JniHelper::CallStatic<double>(cls, "boom"), 0.0);
    EXPECT_FALSE(JniHelper::CallStatic<JavaText>(cls, "boom").has_value());
    JniHelper::CallStatic(cls, "boom");
    EXPECT_EQ(
        log.Count("JNI bridge call failed: vantor.bridge.test.ThingBridge.boom : java.lang.IllegalStateException: boom"),
        6u);
    EXPECT_EQ(Thing(ObjectId(0)).name(), "");  // no such method on the double: also the default
    // Attachment now fails before the method is reached, so the call logs the status and still
    // returns the default.
    fake->SetAttachStatus(-2);
    EXPECT_EQ(JniHelper::CallStatic<int32_t>(cls, "boom"), 0);
    EXPECT_EQ(log.Count("Thread attachment failed with status -2"), 1u);
    ll::java::SetCurrentBridge(nullptr);
    EXPECT_FALSE(JniHelper::CallStatic<bool>(cls, "any"));
    EXPECT_EQ(log.Count("JNI bridge call failed: vantor.bridge.test.ThingBridge.any : no Java virtual machine"), 1u);
}

TEST(DebugUtilTest, FormatsPlaceholdersAndTagsEveryLine) {
    ll::ScopedLogCapture log;
    DebugUtil::Log("{0} retain count of native callback proxy {1}", {"Increment", "p"});
    // Without arguments the text is left as it stands, doubled braces included. Format below does
    // have arguments, so it turns {{0}} into {0} and leaves {1}, which has no value, unchanged.
    DebugUtil::LogWarning("braces {{0}} and {2} stay");
    DebugUtil::DummyCall("doIt", {"1", "x"});
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"VANTOR_UNITY_BRIDGE: Increment retain count of native callback proxy p",
                                        "VANTOR_UNITY_BRIDGE: braces {{0}} and {2} stay",
                                        "VANTOR_UNITY_BRIDGE: DummyBridgeCall: doIt(1, x)"}));
    EXPECT_EQ(DebugUtil::Format("{{0}} {0} {1}", std::vector<std::string>{"a"}), "{0} a {1}");
    EXPECT_THROW(DebugUtil::Assert(false, "why"), std::runtime_error);
}

}  // namespace
}  // namespace vantor::bridge
