/*
 * Checks two lookups of a process-wide registry: between managed and Java class names, and from a
 * callback interface to the function that makes its proxy. Entries stay registered after a test,
 * so the names and probe types here are used for nothing else in this code. The fake bridge
 * catches the announcement sent when a table is added.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "sdk/bridge/json/Json.h"
#include "sdk/bridge/object/TypeRegistry.h"
#include "tests/sdk/bridge/BridgeFixture.h"

namespace {

using vantor::bridge::BridgeTypeInfo;
using vantor::bridge::TypeRegistry;

class TypeRegistryTest : public bridge_test::BridgeFixture {};

struct ProbeCallback {};
struct OtherCallback {};

TEST_F(TypeRegistryTest, LateTablesAreAnnouncedToJavaAndLaterEntriesReplaceEarlier) {
    std::vector<std::string> announced;
    fake_->OnStatic("vantor.bridgehelper.Bridge", "registerWrapperClasses", "(Ljava/lang/String;)V",
                    [&](ll::java::JavaArgs args) {
                        announced.push_back(*args[0].AsString());
                        return ll::java::JavaValue();
                    });
    ASSERT_NE(TypeRegistry::GetType("vantor.android.VantorException"), nullptr);  // started
    announced.clear();  // the start-up announcement, when this test starts the registry
    // Both rows name the same Java class: it is announced once, looking it up gives the later row,
    // and the earlier managed name still maps to it.
    static const BridgeTypeInfo table[] = {
        {"Vantor.Test.Probe", "vantor.android.test.Probe"},
        {"Vantor.Test.ProbeAgain", "vantor.android.test.Probe"},
    };
    TypeRegistry::AddTable(table);
    ASSERT_EQ(announced.size(), 1u);
    vantor::JsonValue names = vantor::minijson::Json::Deserialize(announced[0]);
    EXPECT_EQ(vantor::minijson::Json::Serialize(names), R"({"value0":["vantor.android.test.Probe"]})");
    EXPECT_EQ(TypeRegistry::GetType("vantor.android.test.Probe")->managedName, "Vantor.Test.ProbeAgain");
    EXPECT_EQ(TypeRegistry::GetNativeClassName("Vantor.Test.Probe"), "vantor.android.test.Probe");
    EXPECT_EQ(TypeRegistry::GetType("vantor.android.test.Unknown"), nullptr);
    EXPECT_EQ(TypeRegistry::GetNativeClassName("Vantor.Test.Unknown"), std::nullopt);
}

TEST_F(TypeRegistryTest, SecondProxyTypeForOneCallbackInterfaceFails) {
    // Never called here; only its address is compared.
    auto make = []() -> std::shared_ptr<vantor::bridge::ICallbackProxy> { return nullptr; };
    TypeRegistry::RegisterCallbackProxyType(typeid(ProbeCallback), make);
    // The unary plus turns the captureless lambda into a plain function pointer, which can be
    // compared.
    EXPECT_EQ(TypeRegistry::GetCallbackProxyType(typeid(ProbeCallback)), +make);
    EXPECT_EQ(TypeRegistry::GetCallbackProxyType(typeid(OtherCallback)), nullptr);
    EXPECT_THROW(TypeRegistry::RegisterCallbackProxyType(typeid(ProbeCallback), make), std::logic_error);
}

}  // namespace
