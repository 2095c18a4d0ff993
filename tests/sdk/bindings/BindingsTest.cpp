// The generated bindings against the in-process Java double: each call names its bridge class and
// key, and encodes its arguments and decodes its result by the declared types.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/java/FakeJavaBridge.h"
#include "sdk/appevent/AppEvent.h"
#include "sdk/client/Client.h"
#include "sdk/membership/Membership.h"
#include "sdk/messaging/Messaging.h"
#include "sdk/takeover/Takeover.h"

namespace vantor {
namespace {

using ll::java::FakeCall;
using ll::java::FakeJavaBridge;
using ll::java::JavaArgs;
using ll::java::JavaValue;

// Calls the generated bindings against a fake Java bridge and checks both directions: the class,
// method key, descriptor and arguments that reach Java, and the value decoded from the reply. A
// test first registers a reply with Answer or OnStatic, then calls the binding, then reads the
// recorded call. SetUp makes the fake the current bridge and TearDown takes it away again, so a
// binding may be called only between the two. The log is captured throughout, because a failed
// bridge call shows up there.
class BindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake = std::make_shared<FakeJavaBridge>();
        // This call and the next belong to the bridge's own housekeeping. They are answered before
        // the fake becomes current, so the replies are ready whichever binding runs first.
        Answer("vantor.bridgehelper.Bridge", "registerWrapperClasses", "(Ljava/lang/String;)V", JavaValue());
        Answer("vantor.bridgehelper.ObjectManager", "releaseObject", "(J)Z", JavaValue(true));
        ll::java::SetCurrentBridge(fake);
    }
    void TearDown() override {
        // Drained while the fake is still current, so queued tasks do not meet an absent bridge.
        bridge::TaskDispatcher::Drain();
        ll::java::SetCurrentBridge(nullptr);
    }
    // Answers `method` of `cls` (with the descriptor Java declares) with `reply`.
    void Answer(std::string_view cls, std::string_view method, std::string_view descriptor, JavaValue reply) {
        // The reply is captured by copy, so it outlives this function and serves repeated calls
        // alike.
        fake->OnStatic(cls, method, descriptor, [reply](JavaArgs) { return reply; });
    }
    // Searches from the newest call back, so that of several calls to one method the latest is
    // returned. If there is none, the failure is recorded and an empty call comes back, which lets
    // the caller's comparisons go on without a crash.
    FakeCall Last(std::string_view method) {
        auto calls = fake->Calls();
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->kind == FakeCall::Kind::CallStatic && it->member == method) return *it;
        ADD_FAILURE() << "no call of " << method;
        return {};
    }

    // Declared before the fake, so it is built first and destroyed last and also captures what is
    // logged while the fake goes away.
    ll::ScopedLogCapture log;
    std::shared_ptr<FakeJavaBridge> fake;
};

TEST_F(BindingsTest, ArgumentsAndResultsCrossInTheirDeclaredEncodings) {
    // The call checks its own decoded result where there is one; the loop compares what was sent.
    struct Case {
        std::string cls, method, descriptor;
        std::function<void()> call;
        JavaValue reply;
        std::vector<JavaValue> args;
    };
    // Enumerations cross as int (Adult as 2), booleans as Z and dates as a long of ticks. Objects
    // and collections cross as JSON text under value0: the list a, b becomes {"value0":["a","b"]}.
    // Methods of an object send its id first, as a long, so setParameters on object 5 sends 5 and
    // then the empty map.
    const std::vector<Case> cases = {
        {"vantor.bridge.VantorClientBridge",
         "setAgeRating___void_AgeRating",
         "(I)V",
         [] { VantorClient::setAgeRating(AgeRating::Adult); },
         JavaValue(),
         {JavaValue(2)}},
        {"vantor.bridge.VantorClientBridge",
         "getAgeRating___AgeRating",
         "()I",
         [] { EXPECT_EQ(VantorClient::getAgeRating(), AgeRating::Mixed); },
         JavaValue(3),
         {}},
        {"vantor.bridge.PrivacyPreferencesBridge",
         "setOptOutTargetedAds___void_boolean",
         "(Z)V",
         [] { PrivacyPreferences::setOptOutTargetedAds(true); },
         JavaValue(),
         {JavaValue(true)}},
        {"vantor.bridge.AppsBridge",
         "find___FindAppsCommand_String",
         "(Ljava/lang/String;)Ljava/lang/String;",
         [] {
             // Native objects come back as an id and a class name; the command made from them has
             // to carry id 7.
             auto c = Apps::find({"a", "b"});
             ASSERT_TRUE(c);
             EXPECT_EQ(c->GetObjectId(), 7);
         },
         JavaValue(R"({"value0":{"id":7,"class":"vantor.android.FindAppsCommand"}})"),
         {JavaValue(R"({"value0":["a","b"]})")}},
        {"vantor.bridge.appevent.ReportAppEventCommandBridge",
         "setParameters___ReportAppEventCommand_HashMap",
         "(JLjava/lang/String;)Ljava/lang/String;",
         [] { appevent::ReportAppEventCommand(bridge::ObjectId(5)).setParameters({}); },
         JavaValue::NullString(),
         {JavaValue(int64_t{5}), JavaValue(R"({"value0":[]})")}},
        {"vantor.bridge.AppStoreBridge",
         "launchApp___void_App",
         "(Ljava/lang/String;)V",
         [] { AppStore::launchApp(std::make_shared<IAppProxy>(bridge::ObjectId(9))); },
         JavaValue(),
         {JavaValue(R"({"value0":{"id":9,"class":"vantor.android.App"}})")}},
        {"vantor.bridge.takeover.TakeoverResponseBridge",
         "getTakeoverState___TakeoverResponse_State",
         "(J)I",
         [] {
             EXPECT_EQ(takeover::TakeoverResponse(bridge::ObjectId(4)).getTakeoverState(),
                       takeover::TakeoverResponse::State::IGNORE);
         },
         JavaValue(3),
         {JavaValue(int64_t{4})}},
        {"vantor.bridge.AppLaunchInfoBridge",
         "getPreviousLaunchDate___Date",
         "(J)J",
         [] { EXPECT_EQ(AppLaunchInfo(bridge::ObjectId(3)).getPreviousLaunchDate().ticks, 638000000000000000); },
         JavaValue(int64_t{638000000000000000}),
         {JavaValue(int64_t{3})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Forgets the calls of earlier cases, so Last cannot return one of those.
        fake->ClearCalls();
        Answer(c.cls, c.method, c.descriptor, c.reply);
        c.call();
        FakeCall call = Last(c.method);
        EXPECT_EQ(call.className, c.cls);
        EXPECT_EQ(call.descriptor, c.descriptor);
        EXPECT_EQ(call.args, c.args);
    }
    // Checked once for the whole table, since the capture has been running since before the first
    // case.
    EXPECT_EQ(log.Count("JNI bridge call failed"), 0u);
}

TEST_F(BindingsTest, ADateOutOfRangeFailsAsItWouldFromJson) {
    // -1 lies below the smallest tick count a date can hold. The bridge call itself succeeds and
    // the exception comes from decoding its reply.
    Answer("vantor.bridge.AppLaunchInfoBridge", "getPreviousLaunchDate___Date", "(J)J", JavaValue(int64_t{-1}));
    EXPECT_THROW(AppLaunchInfo(bridge::ObjectId(3)).getPreviousLaunchDate(), std::out_of_range);
}

TEST_F(BindingsTest, ACallbackArgumentIsAnInlineIdAndComesBackAsTheSameObject) {
    // Handing over a callback registers a proxy for it on the Java side, so that call needs an
    // answer too.
    fake->OnStatic(bridge::CallbackCenter::kCallbackManagerClass, "addUnityProxy",
                   "(Ljava/lang/String;Lvantor/bridge/InvokeCustomApiCallbackProxy$UnityProxy;)V",
                   [](JavaArgs) { return JavaValue(); });
    // Starts at 0, which the check below rejects, so a setCallback that never reached the fake is
    // noticed.
    int32_t sent = 0;
    // The descriptor takes the command's id as a long and the callback as a plain int, not as JSON
    // text.
    fake->OnStatic("vantor.bridge.InvokeCustomApiCommandBridge",
                   "setCallback___InvokeCustomApiCommand_InvokeCustomApiCallback", "(JI)Ljava/lang/String;",
                   [&](JavaArgs args) {
                       sent = args[1].AsInt();
                       return JavaValue(R"({"value0":{"id":8,"class":"vantor.android.InvokeCustomApiCommand"}})");
                   });
    // Captures sent by reference: this handler is registered before setCallback has filled it in,
    // and has to return the value it holds when called.
    fake->OnStatic("vantor.bridge.InvokeCustomApiCommandBridge", "getCallback___InvokeCustomApiCallback", "(J)I",
                   [&](JavaArgs) { return JavaValue(sent); });
    auto cb = std::make_shared<IInvokeCustomApiCallbackDelegates>();
    InvokeCustomApiCommand command(bridge::ObjectId(8));
    auto again = command.setCallback(cb);
    ASSERT_TRUE(again);
    EXPECT_GT(sent, 0);
    // Compares pointers: the id sent out must lead back to the very object passed in, not to a new
    // wrapper around the same id.
    EXPECT_EQ(again->getCallback(), cb);
}

TEST_F(BindingsTest, TheVendorIdMakesNoCall) {
    EXPECT_EQ(DeviceIdentifiers::getVendorId(), nullptr);
    // Nothing at all may cross the bridge here, not even the registration of the wrapper classes.
    EXPECT_TRUE(fake->Calls().empty());
}

TEST_F(BindingsTest, EnumerationsReadByMemberNameOrNumber) {
    using bridge::SerializationHelper;
    EXPECT_EQ(SerializationHelper::Deserialize<AgeRating>(JsonValue("Adult")), AgeRating::Adult);
    // Digits in a string count as a number, so "1" gives Child just as the integer 3 gives Mixed
    // below.
    EXPECT_EQ(SerializationHelper::Deserialize<AgeRating>(JsonValue("1")), AgeRating::Child);
    EXPECT_EQ(SerializationHelper::Deserialize<AgeRating>(JsonValue(int64_t{3})), AgeRating::Mixed);
    EXPECT_EQ(SerializationHelper::Deserialize<takeover::TakeoverResponse::State>(JsonValue("CANCELLED")),
              takeover::TakeoverResponse::State::CANCELLED);
    // An unknown name throws and is not replaced by a default member.
    EXPECT_THROW(SerializationHelper::Deserialize<AgeRating>(JsonValue("Teen")), std::exception);
}

TEST_F(BindingsTest, AnUnknownNativeAppClassFallsBackToTheInterfacesProxy) {
    // The class named in the JSON has no wrapper of its own, so the declared element type IApp
    // decides which proxy is made.
    auto apps = bridge::JsonHelper::Deserialize<std::vector<std::shared_ptr<IApp>>>(
        R"({"value0":[{"id":11,"class":"vantor.emulator.EmulatedApp"}]})");
    ASSERT_EQ(apps.size(), 1u);
    // The vector holds interface pointers, and the cast shows which concrete type was made as well
    // as giving access to its id.
    auto proxy = std::dynamic_pointer_cast<IAppProxy>(apps[0]);
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->GetObjectId(), 11);
}

// The classes with only static members (entry points and containers) are registered under their
// native class names like every binding class, and so announced to Java, but never built from an id.
TEST_F(BindingsTest, EveryStaticOnlyClassIsKnownToTheRegistryButNeverBuilt) {
    const std::pair<std::string_view, std::string_view> classes[] = {
        {VantorClient::kManagedName, "vantor.android.VantorClient"},
        {PrivacyPreferences::kManagedName, "vantor.android.PrivacyPreferences"},
        {DeviceIdentifiers::kManagedName, "vantor.android.DeviceIdentifiers"},
        {Apps::kManagedName, "vantor.android.Apps"},
        {AppStore::kManagedName, "vantor.android.AppStore"},
        {CustomApis::kManagedName, "vantor.android.CustomApis"},
        {appevent::AppEvents::kManagedName, "vantor.android.appevent.AppEvents"},
        {takeover::Takeovers::kManagedName, "vantor.android.takeover.Takeovers"},
        {membership::Members::kManagedName, "vantor.android.membership.Members"},
        {membership::Communities::kManagedName, "vantor.android.membership.Communities"},
        {messaging::Channels::kManagedName, "vantor.android.messaging.Channels"},
        {messaging::Messages::kManagedName, "vantor.android.messaging.Messages"},
        {messaging::AlertMessages::kManagedName, "vantor.android.messaging.AlertMessages"},
        {messaging::ChatMessages::kManagedName, "vantor.android.messaging.ChatMessages"},
        {messaging::StatusMessages::kManagedName, "vantor.android.messaging.StatusMessages"},
        {messaging::CustomMessages::kManagedName, "vantor.android.messaging.CustomMessages"},
        {messaging::CustomRequestMessages::kManagedName, "vantor.android.messaging.CustomRequestMessages"},
        {messaging::CustomResponseMessages::kManagedName, "vantor.android.messaging.CustomResponseMessages"},
        {messaging::FriendRequestMessages::kManagedName, "vantor.android.messaging.FriendRequestMessages"},
        {messaging::CommunityActivityMessages::kManagedName, "vantor.android.messaging.CommunityActivityMessages"},
    };
    const std::vector<std::string> names = bridge::TypeRegistry::NativeClassNames();  // what Java is told
    for (const auto& [managed, native] : classes) {
        SCOPED_TRACE(native);
        const bridge::BridgeTypeInfo* type = bridge::TypeRegistry::GetType(native);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->managedName, managed);
        EXPECT_EQ(bridge::TypeRegistry::GetNativeClassName(managed), native);
        EXPECT_EQ(type->fromId, nullptr);
        EXPECT_EQ(bridge::BridgeFactory::Create(native, managed, false, bridge::ObjectId(3)), nullptr);
        EXPECT_NE(std::find(names.begin(), names.end(), native), names.end());
    }
    EXPECT_EQ(classes[0].first, "Vantor.VantorClient");
    EXPECT_EQ(classes[8].first, "Vantor.Membership.Members");
}

}  // namespace
}  // namespace vantor
