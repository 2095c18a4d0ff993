/*
 * Installs a fresh fake as the current Java bridge before each test and uninstalls it afterwards.
 * The canned answers are computed from the object id that the caller passes, so a test can predict
 * the exact text: id 77 gives "java message of 77". Tests add further answers through `fake_` and
 * then inspect the calls it recorded.
 */
#pragma once
// A Java side for the bridge core's unit tests: the in-process double installed as the current
// bridge, with the helper classes' identity and message calls answered from small tables.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/java/FakeJavaBridge.h"
#include "engine/java/JavaBridge.h"
#include "sdk/bridge/dispatch/TaskDispatcher.h"

namespace bridge_test {

class BridgeFixture : public testing::Test {
protected:
    void SetUp() override {
        fake_ = std::make_shared<ll::java::FakeJavaBridge>();
        ll::java::SetCurrentBridge(fake_);
        const std::string helper = "vantor.bridgehelper.Bridge";
        fake_->OnStatic(helper, "registerWrapperClasses", "(Ljava/lang/String;)V",
                        [](ll::java::JavaArgs) { return ll::java::JavaValue(); });
        fake_->OnStatic(helper, "getExceptionMessage", "(J)Ljava/lang/String;", [](ll::java::JavaArgs args) {
            return ll::java::JavaValue("java message of " + std::to_string(args[0].AsLong()));
        });
        fake_->OnStatic(helper, "toString", "(J)Ljava/lang/String;", [](ll::java::JavaArgs args) {
            return ll::java::JavaValue("java object " + std::to_string(args[0].AsLong()));
        });
        fake_->OnStatic(helper, "isEqual", "(JJ)Z", [](ll::java::JavaArgs) { return ll::java::JavaValue(false); });
        // The answer varies with the id: id 3 gives 21.
        fake_->OnStatic(helper, "hashCode", "(J)I", [](ll::java::JavaArgs args) {
            return ll::java::JavaValue(static_cast<int32_t>(args[0].AsLong() * 7));
        });
        fake_->OnStatic("vantor.bridgehelper.ObjectManager", "releaseObject", "(J)Z",
                        [](ll::java::JavaArgs) { return ll::java::JavaValue(true); });
    }
    // The drain must precede the uninstall, so that queued work which calls Java still finds the
    // fake.
    void TearDown() override {
        vantor::bridge::TaskDispatcher::Drain();  // releases queued by destroyed wrappers
        ll::java::SetCurrentBridge(nullptr);
    }

    // Counts static calls only. Clear the fake's calls first when earlier ones must not count.
    size_t JavaCalls(std::string_view cls, std::string_view method = {}) const {
        return fake_->CountCalls(ll::java::FakeCall::Kind::CallStatic, cls, method);
    }

    // Shared with the installed bridge; this reference lets tests script and inspect it.
    std::shared_ptr<ll::java::FakeJavaBridge> fake_;
};

}  // namespace bridge_test
