// Screen-shape adaptation and the immersive-mode plug-in over the Java bridge.
#include <gtest/gtest.h>

#include "engine/java/FakeJavaBridge.h"
#include "tests/touchkit/TouchFixture.h"

namespace letterlanes {
namespace {

using ll::java::FakeCall;
using ll::java::FakeJavaBridge;
using ll::java::JavaArgs;
using ll::java::JavaObject;
using ll::java::JavaValue;

TEST(AspectResizeTest, WidensElementsUnlessTheScreenIsWideAndSmall) {
    struct Case {
        int w, h;
        bool widened;
    };
    // Shape and size both count: 1920x1080 and 854x480 have nearly the same ratio, about 1.78, but
    // only the small one is left alone. 1024x768 (1.33) and 1280x800 (1.6) are widened too.
    for (const Case& c : {Case{1024, 768, true}, Case{800, 480, false}, Case{1280, 800, true}, Case{1920, 1080, true},
                          Case{854, 480, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ll::EngineConfig config = testing::TouchConfig();
        config.screen.width = c.w;
        config.screen.height = c.h;
        // The screen size is part of the configuration the engine is built from, so each case gets
        // a fresh engine.
        ll::Engine engine(std::move(config));
        ll::GameObject* picture = engine.CreateObject("Picture");
        auto* texture = picture->AddComponent<ll::GUITexture>();
        texture->pixelInset = {10, 20, 100, 50};
        picture->AddComponent<AspectResize>();
        ll::GameObject* caption = engine.CreateObject("Caption");
        auto* text = caption->AddComponent<ll::GUIText>();
        caption->AddComponent<AspectResize>();
        engine.Step();
        // A widened picture grows by 1.6, from 100 to 160 pixels, while its left edge and height
        // stay as set.
        EXPECT_FLOAT_EQ(texture->pixelInset.width, c.widened ? 160.0f : 100.0f);
        EXPECT_EQ(texture->pixelInset.x, 10);
        EXPECT_EQ(texture->pixelInset.height, 50);
        // The text starts without a font and is given one only on screens where pictures are
        // widened, so a null font marks the untouched case.
        EXPECT_EQ(text->font != nullptr, c.widened);
    }
}

constexpr const char* kPlugin = ImmersiveModeEnabler::kPluginClass;

// Runs ImmersiveModeEnabler against a fake Java side and judges it by the calls the fake recorded.
// Count looks only at calls on the plug-in class, so reading the activity from the player class
// does not disturb the numbers.
class ImmersiveModeTest : public ::testing::Test {
protected:
    // A Java side with an activity and, when `plugin`, the immersive-mode plug-in.
    void Install(bool plugin) {
        fake = std::make_shared<FakeJavaBridge>();
        fake->SetHasUiThread(true);
        // The activity is present even without the plug-in, so in that setup the missing plug-in
        // is the only reason for the enabler to do nothing.
        activity = fake->MakeObject("android.app.Activity");
        fake->SetStaticField(ImmersiveModeEnabler::kPlayerClass, ImmersiveModeEnabler::kActivityField,
                             JavaValue(activity));
        if (plugin) {
            pluginObject = fake->MakeObject(kPlugin);
            // The handler captures the fixture and reads pluginObject when it is called, so the
            // bridge must not be used once the fixture is gone. TearDown detaches it in time.
            fake->OnStatic(kPlugin, "instance", "()Ljava/lang/Object;",
                           [this](JavaArgs) { return JavaValue(pluginObject); });
            fake->OnInstance(kPlugin, "EnableImmersiveMode", "(Landroid/app/Activity;)V",
                             [](JavaObject&, JavaArgs) { return JavaValue(); });
            fake->OnStatic(kPlugin, "ImmersiveModeFromCache", "(Landroid/app/Activity;)V",
                           [](JavaArgs) { return JavaValue(); });
        }
        ll::java::SetCurrentBridge(fake);
    }
    void TearDown() override { ll::java::SetCurrentBridge(nullptr); }
    size_t Count(FakeCall::Kind kind, const char* member) const { return fake->CountCalls(kind, kPlugin, member); }

    std::shared_ptr<FakeJavaBridge> fake;
    ll::java::JavaObjectPtr activity;
    ll::java::JavaObjectPtr pluginObject;
};

TEST_F(ImmersiveModeTest, HidesTheBarOnTheUiThreadAndRestoresItOnFocusUnlessPaused) {
    Install(true);
    ll::Engine engine(testing::TouchConfig(ll::RuntimePlatform::Android));
    auto* enabler = engine.CreateObject("Immersive")->AddComponent<ImmersiveModeEnabler>();
    // No step has run yet, so the call goes out while the component is being added and not in its
    // first frame.
    EXPECT_EQ(Count(FakeCall::Kind::CallInstance, "EnableImmersiveMode"), 1u);
    for (const FakeCall& call : fake->Calls())
        if (call.member == "EnableImmersiveMode") {
            // The plug-in must receive the very activity object that the player class holds in its
            // static field.
            EXPECT_EQ(call.args, std::vector<JavaValue>{JavaValue(activity)});
        }
    EXPECT_EQ(fake->CountCalls(FakeCall::Kind::RunOnUiThread, ""), 1u);

    // A step follows each focus change so that loss and return arrive as two separate changes. Fed
    // within one frame, they could cancel out.
    engine.SetPaused(true);
    engine.SetFocused(false);
    engine.Step();
    engine.SetFocused(true);
    engine.Step();
    EXPECT_EQ(Count(FakeCall::Kind::CallStatic, "ImmersiveModeFromCache"), 0u) << "focus while paused";
    // The same loss and return is repeated without the pause, so the count going from 0 to 1 can
    // only come from the pause being lifted.
    engine.SetPaused(false);
    engine.SetFocused(false);
    engine.Step();
    engine.SetFocused(true);
    engine.Step();
    EXPECT_EQ(Count(FakeCall::Kind::CallStatic, "ImmersiveModeFromCache"), 1u);

    // A second enabler (a reloaded scene) hides the bar again, then goes; the first stays.
    ll::GameObject* copy = engine.CreateObject("Immersive");
    copy->AddComponent<ImmersiveModeEnabler>();
    const auto copyId = copy->id();  // the copy is freed during the step
    engine.Step();
    // One call from the first enabler and one from the copy, which makes its call before it is
    // destroyed as a duplicate.
    EXPECT_EQ(Count(FakeCall::Kind::CallInstance, "EnableImmersiveMode"), 2u);
    EXPECT_FALSE(engine.IsAlive(copyId));
    EXPECT_TRUE(engine.IsAlive(enabler->id()));
}

TEST_F(ImmersiveModeTest, WithoutThePluginOrABridgeNothingHappens) {
    Install(false);
    {
        // The inner block ends this engine before the bridge is removed and the second engine is
        // built.
        ll::Engine engine(testing::TouchConfig(ll::RuntimePlatform::Android));
        auto* enabler = engine.CreateObject("Immersive")->AddComponent<ImmersiveModeEnabler>();
        engine.SetFocused(false);
        engine.Step();
        engine.SetFocused(true);
        engine.Step();
        // Without the plug-in no Java object is kept, and the return of focus must cope with that:
        // no static call is made and nothing is posted to the UI thread.
        EXPECT_EQ(enabler->javaObj, nullptr);
        EXPECT_EQ(Count(FakeCall::Kind::CallStatic, "ImmersiveModeFromCache"), 0u);
        EXPECT_EQ(fake->CountCalls(FakeCall::Kind::RunOnUiThread, ""), 0u);
    }
    ll::java::SetCurrentBridge(nullptr);
    // Here the bridge is gone and the platform is the default LinuxPlayer, so not even the
    // activity is looked up successfully.
    ll::Engine engine(testing::TouchConfig());
    auto* enabler = engine.CreateObject("Immersive")->AddComponent<ImmersiveModeEnabler>();
    engine.Step();
    EXPECT_EQ(enabler->unityActivity, nullptr);
}

}  // namespace
}  // namespace letterlanes
