/*
 * Plays clips through an Animation component in a small engine scene and checks the pose and the
 * state flags that result. The fixture builds a Car with a child Shell and two clips that both key
 * the shell's localPosition, so its height shows how the clips are mixed. Two tests move time by
 * hand with Advance, and one lets engine frames do it. Wrap modes are checked on a bare
 * AnimationState, and clip parsing on JSON that must be refused.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/animation/Animation.h"

namespace {

using ll::Vec3;

std::unique_ptr<ll::AnimationClip> Clip(const char* json) { return ll::AnimationClip::Parse(json, "test.anim.json"); }

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        car = engine.CreateObject("Car");
        shell = engine.CreateObject("Shell", car);
        anim = car->AddComponent<ll::Animation>();
        anim->playAutomatically = false;
        // This clip holds the shell at y = 0, so a height seen in a blend is the jump's height
        // times the jump's weight.
        run = Clip(R"({"length": 0.4, "wrapMode": "Loop",
                       "curves": [{"path": "Shell", "property": "localPosition", "keys": [[0, 0,0,0], [0.4, 0,0,0]]}]})");
        jump = Clip(R"({"length": 0.5, "curves": [{"path": "Shell", "property": "localPosition",
                        "keys": [[0, 0,0,0], [0.25, 0,1,0], [0.5, 0,0,0]]}]})");
        anim->AddClip(run.get(), "play_run");
        // The jump JSON names no wrap mode; it is set on the state that AddClip returns.
        anim->AddClip(jump.get(), "play_jump").wrapMode = ll::WrapMode::Once;
    }
    float ShellY() const { return shell->transform().localPosition.y; }

    ll::Engine engine;
    ll::GameObject *car = nullptr, *shell = nullptr;
    ll::Animation* anim = nullptr;
    std::unique_ptr<ll::AnimationClip> run, jump;
};

TEST_F(AnimationTest, CrossFadeBlendsByWeightAndStopsTheOtherStateOfTheLayer) {
    ASSERT_TRUE(anim->Play("play_run"));
    anim->Advance(0.1f);
    anim->CrossFade("play_jump", 0.3f);
    anim->Advance(0.15f);  // halfway through the fade, jump at 0.15 s: y = 0.6 at full weight
    EXPECT_NEAR(anim->State("play_jump")->weight, 0.5f, 1e-5f);
    // The run clip adds 0.5 * 0, which leaves 0.3.
    EXPECT_NEAR(ShellY(), 0.5f * 0.6f, 1e-4f);
    anim->Advance(0.15f);
    EXPECT_FALSE(anim->IsPlaying("play_run"));
    // Past the top at 0.25 s the curve falls to 0 at 0.5 s, so 1 - 0.05 / 0.25 = 0.8.
    EXPECT_NEAR(ShellY(), 0.8f, 1e-4f);  // jump alone, at 0.3 s
}

TEST_F(AnimationTest, AQueuedFollowUpFadesInWhenTheClipBeforeItEnds) {
    anim->Play("play_run");
    anim->CrossFade("play_jump", 0.3f);
    anim->CrossFadeQueued("play_run", 0.3f);
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->State("play_run")->queued);
    for (int i = 0; i < 2; ++i) anim->Advance(0.05f);  // jump at 0.2 s: 0.3 s left, the follow-up starts
    EXPECT_FALSE(anim->State("play_run")->queued);
    EXPECT_TRUE(anim->IsPlaying("play_run"));
    // Another 0.4 s takes the jump beyond its 0.5 s length and the follow-up beyond its 0.3 s
    // fade.
    for (int i = 0; i < 8; ++i) anim->Advance(0.05f);
    EXPECT_FALSE(anim->IsPlaying("play_jump"));  // a Once clip stops at its end
    EXPECT_TRUE(anim->IsPlaying("play_run"));
    EXPECT_NEAR(anim->State("play_run")->weight, 1.0f, 1e-5f);
}

TEST_F(AnimationTest, WrapModesMapTimeIntoTheClip) {
    ll::AnimationState s;
    s.length = 2;
    struct Case {
        ll::WrapMode mode;
        float time, sampled;
    };
    // With a length of 2, looping 5 leaves 5 - 2 * 2 = 1, and ping-pong at 3 is on its way back,
    // at 4 - 3 = 1.
    for (const Case& c : {Case{ll::WrapMode::Loop, 5.0f, 1.0f}, Case{ll::WrapMode::PingPong, 3.0f, 1.0f},
                          Case{ll::WrapMode::PingPong, 1.5f, 1.5f}, Case{ll::WrapMode::ClampForever, 9.0f, 2.0f},
                          Case{ll::WrapMode::Once, 0.5f, 0.5f}}) {
        s.wrapMode = c.mode;
        s.time = c.time;
        EXPECT_FLOAT_EQ(s.SampleTime(), c.sampled) << static_cast<int>(c.mode);
    }
}

TEST_F(AnimationTest, ClipsAdvanceWithTheFrameAndBrokenClipFilesNameTheField) {
    anim->Play("play_jump");
    engine.RunFrames(15);  // 0.25 s at 60 frames a second: the top of the jump
    // The jump climbs 4 units a second, about 0.067 in a frame, so the tolerance allows for being
    // one frame off.
    EXPECT_NEAR(ShellY(), 1.0f, 0.07f);
    for (const char* bad : {R"({"length": -1})", R"({"wrapMode": "Sometimes"})",
                            R"({"curves": [{"path": "", "property": "colour", "keys": [[0,1,1,1]]}]})",
                            R"({"curves": [{"property": "localScale", "keys": [[0,1]]}]})", "not json"}) {
        EXPECT_THROW(Clip(bad), ll::AssetError) << bad;
    }
    EXPECT_FALSE(anim->Play("no_such_clip"));
}

}  // namespace
