/*
 * Checks how GlobalManager turns stored preferences into progress: grades are kept per mode or
 * theme and level, and the presence of a grade opens later levels, modes and car skins. The
 * fixture tests begin with no grades and save them through the manager, then compare its answers
 * with the raw preference keys. The start tests instead fill the store before building the engine,
 * because they check what the manager makes of saved data when it starts. The worn skin and the
 * rating flag are stored under keys of their own.
 */
#include <gtest/gtest.h>

#include "tests/shell/ShellFixture.h"

namespace letterlanes {
namespace {

using testing::Config;
using testing::StoreWith;
using Theme = GlobalManager::Theme;

class ProgressTest : public ::testing::Test {
protected:
    ll::Engine engine{Config()};
    GlobalManager& gm = GlobalManager::Main();
};

TEST_F(ProgressTest, FreshStoreOpensOnlyTheFirstLevelsAndSkinZero) {
    // A score of -1 means nothing is stored, which differs from a stored grade of 0.
    for (int number = 0; number <= 4; ++number)
        for (int level = 0; level <= 8; ++level) EXPECT_EQ(gm.GetScore(*GameModeFromNumber(number), level), -1);
    EXPECT_EQ(gm.GetScore(Theme::Sports, 0), -1);

    struct Case {
        GameMode mode;
        bool firstOpen;
    };
    using enum GameMode;
    // Third and Fourth are the modes whose first level starts closed; the second level is closed
    // in all seven.
    for (const Case c : {Case{PreSchool, true},
                         {First, true},
                         {Second, true},
                         {Third, false},
                         {Fourth, false},
                         {Christmas, true},
                         {Themed, true}}) {
        EXPECT_EQ(gm.IsLevelUnlock(c.mode, 0), c.firstOpen) << "mode " << c.mode;
        EXPECT_FALSE(gm.IsLevelUnlock(c.mode, 1)) << "mode " << c.mode;
    }
    EXPECT_TRUE(gm.IsSkinUnlock(0));
    for (int skin = 1; skin <= 13; ++skin) EXPECT_FALSE(gm.IsSkinUnlock(skin)) << skin;
    EXPECT_FALSE(gm.IsSkinUnlock(-1));
}

TEST_F(ProgressTest, StoredGradesOpenLevelsModesAndSkins) {
    // The skin is announced while the level has no grade yet. Once the grade is saved the same
    // call gives 0, so a caller has to ask before saving.
    EXPECT_EQ(gm.GetNewUnlockSkin(GameMode::First, 2), 1);
    gm.SaveScore(GameMode::First, 2, 3);
    EXPECT_EQ(engine.prefs().Get("SCORE_KEY_MODE0_LEVEL2"), ll::PrefValue(int64_t{3}));
    EXPECT_EQ(gm.GetScore(GameMode::First, 2), 3);
    // A grade opens just the level after it: level 2 opens 3 but not 4.
    EXPECT_TRUE(gm.IsLevelUnlock(GameMode::First, 3));
    EXPECT_FALSE(gm.IsLevelUnlock(GameMode::First, 4));
    EXPECT_TRUE(gm.IsSkinUnlock(1));
    EXPECT_FALSE(gm.IsSkinUnlock(2));
    EXPECT_EQ(gm.GetNewUnlockSkin(GameMode::First, 2), 0);

    // A grade of 0 still counts as stored; the store is unconditional (lower grades overwrite).
    gm.SaveScore(GameMode::Third, 5, 0);
    EXPECT_TRUE(gm.IsLevelUnlock(GameMode::Third, 6));
    EXPECT_TRUE(gm.IsSkinUnlock(8));
    gm.SaveScore(GameMode::First, 2, 1);
    EXPECT_EQ(gm.GetScore(GameMode::First, 2), 1);

    ll::ScopedLogCapture log;
    // Third already holds a grade for level 5, yet its first level stays closed until the last
    // level of Second, index 8, has one. The log line appears only when that check succeeds.
    EXPECT_FALSE(gm.IsLevelUnlock(GameMode::Third, 0));
    EXPECT_EQ(log.Count("check lock: G"), 0u);
    gm.SaveScore(GameMode::Second, 8, 2);
    EXPECT_TRUE(gm.IsLevelUnlock(GameMode::Third, 0));
    EXPECT_EQ(log.Count("check lock: G"), 1u);
    EXPECT_FALSE(gm.IsLevelUnlock(GameMode::Fourth, 0));
    EXPECT_TRUE(gm.IsSkinUnlock(6));
}

TEST_F(ProgressTest, ThemedLevelsFollowTheManagersThemeNotTheCaller) {
    gm.SaveScore(Theme::Sports, 2, 1);
    EXPECT_EQ(engine.prefs().Get("SCORE_KEY_THEME6_LEVEL2"), ll::PrefValue(int64_t{1}));
    // The unlock query takes a mode but no theme, so the answer changes with currentTheme although
    // the stored grades stay the same.
    gm.currentTheme = Theme::Sports;
    EXPECT_TRUE(gm.IsLevelUnlock(GameMode::Themed, 3));
    gm.currentTheme = Theme::City;
    EXPECT_FALSE(gm.IsLevelUnlock(GameMode::Themed, 3));
    // Themed grades never open regular levels.
    EXPECT_FALSE(gm.IsLevelUnlock(GameMode::First, 3));
}

TEST_F(ProgressTest, BestScoreIsWrittenOnlyWhenItBeatsTheStoredOne) {
    struct Step {
        int grade;
        bool written;
        int stored;
    };
    // The steps build on one another in a single key: 2 beats the empty slot, 1 and the equal 2
    // are refused, 3 replaces 2, and 0 is refused.
    for (const Step s : {Step{2, true, 2}, {1, false, 2}, {2, false, 2}, {3, true, 3}, {0, false, 3}})
        EXPECT_EQ(gm.SaveBestScore(GameMode::Second, 4, s.grade), s.written) << s.grade;
    EXPECT_EQ(gm.GetScore(GameMode::Second, 4), 3);

    // A damaged value above the grades is kept, never lowered.
    engine.prefs().Set("SCORE_KEY_MODE0_LEVEL0", ll::PrefValue(int64_t{7}));
    EXPECT_FALSE(gm.SaveBestScore(GameMode::First, 0, 3));
    EXPECT_EQ(gm.GetScore(GameMode::First, 0), 7);

    // The themed mode writes the pack in currentTheme; the pre-school mode writes nothing.
    gm.currentTheme = Theme::Building;
    EXPECT_TRUE(gm.SaveBestScore(GameMode::Themed, 6, 1));
    EXPECT_EQ(ll::Prefs::GetInt("SCORE_KEY_THEME4_LEVEL6", -1), 1);
    // For the themed mode GetLevelScore also reads the pack in currentTheme, so level 6 of First
    // still has no grade.
    EXPECT_EQ(gm.GetLevelScore(GameMode::Themed, 6), 1);
    EXPECT_EQ(gm.GetLevelScore(GameMode::First, 6), -1);
    // Counting all entries catches a write under any new key, not just the expected one.
    const size_t before = engine.prefs().All().size();
    EXPECT_FALSE(gm.SaveBestScore(GameMode::PreSchool, 0, 3));
    EXPECT_EQ(engine.prefs().All().size(), before);
}

TEST_F(ProgressTest, SkinIndexOfEachLevel) {
    struct Case {
        GameMode mode;
        int level, skin;
    };
    using enum GameMode;
    // Levels 2, 5 and 8 of the four numbered modes carry a skin, three per mode in order. Fourth,
    // level 8, comes after nine earlier skins and is the third of its own: 9 + 3 = 12. A result of
    // 0 means the level brings no skin.
    const Case cases[] = {{First, 2, 1},     {First, 5, 2},   {First, 8, 3},    {Second, 2, 4},
                          {Third, 5, 8},     {Fourth, 8, 12}, {Second, 4, 0},   {First, 0, 0},
                          {Christmas, 2, 0}, {Themed, 8, 0},  {PreSchool, 2, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GlobalManager::GetSkinIndex(c.mode, c.level), c.skin) << c.mode << "/" << c.level;
        // With nothing stored, every skin in the table is still new, so both calls must agree.
        EXPECT_EQ(gm.GetNewUnlockSkin(c.mode, c.level), c.skin) << c.mode << "/" << c.level;
    }
    EXPECT_EQ(GlobalManager::GetScoreKey(GameMode::Third, 5), "SCORE_KEY_MODE2_LEVEL5");
    EXPECT_EQ(GlobalManager::GetScoreKeyForThemedMode(6, 0), "SCORE_KEY_THEME6_LEVEL0");
}

TEST_F(ProgressTest, SetCarSkinDressesTheSharedMaterialAndStoresTheIndex) {
    ll::Material* material = gm.carMaterial();
    ASSERT_NE(material, nullptr);
    gm.SetCarSkin(3);
    EXPECT_EQ(gm.GetCurrentCarSkin(), 3);
    EXPECT_EQ(ll::Prefs::GetInt("CAR_SKIN_KEY", -1), 3);
    ASSERT_NE(material->mainTexture, nullptr);
    // Skin indexes count from 0 but texture names from 1, so skin 3 uses the file ending in 4.
    EXPECT_EQ(material->mainTexture->path, "Texture/bus_a_facial_4");
    // Loading the path again gives the same object, so a texture set here shows wherever that
    // material is used.
    EXPECT_EQ(material, ll::Resources::Load<ll::Material>("Materials/bus_a_body-bus_a"));

    // The Christmas variant only in the gameplay scene of the Christmas mode.
    gm.currentGameMode = GameMode::Christmas;
    // The mode alone is not enough: the Gameplay scene is not loaded yet, so the plain texture
    // stays.
    gm.LoadCarSkin();
    EXPECT_EQ(material->mainTexture->path, "Texture/bus_a_facial_4");
    ASSERT_TRUE(engine.LoadSceneNow("Gameplay"));
    gm.LoadCarSkin();
    EXPECT_EQ(material->mainTexture->path, "Texture_Xmas/bus_a_facial_4");
    gm.currentGameMode = GameMode::First;
    EXPECT_EQ(gm.GetCarSkinTexture(0)->path, "Texture/bus_a_facial_1");
    EXPECT_EQ(GlobalManager::GetCarSkinThumbnail(12)->path, "Images/Interfaces/Garage/color_13");
    // Index 12 is the last with a thumbnail; the next one gives null instead of failing.
    EXPECT_EQ(GlobalManager::GetCarSkinThumbnail(13), nullptr);
    // A missing texture leaves the material bare.
    gm.SetCarSkin(20);
    EXPECT_EQ(material->mainTexture, nullptr);
}

TEST_F(ProgressTest, RatingFlag) {
    ll::ScopedLogCapture log;
    // The result means that the rating box should be shown, so it is true while the player has not
    // rated.
    EXPECT_TRUE(gm.CheckRated());
    EXPECT_EQ(log.Count("show"), 1u);
    gm.setRatingBox(true);
    EXPECT_FALSE(gm.CheckRated());
    EXPECT_EQ(log.Count("hide"), 1u);
    EXPECT_EQ(ll::Prefs::GetInt("rated", 0), 1);
    gm.setRatingBox(false);
    EXPECT_TRUE(gm.CheckRated());
    // The default is 1 here, so a missing key would fail the check; the 0 must really be stored.
    EXPECT_EQ(ll::Prefs::GetInt("rated", 1), 0);
}

TEST(ProgressStartTest, StoredSkinIsWornOnlyWhenUnlocked) {
    struct Case {
        const char* name;
        bool levelFinished;
        int worn;
    };
    // Skin 7 belongs to level 2 of Third, stored as MODE2: six skins of the two modes before it,
    // plus one. Without that grade the manager wears skin 0.
    for (const Case c : {Case{"locked", false, 0}, Case{"unlocked", true, 7}}) {
        SCOPED_TRACE(c.name);
        auto store = c.levelFinished ? StoreWith({{"CAR_SKIN_KEY", 7}, {"rated", 1}, {"SCORE_KEY_MODE2_LEVEL2", 2}})
                                     : StoreWith({{"CAR_SKIN_KEY", 7}, {"rated", 1}});
        ll::Engine engine(Config(std::move(store)));
        GlobalManager& gm = GlobalManager::Main();
        EXPECT_EQ(gm.GetCurrentCarSkin(), c.worn);
        EXPECT_EQ(gm.rated(), 1);
        // Falling back to skin 0 does not overwrite the stored choice.
        EXPECT_EQ(ll::Prefs::GetInt("CAR_SKIN_KEY", -1), 7);
        EXPECT_EQ(ll::Prefs::GetInt("versionChecked", 0), 1);
    }
}

TEST(ProgressStartTest, MissingCarMaterialOnlyLogs) {
    ll::Engine engine(Config(nullptr, {.carMaterial = false}));
    ll::ScopedLogCapture log;
    GlobalManager& gm = GlobalManager::Main();
    gm.SetCarSkin(2);
    EXPECT_EQ(log.Count("Car Material is null!"), 1u);
    // Without a material the change is dropped as a whole: neither the current index nor the
    // stored key is touched.
    EXPECT_EQ(gm.GetCurrentCarSkin(), 0);
    EXPECT_FALSE(ll::Prefs::HasKey("CAR_SKIN_KEY"));
}

}  // namespace
}  // namespace letterlanes
