// A whole session on the recording bridge, over the real services emulator: launch, a parent asking
// for more games behind the gate, then the bot playing three levels. What reaches the SDK keeps the
// rules for children's apps.
#include <gtest/gtest.h>

#include "RecordingBridge.h"
#include "native-sdk/NativeSdk.h"
#include "screens/AutoplayChoice.h"
#include "screens/TitleViewController.h"
#include "sdk/bridge/callback/Callbacks.h"
#include "sdk/bridge/dispatch/TaskDispatcher.h"
#include "sdk/bridge/jni/JniHelper.h"
#include "sdk/client/Client.h"
#include "tests/engine/java/TestVm.h"
#include "tests/screens/ScreenFixture.h"

namespace letterlanes::testing {
namespace {

constexpr const char* kEmulator = "vantor.emulator.Emulator";
constexpr const char* kAppEvents = "vantor.bridge.appevent.AppEventsBridge";

class SessionTest : public ScreenTest {
protected:
    void SetUp() override {
        vm = ll::test::TestVm();
        ASSERT_TRUE(vm);
        bridge = std::make_shared<RecordingBridge>(vm, engine);
        ll::java::SetCurrentBridge(bridge);
        vantor::bridge::JniHelper::CallStatic(kEmulator, "useGameClock", {vantor::bridge::BridgeArg(engine.time())});
        // The SDK's own settings say adult, every opt-out off; takeovers are always on offer.
        ASSERT_EQ(vantor::bridge::JniHelper::CallStatic<std::string>(
                      kEmulator, "loadConfigText", {vantor::bridge::BridgeArg("session"), vantor::bridge::BridgeArg(R"({
                          "cargo": {"StageSelectRate": 1},
                          "client": {"ageRating": "Adult"},
                          "events": {"mainmenu": {"outcome": "shown", "dismissAfterSeconds": 3},
                                     "stageselect": {"outcome": "shown", "dismissAfterSeconds": 3}}})")}),
                  "");
    }
    void TearDown() override {
        SetGameplayAutoplay(false);
        SetMenuAutoplay(false);
        for (auto& cb : vantor::bridge::CallbackCenter::Instance().GetCallbacks())
            vantor::bridge::CallbackCenter::Instance().RemoveCallback(cb);
        vantor::bridge::JniHelper::CallStatic<bool>(kEmulator, "advanceClock",
                                                    {vantor::bridge::BridgeArg(engine.time())});
        ll::java::SetCurrentBridge(vm);
    }
    // A frame, then the emulator's deliveries due by its end, as the headless program runs.
    void Frame() {
        engine.Step();
        vantor::bridge::JniHelper::CallStatic<bool>(kEmulator, "advanceClock",
                                                    {vantor::bridge::BridgeArg(engine.time())});
    }
    void FramesFor(double seconds) {
        const double end = engine.time() + seconds;
        while (engine.time() < end) Frame();
    }
    int Finished() {
        int n = 0;
        for (int level = 0; level <= GlobalManager::kLastLevel; ++level)
            n += GlobalManager::Main().GetScore(GameMode::First, level) >= 0;
        return n;
    }

    std::shared_ptr<ll::java::JniJavaBridge> vm;
    std::shared_ptr<RecordingBridge> bridge;
};

TEST_F(SessionTest, FromLaunchThroughThreeLevelsTheSdkHearsOnlyWhatTheRulesAllow) {
    ll::ScopedLogCapture log;
    vantor::bridge::TaskDispatcher::Init();
    ASSERT_TRUE(engine.LoadSceneNow("Startup"));
    FramesFor(3);
    ASSERT_EQ(engine.sceneName(), "Title");
    TitleViewController* title = Screen<TitleViewController>();
    ASSERT_NE(title, nullptr);
    // A child taps more games and gets the answer wrong: nothing; a parent gets it right.
    title->OnMoreAppsClicked();
    Type(*title->parentGate, "000" == title->parentGate->Answer ? "111" : "000");
    FramesFor(2);
    const size_t reportsBeforeParent = log.Count(">>>VAN 5 -Event reported:");
    title->OnMoreAppsClicked();
    Type(*title->parentGate, title->parentGate->Answer);
    FramesFor(1);
    // While it shows, the game's own asks are dropped.
    VantorController* services = VantorController::Instance();
    ASSERT_NE(services, nullptr);
    services->LoadInterstitialAdAtMainMenu();
    FramesFor(4);

    SetGameplayAutoplay(true);
    SetMenuAutoplay(true);
    SetAutoplayChoice({});
    bool triedInGameplay = false;
    while (engine.time() < 600 && Finished() < 3) {
        Frame();
        if (!triedInGameplay && engine.sceneName() == "Gameplay" && engine.time() > 60) {
            // Nothing may interrupt play, whoever asks.
            services->ReportEvent(VantorController::interstitial_stageselect);
            triedInGameplay = true;
        }
    }
    FramesFor(5);
    ASSERT_EQ(Finished(), 3);
    ASSERT_TRUE(triedInGameplay);

    EXPECT_EQ(reportsBeforeParent, 0u);
    EXPECT_EQ(log.Count(">>>VAN 5 -Event dropped: mainmenu (a takeover is showing or pending)"), 1u);
    EXPECT_EQ(log.Count(">>>VAN 5 -Event dropped: stageselect (during gameplay)"), 1u);

    const std::vector<RecordedCall> calls = bridge->Calls();
    auto isReport = [](const RecordedCall& c) { return !c.fromJava && c.className == kAppEvents; };
    size_t firstReport = calls.size();
    for (size_t i = 0; i < calls.size(); ++i)
        if (isReport(calls[i])) {
            firstReport = i;
            break;
        }
    ASSERT_LT(firstReport, calls.size());
    // The child rating and every opt-out, before any event.
    for (const char* method :
         {"setAgeRating___void_AgeRating", "setLimitDataUsage___void_boolean", "setOptOutTargetedAds___void_boolean",
          "setOptOutLocationTracking___void_boolean", "setOptOutPersonalIdentification___void_boolean"}) {
        SCOPED_TRACE(method);
        size_t at = calls.size();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].method == method) {
                at = i;
                break;
            }
        EXPECT_LT(at, firstReport);
    }
    EXPECT_EQ(vantor::VantorClient::getAgeRating(), vantor::AgeRating::Child);

    std::vector<std::string> events;
    bool takeoverOpen = false;
    for (const RecordedCall& c : calls) {
        EXPECT_EQ(c.className.find("DeviceIdentifier"), std::string::npos) << c.method;
        if (isReport(c)) {
            events.push_back(c.firstText);
            EXPECT_NE(c.scene, "Gameplay") << c.firstText << " at " << c.time;
            EXPECT_FALSE(takeoverOpen) << c.firstText << " at " << c.time;
            takeoverOpen = true;
        } else if (c.fromJava && (c.method == "onEndTakeoverRequest" || c.method == "onFailTakeover")) {
            takeoverOpen = false;
        }
    }
    // The parent's request, then one interstitial after each finished level.
    EXPECT_EQ(events, (std::vector<std::string>{"mainmenu", "stageselect", "stageselect", "stageselect"}));
}

}  // namespace
}  // namespace letterlanes::testing
