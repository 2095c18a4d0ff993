// What the generator writes for class hierarchies, interface hierarchies and their Proxy
// fallbacks: each member calls the bridge class of the class or interface that declares it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/java/FakeJavaBridge.h"
#include "sdk/demo/Demo.h"

namespace vantor::demo {
namespace {

using ll::java::FakeCall;
using ll::java::FakeJavaBridge;
using ll::java::JavaArgs;
using ll::java::JavaValue;

// Runs the generated wrappers against a fake Java bridge, so no Java side is needed. A test
// registers the static bridge methods it expects, calls a wrapper, and learns from the reply or
// the call count which bridge class was used. A method is keyed by class, name and descriptor, and
// all three must match what the generator writes.
class DemoBindingsTest : public ::testing::Test {
protected:
    // Registration and release of objects are answered here for every test, since wrappers rely on
    // them whatever members a test calls. The fake becomes current only once both answers are in
    // place.
    void SetUp() override {
        fake = std::make_shared<FakeJavaBridge>();
        fake->OnStatic("vantor.bridgehelper.Bridge", "registerWrapperClasses", "(Ljava/lang/String;)V",
                       [](JavaArgs) { return JavaValue(); });
        fake->OnStatic("vantor.bridgehelper.ObjectManager", "releaseObject", "(J)Z",
                       [](JavaArgs) { return JavaValue(true); });
        ll::java::SetCurrentBridge(fake);
    }
    void TearDown() override {
        // Queued tasks may still call Java, so they have to run while the fake is current;
        // clearing the bridge first would leave them without one.
        bridge::TaskDispatcher::Drain();
        ll::java::SetCurrentBridge(nullptr);
    }
    // Answers `method` of `cls` (any object id) and counts the calls there.
    void Answer(const std::string& cls, const char* method, const char* descriptor, JavaValue reply) {
        // The reply is captured by value because the handler outlives this call and may be invoked
        // repeatedly.
        fake->OnStatic(cls, method, descriptor, [reply](JavaArgs) { return reply; });
    }
    size_t CallsOn(const std::string& cls, const char* method) {
        return fake->CountCalls(FakeCall::Kind::CallStatic, cls, method);
    }

    ll::ScopedLogCapture log;
    std::shared_ptr<FakeJavaBridge> fake;
};

TEST_F(DemoBindingsTest, AKindCallsItsOwnBridgeClassAndItsBasesForInheritedMembers) {
    Answer("vantor.bridge.demo.MessageBridge", "getMessageId___String", "(J)Ljava/lang/String;", JavaValue("m1"));
    // Enums cross the bridge as integers; 1 must come back as Priority::High.
    Answer("vantor.bridge.demo.MessageBridge", "getPriority___Message_Priority", "(J)I", JavaValue(1));
    Answer("vantor.bridge.demo.AlertMessageBridge", "getText___String", "(J)Ljava/lang/String;", JavaValue("hello"));
    AlertMessage alert(bridge::ObjectId(4));
    EXPECT_EQ(alert.getMessageId(), "m1");
    EXPECT_EQ(alert.getPriority(), Message::Priority::High);
    EXPECT_EQ(alert.getText(), "hello");
    // The calls were made on an AlertMessage, yet the id is counted on MessageBridge, which
    // declares it; only getText goes to AlertMessageBridge.
    EXPECT_EQ(CallsOn("vantor.bridge.demo.MessageBridge", "getMessageId___String"), 1u);
    EXPECT_EQ(CallsOn("vantor.bridge.demo.AlertMessageBridge", "getText___String"), 1u);
    EXPECT_EQ(alert.GetNativeClassName(), "vantor.android.demo.AlertMessage");
}

TEST_F(DemoBindingsTest, AnInterfaceResultIsItsRegisteredClassOrElseTheInterfacesProxy) {
    // The two classes give different types, 2 for Member and 0 for System, so the value returned
    // shows which bridge class answered.
    Answer("vantor.bridge.demo.MemberSourceBridge", "getType___AddressType", "(J)I", JavaValue(2));
    Answer("vantor.bridge.demo.SourceAddressBridge", "getType___AddressType", "(J)I", JavaValue(0));
    Answer("vantor.bridge.demo.SourceAddressBridge", "getInstallId___String", "(J)Ljava/lang/String;", JavaValue("i9"));
    fake->OnStatic("vantor.bridge.demo.MessageBridge", "getSource___SourceAddress", "(J)Ljava/lang/String;",
                   [](JavaArgs args) {
                       // The first argument is the id of the message asked. Id 1 gets a source of
                       // a registered class; other ids get a class name the registry does not
                       // know, which forces the proxy.
                       return JavaValue(args[0].AsLong() == 1
                                            ? R"({"value0":{"id":7,"class":"vantor.android.demo.MemberSource"}})"
                                            : R"({"value0":{"id":8,"class":"vantor.android.demo.SomethingElse"}})");
                   });
    std::shared_ptr<ISourceAddress> member = AlertMessage(bridge::ObjectId(1)).getSource();
    ASSERT_TRUE(member);
    // The JSON class name selects the concrete type, even though getSource promises only the
    // interface.
    EXPECT_NE(std::dynamic_pointer_cast<MemberSource>(member), nullptr);
    EXPECT_EQ(member->getType(), AddressType::Member);

    std::shared_ptr<ISourceAddress> other = AlertMessage(bridge::ObjectId(2)).getSource();
    ASSERT_TRUE(other);
    ASSERT_NE(std::dynamic_pointer_cast<ISourceAddressProxy>(other), nullptr);
    // The proxy serves the inherited interface method through its own bridge class too.
    EXPECT_EQ(other->getType(), AddressType::System);
    EXPECT_EQ(other->getInstallId(), "i9");
    // The proxy keeps the id from the reply, 8, so its later calls reach the same Java object.
    EXPECT_EQ(std::dynamic_pointer_cast<bridge::IBridgeObject>(other)->GetObjectId(), 8);
}

// The registry has to know an abstract class by name, but there is nothing to construct for it, so
// deserializing an object that names it yields null instead of a half-usable Message.
TEST_F(DemoBindingsTest, AnAbstractClassIsKnownButNeverBuilt) {
    EXPECT_NE(bridge::TypeRegistry::GetType("vantor.android.demo.Message"), nullptr);
    auto made = bridge::JsonHelper::Deserialize<std::shared_ptr<Message>>(
        R"({"id":3,"class":"vantor.android.demo.Message"})");
    EXPECT_EQ(made, nullptr);
}

// A wrapped call that fails on the way (the Java method threw past the envelope, or is missing)
// has no reply to read: each wrapped kind throws VantorException naming the call, never the default
// value of an empty reply, which is what a wrapped call without a value answers on success.
TEST_F(DemoBindingsTest, AWrappedCallThatFailedOnTheWayThrowsInsteadOfAnsweringTheDefault) {
    constexpr const char* kBridge = "vantor.bridge.demo.ReceiptBridge";
    struct Kind {
        const char* method;
        const char* descriptor;
        std::function<void()> call;
    };
    const Kind kinds[] = {
        {"Receipt____String", "(Ljava/lang/String;)Ljava/lang/String;", [] { Receipt receipt("r"); }},
        {"getText___String", "(J)Ljava/lang/String;", [] { Receipt(bridge::ObjectId(5)).getText(); }},
        {"check___void", "(J)Ljava/lang/String;", [] { Receipt(bridge::ObjectId(5)).check(); }},
        {"format___String_String", "(Ljava/lang/String;)Ljava/lang/String;", [] { Receipt::format("r"); }},
    };
    fake->AddClass(kBridge);
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.method);
        const std::string where = std::string("JNI bridge call failed: ") + kBridge + "." + k.method + " : ";
        auto expectThrown = [&](const std::string& why) {
            try {
                k.call();
                ADD_FAILURE() << "no exception";
            } catch (const VantorException& e) {
                EXPECT_EQ(typeid(e), typeid(VantorException));
                EXPECT_EQ(e.Message().rfind(where, 0), 0u) << e.Message();
                EXPECT_NE(e.Message().find(why), std::string::npos) << e.Message();
            }
        };
        expectThrown("NoSuchMethodError");
        fake->OnStatic(kBridge, k.method, k.descriptor,
                       [](JavaArgs) -> JavaValue { throw ll::java::JavaException("java.lang.StackOverflowError"); });
        expectThrown("java.lang.StackOverflowError");
        // The empty reply of a call that ran is a success without a value.
        Answer(kBridge, k.method, k.descriptor, JavaValue(std::optional<std::string>()));
        EXPECT_NO_THROW(k.call());
    }
}

}  // namespace
}  // namespace vantor::demo
