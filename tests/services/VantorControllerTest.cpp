// The service controller against the real JVM and the service emulator, on the emulator's game
// clock: the interstitial rule, the takeover flags and the log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "native-sdk/NativeSdk.h"
#include "sdk/appevent/AppEvent.h"
#include "sdk/bridge/callback/Callbacks.h"
#include "sdk/client/Client.h"
#include "services/VantorCallbacks.h"
#include "services/VantorController.h"
#include "tests/engine/java/TestVm.h"

namespace letterlanes {
namespace {

using vantor::bridge::BridgeArg;
using vantor::bridge::JniHelper;
using vantor::bridge::TaskDispatcher;

constexpr const char* kEmulator = "vantor.emulator.Emulator";

class VantorControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        vm = ll::test::TestVm();
        ASSERT_TRUE(vm);
        ll::java::SetCurrentBridge(vm);
        JniHelper::CallStatic(kEmulator, "useGameClock", {BridgeArg(engine.time())});
    }
    void TearDown() override {
        for (auto& cb : vantor::bridge::CallbackCenter::Instance().GetCallbacks())
            vantor::bridge::CallbackCenter::Instance().RemoveCallback(cb);
        Advance();
        EXPECT_EQ(log.Count("JVM: WARNING"), 0u);
        EXPECT_EQ(log.Count("JNI bridge call failed"), 0u);
    }
    // Loads the emulator's configuration, then makes the controller as the start-up scene does.
    VantorController& Start(const std::string& config) {
        EXPECT_EQ(JniHelper::CallStatic<std::string>(kEmulator, "loadConfigText", {BridgeArg("test"), BridgeArg(config)}),
                  "");
        controller = engine.CreateObject("VantorController")->AddComponent<VantorController>();
        Advance();  // the cargo
        return *controller;
    }
    // The emulator delivers what is due by the game's time; the next frame runs it.
    void Advance() {
        EXPECT_TRUE(JniHelper::CallStatic<bool>(kEmulator, "advanceClock", {BridgeArg(engine.time())}));
        for (int i = 0; i < 3; ++i) TaskDispatcher::Drain();
    }
    void RunFor(double seconds) {
        engine.RunFor(seconds);
        Advance();
    }

    ll::ScopedLogCapture log;
    ll::Engine engine;
    std::shared_ptr<ll::java::JniJavaBridge> vm;
    VantorController* controller = nullptr;
};

TEST_F(VantorControllerTest, StartUpRegistersTheCallbackAndKeepsTheCargo) {
    VantorController& c = Start(R"({"cargo": {"StageSelectRate": 0.5, "other": "x"}})");
    EXPECT_EQ(VantorController::Instance(), &c);
    EXPECT_TRUE(c.gameObject().isPersistent());
    EXPECT_EQ(log.Count("Vantor5>>>> Setup Vantor"), 1u);
    EXPECT_EQ(log.Count("Vantor5>>>> Finish setup vantor"), 1u);
    EXPECT_EQ(log.Count("Vantor5>>>>>> onDetectEnvarsCargoChange ++++++++++++"), 1u);
    ASSERT_TRUE(VantorController::GetCargo());
    EXPECT_EQ(VantorController::GetCargo()->Find("other")->AsString(), "x");
    EXPECT_FLOAT_EQ(c.GetInterstitialRate(), 0.5f);
    EXPECT_TRUE(c.IsVantorReady());
}

// Over many level completions, each draw r raises "stageselect" exactly when r >= 10 - 10 * rate.
TEST_F(VantorControllerTest, TheInterstitialFollowsTheCargoRate) {
    struct Case {
        const char* cargo;
        float rate;
        const char* threshold;
        double share;
        const char* note;
    };
    const Case cases[] = {
        {"{}", 0.7f, "3", 0.7, "We couldn't find StageSelectRate in the cargo"},
        {R"({"StageSelectRate": 0.25})", 0.25f, "7.5", 0.2, nullptr},
        {R"({"StageSelectRate": 1.7})", 1.0f, "0", 1.0, nullptr},
        {R"({"StageSelectRate": -3})", 0.0f, "10", 0.0, nullptr},
        {R"({"StageSelectRate": "lots"})", 0.7f, "3", 0.7, "WARN: There were some errors reading the StageSelectRate"},
        {R"({"StageSelectRate": " +2.5E-1 "})", 0.25f, "7.5", 0.2, nullptr},
    };
    const int kCompletions = 400;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cargo);
        log.sink().Clear();
        for (auto& cb : vantor::bridge::CallbackCenter::Instance().GetCallbacks())
            vantor::bridge::CallbackCenter::Instance().RemoveCallback(cb);
        VantorController& c = Start(std::string(R"({"events": {"stageselect": {"outcome": "ended"}}, "cargo": )") +
                                    k.cargo + "}");
        EXPECT_FLOAT_EQ(c.GetInterstitialRate(), k.rate);
        log.sink().Clear();
        // One level after another: each takeover is over before the next level ends.
        for (int i = 0; i < kCompletions; ++i) {
            c.LoadInterstitialAdAtFinishStage();
            Advance();
        }
        const std::regex line("percentage:([0-9.e+-]+) - RanNum:([0-9])");
        int shown = 0, draws = 0;
        // The controller's own lines, in order (the SDK's thread logs in between).
        std::vector<std::string> lines;
        for (const std::string& l : log.Lines())
            if (l.starts_with("percentage:") || l.ends_with("how interstitial")) lines.push_back(l);
        for (size_t i = 0; i < lines.size(); ++i) {
            std::smatch m;
            if (!std::regex_search(lines[i], m, line)) continue;
            ++draws;
            EXPECT_EQ(m[1].str(), k.threshold);
            const bool show = std::stoi(m[2].str()) >= std::stof(k.threshold);
            ASSERT_LT(i + 1, lines.size());
            EXPECT_EQ(lines[i + 1], show ? "Show interstitial" : "Don't show interstitial");
            shown += show;
        }
        EXPECT_EQ(draws, kCompletions);
        EXPECT_NEAR(double(shown) / kCompletions, k.share, 0.06);
        // Every "Show interstitial" reached the SDK as the event, whose takeover ran.
        EXPECT_EQ(log.Count(">>>VAN 5 -Event reported: stageselect"), size_t(shown));
        EXPECT_EQ(log.Count("Vantor5>>>>>> OnTakeoverRequestStart ++++++++++++"), size_t(shown));
        if (k.note) {
            EXPECT_EQ(log.Count(k.note), size_t(kCompletions));
        }
    }
}

TEST_F(VantorControllerTest, ATakeoverShowsUntilDismissedButMoreAppsNeverCounts) {
    VantorController& c = Start(R"({"events": {
        "mainmenu": {"outcome": "shown", "dismissAfterSeconds": 2},
        "moreapps": {"outcome": "shown", "dismissAfterSeconds": 2}}})");
    c.SetTimeout();
    EXPECT_FLOAT_EQ(c.timeout_end.load(), float(engine.time()) + 120);
    c.LoadInterstitialAdAtMainMenu();
    Advance();
    EXPECT_TRUE(c.ShowingTakeover);  // started; its content loads for the default half second
    EXPECT_NE(c.timeout_end.load(), 0);
    RunFor(0.52);
    EXPECT_EQ(c.timeout_end.load(), 0);  // cleared by the load, on the Java thread
    EXPECT_EQ(log.Count("Vantor5>>>>>> OnTakeoverLoaded ++++++++++++"), 1u);
    RunFor(1.9);
    EXPECT_TRUE(c.ShowingTakeover);
    RunFor(0.2);
    EXPECT_FALSE(c.ShowingTakeover);
    EXPECT_EQ(log.Count("Vantor5>>>>>> OnTakeoverDismiss ++++++++++++"), 1u);
    EXPECT_EQ(log.Count("Vantor5>>>>>> OnTakeoveRequestEnd ++++++++++++"), 1u);

    c.ShowMoreApps();
    Advance();
    EXPECT_EQ(log.Count("Vantor5>>>>>> VantorController: ShowMoreApps"), 1u);
    EXPECT_EQ(log.Count("Vantor5>>>>>> OnTakeoverRequestStart ++++++++++++"), 2u);
    EXPECT_FALSE(c.ShowingTakeover);
}

TEST_F(VantorControllerTest, AFailedViewLogsThatNoneIsAvailable) {
    VantorController& c = Start(R"({"cargo": {"StageSelectRate": 0}, "events": {
        "privacypolicy": {"outcome": "failed", "exception": "TakeoverWebviewApiFailedException"},
        "stageselect": {"outcome": "failed", "exception": "TakeoverConfigException"}}})");
    c.LoadInterstitialAdAtFinishStage();  // a level is finished: the game's own events may be raised
    c.ShowPrivacyPolicy();
    Advance();
    EXPECT_EQ(log.Count("Vantor5>>>>>> VantorController: ShowPrivacyPolicy"), 1u);
    EXPECT_EQ(log.Count("Vantor5>>>>>> OnTakeoverFail ++++++++++++ "), 1u);
    EXPECT_EQ(log.Count("No privacypolicy Available!"), 1u);
    EXPECT_EQ(log.Count("No Event with this name:privacypolicy Available!"), 1u);
    EXPECT_FALSE(c.ShowingTakeover);
    // Only the three views name the event a second time.
    c.ReportEvent("stageselect");
    Advance();
    EXPECT_EQ(log.Count("No stageselect Available!"), 1u);
    EXPECT_EQ(log.Count("No Event with this name:stageselect"), 0u);
}

TEST_F(VantorControllerTest, ChecksComeBeforeSendingAndTheEditorSendsOnlyThroughReport) {
    VantorController& c = Start(R"({"cargo": {"StageSelectRate": 0}, "events": {
        "customersupport": {"outcome": "ended", "availableCount": 1, "precise": false},
        "mainmenu": {"outcome": "ended", "availableCount": 3}}})");
    EXPECT_TRUE(c.HasEvent("mainmenu"));
    EXPECT_EQ(log.Count("3 takeovers available for mainmenu"), 1u);
    EXPECT_FALSE(c.HasEvent("customersupport"));  // not precise
    EXPECT_FALSE(c.HasEvent("nothing"));
    EXPECT_EQ(log.Count("no takeovers available for nothing"), 1u);
    c.LoadInterstitialAdAtFinishStage();

    auto started = [&] { return log.Count("Vantor5>>>>>> OnTakeoverRequestStart ++++++++++++"); };
    c.ReportEventWithEventCheck("customersupport");
    Advance();
    EXPECT_EQ(started(), 0u);
    c.ReportEventWithEventCheck("mainmenu");
    Advance();
    EXPECT_EQ(started(), 1u);

    ll::Application::state().reachability = ll::NetworkReachability::NotReachable;
    EXPECT_FALSE(c.IsInternetReachable());
    c.ShowCustomerSupport();
    c.ReportEventWithEventCheck("mainmenu");
    c.ReportEvent("mainmenu");  // the SDK deals with the network itself
    Advance();
    EXPECT_EQ(started(), 2u);
    ll::Application::state().reachability = ll::NetworkReachability::ReachableViaLocalAreaNetwork;

    ll::Application::state().isEditor = true;
    c.ReportEvent("mainmenu");
    c.LogPPA("mainmenu");
    Advance();
    ll::Application::state().isEditor = false;
    EXPECT_EQ(log.Count(">>>VAN 5 -Event dropped:"), 0u);
    EXPECT_EQ(started(), 3u);
    EXPECT_EQ(log.Count("Vantor5>>>> ||| PPA: mainmenu"), 1u);
    EXPECT_EQ(log.Count("VantorController.Report - mainmenu"), 1u);
}

// Whatever the SDK's own settings, the controller first tells it the user is a child and opts out
// of every use of personal data.
TEST_F(VantorControllerTest, StartUpSetsTheChildRatingAndEveryOptOut) {
    Start(R"({"client": {"ageRating": "Adult"}, "privacy": {"limitDataUsage": false}})");
    EXPECT_EQ(vantor::VantorClient::getAgeRating(), vantor::AgeRating::Child);
    EXPECT_TRUE(vantor::PrivacyPreferences::isLimitDataUsage());
    EXPECT_TRUE(vantor::PrivacyPreferences::isOptOutTargetedAds());
    EXPECT_TRUE(vantor::PrivacyPreferences::isOptOutLocationTracking());
    EXPECT_TRUE(vantor::PrivacyPreferences::isOptOutPersonalIdentification());
}

// Before a finished level only a parent's request goes out; a request while another takeover is
// showing or waiting for its start is dropped with one line; an event that brings nothing up
// stops blocking once the answer wait has passed.
TEST_F(VantorControllerTest, EventsWaitForAFinishedLevelAndForThePreviousTakeover) {
    VantorController& c = Start(R"({"cargo": {"StageSelectRate": 1}, "events": {
        "mainmenu": {"outcome": "shown", "dismissAfterSeconds": 2},
        "stageselect": {"outcome": "shown", "dismissAfterSeconds": 2}}})");
    auto started = [&] { return log.Count("Vantor5>>>>>> OnTakeoverRequestStart ++++++++++++"); };
    c.ReportEvent("stageselect");
    c.Report("mainmenu", {{"k", "v"}});
    Advance();
    EXPECT_EQ(started(), 0u);
    EXPECT_EQ(log.Count(">>>VAN 5 -Event dropped: stageselect (no level finished yet and no parent asked)"), 1u);
    EXPECT_EQ(log.Count(">>>VAN 5 -Event dropped: mainmenu (no level finished yet and no parent asked)"), 1u);

    c.LoadInterstitialAdAtMainMenu();  // behind the gate
    EXPECT_TRUE(c.TakeoverPending());
    c.LoadInterstitialAdAtMainMenu();  // pending: the start has not come yet
    Advance();
    EXPECT_EQ(started(), 1u);
    RunFor(1);
    c.LoadInterstitialAdAtFinishStage();  // showing
    EXPECT_EQ(log.Count(">>>VAN 5 -Event dropped: mainmenu (a takeover is showing or pending)"), 1u);
    EXPECT_EQ(log.Count(">>>VAN 5 -Event dropped: stageselect (a takeover is showing or pending)"), 1u);
    RunFor(1.6);  // loaded for half a second, shown for two, dismissed and ended
    EXPECT_FALSE(c.TakeoverPending());
    c.LoadInterstitialAdAtFinishStage();
    Advance();
    EXPECT_EQ(started(), 2u);
    RunFor(2.6);

    // An event without a takeover blocks others only for the answer wait.
    c.ReportEvent("nothing");
    RunFor(VantorController::takeoverAnswerWait - 0.5f);
    EXPECT_TRUE(c.TakeoverPending());
    RunFor(1);
    EXPECT_FALSE(c.TakeoverPending());
    c.ReportEvent("stageselect");
    Advance();
    EXPECT_EQ(started(), 3u);
    RunFor(2.6);
}

// A takeover that started is showing, however long: the answer wait bounds only the wait for its
// start, so an event raised while it is still up after the wait is dropped.
TEST_F(VantorControllerTest, AnEventWhileATakeoverStillShowsAfterTheAnswerWaitIsDropped) {
    VantorController& c = Start(
        R"({"events": {"mainmenu": {"outcome": "shown", "dismissAfterSeconds": 14, "closeButton": true}}})");
    c.LoadInterstitialAdAtMainMenu();
    Advance();
    ASSERT_EQ(log.Count("Vantor5>>>>>> OnTakeoverRequestStart ++++++++++++"), 1u);
    RunFor(VantorController::takeoverAnswerWait + 1);
    EXPECT_TRUE(c.TakeoverPending());
    c.LoadInterstitialAdAtMainMenu();
    EXPECT_EQ(log.Count(">>>VAN 5 -Event dropped: mainmenu (a takeover is showing or pending)"), 1u);
    RunFor(4);  // dismissed and ended
    EXPECT_FALSE(c.TakeoverPending());
}

// The emulator shows one takeover at a time: an event raised straight through the SDK over a
// running takeover is refused with a line; through the controller the second one never goes out.
TEST_F(VantorControllerTest, TheEmulatorRefusesATakeoverOverARunningOne) {
    VantorController& c = Start(R"({"events": {"mainmenu": {"outcome": "shown", "dismissAfterSeconds": 2},
                                               "stageselect": {"outcome": "shown", "dismissAfterSeconds": 2}}})");
    auto refusals = [] { return JniHelper::CallStatic<std::string>(kEmulator, "refusals", {}); };
    const std::string before = refusals();
    vantor::appevent::AppEvents::report("mainmenu")->execute();
    RunFor(1);
    vantor::appevent::AppEvents::report("stageselect")->execute();
    RunFor(2);
    EXPECT_EQ(refusals().substr(before.size()),
              std::string(before.empty() ? "" : "\n") +
                  "takeover for \"stageselect\" refused: the takeover for \"mainmenu\" is still running");
    EXPECT_EQ(log.Count("Vantor5>>>>>> OnTakeoverRequestStart ++++++++++++"), 1u);
    // The refusal reaches the game's log once, however often the log is forwarded.
    vantor::nativesdk::ForwardLog(*vm);
    vantor::nativesdk::ForwardLog(*vm);
    EXPECT_EQ(log.Count("SDK emulator: takeover for \"stageselect\" refused: the takeover for \"mainmenu\" is "
                        "still running"),
              1u);

    const std::string once = refusals();
    c.LoadInterstitialAdAtMainMenu();
    RunFor(1);
    c.LoadInterstitialAdAtMainMenu();
    RunFor(2);
    EXPECT_EQ(refusals(), once);
    EXPECT_EQ(log.Count("Vantor5>>>>>> OnTakeoverRequestStart ++++++++++++"), 2u);
}

// The emulator cannot be set up to model a takeover a children's app may not show: one without a
// close within five seconds, or one at launch. The refusal names the file and the field.
TEST_F(VantorControllerTest, TheEmulatorRefusesTakeoversWithoutATimelyCloseOrAtLaunch) {
    struct Case {
        const char* event;
        const char* error;  // the start of the refusal; empty when accepted
    };
    const Case cases[] = {
        {R"({"outcome": "shown", "dismissAfterSeconds": 8})", "kids.json: events.e.dismissAfterSeconds: 8"},
        {R"({"outcome": "shown", "dismissAfterSeconds": 5.5, "closeButton": false})",
         "kids.json: events.e.dismissAfterSeconds: 5.5"},
        {R"({"outcome": "shown", "dismissAfterSeconds": 5})", ""},
        {R"({"outcome": "shown", "dismissAfterSeconds": 30, "closeButton": true})", ""},
        {R"({"outcome": "ended", "dismissAfterSeconds": 30})", ""},  // nothing is shown
        {R"({"outcome": "shown", "closeButton": "yes"})", "kids.json: events.e.closeButton: expected true or false"},
        {R"({"outcome": "shown", "atLaunch": true})",
         "kids.json: events.e.atLaunch: a takeover is never shown at launch"},
        {R"({"outcome": "shown", "atLaunch": false})", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.event);
        const std::string error = JniHelper::CallStatic<std::string>(
            kEmulator, "loadConfigText",
            {BridgeArg("kids.json"), BridgeArg(std::string(R"({"events": {"e": )") + k.event + "}}")});
        if (*k.error) EXPECT_TRUE(error.starts_with(k.error)) << error;
        else EXPECT_EQ(error, "");
    }
}

TEST_F(VantorControllerTest, APendingWaitEndsWhenTheGameTimeReachesIt) {
    VantorController& c = Start("{}");
    c.SetTimeout();
    engine.RunFor(119.5);
    EXPECT_GT(c.timeout_end.load(), 0);
    engine.RunFor(1);
    EXPECT_EQ(c.timeout_end.load(), 0);
    c.SetTimeout();
    c.StopTimeout();
    EXPECT_EQ(c.timeout_end.load(), 0);
}

// The emulator's schedule runs on the game clock: a notification arrives on the frame whose game
// time reaches it, however long the frames take on the wall clock.
TEST_F(VantorControllerTest, ScheduledNotificationsArriveAtTheirGameTime) {
    struct Network : vantor::IDetectNetworkConnectivityChangeCallback {
        explicit Network(ll::Engine& e) : engine(e) {}
        void onDetectNetworkConnectivityChange(bool online) override { arrivals.push_back({online, engine.time()}); }
        ll::Engine& engine;
        std::vector<std::pair<bool, double>> arrivals;
    };
    Start("{}");
    auto network = std::make_shared<Network>(engine);
    vantor::Callbacks::add({network});
    ASSERT_EQ(JniHelper::CallStatic<std::string>(
                  kEmulator, "loadConfigText",
                  {BridgeArg("test"),
                   BridgeArg(R"({"notifications": [{"at": 2.5, "network": true}, {"at": 1, "network": false}]})")}),
              "");
    for (int frame = 0; frame < 200; ++frame) {
        engine.Step();
        Advance();
    }
    // Each on the first frame at or past its time.
    ASSERT_EQ(network->arrivals.size(), 2u);
    const double step = engine.fixedStep();
    for (auto [arrival, due] : {std::pair{network->arrivals[0], 1.0}, std::pair{network->arrivals[1], 2.5}}) {
        EXPECT_EQ(arrival.first, due > 2);
        EXPECT_GE(arrival.second, due - 1e-6);
        EXPECT_LT(arrival.second - step, due - 1e-6);
    }
}

TEST(ParseAnyNumber, ReadsEveryNumericStyleCultureNeutrally) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    for (const Case& k :
         {Case{"0.25", 0.25f}, Case{"  -3 ", -3.0f}, Case{"+1.5", 1.5f}, Case{"2-", -2.0f}, Case{"1,000.5", 1000.5f},
          Case{"2.5e-1", 0.25f}, Case{"1E3", 1000.0f}, Case{".5", 0.5f}, Case{"Infinity", INFINITY},
          Case{"abc", std::nullopt}, Case{"", std::nullopt}, Case{"1.2.3", std::nullopt}, Case{",5", std::nullopt},
          Case{"1e", std::nullopt}, Case{"0,25", 25.0f}, Case{"NaN", std::nullopt}}) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(ParseAnyNumber(k.text), k.value);
    }
}

}  // namespace
}  // namespace letterlanes
