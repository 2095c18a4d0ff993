/*
 * Checks when the maker and model values of BuildAndroid are read from Java, and how they steer
 * the landscape side that UIViewController puts on the screen. Each test sets the current Java
 * bridge first and builds an engine for a chosen platform after it, so that the lookups land on
 * the fake. The fake's call log then shows how often Java was asked, and the engine's screen state
 * shows what the values led to. The current bridge outlives a single engine, so the fixture clears
 * it after each test.
 */
#include <gtest/gtest.h>

#include "engine/java/FakeJavaBridge.h"
#include "tests/touchkit/TouchFixture.h"

namespace letterlanes {
namespace {

using ll::java::FakeCall;
using ll::java::FakeJavaBridge;
using ll::java::JavaValue;

constexpr const char* kBuild = "android.os.Build";

// Installs a Java side whose "android.os.Build" holds the given manufacturer and model (a null
// optional stands for a Java null), or no such class at all.
class DeviceTest : public ::testing::Test {
protected:
    void Install(std::optional<std::string> manufacturer, std::optional<std::string> model, bool hasClass = true) {
        // A new fake drops the fields and recorded calls of the previous one, so a test that
        // installs in a loop starts each case from a blank Java side.
        fake = std::make_shared<FakeJavaBridge>();
        if (hasClass) {
            fake->SetStaticField(kBuild, "MANUFACTURER", JavaValue(manufacturer));
            fake->SetStaticField(kBuild, "MODEL", JavaValue(model));
        }
        ll::java::SetCurrentBridge(fake);
    }
    void TearDown() override { ll::java::SetCurrentBridge(nullptr); }
    // Needs an earlier Install, because fake is null until then.
    size_t Opened() const { return fake->CountCalls(FakeCall::Kind::OpenClass, kBuild); }
    std::shared_ptr<FakeJavaBridge> fake;
};

TEST_F(DeviceTest, AndroidReadsTheBuildClassOnce) {
    Install("Amazon", "KFTT");
    ll::Engine engine(testing::TouchConfig(ll::RuntimePlatform::Android));
    // Two controllers share the engine, so a lookup made per controller or per frame would push
    // the counts below past one open and two reads.
    engine.CreateObject("Screen")->AddComponent<UIViewController>();
    engine.CreateObject("Other")->AddComponent<UIViewController>();
    EXPECT_EQ(Opened(), 0u);  // nothing is read before the first access
    engine.RunFrames(5);
    EXPECT_EQ(BuildAndroid::MODEL(), "KFTT");
    EXPECT_EQ(BuildAndroid::MODEL(), "KFTT");
    EXPECT_EQ(BuildAndroid::MANUFACTURER(), "Amazon");
    EXPECT_EQ(Opened(), 1u);
    // One read for MANUFACTURER and one for MODEL; the repeated MODEL call is answered from the
    // kept value.
    EXPECT_EQ(fake->CountCalls(FakeCall::Kind::GetStaticField, kBuild), 2u);
}

TEST_F(DeviceTest, OffAndroidNothingIsRead) {
    Install("Amazon", "KFTT");
    // The fake does hold the class here, so the empty results come from the platform and not from
    // missing data.
    ll::Engine engine(testing::TouchConfig(ll::RuntimePlatform::LinuxPlayer));
    EXPECT_EQ(BuildAndroid::MANUFACTURER(), std::nullopt);
    EXPECT_EQ(BuildAndroid::MODEL(), std::nullopt);
    EXPECT_TRUE(fake->Calls().empty());
}

TEST_F(DeviceTest, AndroidWithoutTheClassOrABridgeLeavesBothNone) {
    for (bool bridge : {true, false}) {
        SCOPED_TRACE(bridge);
        if (bridge) Install("Amazon", "KFTT", /*hasClass=*/false);
        else ll::java::SetCurrentBridge(nullptr);
        ll::ScopedLogCapture log;
        ll::Engine engine(testing::TouchConfig(ll::RuntimePlatform::Android));
        EXPECT_EQ(BuildAndroid::MANUFACTURER(), std::nullopt);
        EXPECT_EQ(BuildAndroid::MODEL(), std::nullopt);
        // Two accesses give one entry, so a failed lookup is remembered and not tried or reported
        // again for the second value.
        EXPECT_EQ(log.Count("BuildAndroid"), 1u);
    }
}

TEST_F(DeviceTest, SwappedTabletsTurnTheScreenToTheOtherLandscapeSide) {
    using D = ll::DeviceOrientation;
    using S = ll::ScreenOrientation;
    struct Case {
        std::optional<std::string> maker, model;
        bool swapped;
    };
    // The maker must match exactly, as lower-case "amazon" shows. A model of just "KF" is enough,
    // yet KFOT is an exception, and WFJWI counts without starting with KF. A null maker or model
    // means no swap.
    const Case cases[] = {
        {"Amazon", "KFTT", true},  {"Amazon", "KF", true},          {"Amazon", "KFJWA", true},
        {"Amazon", "WFJWI", true}, {"Amazon", "KFOT", false},       {"Amazon", "K", false},
        {"Amazon", "", false},     {"Amazon", std::nullopt, false}, {"Amazon", "SM-T510", false},
        {"amazon", "KFTT", false}, {"Samsung", "KFTT", false},      {std::nullopt, "KFTT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maker.value_or("(null)") + " " + c.model.value_or("(null)"));
        Install(c.maker, c.model);
        // The values are kept once read, so each case needs its own engine, built after Install,
        // to see its own maker and model.
        ll::Engine engine(testing::TouchConfig(ll::RuntimePlatform::Android));
        engine.CreateObject("Screen")->AddComponent<UIViewController>();
        for (auto [device, plain] :
             {std::pair{D::LandscapeLeft, S::LandscapeLeft}, {D::LandscapeRight, S::LandscapeRight}}) {
            const S other = plain == S::LandscapeLeft ? S::LandscapeRight : S::LandscapeLeft;
            engine.input().FeedDeviceOrientation(device);
            engine.Step();
            EXPECT_EQ(engine.screen().orientation, c.swapped ? other : plain);
        }
        // The last posture fed was LandscapeRight, so this is LandscapeLeft for a swapped tablet
        // and LandscapeRight for the others. Portrait must change neither.
        const S before = engine.screen().orientation;
        engine.input().FeedDeviceOrientation(D::Portrait);
        engine.Step();
        EXPECT_EQ(engine.screen().orientation, before);
    }
}

}  // namespace
}  // namespace letterlanes
