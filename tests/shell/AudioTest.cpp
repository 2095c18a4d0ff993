/*
 * Asks GlobalManager for music and sound effects, steps the engine, and reads the outcome from the
 * recording audio backend. Two views of that backend are used: the history of started clips, which
 * reveals restarts, and the voices sounding now. Where a clip is expected to start, at least one
 * frame runs between the request and the check. The seed test builds its own engines, because the
 * index the gameplay tracks start from depends on the seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/shell/ShellFixture.h"

namespace letterlanes {
namespace {

using testing::Config;

class AudioTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the engine exists before GlobalManager::Main()
    // is called.
    ll::Engine engine{Config()};
    GlobalManager& gm = GlobalManager::Main();

    ll::RecordingAudioBackend& audio() { return *engine.recordingAudio(); }
    // Clip paths started on one source, in order.
    std::vector<std::string> StartsOn(const ll::Component* source) {
        std::vector<std::string> out;
        for (const auto& e : audio().started())
            if (!e.oneShot && e.source == source->id()) out.push_back(e.clip);
        return out;
    }
    // Clip of the voice the source sounds now, "" when silent.
    std::string Sounding(const ll::Component* source) {
        // The first voice that belongs to the source decides, and a voice without a clip also
        // reads as silent.
        for (const ll::AudioVoice& v : audio().current())
            if (v.source == source->id()) return v.clip ? v.clip->path : "";
        return "";
    }
    ll::AudioSource* effects() { return engine.Find("SoundPlayer")->GetComponent<ll::AudioSource>(); }
};

TEST_F(AudioTest, MusicAskedForBeforeTheControllersFirstFrameKeepsPlaying) {
    ASSERT_TRUE(engine.LoadSceneNow("Title"));
    gm.PlayTitleBgm();
    engine.RunFrames(3);
    EXPECT_EQ(Sounding(gm.bgmAudioSource()), "Bgm/Zimbalo_TitleScreen");
}

TEST_F(AudioTest, TitleMusicDoesNotRestartOnTheNextMenuScreen) {
    ASSERT_TRUE(engine.LoadSceneNow("Startup"));
    engine.RunFrames(2);
    gm.PlayTitleBgm();
    engine.RunFor(0.5);
    gm.LoadLevel(Scene::ModeSelection, 0);
    engine.Step();
    gm.PlayTitleBgm();
    engine.RunFrames(2);
    EXPECT_EQ(StartsOn(gm.bgmAudioSource()), std::vector<std::string>{"Bgm/Zimbalo_TitleScreen"});
    EXPECT_EQ(Sounding(gm.bgmAudioSource()), "Bgm/Zimbalo_TitleScreen");
    // Half a second of play plus three frames, one from Step and two from RunFrames. A restart on
    // the new screen would leave the position at a few frames at most.
    EXPECT_NEAR(gm.bgmAudioSource()->time(), 0.5 + 3 * engine.fixedStep(), 1e-3);
}

TEST_F(AudioTest, ChristmasLevelsKeepTheirTrackAndMenusRestoreFullVolume) {
    const int index = gm.currentBgmIndex();
    gm.currentGameMode = GameMode::Christmas;
    for (int level = 0; level < 2; ++level) {
        gm.PlayGameplayBgm();
        engine.Step();
        gm.SetBgmVolume(0.2f);
    }
    // The Christmas track does not use up a turn in the gameplay rotation.
    EXPECT_EQ(gm.currentBgmIndex(), index);
    EXPECT_EQ(StartsOn(gm.bgmAudioSource()), std::vector<std::string>{"Bgm/Zimbalo_Xmas"});
    EXPECT_FLOAT_EQ(gm.bgmAudioSource()->volume, 0.2f);
    gm.PlayTitleBgm();
    engine.Step();
    EXPECT_EQ(Sounding(gm.bgmAudioSource()), "Bgm/Zimbalo_TitleScreen");
    EXPECT_FLOAT_EQ(gm.bgmAudioSource()->volume, 1.0f);
}

TEST(AudioSeedTest, GameplayTracksCycleFromARandomStartThatIsNeverTheFirstTrack) {
    std::set<int> firstTracks;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        ll::Engine engine(Config(nullptr, {}, seed));
        GlobalManager& gm = GlobalManager::Main();
        const int start = gm.currentBgmIndex();
        ASSERT_GE(start, 0);
        ASSERT_LE(start, 2);
        std::vector<std::string> played;
        for (int level = 0; level < 5; ++level) {
            gm.PlayGameplayBgm();
            engine.Step();
            played.push_back(gm.bgmAudioSource()->clip->path);
            EXPECT_FLOAT_EQ(gm.bgmAudioSource()->volume, 1.0f);
            gm.SetBgmVolume(0.2f);  // the level end lowers it
        }
        firstTracks.insert(played[0].back() - '0');
        // Track numbers run from 1 to 4 and wrap: a start index of 2 gives 4, 1, 2, 3, 4. The
        // first track is start + 2, so a start of 0 to 2 can't open with track 1.
        for (int level = 0; level < 5; ++level)
            EXPECT_EQ(played[size_t(level)], "Bgm/Zimbalo_Gameplay" + std::to_string((start + 1 + level) % 4 + 1));
        EXPECT_EQ(std::set<std::string>(played.begin(), played.begin() + 4).size(), 4u);
    }
    // The 24 seeds together must reach all three possible openings.
    EXPECT_EQ(firstTracks, (std::set<int>{2, 3, 4}));
}

TEST_F(AudioTest, TwoEffectsInOneFrameOnlyTheSecondIsHeard) {
    ASSERT_TRUE(engine.LoadSceneNow("Startup"));
    engine.Step();
    ll::GameObject* player = engine.Find("SoundPlayer");
    // Moved off the origin so that the position check below proves the effect put the player back
    // at zero.
    player->transform().SetPosition({3, 4, 5});
    gm.PlaySfx("Sfx/button_back");
    gm.PlaySfx("Sfx/button_mode");
    engine.Step();
    EXPECT_EQ(StartsOn(effects()), std::vector<std::string>{"Sfx/button_mode"});
    EXPECT_EQ(player->transform().position(), ll::Vec3(0));

    // A later effect replaces the one still playing.
    gm.PlaySfx("Sfx/button_back");
    engine.Step();
    EXPECT_EQ(Sounding(effects()), "Sfx/button_back");
    EXPECT_EQ(StartsOn(effects()).size(), 2u);
}

TEST_F(AudioTest, EffectFailuresLogAndPlayNothing) {
    ll::ScopedLogCapture log;
    gm.PlaySfx("Sfx/button_back");  // no "SoundPlayer" object in this scene
    EXPECT_EQ(log.Count("SoundPlayer"), 1u);
    ASSERT_TRUE(engine.LoadSceneNow("Startup"));
    gm.PlaySfx("Sfx/no_such_effect");
    gm.PlayAudioClip(nullptr);
    // One message comes from the path that yields no clip, the other from the null clip passed
    // directly.
    EXPECT_EQ(log.Count("AudioClip is null!"), 2u);
    engine.Step();
    EXPECT_TRUE(StartsOn(effects()).empty());
}

}  // namespace
}  // namespace letterlanes
