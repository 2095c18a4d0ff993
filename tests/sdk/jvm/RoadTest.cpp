// The game's road through the real JVM and the service emulator, with JNI checking on.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "sdk/appevent/AppEvent.h"
#include "sdk/bridge/callback/CallbackContext.h"
#include "sdk/bridge/callback/Callbacks.h"
#include "sdk/client/Client.h"
#include "sdk/takeover/Takeover.h"
#include "tests/engine/java/TestVm.h"

namespace road {
namespace {

using namespace vantor::takeover;
using vantor::IDetectEnvarsCargoChangeCallback;
using vantor::appevent::AppEvents;
using vantor::bridge::JavaText;
using vantor::bridge::JniHelper;
using vantor::bridge::TaskDispatcher;

// The Java class whose static methods configure the emulator, wait for its service thread and move
// its clock.
constexpr const char* kEmulator = "vantor.emulator.Emulator";
// SetUp loads this text before each test, and the expected values below come from it: rate 4
// becomes "cargo 4", and mainmenu answers an availability of 2. The customersupport entry has
// outcome "shown" but a count of 0, so it tests that the count decides whether a takeover runs.
constexpr const char* kConfig = R"({
  "cargo": {"StageSelectRate": 4},
  "events": {
    "mainmenu": {"availableCount": 2, "precise": true, "outcome": "shown", "dismissAfterSeconds": 0},
    "moreapps": {"outcome": "failed", "exception": "TakeoverWebviewApiFailedException"},
    "stageselect": {"availableCount": 1, "precise": false, "outcome": "ended"},
    "customersupport": {"availableCount": 0, "outcome": "shown"}
  }
})";

// Records each stage with the thread it ran on; answers the load at once when asked to.
struct Recorder : ITakeoverCallback, IDetectEnvarsCargoChangeCallback {
    // With show false the load is left unanswered, which the emulator turns into a show-not-called
    // failure.
    explicit Recorder(bool show) : show(show) {}
    void Note(const std::string& what) {
        // Stages arrive on two threads, the load on a Java thread and the others on the main
        // thread. One lock covers both pushes, so entry i of stages and entry i of onMain describe
        // the same stage. Tests read the vectors without the lock, and so do it after Settle.
        std::lock_guard lock(mutex);
        stages.push_back(what);
        onMain.push_back(std::this_thread::get_id() == mainThread);
    }
    void onStartTakeoverRequest(std::shared_ptr<TakeoverEvent> e) override { Note("start " + e->getEvent()); }
    void onLoadTakeover(std::shared_ptr<TakeoverEvent> e, std::shared_ptr<TakeoverResponse> r) override {
        if (show) r->showBuiltInView();
        Note("load " + e->getEvent());
    }
    void onDismissTakeover(std::shared_ptr<TakeoverEvent> e) override { Note("dismiss " + e->getEvent()); }
    void onFailTakeover(std::shared_ptr<TakeoverEvent> e, std::shared_ptr<vantor::VantorException> x) override {
        // The casts give null for another type, so the suffix in the stage text proves that the
        // Java exception arrived as its own C++ class and not just with the right message.
        bool webview = std::dynamic_pointer_cast<vantor::takeover::TakeoverWebviewException>(x) != nullptr;
        bool notShown = std::dynamic_pointer_cast<vantor::takeover::TakeoverShowNotCalledException>(x) != nullptr;
        Note("fail " + e->getEvent() + (webview ? " webview" : "") + (notShown ? " show-not-called" : "") + ": " +
             x->Message());
    }
    void onEndTakeoverRequest(std::shared_ptr<TakeoverEvent> e) override { Note("end " + e->getEvent()); }
    void onDetectEnvarsCargoChange(vantor::JsonObject cargo) override {
        // A missing rate or one that is not an integer is recorded as "cargo -1", so a bad cargo
        // shows up as a wrong stage instead of a null access.
        const vantor::JsonValue* rate = cargo.Find("StageSelectRate");
        Note("cargo " + std::to_string(rate && rate->IsInt() ? rate->AsInt() : -1));
    }

    bool show;
    // Taken when the Recorder is constructed, so it must be created on the thread that drains the
    // TaskDispatcher, here the test's own.
    std::thread::id mainThread = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<std::string> stages;
    std::vector<bool> onMain;
};

// Installs the JVM bridge and a known configuration around each test. A test registers callbacks,
// reports events and calls Settle to let their stages arrive, then compares what was recorded;
// TearDown unregisters the callbacks and checks the captured log for JNI warnings.
class RoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        vm = ll::test::TestVm();
        // A fatal failure in SetUp makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_TRUE(vm) << "the Java virtual machine did not start";
        // Must come before the first JniHelper call, which goes through the current bridge.
        ll::java::SetCurrentBridge(vm);
        // loadConfigText returns the error text, and an empty string means the configuration was
        // accepted. The first argument is the name such an error would begin with.
        ASSERT_EQ(JniHelper::CallStatic<std::string>(kEmulator, "loadConfigText",
                                                     {BridgeArg("test config"), BridgeArg(kConfig)}),
                  "");
    }
    void TearDown() override {
        // Callbacks go before Settle, because Settle runs queued stages and some tests register
        // lambdas that hold references to locals of a body that has already ended.
        for (auto& cb : vantor::bridge::CallbackCenter::Instance().GetCallbacks())
            vantor::bridge::CallbackCenter::Instance().RemoveCallback(cb);
        Settle();
        // Checked after Settle so that the releases it runs are covered as well.
        EXPECT_EQ(log.Count("JVM: WARNING"), 0u);
    }
    using BridgeArg = vantor::bridge::BridgeArg;

    // Waits for the emulator's service thread while running the main thread's tasks, as a frame loop
    // does (so a stage queued to the main thread runs there while the next one loads), then drains
    // again: wrappers destroyed by one drain queue their releases for the next.
    void Settle() {
        bool idle = false;
        // The limit on rounds turns a service that keeps reporting itself busy into a failed
        // expectation instead of an endless loop.
        for (int i = 0; i < 1000 && !idle; ++i) {
            TaskDispatcher::Drain();
            idle = JniHelper::CallStatic<bool>(kEmulator, "awaitIdle", {BridgeArg(int64_t{10})});
        }
        EXPECT_TRUE(idle);
        for (int i = 0; i < 3; ++i) TaskDispatcher::Drain();
    }
    // Compare this only with a count taken earlier in the same test, not with zero. Releases of
    // destroyed wrappers are queued, so the count falls after Settle and not at the end of a
    // scope.
    int32_t ObjectCount() {
        return JniHelper::CallStatic<int32_t>("vantor.bridgehelper.ObjectManager", "getObjectCount");
    }

    // As a member it exists before SetUp and until after TearDown, so the counts cover the whole
    // test.
    ll::ScopedLogCapture log;
    std::shared_ptr<ll::java::JniJavaBridge> vm;
};

TEST_F(RoadTest, AShownTakeoverRunsStartLoadDismissEndAndTheCargoArrives) {
    auto rec = std::make_shared<Recorder>(true);
    vantor::Callbacks::add({rec});
    // Registering the callback is enough to bring the cargo; no event has been reported yet.
    Settle();
    EXPECT_EQ(rec->stages, std::vector<std::string>{"cargo 4"});
    auto availability = Takeovers::checkAvailability("mainmenu");
    ASSERT_TRUE(availability);
    EXPECT_EQ(availability->getAvailableCount(), 2);
    EXPECT_TRUE(availability->isPrecise());
    // A name the configuration does not mention still yields an object, with a count of 0, so the
    // result is used here without a null check.
    EXPECT_EQ(Takeovers::checkAvailability("nothing")->getAvailableCount(), 0);

    AppEvents::report("mainmenu")->execute();
    Settle();
    // The dismissal is configured at 0 seconds, so the whole sequence completes within one Settle.
    EXPECT_EQ(rec->stages, (std::vector<std::string>{"cargo 4", "start mainmenu", "load mainmenu", "dismiss mainmenu",
                                                     "end mainmenu"}));
    // Only the load ran on the Java thread, synchronously; the start reached the main thread while
    // the takeover loaded.
    EXPECT_EQ(rec->onMain, (std::vector<bool>{true, true, false, true, true}));
    // The Java side learnt the wrapper classes when the registry was first used.
    EXPECT_GT(JniHelper::CallStatic<int32_t>("vantor.bridgehelper.Bridge", "getWrapperClassCount"), 40);
}

// A report gets its own answer with its name and parameters, on the main thread; an event with no
// takeover available runs no takeover stage.
TEST_F(RoadTest, AReportIsAnsweredAndAnEventWithNoTakeoverAvailableRunsNone) {
    auto rec = std::make_shared<Recorder>(true);
    vantor::Callbacks::add({rec});
    Settle();
    EXPECT_EQ(Takeovers::checkAvailability("customersupport")->getAvailableCount(), 0);
    std::vector<std::string> answers;
    auto answer = std::make_shared<vantor::appevent::IReportAppEventCallbackDelegates>(
        [&](std::string name, std::map<std::string, std::string> parameters, std::shared_ptr<vantor::CallbackContext>) {
            // The map is the lambda's own copy, so operator[] may insert: a lost parameter gives
            // "from=" with nothing after it and fails the comparison below.
            answers.push_back(name + " from=" + parameters["from"] +
                              (std::this_thread::get_id() == rec->mainThread ? " on main" : " elsewhere"));
        });
    AppEvents::report("customersupport")->addParameter("from", "title")->setCallback(answer)->execute();
    Settle();
    EXPECT_EQ(answers, std::vector<std::string>{"customersupport from=title on main"});
    // The cargo came with the registration. Neither a start nor an end stage follows for an event
    // without an available takeover.
    EXPECT_EQ(rec->stages, std::vector<std::string>{"cargo 4"});
}

TEST_F(RoadTest, FailedTakeoversCarryTheirTypedException) {
    auto rec = std::make_shared<Recorder>(false);
    vantor::Callbacks::add({rec});
    Settle();  // the cargo
    // Clears the texts but not onMain, so the two vectors no longer match by index; this test does
    // not read onMain.
    rec->stages.clear();
    AppEvents::report("moreapps")->execute();
    // Settling after each report keeps the stages of the three events from mixing in the expected
    // list.
    Settle();
    AppEvents::report("mainmenu")->execute();  // loaded, but showBuiltInView is not called
    Settle();
    AppEvents::report("stageselect")->execute();
    Settle();
    // Each event takes a different path: moreapps fails with no load stage, mainmenu loads and
    // then fails for want of an answer, and stageselect goes from start straight to end. A failure
    // is still followed by the end stage.
    EXPECT_EQ(rec->stages,
              (std::vector<std::string>{"start moreapps", "fail moreapps webview: takeover for \"moreapps\" failed",
                                        "end moreapps", "start mainmenu", "load mainmenu",
                                        "fail mainmenu show-not-called: showBuiltInView was not called for \"mainmenu\"",
                                        "end mainmenu", "start stageselect", "end stageselect"}));
}

// On the game clock the start reaches the application a frame or more before the load, which takes
// the configured time; what the application set on the request in the start (where the takeover
// shows, a spinner while it loads) holds when it loads, and the emulator presents it so.
TEST_F(RoadTest, TheStartComesBeforeTheLoadWhichTakesItsTimeAndKeepsWhatTheStartSet) {
    // From here the emulator's deliveries follow the time passed to advanceClock, so the test
    // decides exactly when each one falls due.
    JniHelper::CallStatic(kEmulator, "useGameClock", {BridgeArg(0.0)});
    // Replaces the configuration from SetUp. Neither event gives an availableCount here, and both
    // takeovers still run.
    ASSERT_EQ(
        JniHelper::CallStatic<std::string>(kEmulator, "loadConfigText", {BridgeArg("clock"), BridgeArg(R"({"events": {
                       "mainmenu": {"outcome": "shown", "loadSeconds": 0.25, "dismissAfterSeconds": 1},
                       "stageselect": {"outcome": "shown", "loadSeconds": 0, "dismissAfterSeconds": 1}}})")}),
        "");
    struct Stage {
        std::string what;
        double at;
    };
    std::vector<Stage> stages;
    double now = 0;
    // Stamps a stage with the current value of now, which frames moves forward between the drain
    // and the delivery.
    auto note = [&](const std::string& what) { stages.push_back({what, now}); };
    auto callback = std::make_shared<ITakeoverCallbackDelegates>(
        [&](std::shared_ptr<TakeoverEvent> e) {
            note("start " + e->getEvent());
            // Only mainmenu changes its request, so the stageselect entry at the end shows that
            // the settings do not carry over to the next takeover.
            if (e->getEvent() == "mainmenu") {
                e->useRootViewOrActivity();
                e->showSpinner(true);
            }
        },
        [&](std::shared_ptr<TakeoverEvent> e, std::shared_ptr<TakeoverResponse> r) {
            // Read at the load, the spinner flag shows that the request kept what the start
            // callback set on it.
            note("load " + e->getEvent() + (e->getSpinnerEnabled() ? " with spinner" : ""));
            r->showBuiltInView();
        },
        [&](std::shared_ptr<TakeoverEvent> e) { note("dismiss " + e->getEvent()); },
        ITakeoverCallbackDelegates::onFailTakeoverDelegate{},
        [&](std::shared_ptr<TakeoverEvent> e) { note("end " + e->getEvent()); });
    vantor::Callbacks::add({callback});
    // Frames of 1/20 s: the main thread runs its queued tasks, then the emulator delivers what is due.
    auto frames = [&](int count) {
        // The drain comes before now moves, so a start queued by the delivery at 0.05 runs in the
        // next frame still stamped 0.05, while a load delivered at 0.25 is stamped 0.25. That is
        // the 0.20 expected below.
        for (int i = 0; i < count; ++i) {
            TaskDispatcher::Drain();
            now += 0.05;
            // ASSERT_TRUE returns from the enclosing function, so the lambda must return void, and
            // a failure leaves this lambda but not the test.
            ASSERT_TRUE(JniHelper::CallStatic<bool>(kEmulator, "advanceClock", {BridgeArg(now)}));
        }
    };
    AppEvents::report("mainmenu")->execute();
    // 40 frames make 2 seconds, enough for the 0.25 s load and the dismissal 1 s later, so the
    // first takeover is over before the second report.
    frames(40);
    AppEvents::report("stageselect")->execute();
    frames(40);
    std::vector<std::string> order;
    for (const Stage& st : stages) order.push_back(st.what);
    // Asserted, not just expected, because the time checks below index into stages and need all
    // eight entries in this order.
    ASSERT_EQ(order, (std::vector<std::string>{"start mainmenu", "load mainmenu with spinner", "dismiss mainmenu",
                                               "end mainmenu", "start stageselect", "load stageselect",
                                               "dismiss stageselect", "end stageselect"}));
    // Times are those of the frame that delivered a stage: the start runs on the main thread in the
    // frame after, the load 0.25 s after the report's frame; one with no load time still comes a
    // frame after its start ran, never in the delivery that brought the start.
    EXPECT_NEAR(stages[1].at - stages[0].at, 0.25 - 0.05, 1e-9);
    // If the start is stamped t, the same frame then moves now to t + 0.05 and delivers the load.
    // The tolerance absorbs the rounding of repeatedly adding 0.05.
    EXPECT_NEAR(stages[5].at - stages[4].at, 0.05, 1e-9);
    EXPECT_EQ(JniHelper::CallStatic<std::string>(kEmulator, "takeovers"),
              R"([{"event":"mainmenu","spinner":true,"rootView":true,"outcome":"shown"},)"
              R"({"event":"stageselect","spinner":false,"rootView":false,"outcome":"shown"}])");
}

TEST_F(RoadTest, ReleasingWrappersReturnsTheObjectTableToItsSize) {
    int32_t before = ObjectCount();
    {
        auto command = AppEvents::report("stageselect");
        auto again = command->setParameters({{"level", "3"}});
        auto availability = Takeovers::checkAvailability("mainmenu");
        EXPECT_EQ(again->getParameters(), (std::map<std::string, std::string>{{"level", "3"}}));
        EXPECT_TRUE(command->Equals(again.get()));
        // Three wrappers are alive but the table grew by two: setParameters returned the same Java
        // command, so again and command share one entry, and availability has the other.
        EXPECT_EQ(ObjectCount(), before + 2);
    }
    // The wrappers ended with the block above; their queued releases reach Java in these drains.
    Settle();
    EXPECT_EQ(ObjectCount(), before);
    EXPECT_EQ(log.Count("Failed to release java id"), 0u);
}

TEST_F(RoadTest, AThrowingJavaMethodYieldsTheDefaultAndOneLogLine) {
    // JavaText converts to false when there is no text, so a failed call can be told from one that
    // returned an empty string.
    EXPECT_FALSE(
        JniHelper::CallStatic<JavaText>("vantor.bridgehelper.Bridge", "toString", {BridgeArg(int64_t{987654321})}));
    EXPECT_EQ(log.Count("JNI bridge call failed: vantor.bridgehelper.Bridge.toString : "
                        "java.lang.IllegalArgumentException: no native object with id 987654321"),
              1u);
    // The default for an integer result is 0, so a caller cannot tell this failure from a real 0
    // by the value alone.
    EXPECT_EQ(JniHelper::CallStatic<int32_t>("vantor.bridgehelper.Bridge", "hashCode", {BridgeArg(int64_t{987654321})}),
              0);
    // The count runs over the whole test: one line from toString and one from hashCode.
    EXPECT_EQ(log.Count("JNI bridge call failed: "), 2u);
}

TEST_F(RoadTest, TextMakesTheRoundTripUnchanged) {
    // The samples are two, three and four bytes long. The longest matters most, since JNI's
    // modified UTF-8 has no four-byte form and passing the bytes straight through would not
    // preserve it.
    for (const std::string text : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        auto command = AppEvents::report(text);
        ASSERT_TRUE(command);
        EXPECT_EQ(command->getEventName(), text);
        // The text serves as key and as value, so both directions of the map conversion are
        // covered.
        EXPECT_EQ(command->setParameters({{text, text}})->getParameters(),
                  (std::map<std::string, std::string>{{text, text}}));
    }
}

TEST_F(RoadTest, ABadConfigurationIsRefusedNamingTheFileAndTheField) {
    std::string outcome = JniHelper::CallStatic<std::string>(
        kEmulator, "loadConfigText",
        {BridgeArg("bad.json"), BridgeArg(R"({"events":{"mainmenu":{"outcome":"popup"}}})")});
    // The message gives the file name, then the dotted path to the field, then the problem with
    // the accepted values.
    EXPECT_EQ(
        outcome,
        "bad.json: events.mainmenu.outcome: unknown outcome \"popup\" (expected \"shown\", \"ended\" or \"failed\")");
    std::string syntax = JniHelper::CallStatic<std::string>(
        kEmulator, "loadConfigText", {BridgeArg("broken.json"), BridgeArg("{\"cargo\": {\"a\": }")});
    // Columns count from 1: the brace that stands where the value of "a" should be is the 17th
    // character.
    EXPECT_EQ(syntax, "broken.json: not valid JSON: unexpected character '}' at line 1, column 17");
    std::string exception = JniHelper::CallStatic<std::string>(
        kEmulator, "loadConfigText",
        {BridgeArg("x.json"), BridgeArg(R"({"events":{"e":{"outcome":"failed","exception":"NoSuchException"}}})")});
    // The exception name is checked when the configuration is loaded, not when the takeover would
    // fail.
    EXPECT_EQ(exception, "x.json: events.e.exception: unknown takeover exception \"NoSuchException\"");
    // Each entry is spliced in as raw JSON, so the second one brings its own quotes. A negative
    // number and a text are refused with the same message.
    for (const char* load : {"-0.5", "\"soon\""})
        EXPECT_EQ(JniHelper::CallStatic<std::string>(
                      kEmulator, "loadConfigText",
                      {BridgeArg("x.json"),
                       BridgeArg(std::string(R"({"events":{"e":{"outcome":"shown","loadSeconds":)") + load + "}}}")}),
                  "x.json: events.e.loadSeconds: expected a number of seconds from 0");
    std::string missing = JniHelper::CallStatic<std::string>(kEmulator, "loadConfig",
                                                             {BridgeArg("/nonexistent/sdk.json")});
    // Searches for the text instead of comparing the whole outcome, so whatever else the message
    // holds does not matter.
    EXPECT_NE(missing.find("/nonexistent/sdk.json: cannot read the file"), std::string::npos);
    // The refused files changed nothing: the test configuration still applies.
    EXPECT_EQ(Takeovers::checkAvailability("mainmenu")->getAvailableCount(), 2);
}

TEST_F(RoadTest, ATableAddedAfterStartUpJoinsTheJavaSidesList) {
    // Starting the registry first lets the existing tables reach Java before the count is taken;
    // otherwise they could arrive together with the late one and the difference would not be 1.
    vantor::bridge::TypeRegistry::Start();
    const int32_t before = JniHelper::CallStatic<int32_t>("vantor.bridgehelper.Bridge", "getWrapperClassCount");
    // Static, so the entry outlives this test along with the registry it is added to.
    static const vantor::bridge::BridgeTypeInfo late[] = {
        {"Vantor.Test.Late", "vantor.android.test.Late", false, nullptr, nullptr}};
    vantor::bridge::TypeRegistry::AddTable(late);
    EXPECT_EQ(JniHelper::CallStatic<int32_t>("vantor.bridgehelper.Bridge", "getWrapperClassCount"), before + 1);
}

TEST_F(RoadTest, ACallbackThatThrowsInTheLoadStageIsLoggedAndTheTakeoverGoesOn) {
    struct Thrower : ITakeoverCallbackDelegates {
        // The lambdas capture the caller's vector through this reference, not a copy, so the
        // vector must outlive the stages delivered to the object.
        Thrower(std::vector<std::string>& seen)
            : ITakeoverCallbackDelegates(
                  [&seen](std::shared_ptr<TakeoverEvent> e) { seen.push_back("start " + e->getEvent()); },
                  [](std::shared_ptr<TakeoverEvent>, std::shared_ptr<TakeoverResponse>) {
                      // Thrown inside a call that came from Java, where a C++ exception must not
                      // pass through the JVM's frames; it has to be caught on the native side.
                      throw std::runtime_error("callback failure");
                  },
                  {},
                  [&seen](std::shared_ptr<TakeoverEvent> e, std::shared_ptr<vantor::VantorException>) {
                      seen.push_back("fail " + e->getEvent());
                  },
                  [&seen](std::shared_ptr<TakeoverEvent> e) { seen.push_back("end " + e->getEvent()); }) {}
    };
    std::vector<std::string> seen;
    vantor::Callbacks::add({std::make_shared<Thrower>(seen)});
    AppEvents::report("mainmenu")->execute();
    Settle();
    // Without its decision the takeover fails as not shown; the Java side saw no exception.
    EXPECT_EQ(seen, (std::vector<std::string>{"start mainmenu", "fail mainmenu", "end mainmenu"}));
    // One line for one throw: the failure is reported once and the stage is not retried.
    EXPECT_EQ(log.Count("callback failure"), 1u);
}

TEST_F(RoadTest, TheShippedSampleConfigurationLoads) {
    // The path comes from a macro set outside this source, and an empty result means the file was
    // read and accepted.
    EXPECT_EQ(JniHelper::CallStatic<std::string>(kEmulator, "loadConfig", {BridgeArg(LL_NATIVE_SDK_CONFIG)}), "");
}

}  // namespace
}  // namespace road

namespace road {
namespace {

TEST_F(RoadTest, ACallbackContextKeepsItsEntriesOnTheJavaSide) {
    int32_t before = ObjectCount();
    {
        vantor::CallbackContext context;
        // A default-constructed context already has its Java object, so it has a nonzero id before
        // any entry is put.
        EXPECT_NE(context.GetObjectId(), 0);
        EXPECT_TRUE(context.isEmpty());
        // put returns the value it replaced: nothing for a new key, then "v" when "w" takes its
        // place.
        EXPECT_FALSE(context.put("k", "v").has_value());
        EXPECT_EQ(context.put("k", "w"), "v");
        EXPECT_EQ(context.get("k"), "w");
        EXPECT_TRUE(context.containsKey("k"));
        EXPECT_TRUE(context.containsValue("w"));
        EXPECT_EQ(context.size(), 1);
        vantor::JsonObject cargo;
        cargo.Set("StageSelectRate", vantor::JsonValue(int64_t{3}));
        // Adds the cargo's entries to those already in the context. Values become text on the way,
        // so the integer 3 is stored as "3".
        vantor::CallbackContext::bindToCargo(cargo, context);
        EXPECT_EQ(context.entrySet(), (std::map<std::string, std::string>{{"k", "w"}, {"StageSelectRate", "3"}}));
        EXPECT_EQ(context.keySet(), (std::set<std::string>{"StageSelectRate", "k"}));
        EXPECT_EQ(context.remove("k"), "w");
        // The conversion does not turn back: the number that went in as an integer comes out of
        // toJson as a string.
        EXPECT_EQ(context.toJson().Find("StageSelectRate")->AsString(), "3");
        // Building a context from JSON applies the same conversion to text.
        vantor::CallbackContext fromJson(cargo);
        EXPECT_EQ(fromJson.get("StageSelectRate"), "3");
        fromJson.clear();
        EXPECT_EQ(fromJson.size(), 0);
    }
    Settle();
    // Both contexts ended with the block, so neither may leave an entry in the object table.
    EXPECT_EQ(ObjectCount(), before);
}

}  // namespace
}  // namespace road
