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
    StartLevel(GameMode::First, 1);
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
        StartLevel(GameMode::First, 1);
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
    StartLevel(GameMode::First, 1);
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
    RunUntil(
        [&] {
            const size_t n = Fireworks().size();
            for (; seen < n; ++seen) times.push_back(Now() - end);
            return gm().currentScene == Scene::LevelComplete;
        },
        3);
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
    StartLevel(GameMode::PreSchool, 0);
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
    StartLevel(GameMode::First, 1);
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

namespace letterlanes::testing {

// Flashes in a light signal sampled over time: a flash is a rise followed by a fall, each by at
// least a tenth of the level it started from (changes below a fiftieth of the signal's peak do not
// count), however fast or slow. Returns the time each flash began.
std::vector<double> Flashes(const std::vector<std::pair<double, double>>& light) {
    double peak = 0;
    for (const auto& s : light) peak = std::max(peak, s.second);
    std::vector<double> flashes;
    bool rising = true;  // looking for a rise from `low`, else for a fall from `high`
    double low = light.empty() ? 0 : light.front().second, high = low, lowAt = 0;
    for (const auto& [t, v] : light) {
        if (rising) {
            if (v < low) low = v, lowAt = t;
            if (v - low >= std::max(0.1 * std::max(low, v), 0.02 * peak))
                rising = false, high = v, flashes.push_back(lowAt);
        } else {
            high = std::max(high, v);
            if (high - v >= std::max(0.1 * high, 0.02 * peak)) rising = true, low = v, lowAt = t;
        }
    }
    return flashes;
}

// Abrupt changes: from one sample to the next, up or down by a tenth of the larger (again not
// counting changes below a fiftieth of the peak), as when a burst goes off on top of the last one.
std::vector<double> Jumps(const std::vector<std::pair<double, double>>& light) {
    double peak = 0;
    for (const auto& s : light) peak = std::max(peak, s.second);
    std::vector<double> jumps;
    for (size_t i = 1; i < light.size(); ++i) {
        const double a = light[i - 1].second, b = light[i].second;
        if (std::fabs(b - a) >= std::max(0.1 * std::max(a, b), 0.02 * peak)) jumps.push_back(light[i].first);
    }
    return jumps;
}

size_t MostInAnySecond(const std::vector<double>& times) {
    size_t most = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        size_t n = 0;
        for (size_t j = i; j < times.size() && times[j] < times[i] + 1.0; ++j) ++n;
        most = std::max(most, n);
    }
    return most;
}

TEST(FlashCount, CountsBlinksSmoothOrAbruptAndStepsButNotSlowDrift) {
    auto signal = [](auto f) {
        std::vector<std::pair<double, double>> s;
        for (int i = 0; i <= 120; ++i) s.emplace_back(i / 60.0, f(i / 60.0));
        return s;
    };
    EXPECT_EQ(MostInAnySecond(Flashes(signal([](double t) { return 1 - std::cos(2 * M_PI * 5 * t); }))), 5u);
    EXPECT_EQ(MostInAnySecond(Flashes(signal([](double t) { return std::fmod(t, 0.25) < 0.15 ? 0.2 : 1.0; }))), 4u);
    EXPECT_EQ(Flashes(signal([](double t) { return 1 + 0.05 * std::sin(2 * M_PI * 5 * t); })).size(), 0u);
    EXPECT_EQ(Flashes(signal([](double t) { return 2 - t; })).size(), 0u);
    EXPECT_EQ(Jumps(signal([](double t) { return 2 - t; })).size(), 0u);
    // A staircase of bursts never falls, so it does not flash; each step is a jump.
    const auto stairs = signal([](double t) { return 1 + std::floor(t / 0.25); });
    EXPECT_EQ(Flashes(stairs).size(), 1u);
    EXPECT_EQ(MostInAnySecond(Jumps(stairs)), 4u);
}

// No flashing: the light the fireworks give, sampled every frame (each live spark's brightness
// times its area), flashes and jumps at most three times in any second. The figures are printed.
TEST_F(CompletionTest, TheFireworksFlashAtMostThreeTimesASecond) {
    UseLevels({{"Mode1_Level2", "0,Go"}});
    StartLevel(GameMode::First, 1);
    engine->Step();
    CollectWord();
    const size_t fireworks = director->fireworkPos.size();  // the director goes with its scene
    std::vector<std::pair<double, double>> light;           // game time, light
    auto sample = [&] {
        double sum = 0;
        for (ll::ParticleEmitter* f : Fireworks())
            for (const ll::Particle& p : f->particles())
                sum += p.color.a * (0.2126 * p.color.r + 0.7152 * p.color.g + 0.0722 * p.color.b) * p.size * p.size;
        light.emplace_back(Now(), sum);
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            sample();
            return director->_nCurrentWordIndex == 1;
        },
        6));
    RunUntil(
        [&] {
            sample();
            return engine->sceneName() == "LevelComplete";
        },
        5);
    const std::vector<double> flashes = Flashes(light), jumps = Jumps(light);
    EXPECT_GE(jumps.size(), fireworks) << "each firework goes off at once";
    std::printf("fireworks: %zu flashes, at most %zu in any second; %zu jumps, at most %zu in any second\n",
                flashes.size(), MostInAnySecond(flashes), jumps.size(), MostInAnySecond(jumps));
    EXPECT_LE(MostInAnySecond(flashes), 3u);
    EXPECT_LE(MostInAnySecond(jumps), 3u);
}

// A firework prefab that cannot be built is logged and the level still ends as usual.
TEST_F(CompletionTest, ABrokenFireworkIsLoggedAndTheLevelStillEnds) {
    UseLevels({{"Mode1_Level2", "0,Go"}});
    ReplaceAsset("Prefab/FireworkPrefab/Firework.prefab.json",
                 R"({"name": "Firework", "components": [{"type": "NoSuchEmitter"}]})");
    StartLevel(GameMode::First, 1);
    ll::ScopedLogCapture log;
    CollectWord();
    ASSERT_TRUE(RunUntil([&] { return engine->sceneName() == "LevelComplete"; }, 12));
    EXPECT_TRUE(Fireworks().empty());
    EXPECT_EQ(log.Count("cannot instantiate prefab"), 3u);  // one for each firework
}

}  // namespace letterlanes::testing
