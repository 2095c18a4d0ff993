// The level-complete screen: grade voices and the new-car announcement, the best grade kept, where
// play, replay, garage and the back key lead, and the rating invitation behind the gate.
#include "ScreenFixture.h"
#include "screens/LevelCompleteViewController.h"
#include "touchkit/CurrentPlatformSetting.h"

namespace letterlanes::testing {
namespace {

// Each test sets the global manager's state by hand and then opens the level-complete screen, so
// no level has to be played first.
class LevelCompleteTest : public ScreenTest {
protected:
    GlobalManager& gm() { return GlobalManager::Main(); }
    void Store(const std::string& key, int value) { engine.prefs().Set(key, ll::PrefValue(int64_t{value})); }
    // An absent key reads as -1, which no grade uses, so expecting -1 in a test means that nothing
    // was ever written under that key.
    int Stored(const std::string& key) { return ll::Prefs::GetInt(key, -1); }
    // Arrives as a finished level does: the request comes from the gameplay scene.
    LevelCompleteViewController* Finish(GameMode mode, int level, int grade, Scene from = Scene::Gameplay) {
        // All four fields must be set before Open, because the screen works from them as it opens.
        // The scene left behind matters too: with anything but Gameplay in `from`, the arrival
        // doesn't count as a finished level.
        gm().currentGameMode = mode;
        gm().currentLevel = level;
        gm().nGrade = grade;
        gm().currentScene = from;
        Open(Scene::LevelComplete);
        return Screen<LevelCompleteViewController>();
    }
    // Keeps only the sounds whose path starts with "Sfx/", in the order played. The list goes on
    // growing when a test opens the screen again, so later checks look at back() or compare with
    // an earlier size.
    std::vector<std::string> Effects() const {
        std::vector<std::string> out;
        for (const std::string& c : Played())
            if (c.rfind("Sfx/", 0) == 0) out.push_back(c);
        return out;
    }
};

TEST_F(LevelCompleteTest, AFirstFinishOfAnAwardingLevelAnnouncesTheCarAndTheGarageDressesIt) {
    auto* screen = Finish(GameMode::First, 2, 3);
    EXPECT_EQ(Effects(), std::vector<std::string>{"Sfx/excellent"});
    EXPECT_EQ(Stored("SCORE_KEY_MODE0_LEVEL2"), 3);
    const nlohmann::json s = State()["screen"];
    EXPECT_EQ(s["grade"], "Images/Interfaces/LevelComplete/grade_3");
    EXPECT_EQ(s["newCarShown"], true);
    EXPECT_EQ(s["newCarSkin"], 1);
    // Stops 0.1 s short of the delay, when only the grade voice may have played; the next 0.15 s
    // ends 0.05 s past it.
    RunFor(LevelCompleteViewController::kNewCarVoiceDelay - 0.1);
    EXPECT_EQ(Effects().size(), 1u);
    RunFor(0.15);
    EXPECT_EQ(Effects().back(), "Sfx/you_have_a_new_car");

    // With a car just won, the garage button also puts on the new skin and leads to the garage's
    // new-car entry. The replay test below gets the plain entry and keeps skin 0.
    Tap(screen->garageButton);
    EXPECT_EQ(gm().GetCurrentCarSkin(), 1);
    EXPECT_EQ(Stored("CAR_SKIN_KEY"), 1);
    ExpectLoadAfter(Scene::GarageNewCar, 0.5);
}

TEST_F(LevelCompleteTest, AReplayNeitherAnnouncesACarNorLowersTheStoredGrade) {
    // A grade already stored for the level is what makes the coming finish a replay.
    Store("SCORE_KEY_MODE0_LEVEL2", 3);
    auto* screen = Finish(GameMode::First, 2, 1);
    EXPECT_EQ(Effects(), std::vector<std::string>{"Sfx/not_bad"});
    EXPECT_EQ(Stored("SCORE_KEY_MODE0_LEVEL2"), 3);
    EXPECT_EQ(State()["screen"]["newCarShown"], false);
    RunFor(2);
    EXPECT_EQ(Effects().size(), 1u);
    Tap(screen->garageButton);
    EXPECT_EQ(gm().GetCurrentCarSkin(), 0);
    ExpectLoadAfter(Scene::GarageGameplay, 0.5);

    // A better grade replaces the stored one; the themed mode keeps the pack's own grade.
    Finish(GameMode::First, 2, 2);
    EXPECT_EQ(Effects().back(), "Sfx/good");
    EXPECT_EQ(Stored("SCORE_KEY_MODE0_LEVEL2"), 3);
    Store("SCORE_KEY_MODE1_LEVEL4", 1);
    Finish(GameMode::Second, 4, 2);
    EXPECT_EQ(Stored("SCORE_KEY_MODE1_LEVEL4"), 2);
    // Building is pack 4 in the key. The key for mode 5 must stay absent, or the packs would share
    // one grade per level.
    gm().currentTheme = GlobalManager::Theme::Building;
    Finish(GameMode::Themed, 0, 2);
    EXPECT_EQ(Stored("SCORE_KEY_THEME4_LEVEL0"), 2);
    EXPECT_EQ(Stored("SCORE_KEY_MODE5_LEVEL0"), -1);
}

TEST_F(LevelCompleteTest, TheLastLevelOnlyCongratulatesAndPlayLeadsToTheModes) {
    struct Case {
        GameMode mode;
        const char* voice;
    };
    for (const Case c : {Case{GameMode::First, "Sfx/congratulations"}, Case{GameMode::Fourth, "Sfx/waytogo"},
                         Case{GameMode::Christmas, "Sfx/congratulations"}}) {
        SCOPED_TRACE(c.mode);
        // Counted afresh for each case, since the effects of earlier cases are still in the list.
        const size_t before = Effects().size();
        auto* screen = Finish(c.mode, 8, 2);
        RunFor(2);
        const std::vector<std::string> effects = Effects();
        ASSERT_EQ(effects.size(), before + 1) << "no grade voice, no new-car voice";
        EXPECT_EQ(effects.back(), c.voice);
        Tap(screen->playButton);
        // Level 8 is the last, so play must not step on to 9 as it does from lower levels.
        EXPECT_EQ(gm().currentLevel, 8);
        ExpectLoadAfter(Scene::ModeSelection, 0.5);
    }
    // The grade is stored even though its voice was left out.
    EXPECT_EQ(Stored("SCORE_KEY_MODE3_LEVEL8"), 2);
}

TEST_F(LevelCompleteTest, ArrivingFromElsewherePlaysNoVoiceAndStoresNothingButAsksForTheInterstitial) {
    ll::ScopedLogCapture log;
    // The same level and grade would store a 3 and announce a car if they came from Gameplay; only
    // the scene left behind differs.
    Finish(GameMode::First, 2, 3, Scene::LevelSelection);
    RunFor(2);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(Stored("SCORE_KEY_MODE0_LEVEL2"), -1);
    Finish(GameMode::First, 2, 3);
    // The service controller decides on every opening, from gameplay or not.
    EXPECT_EQ(log.Count(">>>>>> VantorController: LoadInterstitialAdAtFinishStage"), 2u);
}

TEST_F(LevelCompleteTest, PlayReplayAndTheBackKey) {
    auto* screen = Finish(GameMode::Third, 4, 2);
    Tap(screen->playButton);
    EXPECT_EQ(gm().currentLevel, 5);
    EXPECT_EQ(Effects().back(), "Sfx/button_level");
    ExpectLoadAfter(Scene::LevelSelection, 0.5);

    // Finished again because the play button has already moved currentLevel on to 5.
    screen = Finish(GameMode::Third, 4, 2);
    Tap(screen->replayButton);
    EXPECT_EQ(gm().currentLevel, 4);
    ExpectLoadAfter(Scene::Gameplay, 0.5);

    Finish(GameMode::Third, 4, 2);
    const size_t effects = Effects().size();
    engine.input().FeedKey(ll::KeyCode::Escape, true);
    // A single step is enough for the back key, where the buttons' loads are checked after 0.5 s.
    engine.Step();
    EXPECT_EQ(gm().currentScene, Scene::LevelSelection);
    EXPECT_EQ(engine.sceneName(), "LevelSelection") << "at once";
    EXPECT_EQ(Effects().size(), effects) << "without a sound";
}

TEST_F(LevelCompleteTest, TheRatingInvitationIsOfferedOnceAtLevelsTwoFiveAndEight) {
    // The link is static and outlives the test, so the destructor puts it back even when an ASSERT
    // returns early.
    struct LinkGuard {
        std::string saved = CurrentPlatformSetting::rateUsLink;
        ~LinkGuard() { CurrentPlatformSetting::rateUsLink = saved; }
    } guard;
    CurrentPlatformSetting::rateUsLink = "market://details?id=letterlanes.test";
    // Levels count from 0 and the offer comes at 2, 5 and 8, so 4 and 7 are the near misses just
    // below.
    for (int level : {0, 4, 7}) {
        auto* screen = Finish(GameMode::First, level, 2);
        EXPECT_EQ(State()["screen"]["ratingOffered"], false) << level;
        Tap(screen->commentButton);
        EXPECT_FALSE(screen->parentGate->isOpen()) << level;
    }
    EXPECT_EQ(Stored("rated"), -1);

    auto* screen = Finish(GameMode::First, 5, 2);
    EXPECT_EQ(State()["screen"]["ratingOffered"], true);
    Tap(screen->commentButton);
    // The flag is written by the tap itself, so the one offer is used up whatever is then typed at
    // the gate.
    EXPECT_EQ(Stored("rated"), 1) << "taken before the answer";
    ParentGate& gate = *screen->parentGate;
    ASSERT_TRUE(gate.isOpen());
    Type(gate, gate.Answer);
    ASSERT_EQ(engine.application().openedUrls.size(), 1u);
    EXPECT_EQ(engine.application().openedUrls[0], "market://details?id=letterlanes.test");

    // Once rated, never again.
    screen = Finish(GameMode::First, 8, 2);
    EXPECT_EQ(State()["screen"]["ratingOffered"], false);
    RunFor(2);
    Tap(screen->commentButton);
    EXPECT_FALSE(screen->parentGate->isOpen());
}

TEST_F(LevelCompleteTest, AGradeOrLevelOutOfRangeIsLoggedNotShownOrStored) {
    ll::ScopedLogCapture log;
    Finish(GameMode::First, 3, 9);
    EXPECT_EQ(State()["screen"]["grade"], "");
    EXPECT_EQ(log.Count("LevelComplete grade: no picture for 9"), 1u);

    // The highest level is 8, so 12 sends the player to the mode selection and no key is made for
    // it.
    Finish(GameMode::First, 12, 3);
    EXPECT_EQ(gm().currentScene, Scene::ModeSelection);
    EXPECT_EQ(log.Count("level 12 is outside 0..8"), 1u);
    EXPECT_EQ(Stored("SCORE_KEY_MODE0_LEVEL12"), -1);
}

}  // namespace
}  // namespace letterlanes::testing
