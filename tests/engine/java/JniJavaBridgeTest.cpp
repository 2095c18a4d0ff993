/*
 * Runs the JNI bridge against a real Java virtual machine and a Java class made for the tests, in
 * both directions. C++ calls Java through static methods and opened classes, and Java calls back
 * through proxies whose handlers are C++ functions, possibly on a thread of Java's own. The tests
 * share one machine, so a reference or pending exception left by one could disturb the next. The
 * fixture therefore captures the log during each test and fails it if the JNI checker warned.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "tests/engine/java/TestVm.h"

namespace ll::java {
namespace {

constexpr const char* kProbe = "ll.test.Probe";
// Two, three and four UTF-8 bytes, nine in all, so each multi-byte length is exercised.
const std::string kText = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // "é€😀"

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        vm = test::TestVm();
        // A fatal failure in SetUp makes the framework skip the test body, so no test goes on to
        // use a null machine.
        ASSERT_TRUE(vm) << "the Java virtual machine did not start";
    }
    // The JNI checker reports misuse as warnings; none may appear.
    void TearDown() override { EXPECT_EQ(log.Count("JVM: WARNING"), 0u); }

    // The Java method is chosen by the types in args as well as by name, so callers write int32_t
    // or int64_t explicitly to match the Java parameter.
    JavaValue Call(const char* method, JavaType result, std::vector<JavaValue> args) {
        return vm->CallStatic(kProbe, method, result, args);
    }

    // As a member it starts capturing before SetUp asks for the machine, so warnings given while
    // the machine starts count too.
    ScopedLogCapture log;
    std::shared_ptr<JniJavaBridge> vm;
};

TEST_F(JniBridgeTest, CallsStaticMethodsOfEveryArgumentAndResultType) {
    // Doubles 2^62 - 1 to 2^63 - 2. Neither 32 bits nor a double could hold these exactly, so any
    // narrowing on the way would show.
    EXPECT_EQ(Call("twice", JavaType::Long, {JavaValue(int64_t{4611686018427387903})}).AsLong(), 9223372036854775806);
    EXPECT_EQ(Call("plusOne", JavaType::Int, {JavaValue(int32_t{41})}).AsInt(), 42);
    EXPECT_EQ(Call("not", JavaType::Bool, {JavaValue(false)}).AsBool(), true);
    // Both numbers are exact in binary, so plain equality is enough.
    EXPECT_EQ(Call("half", JavaType::Double, {JavaValue(1.5)}).AsDouble(), 0.75);
    EXPECT_EQ(Call("repeat", JavaType::String, {JavaValue("ab"), JavaValue(int32_t{3})}).AsString(), "ababab");
    // Null has to arrive in Java as null and come back as no string, not as empty text.
    EXPECT_TRUE(Call("isNull", JavaType::Bool, {JavaValue::NullString()}).AsBool());
    EXPECT_FALSE(Call("echo", JavaType::String, {JavaValue::NullString()}).AsString().has_value());
    EXPECT_NO_THROW(vm->CallStatic("java.lang.System", "gc", JavaType::Void, {}));
}

TEST_F(JniBridgeTest, ReadsStaticFields) {
    auto probe = vm->OpenClass(kProbe);
    EXPECT_EQ(probe->GetStaticField("FIELD_INT", JavaType::Int).AsInt(), 42);
    // 2^53 + 1 would lose its last bit if it passed through a double.
    EXPECT_EQ(probe->GetStaticField("FIELD_LONG", JavaType::Long).AsLong(), (int64_t{1} << 53) | 1);
    EXPECT_TRUE(probe->GetStaticField("FIELD_BOOL", JavaType::Bool).AsBool());
    EXPECT_EQ(probe->GetStaticField("FIELD_DOUBLE", JavaType::Double).AsDouble(), 0.25);
    EXPECT_EQ(probe->GetStaticField("FIELD_TEXT", JavaType::String).AsString(),
              "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_FALSE(probe->GetStaticField("NULL_TEXT", JavaType::String).AsString().has_value());
}

TEST_F(JniBridgeTest, TextCrossesAsUtf16BothWays) {
    // Java counts UTF-16 units: é and € are one each, the emoji a surrogate pair.
    EXPECT_EQ(Call("length", JavaType::Int, {JavaValue(kText)}).AsInt(), 4);
    EXPECT_EQ(Call("echo", JavaType::String, {JavaValue(kText)}).AsString(), kText);
    // An echo alone could hide a mistake made the same way in both directions. Here Java itself
    // encodes what it received, and the nine bytes must be those of kText; JNI's modified UTF-8
    // would spend six bytes on the emoji instead of four.
    auto encoded = vm->CallStatic("java.net.URLEncoder", "encode", JavaType::String,
                                  std::vector<JavaValue>{JavaValue(kText), JavaValue("UTF-8")});
    EXPECT_EQ(encoded.AsString(), "%C3%A9%E2%82%AC%F0%9F%98%80");
}

TEST_F(JniBridgeTest, JavaFailuresBecomeExceptionsWithTheJavaText) {
    try {
        Call("fail", JavaType::Void, {JavaValue("boom")});
        FAIL() << "no exception";
    } catch (const JavaException& e) {
        EXPECT_STREQ(e.what(), "java.lang.IllegalStateException: boom");
        EXPECT_EQ(e.javaClass(), "java.lang.IllegalStateException");
    }
    // This method has a result type, yet the call must report the exception and not hand back a
    // value.
    EXPECT_THROW(Call("failText", JavaType::String, {JavaValue("x")}), JavaException);
    EXPECT_THROW(Call("echo", JavaType::Int, {JavaValue("x")}), JavaException);  // no such descriptor
    EXPECT_THROW(vm->OpenClass("ll.test.Missing"), JavaException);
    // The bridge stays usable after each failure.
    EXPECT_EQ(Call("plusOne", JavaType::Int, {JavaValue(int32_t{1})}).AsInt(), 2);
}

TEST_F(JniBridgeTest, LocalReferencesStayBoundedOverAMillionCalls) {
    // Each call makes two strings; leaked local references would trip the checker within 32 calls
    // and exhaust the table long before the end.
    auto probe = vm->OpenClass(kProbe);
    JavaValue args[] = {JavaValue("x")};
    size_t total = 0;
    // Each echo adds one byte, so the total also proves that every call returned its text.
    for (int i = 0; i < 1'000'000; ++i) total += probe->CallStatic("echo", JavaType::String, args).AsString()->size();
    EXPECT_EQ(total, 1'000'000u);
}

// Records what reaches a proxy's handler. The handler holds this object's address, so a Listener
// must stay in place, neither moved nor destroyed, while Java can still call the proxy.
class Listener {
public:
    explicit Listener(JniJavaBridge& vm) {
        proxy = vm.CreateProxy("ll.test.Probe$Listener", MakeHandler([this](std::string_view method, JavaArgs args) {
                                   calls++;
                                   if (args.size() > 1 && args[1].AsString() && *args[1].AsString() == "throw")
                                       throw JavaException("listener failed");
                                   // Written on whichever thread Java calls from. The test reads
                                   // it only after the Java call has returned with the handler's
                                   // text, when the handler is done.
                                   thread = std::this_thread::get_id();
                                   std::string text = std::string(method) + " " + std::to_string(args[0].AsInt()) + " " +
                                                      args[1].AsString().value_or("null") + " " +
                                                      (args[2].AsBool() ? "true" : "false") + " " +
                                                      std::to_string(args[3].AsLong());
                                   return JavaValue(text);
                               }));
    }
    JavaObjectPtr proxy;
    std::thread::id thread;
    int calls = 0;
};

TEST_F(JniBridgeTest, ProxyCallsEnterCxxOnTheCallingJavaThread) {
    Listener listener(*vm);
    auto r = Call("callFromThread", JavaType::String, {JavaValue(listener.proxy)});
    // The handler makes the text before the @; the thread name after it is added on the Java side.
    // The long is the largest there is, so its full width is checked on the way in.
    EXPECT_EQ(r.AsString(), "onEvent 7 " + kText + " true 9223372036854775807@probe-thread");
    EXPECT_NE(listener.thread, std::this_thread::get_id());
    // Java's own Object methods never reach the handler.
    EXPECT_EQ(Call("identity", JavaType::String, {JavaValue(listener.proxy)}).AsString(),
              "true ll.test.Probe$Listener@native");
    // Still one after the identity call: the bridge answered the Object methods itself.
    EXPECT_EQ(listener.calls, 1);
}

TEST_F(JniBridgeTest, AHandlerExceptionReachesJavaAsARuntimeException) {
    // A C++ exception cannot unwind through Java frames, so the bridge has to turn it into a Java
    // one. The probe catches that and returns its message.
    auto proxy = vm->CreateProxy("ll.test.Probe$Listener", MakeHandler([](std::string_view, JavaArgs) -> JavaValue {
                                     throw JavaException("no answer");
                                 }));
    EXPECT_EQ(Call("callHere", JavaType::String, {JavaValue(proxy)}).AsString(), "threw no answer");
}

TEST_F(JniBridgeTest, CallsFromManyNativeThreadsAttachThemselves) {
    std::vector<std::thread> threads;
    std::atomic<int> ok{0};
    // Each thread gets its own copy of t and expects t + 1 back, so a result mixed up between
    // threads would lower the count. Four threads of 1000 calls make 4000.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            EXPECT_EQ(vm->AttachCurrentThread(), 0);
            for (int i = 0; i < 1000; ++i)
                if (vm->CallStatic(kProbe, "plusOne", JavaType::Int, std::vector<JavaValue>{JavaValue(int32_t{t})})
                        .AsInt() == t + 1)
                    ++ok;
        });
    // Joining comes before the count is read and before the locals captured by reference go away.
    for (auto& th : threads) th.join();
    EXPECT_EQ(ok.load(), 4000);
}

TEST_F(JniBridgeTest, StartsOnceAndHasNoUiThreadOnDesktop) {
    // A process can hold only one Java virtual machine, so asking again must give the same bridge
    // and not start another.
    EXPECT_EQ(test::TestVm(), vm);
    EXPECT_GT(vm->StartSeconds(), 0.0);
    EXPECT_FALSE(vm->RunOnUiThread([] {}));
}

}  // namespace
}  // namespace ll::java
