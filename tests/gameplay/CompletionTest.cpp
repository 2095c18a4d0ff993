#include "GameplayFixture.h"

#include "engine/core/particles/ParticleEmitter.h"
#include "touchkit/UIKit.h"

namespace letterlanes::testing {

TEST(Grade, SevenTenthsIsNotQuiteSevenTenths) {
    struct Case {
        int correct, wrong, grade;
    };
    for (const Case& c : {Case{10, 0, 3}, Case{7, 3, 2}, Case{71, 29, 3}, Case{2, 3, 2}, Case{1, 2, 1}, Case{0, 5, 1}})
        EXPECT_EQ(GameManagerController::GradeFor(c.correct, c.wrong), c.grade) << c.correct << "/" << c.wrong;
}

class CompletionTest : public GameplayTest {
protected:
    // Collects every letter of the current word by hand, one each frame.
    void CollectWord() {
        if (director->_nCurrentWordIndex < 0) engine->Step();
        const int word = director->_nCurrentWordIndex;
        while (director->_nCurrentWordIndex == word &&
               director->_nCurrentLetterIndex < static_cast<int>(director->words[static_cast<size_t>(word)].size())) {
            engine->Step();
            if (ll::GameObject* letter = director->_currentLetterObject.get()) director->GetLetter(letter);
        }
    }
    std::vector<ll::ParticleEmitter*> Fireworks() const {
        std::vector<ll::ParticleEmitter*> out;
        for (auto* e : engine->FindObjectsOfType<ll::ParticleEmitter>())
            if (e->gameObject().name().find("Firework") != std::string::npos) out.push_back(e);
        return out;
    }
};

TEST_F(CompletionTest, AFinishedWordShowsItsCardThenCountsThenStartsTheNextWord) {
    UseLevels({{"Mode1_Level2", "0,Go\n0,Cat"}});
    StartLevel(0, 1);
    CollectWord();
    const double done = Now();
    ASSERT_TRUE(RunUntil([&] { return director->flashCard->activeSelf(); }, 2));
    EXPECT_NEAR(Now() - done, 0.75, 1.5 / 60);
    auto* text = director->flashCardText->GetComponent<ll::GUIText>();
    EXPECT_EQ(text->text, "Go");
    EXPECT_EQ(director->flashCard->transform().localScale, ll::Vec3(0.5f, 0.75f, 1));
    EXPECT_FALSE(director->panel->activeSelf());
    RunUntil([&] { return Now() - done >= 0.75 + 3.5 - 1e-6; }, 5);  // halfway through the fly-away
    EXPECT_NEAR(director->flashCard->transform().localScale.x, 0.25f, 0.02f);
    EXPECT_NEAR(text->color.a, 0.0f, 1e-6);
    EXPECT_EQ(director->_nCounter, 0);
    ASSERT_TRUE(RunUntil([&] { return director->_nCounter == 1; }, 1));
    EXPECT_NEAR(Now() - done, 0.75 + 3.8, 1.5 / 60);
    EXPECT_EQ(director->counter->text, "1");
    ASSERT_TRUE(RunUntil([&] { return director->_nCurrentWordIndex == 1; }, 1));
    EXPECT_NEAR(Now() - done, 0.75 + 4, 1.5 / 60);
    EXPECT_FALSE(director->flashCard->activeSelf());
    EXPECT_TRUE(director->carCamera->enabled());
    EXPECT_TRUE(car->bCanControl);
}

// A card scene without its card reference still finishes its words, with one log line; a word
// without a picture is logged with the picture's path.
TEST_F(CompletionTest, AMissingCardOrPictureIsLoggedAndTheWordsGoOn) {
    UseLevels({{"Mode1_Level2", "0,Cat\n0,Qzx\n0,Cat"}});
    for (const bool withCard : {false, true}) {
        StartLevel(0, 1);
        if (!withCard) director->flashCard = nullptr;
        ll::ScopedLogCapture log;
        for (int word = 0; word < 2; ++word) {
            CollectWord();
            ASSERT_TRUE(RunUntil([&] { return director->_nCurrentWordIndex == word + 1; }, 6)) << word;
        }
        EXPECT_EQ(director->_nCounter, 2);
        EXPECT_EQ(log.Count("sets no flashCard"), withCard ? 0u : 1u);
        if (withCard) {
            EXPECT_EQ(log.Count("Texture not found!"), 1u);
            EXPECT_EQ(log.Count("Texture not found! Images/Cards/qzx"), 1u);
        }
    }
}

// Three firework points: fireworks at 0, 0.5 and 1 s after the level end, the request at 1.5 s and
// the level-complete scene 2 s after that; the grade is set before the first firework.
TEST_F(CompletionTest, TheLevelEndsWithAGradeFireworksAndTheLevelCompleteScene) {
    UseLevels({{"Mode1_Level2", "0,Go"}});
    StartLevel(0, 1);
    ll::GameObject* decoy = ll::GameObject::Create("Decoy");
    engine->Step();
    director->GetLetter(decoy);  // one wrong pick: 2 of 3 right is below seven tenths
    CollectWord();
    ASSERT_EQ(director->fireworkPos.size(), 3u);
    ASSERT_TRUE(RunUntil([&] { return director->_nCurrentWordIndex == 1; }, 6));
    const double end = Now();
    EXPECT_EQ(gm().nGrade, 2);
    std::vector<double> times;
    size_t seen = 0;
    for (; seen < Fireworks().size(); ++seen) times.push_back(0);  // made in the frame the level ended
    RunUntil([&] {
        const size_t n = Fireworks().size();
        for (; seen < n; ++seen) times.push_back(Now() - end);
        return gm().currentScene == Scene::LevelComplete;
    }, 3);
    const double requested = Now() - end;
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 0.0, 1e-6);
    EXPECT_NEAR(times[1], 0.5, 1.5 / 60);
    EXPECT_NEAR(times[2], 1.0, 1.5 / 60);
    EXPECT_NEAR(requested, 1.5, 1.5 / 60);
    for (ll::ParticleEmitter* f : Fireworks()) {
        const auto& keys = f->colorAnimation;
        ASSERT_EQ(keys.size(), 5u);
        bool fromList = false;  // the last colour of the list is never drawn when there are several
        for (size_t c = 0; c + 1 < director->fireworkColor.size(); ++c) {
            const ll::Color& pick = director->fireworkColor[c];
            fromList |= keys[0].r == pick.r && keys[0].g == pick.g && keys[0].b == pick.b;
        }
        EXPECT_TRUE(fromList);
        EXPECT_EQ(keys[4].a, 0.0f);  // each key keeps its own alpha
    }
    EXPECT_EQ(engine->sceneName(), "Gameplay");
    ASSERT_TRUE(RunUntil([&] { return engine->sceneName() == "LevelComplete"; }, 3));
    EXPECT_NEAR(Now() - end, 3.5, 1.5 / 60);
}

TEST_F(CompletionTest, ThePreSchoolLevelEndsAtTheModeSelectionWithoutAGrade) {
    UseLevels({{"Mode0_Level1", "0,Hi"}});
    StartLevel(-1, 0);
    gm().nGrade = 0;
    engine->Step();
    ASSERT_TRUE(director->_bShowInstruction);
    ASSERT_TRUE(RunUntil([&] { return director->_nCurrentWordIndex == 0; }, 25));
    CollectWord();
    ASSERT_TRUE(RunUntil([&] { return gm().currentScene == Scene::ModeSelection; }, 8));
    EXPECT_EQ(gm().nGrade, 0);
    ASSERT_TRUE(RunUntil([&] { return engine->sceneName() == "ModeSelection"; }, 3));
}

TEST_F(CompletionTest, AMemoryWordIsSpokenAtHalfASecondAndAgainOnItsCard) {
    UseLevels({{"Mode1_Level2", "2,Sun\n0,Cat"}});
    StartLevel(0, 1);
    engine->Step();
    const double start = Now();
    auto* audio = engine->recordingAudio();
    ASSERT_NE(audio, nullptr);
    RunUntil([&] { return !PlayedAt("Voice/sun").empty(); }, 1);
    EXPECT_NEAR(Now() - start, 0.5, 1.5 / 60);
    // The preview: shown for the first 3.5 s, then it moves to its corner and may be tapped.
    EXPECT_FALSE(director->bCanPlayPreviewVoice);
    RunUntil([&] { return Now() - start >= 3.5 + 2.1; }, 5);
    EXPECT_TRUE(director->bCanPlayPreviewVoice);
    const ll::Vec3 corner = director->flashCardPreviewContainer->transform().localPosition;
    EXPECT_NEAR(corner.x, 0.075f, 1e-4f);
    EXPECT_NEAR(corner.y, -49.15f, 1e-3f);
    // A tap on the preview says the word again; a tap elsewhere does not.
    const auto rect = UIKit::GetScreenRectFromObject(*director->flashCardPreview);
    UITouch tap;
    tap.phase = ll::TouchPhase::Ended;
    tap.position = ll::Vec2(rect.x + rect.width / 2, rect.y + rect.height / 2);
    director->OnTouchEnded(tap);
    tap.position = ll::Vec2(rect.x - 5, rect.y - 5);
    director->OnTouchEnded(tap);
    engine->Step();
    EXPECT_EQ(PlayedAt("Voice/sun").size(), 2u);
    // Collected, each letter says itself as a one-shot; the card says the word once more.
    CollectWord();
    engine->Step();
    for (const char* voice : {"Voice/s", "Voice/u", "Voice/n"}) EXPECT_EQ(PlayedAt(voice).size(), 1u) << voice;
    RunUntil([&] { return director->flashCard->activeSelf(); }, 2);
    engine->Step();
    EXPECT_EQ(PlayedAt("Voice/sun").size(), 3u);
}

}  // namespace letterlanes::testing
