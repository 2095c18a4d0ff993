#pragma once
// A test of the SDK through the real JVM (JNI checking on) and the service emulator: loads a
// configuration, waits for the emulator's callbacks, and fails on any checker warning or failed
// bridge call.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "sdk/bridge/callback/Callbacks.h"
#include "tests/engine/java/TestVm.h"

namespace ll::test {

class EmulatorTest : public ::testing::Test {
protected:
    static constexpr const char* kEmulator = "vantor.emulator.Emulator";

    void SetUp() override {
        vm = TestVm();
        ASSERT_TRUE(vm);
        java::SetCurrentBridge(vm);
    }
    void TearDown() override {
        for (auto& cb : vantor::bridge::CallbackCenter::Instance().GetCallbacks())
            vantor::bridge::CallbackCenter::Instance().RemoveCallback(cb);
        Settle();
        EXPECT_EQ(log.Count("JVM: WARNING"), 0u);
        EXPECT_EQ(log.Count("JNI bridge call failed"), 0u);
    }
    // Loads a configuration given as text: "" or why the emulator refused it.
    static std::string Load(const char* config) {
        using vantor::bridge::BridgeArg;
        return vantor::bridge::JniHelper::CallStatic<std::string>(kEmulator, "loadConfigText",
                                                                  {BridgeArg("test"), BridgeArg(config)});
    }
    // Waits until the emulator has made every callback and the main thread has run them.
    void Settle() {
        using vantor::bridge::BridgeArg;
        EXPECT_TRUE(vantor::bridge::JniHelper::CallStatic<bool>(kEmulator, "awaitIdle", {BridgeArg(int64_t{10000})}));
        for (int i = 0; i < 3; ++i) vantor::bridge::TaskDispatcher::Drain();
    }

    ScopedLogCapture log;
    std::shared_ptr<java::JniJavaBridge> vm;
    std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace ll::test
