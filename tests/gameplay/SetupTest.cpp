/*
 * Starts levels through the shared fixture and checks what the director holds afterwards: letters
 * and word modes, the timing of the instructions, the motion of their pictures, the textures of
 * the scene, and the way back to a menu when a level file cannot be played. A test hands its level
 * texts to UseLevels, calls StartLevel and then steps the engine before it reads the director's
 * state. Levels count from 0 in StartLevel but from 1 in the file names, so level 1 of
 * GameMode::First plays Mode1_Level2.
 */
#include "GameplayFixture.h"

#include "engine/core/Log.h"
#include "engine/core/particles/ParticleEmitter.h"
#include "engine/core/tween/Tween.h"
#include "gameplay/InstructionViewController.h"

namespace letterlanes::testing {

TEST_F(GameplayTest, SetUpCollectsTheLevelsLettersInOrderOfFirstAppearance) {
    // The \r\n line ends must leave no carriage return in a word; the exact letter list below
    // would show one.
    UseLevels({{"Mode1_Level2", "0,Cat\r\n1,Dog\r\n2,Sun"}, {"Mode1_Level3", "2,Ice Cream"}});
    StartLevel(GameMode::First, 1);
    engine->Step();
    EXPECT_EQ(director->wordMode,
              (std::vector<WordMode>{WordMode::SingleLetters, WordMode::RowOfThree, WordMode::Memory}));
    EXPECT_EQ(director->LetterList, (std::vector<std::string>{"c", "a", "t", "d", "o", "g", "s", "u", "n"}));
    EXPECT_NE(director->letterVoicesht.at("c"), nullptr);  // the game's own voices

    StartLevel(GameMode::First, 2);
    engine->Step();
    // "Ice Cream" gives i, c, e and then the space, so the space is a list entry of its own at
    // index 3.
    EXPECT_EQ(director->LetterList[3], " ");
    // The space needs a map entry even though its voice is null: at() throws on a missing key.
    EXPECT_EQ(director->letterVoicesht.at(" "), nullptr);
}

// The instructions open level 0 of the modes below 2: the first word 21.5 s after the set-up.
TEST_F(GameplayTest, TheFirstWordStartsAfterTheInstructionsOrAtOnce) {
    UseLevels({{"Mode1_Level1", "0,Cat"}, {"Mode1_Level2", "0,Dog"}, {"Mode3_Level1", "0,Sun"}});
    StartLevel(GameMode::First, 0);
    engine->Step();
    const double setUp = Now();
    EXPECT_TRUE(director->_bShowInstruction);
    EXPECT_TRUE(director->instruction->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return director->_nCurrentWordIndex == 0; }, 30));
    EXPECT_NEAR(director->_fWordStartTime - setUp, 21.5, 1e-3);
    EXPECT_FALSE(director->instruction->activeSelf());
    EXPECT_EQ(director->wordGUIText->text, "cat");
    const double spoken[] = {0.5, 7.0, 13.0, 19.0};
    for (int n = 1; n <= 4; ++n) {
        const auto at = PlayedAt("Sfx/instruction" + std::to_string(n));
        ASSERT_EQ(at.size(), 1u) << n;
        // A sound may start up to one and a half frames (0.025 s) off its time, while the word's
        // start time above is held to a millisecond.
        EXPECT_NEAR(at[0] - setUp, spoken[n - 1], 1.5 / 60) << n;
    }

    // Both ways past the instructions: a later level of the first mode, and level 0 of a mode that
    // has none. The first word is then current after a single step.
    for (GameMode mode : {GameMode::First, GameMode::Third}) {
        StartLevel(mode, mode == GameMode::First ? 1 : 0);
        engine->Step();
        EXPECT_FALSE(director->_bShowInstruction) << mode;
        EXPECT_EQ(director->_nCurrentWordIndex, 0) << mode;
        EXPECT_FALSE(director->instruction->activeSelf()) << mode;
    }
}

// Each step that falls due while the game is paused is retried every second until the resume.
TEST_F(GameplayTest, APauseHoldsTheInstructionSequence) {
    UseLevels({{"Mode1_Level1", "0,Cat"}});
    struct Case {
        double from, to, firstWord;
    };
    // No step falls due in the first pause, so the word keeps its 21.5 s. The second pause lasts
    // 4.5 s but delays the word by 2 s only, because the delay grows in whole retries and not by
    // the length of the pause.
    for (const Case& c : {Case{1.0, 2.0, 21.5}, Case{3.0, 7.5, 23.5}}) {
        StartLevel(GameMode::First, 0);
        engine->Step();
        const double setUp = Now();
        // The slack of 1e-6 keeps a sum of frame times that lands just under the mark from costing
        // another frame.
        RunUntil([&] { return Now() - setUp >= c.from - 1e-6; }, 30);
        car->ShowPauseMenu(false);
        auto* localCamera = director->instructionViewController->localCamera;
        engine->Step();
        EXPECT_FALSE(localCamera->enabled());  // the overlay hides under the pause menu
        RunUntil([&] { return Now() - setUp >= c.to - 1e-6; }, 30);
        // -1 means that no word has started yet.
        EXPECT_EQ(director->_nCurrentWordIndex, -1);
        car->HidePauseMenu(false);
        ASSERT_TRUE(RunUntil([&] { return director->_nCurrentWordIndex == 0; }, 40));
        EXPECT_NEAR(director->_fWordStartTime - setUp, c.firstWord, 1e-3) << c.from << " to " << c.to;
    }
}

TEST_F(GameplayTest, TheInstructionPicturesRockAndBobAndFadeInTurn) {
    UseLevels({{"Mode1_Level1", "0,Cat"}});
    StartLevel(GameMode::First, 0);
    engine->Step();
    auto* view = director->instructionViewController;
    ASSERT_NE(view, nullptr);
    // maxY below minY marks that no height has been sampled, so the first sample sets both. The
    // angles can start at 0 because the swing passes through it on the way to either side.
    float minAngle = 0, maxAngle = 0, minY = 0, maxY = -1;
    bool controlShown = false, speedShown = false;
    RunUntil(
        [&] {
            const float a = view->controlImageView->transform().localEulerAngles().z;
            // Euler angles come back as 0 to 360, so a tilt of 345 is read as -15; without this
            // the minimum would stay near 0.
            const float signedA = a > 180 ? a - 360 : a;
            minAngle = std::min(minAngle, signedA);
            maxAngle = std::max(maxAngle, signedA);
            const float y = view->speedImageView->transform().localPosition.y;
            minY = maxY < minY ? y : std::min(minY, y);
            maxY = std::max(maxY, y);
            // The flags latch, since the pictures need not be opaque at the same moment nor at the
            // end of the run.
            controlShown |= ll::tween::GetAlpha(*view->controlImageView) > 0.99f;
            speedShown |= ll::tween::GetAlpha(*view->speedImageView) > 0.99f;
            // Never satisfied, so every frame is sampled until the 20 s limit, which ends before
            // the first word at 21.5 s takes the instructions away.
            return false;
        },
        20);
    EXPECT_NEAR(minAngle, -15, 0.1);
    EXPECT_NEAR(maxAngle, 15, 0.1);
    EXPECT_NEAR(minY, -0.13, 1e-3);
    EXPECT_NEAR(maxY, -0.09, 1e-3);
    EXPECT_TRUE(controlShown);
    EXPECT_TRUE(speedShown);
}

TEST_F(GameplayTest, ChristmasDressesTheSceneAndOtherModesTakeTheirBackground) {
    UseLevels(
        {{"Mode5_Level1", "0,Elf"}, {"Mode1_Level2", "0,Cat"}, {"Mode0_Level1", "0,Cat"}, {"Theme2_Level2", "0,Fan"}});
    StartLevel(GameMode::Christmas, 0);
    engine->Step();
    const auto& xmas = director->bgXmasTexture;
    EXPECT_NE(std::find(xmas.begin(), xmas.end(), director->bgMaterial->mainTexture), xmas.end());
    // Rules out a null texture that matched a null entry in bgXmasTexture.
    EXPECT_NE(director->bgMaterial->mainTexture, nullptr);
    EXPECT_TRUE(director->snow->emit);
    ASSERT_FALSE(director->wheels.empty());
    for (ll::MeshRenderer* wheel : director->wheels) EXPECT_EQ(wheel->material()->mainTexture, director->snowyWheels);
    // Counted so that a scene without any toggles fails instead of passing through an empty loop.
    int dressed = 0;
    for (auto* toggle : engine->FindObjectsOfType<XmasEnvToggle>()) {
        auto* renderer = toggle->GetComponent<ll::MeshRenderer>();
        EXPECT_EQ(renderer->material()->mainTexture, toggle->XmasTexture);
        ++dressed;
    }
    EXPECT_GT(dressed, 0);

    struct Case {
        GameMode mode;
        int level, background;
    };
    // These levels start after the Christmas one in the same test, so they also show that its snow
    // and textures do not carry over.
    for (const Case& c : {Case{GameMode::First, 1, 0}, Case{GameMode::PreSchool, 0, 0}, Case{GameMode::Themed, 1, 5}}) {
        StartLevel(c.mode, c.level, 1, 2);
        engine->Step();
        EXPECT_EQ(director->bgMaterial->mainTexture, director->bgTexture[static_cast<size_t>(c.background)]) << c.mode;
        EXPECT_FALSE(director->snow->emit) << c.mode;
        for (auto* toggle : engine->FindObjectsOfType<XmasEnvToggle>())
            EXPECT_NE(toggle->GetComponent<ll::MeshRenderer>()->material()->mainTexture, toggle->XmasTexture);
    }
}

// A level file that cannot be played logs one line naming the file and the line, and the game goes
// back to the level selection (the mode selection in the pre-school mode).
TEST_F(GameplayTest, ABadLevelFileReturnsToTheLevelSelection) {
    struct Case {
        const char* text;  // nullptr: no file at all
        const char* logged;
    };
    for (const Case& c : {Case{nullptr, "level file Level/Mode1_Level2: missing"},
                          Case{"0,Cat\n\n0,Dog", "level file Level/Mode1_Level2 line 2: empty line"},
                          Case{"x,Cat", "level file Level/Mode1_Level2 line 1: word mode 'x' is not a number"},
                          Case{"0,Cat\n0,Dog\n1,", "level file Level/Mode1_Level2 line 3: empty word"}}) {
        if (c.text) UseLevels({{"Mode1_Level2", c.text}});
        else UseLevels({});
        // Opened before the level starts and anew for each case, so the counts below hold this
        // case's messages only.
        ll::ScopedLogCapture log;
        StartLevel(GameMode::First, 1);
        engine->RunFrames(3);
        // The general count proves that nothing else was logged about the file; the next one
        // proves that the single line has the right text.
        EXPECT_EQ(log.Count("level file"), 1u) << c.logged;
        EXPECT_EQ(log.Count(c.logged), 1u) << c.logged;
        EXPECT_EQ(engine->sceneName(), "LevelSelection") << c.logged;
        // The engine's scene and the game's own record of it must change together.
        EXPECT_EQ(gm().currentScene, Scene::LevelSelection);
    }
    // The pre-school mode has no level selection: back to the mode selection.
    UseLevels({{"Mode0_Level1", "0,Cat\n\n0,Dog"}});
    StartLevel(GameMode::PreSchool, 0);
    engine->RunFrames(3);
    EXPECT_EQ(engine->sceneName(), "ModeSelection");
    EXPECT_EQ(gm().currentScene, Scene::ModeSelection);
}

}  // namespace letterlanes::testing
