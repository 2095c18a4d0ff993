#include "GameplayFixture.h"

#include <set>

#include "engine/core/physics/Collider.h"

namespace letterlanes::testing {

namespace {

// Lane of a letter from its sideways tilt (-9, -4.5, 0, 4.5, 9 degrees).
int LaneOf(const LetterController& letter) {
    float z = letter.transform().eulerAngles().z;
    if (z > 180) z -= 360;
    return static_cast<int>(std::lround(z / 4.5f)) + 2;
}

}  // namespace

class LettersTest : public GameplayTest {
protected:
    // Starts a level of one mode-0-or-later level file with the car unable to touch anything.
    void StartWithoutContact(const std::string& text, uint64_t seed = 1) {
        UseLevels({{"Mode1_Level2", text}});
        StartLevel(GameMode::First, 1, seed);
        car->moveObject->GetComponent<ll::BoxCollider>()->SetEnabled(false);
    }
    // Letters made since the last call, in order of creation.
    std::vector<LetterController*> NewLetters() {
        std::vector<LetterController*> fresh;
        for (LetterController* l : RoadLetters())
            if (seen.insert(l->gameObject().id()).second) fresh.push_back(l);
        return fresh;
    }
    std::set<uint64_t> seen;
};

TEST_F(LettersTest, ASingleLetterWordHasOneLetterOnTheRoadMadeAgainWhenMissed) {
    StartWithoutContact("0,Cat");
    engine->Step();
    auto first = NewLetters();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->letter, "C");
    EXPECT_NEAR(GameManagerController::RoadAngle(first[0]->gameObject()), 315, 1.0);
    std::set<int> lanes;
    for (int pass = 0; pass < 8; ++pass) {
        int made = 0;
        ASSERT_TRUE(RunUntil(
            [&] {
                EXPECT_LE(RoadLetters().size(), 1u);
                for (LetterController* l : NewLetters()) {
                    EXPECT_EQ(l->letter, "C");
                    lanes.insert(LaneOf(*l));
                    ++made;
                }
                return made > 0;
            },
            5));
    }
    // A missed letter counts as wrong and the next letter is still the first of the word.
    EXPECT_EQ(director->_nTotalWrongLetter, 8);
    EXPECT_EQ(director->_nCurrentLetterIndex, 0);
    EXPECT_GE(lanes.size(), 3u);
    for (int lane : lanes) EXPECT_TRUE(lane >= 0 && lane <= 4) << lane;
}

TEST_F(LettersTest, ARowOfThreeHasTheLetterInAnEvenLaneAndTwoDifferentDecoys) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        StartWithoutContact("1,Dog\n0,Cat\n0,Axe", seed);
        seen.clear();
        engine->Step();
        EXPECT_TRUE(NewLetters().empty());  // the row comes 0.2 s later
        for (int row = 0; row < 4; ++row) {
            std::vector<LetterController*> made;
            ASSERT_TRUE(RunUntil(
                [&] {
                    for (LetterController* l : NewLetters()) made.push_back(l);
                    return !made.empty();
                },
                5));
            ASSERT_EQ(made.size(), 3u);
            std::map<int, std::string> byLane;
            for (LetterController* l : made) byLane[LaneOf(*l)] = l->letter;
            ASSERT_EQ(byLane.size(), 3u);
            EXPECT_TRUE(byLane.count(0) && byLane.count(2) && byLane.count(4));
            const LetterController* correct = director->_currentLetterObject->GetComponent<LetterController>();
            EXPECT_EQ(correct->letter, "D");
            EXPECT_EQ(LaneOf(*correct), director->nCorrectPosIndex);
            std::set<std::string> letters;
            for (const auto& [lane, letter] : byLane) {
                letters.insert(letter);
                EXPECT_TRUE(letter[0] >= 'A' && letter[0] <= 'Z');
            }
            EXPECT_EQ(letters.size(), 3u) << "seed " << seed;
        }
    }
}

TEST_F(LettersTest, AMemoryWordWaitsThenSpawnsEveryFortyDegreesWithDecoysOutsideTheWord) {
    StartWithoutContact("2,Sun\n0,Cat\n0,Pig");
    engine->Step();
    const double start = Now();
    EXPECT_EQ(director->wordGUIText->text, "sun");
    RunUntil([&] { return Now() - start >= 3.45; }, 5);
    EXPECT_TRUE(RoadLetters().empty());
    double lastSpawn = -1;
    float lastDistance = 0;
    int correct = 0, decoys = 0;
    RunUntil(
        [&] {
            for (LetterController* l : NewLetters()) {
                const double t = Now() - start;
                EXPECT_GE(t, 3.5 - 1e-6);
                if (lastSpawn >= 0) {
                    EXPECT_GE(car->curDistance - lastDistance, 40 - 1e-3);
                }
                lastSpawn = t;
                lastDistance = car->curDistance;
                if (director->_currentLetterObject.get() == &l->gameObject()) {
                    EXPECT_EQ(l->letter, "S");
                    ++correct;
                } else {
                    EXPECT_EQ(std::string("SUN").find(l->letter), std::string::npos) << l->letter;
                    ++decoys;
                }
            }
            return false;
        },
        40);
    EXPECT_GT(correct, 3);
    EXPECT_GT(decoys, 3);
    EXPECT_EQ(director->wordGUIText->text, "___");  // masked after 3.5 s
}

// The step 3.5 s after a memory word's start masks it whatever the game time of the start and the
// frame rate. Words are started every 4 s from 4.75 s; compared in single precision, the ones
// started at 4.75 s and 12.75 s stayed readable at 60 frames a second; at 50 the frames' sum falls
// a hair short of 3.5 s at the step.
TEST_F(LettersTest, AMemoryWordIsMaskedAtItsThreeAndAHalfSecondsWheneverItStarts) {
    std::string level;
    for (int i = 0; i < 12; ++i) level += "2,Sun\n";
    for (const int fps : {60, 50}) {
        fixedStep = 1.0f / static_cast<float>(fps);
        StartWithoutContact(level);
        for (int k = 0; k < 8; ++k) {
            const double start = 4.75 + 4.0 * k;
            RunUntil([&] { return Now() >= start - 1e-6; }, 10);
            director->GotoNextWord();
            EXPECT_EQ(director->wordGUIText->text, "sun");
            RunUntil([&] { return Now() >= start + 3.5 - 1e-6; }, 10);
            EXPECT_EQ(director->wordGUIText->text, "___") << "word started at " << start << " s, " << fps << " fps";
        }
    }
}

TEST_F(LettersTest, ASpaceIsSkippedWithoutALetterAndShownAsASpace) {
    StartWithoutContact("2,Ice Cream\n0,I C");
    engine->Step();
    RunUntil([&] { return Now() >= 3.6; }, 5);
    EXPECT_EQ(director->wordGUIText->text, "___ _____");
    // Second word: pick the I by hand, then only the C comes.
    director->DestroyAllLetter(true);
    director->_currentLetterObject = nullptr;
    director->lettercreated = false;
    director->_nCurrentWordIndex = 0;
    director->GotoNextWord();
    engine->Step();
    auto letters = NewLetters();
    ASSERT_FALSE(letters.empty());
    ASSERT_EQ(letters.back()->letter, "I");
    EXPECT_TRUE(director->GetLetter(&letters.back()->gameObject()));
    EXPECT_EQ(director->wordGUIText->text, "I c");
    engine->Step();
    EXPECT_EQ(director->_nCurrentLetterIndex, 2);  // the space is stepped over in this frame
    EXPECT_TRUE(NewLetters().empty());
    engine->Step();
    letters = NewLetters();
    ASSERT_EQ(letters.size(), 1u);
    EXPECT_EQ(letters[0]->letter, "C");
}

TEST_F(LettersTest, SixWrongPicksRestartAMemoryWordAndFiveDoNot) {
    for (int wrong : {5, 6}) {
        StartWithoutContact("0,Cat\n2,Sun\n0,Pig");
        engine->Step();
        director->_nCurrentWordIndex = 0;
        director->GotoNextWord();  // the memory word, index 1
        ll::GameObject* decoy = ll::GameObject::Create("Decoy");
        for (int i = 0; i < wrong; ++i) EXPECT_FALSE(director->GetLetter(decoy));
        EXPECT_EQ(director->_nTotalWrongLetter, wrong);
        const double at = Now();
        if (wrong == 5) {
            EXPECT_EQ(director->_nCurrentWordIndex, 1);
            EXPECT_FALSE(director->IsInvoking("GotoNextWord"));
            continue;
        }
        EXPECT_EQ(director->_nCurrentWordIndex, 0);
        EXPECT_EQ(director->_nCurrentLetterIndex, 3);  // nothing is made until the restart
        ASSERT_TRUE(RunUntil([&] { return director->_nCurrentWordIndex == 1; }, 5));
        EXPECT_NEAR(Now() - at, 2.5, 1.5 / 60);
        size_t restartClips = 0;
        for (int n = 1; n <= 4; ++n) restartClips += PlayedAt("Sfx/startover" + std::to_string(n)).size();
        EXPECT_EQ(restartClips, 1u);
        EXPECT_EQ(director->_nCurrentLetterIndex, 0);
        EXPECT_EQ(director->_nCurrentLetterWrongCount, 0);
    }
    // In the other word modes wrong picks only count.
    StartWithoutContact("1,Dog\n0,Cat");
    engine->Step();
    ll::GameObject* decoy = ll::GameObject::Create("Decoy");
    for (int i = 0; i < 8; ++i) director->GetLetter(decoy);
    EXPECT_EQ(director->_nCurrentWordIndex, 0);
    EXPECT_FALSE(director->IsInvoking("GotoNextWord"));
}

TEST_F(LettersTest, TheLastLetterFadesTheRoadAndCallsTheCardInThreeQuartersOfASecond) {
    StartWithoutContact("1,Go\n0,Cat");
    engine->Step();
    RunUntil([&] { return RoadLetters().size() == 3; }, 1);
    director->GetLetter(director->_currentLetterObject.get());
    RunUntil([&] { return RoadLetters().size() >= 5; }, 1);  // the first row's decoys and the next row
    const double picked = Now();
    ASSERT_TRUE(director->GetLetter(director->_currentLetterObject.get()));
    EXPECT_TRUE(director->IsInvoking("ChangeToStoryCamera"));
    for (LetterController* l : RoadLetters()) {
        auto* collider = l->GetComponent<ll::Collider>();
        EXPECT_TRUE(!collider || !collider->enabled());
    }
    engine->RunFrames(20);
    EXPECT_TRUE(RoadLetters().empty());  // every letter faded and gone after 0.25 s
    ASSERT_TRUE(RunUntil([&] { return director->storyCamera->enabled(); }, 2));
    EXPECT_NEAR(Now() - picked, 0.75, 1.5 / 60);
    EXPECT_FALSE(car->bCanControl);
    EXPECT_FALSE(director->carCamera->enabled());
}

}  // namespace letterlanes::testing

namespace letterlanes::testing {

// While paused the road stands still: a letter just made at 315 degrees stays on the road and is
// not counted as missed, however long the pause lasts.
TEST_F(LettersTest, ALetterOnAStoppedRoadIsNotMissed) {
    StartWithoutContact("0,Cat");
    car->ShowPauseMenu(false);
    engine->RunFrames(180);
    EXPECT_EQ(RoadLetters().size(), 1u);
    EXPECT_EQ(director->_nTotalWrongLetter, 0);
}

}  // namespace letterlanes::testing
