/*
 * Checks how exceptions cross the bridge in both directions of use: an envelope with an
 * "exception" member becomes a C++ exception held in a result, and an exception sent as an object
 * reference becomes a wrapper that asks Java for its message. Type lookup by native class name
 * decides which C++ class is built, and the tests pin what happens when that lookup fails. The
 * fixture's fake supplies the Java answers and the call counts that show when Java was consulted.
 */
#include <gtest/gtest.h>

#include <string>

#include "sdk/bridge/exceptions/Exceptions.h"
#include "sdk/bridge/serialization/JsonHelper.h"
#include "sdk/bridge/serialization/TypeRegistry.h"
#include "tests/sdk/bridge/BridgeFixture.h"

namespace {

using vantor::BridgeException;
using vantor::VantorException;
using vantor::bridge::BridgeResult;
using vantor::bridge::JsonHelper;
using vantor::bridge::TypeRegistry;

// Gives the suite its own name while each test still gets the fixture's fresh fake.
class EnvelopeTest : public bridge_test::BridgeFixture {};

TEST_F(EnvelopeTest, RegisteredExceptionIsBuiltFromTheEnvelopeWithoutJava) {
    auto result = JsonHelper::DeserializeBridgeResult<int64_t>(
        std::string(R"({"exception":{"class":"vantor.android.membership.MemberNotFoundException","msg":"x"}})"));
    ASSERT_EQ(result.Kind(), BridgeResult<int64_t>::Type::Exception);
    // A result that holds an exception still has a readable value, the zero of its type.
    EXPECT_EQ(result.Value(), 0);
    // Cleared after parsing, so the zero count below covers throwing the exception and reading its
    // members.
    fake_->ClearCalls();
    try {
        result.GetOrThrow();
        FAIL() << "no exception thrown";
    } catch (const vantor::membership::MemberNotFoundException& e) {
        EXPECT_EQ(e.Message(), "x");
        EXPECT_STREQ(e.what(), "x");
        EXPECT_EQ(e.GetObjectId(), 0);
        EXPECT_EQ(e.GetNativeClassName(), "vantor.android.membership.MemberNotFoundException");
    }
    EXPECT_EQ(JavaCalls("vantor.bridgehelper.Bridge"), 0u);
}

// An unknown class keeps the message from the envelope, while a missing class or a non-object
// member falls back to a fixed text. Neither case makes the parse itself throw.
TEST_F(EnvelopeTest, UnknownOrMalformedExceptionMembersGiveVantorException) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"exception":{"class":"vantor.android.NoSuchException","msg":"from java"}})", "from java"},
        {R"({"exception":{"msg":"x"}})", "Failed to deserialize exception over bridge"},
        {R"({"exception":"text"})", "Failed to deserialize exception over bridge"},
    };
    for (const auto& c : cases) {
        auto result = JsonHelper::DeserializeBridgeResult<std::string>(std::string(c.json));
        ASSERT_EQ(result.Kind(), BridgeResult<std::string>::Type::Exception) << c.json;
        const BridgeException& e = *result.Exception();
        // `typeid` on a reference compares the dynamic type exactly; a `dynamic_cast` would also
        // accept a derived class.
        EXPECT_EQ(typeid(e), typeid(VantorException)) << c.json;
        EXPECT_EQ(e.Message(), c.message);
    }
}

TEST_F(EnvelopeTest, ValuesAndFailures) {
    // This value is 2^53 + 1, which a double cannot hold, so a detour through floating point would
    // return 9007199254740992.
    EXPECT_EQ(JsonHelper::DeserializeBridgeResult<int64_t>(std::string(R"({"value0":9007199254740993})")).GetOrThrow(),
              9007199254740993);
    // Empty text counts as a value result, whereas an object without "value0" throws below.
    auto empty = JsonHelper::DeserializeBridgeResult<int32_t>(std::string());
    EXPECT_EQ(empty.Kind(), BridgeResult<int32_t>::Type::Value);
    EXPECT_EQ(JsonHelper::DeserializeBridgeResult<void>(std::string(R"({"value0":null})")).Kind(),
              BridgeResult<void>::Type::Value);
    try {
        JsonHelper::DeserializeBridgeResult<int32_t>(std::string("{}"));
        FAIL() << "missing value0 accepted";
    } catch (const std::runtime_error& e) {
        // `rfind` with position 0 can only match at the start, so this tests for a prefix. The
        // prefix quotes the offending text, here {}.
        EXPECT_EQ(std::string(e.what()).rfind("Failed to deserialize json: {} : ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("value0"), std::string::npos) << e.what();
    }
    EXPECT_THROW(JsonHelper::DeserializeBridgeResult<int32_t>(std::string("[1]")), std::runtime_error);
}

// Here the envelope holds only an id and a class, so the message has to be fetched by id when it
// is asked for.
TEST_F(EnvelopeTest, ExceptionArrivingAsBridgeObjectAsksJavaForItsMessage) {
    auto e = JsonHelper::Deserialize<std::shared_ptr<VantorException>>(
        std::string(R"({"value0":{"id":77,"class":"vantor.android.takeover.TakeoverWebviewApiFailedException"}})"));
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<vantor::takeover::TakeoverWebviewApiFailedException*>(e.get()), nullptr);
    EXPECT_EQ(e->GetObjectId(), 77);
    fake_->ClearCalls();
    EXPECT_EQ(e->Message(), "java message of 77");
    EXPECT_EQ(JavaCalls("vantor.bridgehelper.Bridge", "getExceptionMessage"), 1u);
    // The static type is VantorException, yet catching it as a takeover type works, so `Throw`
    // must raise the dynamic type instead of a sliced base copy.
    EXPECT_THROW(e->Throw(), vantor::takeover::TakeoverWebviewException);
    EXPECT_THROW(e->Throw(), vantor::takeover::TakeoverException);
    EXPECT_THROW(e->Throw(), VantorException);
}

// An object reference of unknown class gives null and a log line, unlike the inline envelope form,
// which falls back to VantorException.
TEST_F(EnvelopeTest, UnregisteredExceptionObjectIsNullWithOneErrorLine) {
    ll::ScopedLogCapture log;
    auto e = JsonHelper::Deserialize<std::shared_ptr<VantorException>>(
        std::string(R"({"value0":{"id":5,"class":"vantor.android.UnheardOfException"}})"));
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(log.Count("vantor.android.UnheardOfException"), 1u);
}

// The fake answers isEqual with false, so the two true results must be decided on the C++ side.
// `a` and `b` share their text, which shows that the message plays no part.
TEST_F(EnvelopeTest, MessageExceptionsAreEqualOnlyToThemselves) {
    VantorException a("same"), b("same");
    VantorException copy = a;  // shares the identity record
    EXPECT_TRUE(a.Equals(&a));
    EXPECT_TRUE(a.Equals(&copy));
    EXPECT_FALSE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ(a.GetHashCode(), 0);
    EXPECT_EQ(a.ToString(), "Vantor.VantorException: same");
}

// The bridge method names carry the signature, as in setSubtype___void_String, and the object's id
// goes first as the J argument. An exception built from a message sends id 0.
TEST_F(EnvelopeTest, CustomApiExceptionCallsItsBridgeClassWithItsId) {
    fake_->OnStatic(
        "vantor.bridge.CustomApiExceptionBridge", "getType___String", "(J)Ljava/lang/String;",
        [](ll::java::JavaArgs args) { return ll::java::JavaValue("type of " + std::to_string(args[0].AsLong())); });
    fake_->OnStatic("vantor.bridge.CustomApiExceptionBridge", "setSubtype___void_String", "(JLjava/lang/String;)V",
                    [](ll::java::JavaArgs) { return ll::java::JavaValue(); });
    vantor::CustomApiException e("m");
    EXPECT_EQ(e.getType(), "type of 0");
    e.setSubtype("sub");
    auto calls = fake_->Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().member, "setSubtype___void_String");
    EXPECT_EQ(calls.back().descriptor, "(JLjava/lang/String;)V");
}

TEST_F(EnvelopeTest, EveryExceptionClassIsRegisteredUnderItsNativeName) {
    size_t count = 0;
    for (const auto& type : vantor::bridge::ExceptionTypeTable()) {
        const auto* found = TypeRegistry::GetType(type.nativeClass);
        ASSERT_NE(found, nullptr) << type.nativeClass;
        auto built = found->fromMessage("m");
        EXPECT_EQ(built->GetManagedTypeName(), type.managedName);
        EXPECT_NE(dynamic_cast<VantorException*>(built.get()), nullptr) << type.managedName;
        ++count;
    }
    // The loop alone would pass on an empty table, so the count is pinned too. Adding or removing
    // an exception class means changing this number.
    EXPECT_EQ(count, 50u);  // the whole taxonomy
    EXPECT_EQ(TypeRegistry::GetNativeClassName("Vantor.Messaging.MessageSyncMemberNotFoundException"),
              "vantor.android.messaging.MessageSyncMemberNotFoundException");
}

}  // namespace
