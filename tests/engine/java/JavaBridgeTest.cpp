/*
 * Checks the Java bridge layer without a Java VM, by driving FakeJavaBridge in place of the JNI
 * one. A call's name, result type and argument values are turned into a JNI descriptor, which must
 * match a declared handler before that handler runs. Tests therefore declare handlers or fields
 * first, make calls through the bridge, an opened class or an object, and then read the returned
 * values and the fake's call log. Failed lookups surface as JavaException carrying a Java class
 * name. The last test covers the process-wide current bridge and leaves it unset again.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/java/FakeJavaBridge.h"
#include "engine/java/JniJavaBridge.h"

namespace ll::java {
namespace {

// One row of the descriptor table: the parameter part comes from the types held in args, in order,
// and the part after the parenthesis from result.
struct DescriptorCase {
    JavaType result;
    std::vector<JavaValue> args;
    const char* expected;
};

TEST(JavaDescriptor, IsBuiltFromTheArgumentsAndTheResultType) {
    // The object is used after the statement that made its bridge has ended, and this test keeps
    // no hold on that bridge.
    auto proxyType = std::make_shared<FakeJavaBridge>()->MakeObject("vantor.bridge.X$UnityProxy");
    // A null string still counts as a String argument. An object argument is written with its own
    // class, dots turned to slashes and the $ kept, while an Object result has no class to name
    // and becomes java/lang/Object.
    const DescriptorCase cases[] = {
        {JavaType::String, {JavaValue(int64_t{5})}, "(J)Ljava/lang/String;"},
        {JavaType::String, {JavaValue(int64_t{5}), JavaValue(int32_t{2})}, "(JI)Ljava/lang/String;"},
        {JavaType::Bool, {JavaValue(int64_t{5})}, "(J)Z"},
        {JavaType::Void, {}, "()V"},
        {JavaType::Double, {JavaValue(true), JavaValue(0.5), JavaValue("t")}, "(ZDLjava/lang/String;)D"},
        {JavaType::Int, {JavaValue::NullString()}, "(Ljava/lang/String;)I"},
        {JavaType::Void, {JavaValue("n"), JavaValue(proxyType)}, "(Ljava/lang/String;Lvantor/bridge/X$UnityProxy;)V"},
        {JavaType::Object, {}, "()Ljava/lang/Object;"},
    };
    for (const auto& c : cases) EXPECT_EQ(MethodDescriptor(c.result, c.args), c.expected);
}

TEST(JavaValue, ReadsItsOwnTypeAndDefaultsOtherwise) {
    JavaValue id(int64_t{9007199254740993});  // 2^53 + 1: not representable as a double
    EXPECT_EQ(id.Type(), JavaType::Long);
    EXPECT_EQ(id.AsLong(), 9007199254740993);
    // Zero shows that a long is not narrowed when read as an int: the low 32 bits of 2^53 + 1
    // would give 1.
    EXPECT_EQ(id.AsInt(), 0);
    EXPECT_FALSE(id.AsString().has_value());
    EXPECT_TRUE(JavaValue::NullString().IsNull());
    EXPECT_EQ(JavaValue::NullString().Type(), JavaType::String);
    // Empty and null strings are different values, though both have type String.
    EXPECT_FALSE(JavaValue("").IsNull());
    EXPECT_EQ(JavaValue("x").Describe(), "\"x\"");
    EXPECT_EQ(JavaValue(int32_t{-3}).Describe(), "-3");
}

// GoogleTest builds a new fixture for each test, so handlers, fields and logged calls never carry
// over from one test to the next.
class FakeBridgeTest : public ::testing::Test {
protected:
    FakeJavaBridge fake;
};

TEST_F(FakeBridgeTest, RunsTheHandlerOfTheClassAndMethodAndLogsTheCall) {
    fake.OnStatic("vantor.bridge.takeover.TakeoverEventBridge", "getEvent___String", "(J)Ljava/lang/String;",
                  [](JavaArgs args) { return JavaValue("event" + std::to_string(args[0].AsLong())); });
    JavaValue args[] = {JavaValue(int64_t{12})};
    JavaValue r = fake.CallStatic("vantor.bridge.takeover.TakeoverEventBridge", "getEvent___String", JavaType::String,
                                  args);
    EXPECT_EQ(r.AsString(), "event12");
    auto calls = fake.Calls();
    // CallStatic on the bridge opens the class first, and that is logged too, so one call leaves
    // two entries in this order.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, FakeCall::Kind::OpenClass);
    EXPECT_EQ(calls[1].kind, FakeCall::Kind::CallStatic);
    EXPECT_EQ(calls[1].member, "getEvent___String");
    EXPECT_EQ(calls[1].descriptor, "(J)Ljava/lang/String;");
    EXPECT_EQ(calls[1].args.at(0).AsLong(), 12);
}

// Throws unless `call` throws a JavaException of `javaClass`; returns its text.
template <class Call>
std::string JavaFailure(Call&& call, const char* javaClass) {
    try {
        call();
        // ADD_FAILURE records the failure and carries on, so the caller then gets the empty string
        // below. An exception of another type is not caught here and ends the test.
        ADD_FAILURE() << "no exception";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), javaClass) << e.what();
        return e.what();
    }
    return {};
}

TEST_F(FakeBridgeTest, FailsAsJniWouldForUnknownClassesMethodsFieldsAndWrongTypes) {
    fake.OnStatic("a.B", "count", "()I", [](JavaArgs) { return JavaValue(int32_t{1}); });
    // The descriptor matches the call made below, but the handler returns a String for a declared
    // int; the fake reports that as a missing method as well.
    fake.OnStatic("a.B", "wrong", "()I", [](JavaArgs) { return JavaValue("not an int"); });
    fake.SetStaticField("a.B", "MODEL", JavaValue("Pixel"));
    JavaFailure([&] { fake.OpenClass("a.Missing"); }, "java.lang.NoClassDefFoundError");
    JavaFailure([&] { fake.CallStatic("a.B", "other", JavaType::Void, {}); }, "java.lang.NoSuchMethodError");
    JavaFailure([&] { fake.CallStatic("a.B", "count", JavaType::String, {}); }, "java.lang.NoSuchMethodError");
    JavaFailure([&] { fake.CallStatic("a.B", "wrong", JavaType::Int, {}); }, "java.lang.NoSuchMethodError");
    JavaFailure([&] { fake.GetStaticField("a.B", "BRAND", JavaType::String); }, "java.lang.NoSuchFieldError");
    JavaFailure([&] { fake.GetStaticField("a.B", "MODEL", JavaType::Int); }, "java.lang.NoSuchFieldError");
    // The failures above leave the declared handler usable.
    EXPECT_EQ(fake.CallStatic("a.B", "count", JavaType::Int, {}).AsInt(), 1);
}

TEST_F(FakeBridgeTest, MethodsAreFoundByNameAndTheDescriptorOfTheArguments) {
    fake.OnStatic("a.B", "get", "(J)Ljava/lang/String;", [](JavaArgs) { return JavaValue("long"); });
    fake.OnStatic("a.B", "get", "(Ljava/lang/String;)Ljava/lang/String;", [](JavaArgs) { return JavaValue("text"); });
    fake.OnInstance("a.Thing", "put", "(ILa/Cb;)V", [](JavaObject&, JavaArgs) { return JavaValue(); });
    const JavaValue asLong[] = {JavaValue(int64_t{1})}, asText[] = {JavaValue("1")}, asInt[] = {JavaValue(int32_t{1})};
    EXPECT_EQ(fake.CallStatic("a.B", "get", JavaType::String, asLong).AsString(), "long");
    EXPECT_EQ(fake.CallStatic("a.B", "get", JavaType::String, asText).AsString(), "text");
    // An int where Java takes a long: the message shows what the call made and what Java has.
    EXPECT_EQ(JavaFailure([&] { fake.CallStatic("a.B", "get", JavaType::String, asInt); }, "java.lang.NoSuchMethodError"),
              "java.lang.NoSuchMethodError: a.B.get(I)Ljava/lang/String; "
              "(declared: (J)Ljava/lang/String;, (Ljava/lang/String;)Ljava/lang/String;)");

    auto thing = fake.MakeObject("a.Thing");
    const JavaValue right[] = {JavaValue(int32_t{2}), JavaValue(fake.MakeObject("a.Cb"))};
    // Objects match by exact class name: this call makes (ILa/Other;)V, which differs from the
    // declared (ILa/Cb;)V.
    const JavaValue otherType[] = {JavaValue(int32_t{2}), JavaValue(fake.MakeObject("a.Other"))};
    const JavaValue swapped[] = {JavaValue(fake.MakeObject("a.Cb")), JavaValue(int32_t{2})};
    EXPECT_NO_THROW(thing->Call("put", JavaType::Void, right));
    JavaFailure([&] { thing->Call("put", JavaType::Void, otherType); }, "java.lang.NoSuchMethodError");
    JavaFailure([&] { thing->Call("put", JavaType::Void, swapped); }, "java.lang.NoSuchMethodError");
    JavaFailure([&] { thing->Call("put", JavaType::Bool, right); }, "java.lang.NoSuchMethodError");
}

TEST_F(FakeBridgeTest, AMethodIsDeclaredWithAWholeDescriptor) {
    // In turn: nothing, a result without parameters, an unclosed list, a missing result, and a
    // method name in front.
    for (const char* bad : {"", "I", "(J", "(J)", "get(J)V"})
        EXPECT_THROW(fake.OnStatic("a.B", "get", bad, [](JavaArgs) { return JavaValue(); }), std::invalid_argument)
            << bad;
}

TEST_F(FakeBridgeTest, AHandlerThrowingStandsForAJavaException) {
    // The result type must be spelled out: a lambda that only throws would be deduced to return
    // void and could not serve as a handler giving a JavaValue.
    fake.OnStatic("a.B", "boom", "()Z", [](JavaArgs) -> JavaValue {
        throw JavaException("java.lang.IllegalStateException: boom", "java.lang.IllegalStateException");
    });
    EXPECT_THROW(fake.CallStatic("a.B", "boom", JavaType::Bool, {}), JavaException);
}

TEST_F(FakeBridgeTest, StaticFieldsAndCountsOfOpenedClasses) {
    fake.SetStaticField("android.os.Build", "MODEL", JavaValue("Pixel"));
    auto build = fake.OpenClass("android.os.Build");
    EXPECT_EQ(build->GetStaticField("MODEL", JavaType::String).AsString(), "Pixel");
    EXPECT_EQ(build->GetStaticField("MODEL", JavaType::String).AsString(), "Pixel");
    // Both reads go through the one opened handle, so the class is logged once and the field
    // twice.
    EXPECT_EQ(fake.CountCalls(FakeCall::Kind::OpenClass, "android.os.Build"), 1u);
    EXPECT_EQ(fake.CountCalls(FakeCall::Kind::GetStaticField, "android.os.Build", "MODEL"), 2u);
}

TEST_F(FakeBridgeTest, ProxiesReachTheirHandlerWithTheArgumentsJavaPassed) {
    // The handler writes here by reference, so this must outlive any call made through the proxy.
    std::string seen;
    auto proxy = fake.CreateProxy("vantor.bridge.FooCallbackProxy$UnityProxy",
                                  MakeHandler([&](std::string_view method, JavaArgs args) {
                                      // Reads the first and third arguments and skips the 3
                                      // between them, which gives "onFoo:0:{}"; a null third
                                      // argument would read as "null".
                                      seen = std::string(method) + ":" + std::to_string(args[0].AsInt()) + ":" +
                                             args[2].AsString().value_or("null");
                                      return JavaValue();
                                  }));
    EXPECT_EQ(proxy->TypeName(), "vantor.bridge.FooCallbackProxy$UnityProxy");
    JavaValue args[] = {JavaValue(int32_t{0}), JavaValue(int32_t{3}), JavaValue("{}")};
    FakeJavaBridge::InvokeProxy(proxy, "onFoo", args);
    EXPECT_EQ(seen, "onFoo:0:{}");
    EXPECT_EQ(fake.CountCalls(FakeCall::Kind::CreateProxy, "vantor.bridge.FooCallbackProxy$UnityProxy"), 1u);
}

TEST_F(FakeBridgeTest, InstanceMethodsGoToTheHandlersOfTheObjectsType) {
    fake.OnInstance("android.app.Activity", "getTitle", "()Ljava/lang/String;",
                    [](JavaObject& self, JavaArgs) { return JavaValue(self.TypeName()); });
    // The handler was declared for the class name alone, before this object existed; it receives
    // the object called as self.
    auto activity = fake.MakeObject("android.app.Activity");
    EXPECT_EQ(activity->Call("getTitle", JavaType::String, {}).AsString(), "android.app.Activity");
}

TEST_F(FakeBridgeTest, RunsOnTheUiThreadOnlyWhereThereIsOne) {
    int ran = 0;
    // With no UI thread the task is refused, not kept for later: the count of 1 at the end comes
    // from the second task alone.
    EXPECT_FALSE(fake.RunOnUiThread([&] { ++ran; }));
    fake.SetHasUiThread(true);
    EXPECT_TRUE(fake.RunOnUiThread([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}

TEST(CurrentBridge, IsNoneUntilInstalledAndCanBeRemoved) {
    EXPECT_EQ(CurrentBridge(), nullptr);
    auto fake = std::make_shared<FakeJavaBridge>();
    SetCurrentBridge(fake);
    EXPECT_EQ(CurrentBridge(), fake.get());
    // The current bridge is shared by the whole process, so it must be cleared here or the first
    // check would fail when the test is repeated.
    SetCurrentBridge(nullptr);
    EXPECT_EQ(CurrentBridge(), nullptr);
}

}  // namespace
}  // namespace ll::java
