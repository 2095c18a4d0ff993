#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "native-sdk/NativeSdk.h"
#include "sdk/bridge/base/JniHelper.h"

namespace {

// One machine per process: this binary's only test starts it.
TEST(StartEmulator, ReturnsAtOnceAndLogsARefusedConfigurationByFileAndField) {
    ll::ScopedLogCapture log;
    // Named for this process, so runs of the test in other build folders at the same time keep their own file.
    std::string path = ::testing::TempDir() + "ll_emulator_bad_" + std::to_string(::getpid()) + ".json";
    std::ofstream(path) << R"({"cargo": {"StageSelectRate": 2}, "events": {"mainmenu": {"outcome": "popup"}}})";

    auto vm = vantor::nativesdk::StartEmulator(path, {"-Xcheck:jni"});
    ASSERT_EQ(ll::java::CurrentBridge(), vm.get());
    ASSERT_TRUE(vm->WaitReady());
    EXPECT_EQ(
        log.Count("SDK emulator configuration refused: " + path + ": events.mainmenu.outcome: unknown outcome \"popup\""),
        1u);
    // The built-in configuration stays: "mainmenu" still has a takeover.
    EXPECT_TRUE(vantor::bridge::JniHelper::CallStatic<vantor::bridge::JavaText>(
        "vantor.bridge.takeover.TakeoversBridge", "checkAvailability___TakeoverAvailability_String",
        {vantor::bridge::BridgeArg("mainmenu")}));
    EXPECT_EQ(log.Count("JVM: WARNING"), 0u);
    std::remove(path.c_str());
}

}  // namespace
