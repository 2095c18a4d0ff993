// The child player on the real gameplay scene, with the scene's real meshes loaded (its sight test
// meets the rays with their triangles): the grades it earns on a few levels hold, so that a change
// to the camera, the scene or the steering cannot quietly make the game unplayable by sight.
#include "GameplayFixture.h"
#include "engine/core/Log.h"
#include "engine/core/physics/Collider.h"
#include "engine/desktop/Desktop.h"
#include "gameplay/autoplay/ChildBot.h"

namespace letterlanes::testing {

class ChildPlayerTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        ll::desktop::InstallLoaders();
    }
    void TearDown() override {
        SetGameplayChildPlayer(std::nullopt);
        GameplayTest::TearDown();
    }
    // Plays one level to its end with the child player; the grade it earned.
    int Grade(GameMode mode, int level, ChildPlayer child) {
        SetGameplayAutoplay(true);
        SetGameplayChildPlayer(child);
        StartLevel(mode, level);
        if (::testing::Test::HasFatalFailure()) return 0;
        engine->Step();
        EXPECT_NE(director->GetComponent<ChildBot>(), nullptr);
        if (!RunUntil([&] { return gm().currentScene == Scene::LevelComplete; }, 600)) return 0;
        return gm().nGrade;
    }
};

// Levels of single letters and of rows of three with their instructions, and the memory words of
// mode 3: 3 stars at a young child's 0.8 s with the keys and with a finger. A slow reaction (1.2 s)
// costs a star on a level of rows (letters in an outer lane come into reach too late from the other
// side), which shows the player is held to what it sees and when.
TEST_F(ChildPlayerTest, EarnsTheBestGradeAtAYoungChildsReactionWithKeysAndFingers) {
    struct Case {
        GameMode mode;
        int level;
        ChildPlayer child;
        int grade;
    };
    using enum GameMode;
    const Case cases[] = {
        {First, 0, {0.8f, ChildPlayer::Hand::Keys}, 3},  {First, 5, {0.8f, ChildPlayer::Hand::Keys}, 3},
        {Second, 4, {0.8f, ChildPlayer::Hand::Keys}, 3}, {Second, 4, {0.8f, ChildPlayer::Hand::Touch}, 3},
        {Fourth, 2, {0.8f, ChildPlayer::Hand::Keys}, 3}, {Second, 4, {0.8f, ChildPlayer::Hand::Tilt}, 3},
        {Second, 4, {1.2f, ChildPlayer::Hand::Keys}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " level " << c.level + 1 << " reaction "
                                          << c.child.reaction << " hand " << static_cast<int>(c.child.hand));
        EXPECT_EQ(Grade(c.mode, c.level, c.child), c.grade);
    }
}

// What the word display shows decides the next letter: the first one not yet in capitals, spaces
// skipped, a masked memory word read from what was shown before the mask.
TEST(ChildPlayerReading, TheNextLetterIsTheFirstSmallOneOnTheDisplay) {
    struct Case {
        const char* display;
        const char* remembered;
        char next;
    };
    for (const Case& c :
         {Case{"cat", "", 'C'}, Case{"CAt", "", 'T'}, Case{"CAT", "", 0}, Case{"", "", 0}, Case{"ICE cream", "", 'C'},
          Case{"A__", "ant", 'N'}, Case{"ICE _____", "ice cream", 'C'}, Case{"__", "", 0}})
        EXPECT_EQ(ChildBot::NextLetter(c.display, c.remembered), c.next) << c.display << " / " << c.remembered;
}

// A wall in front of the driving camera hides the whole road: the child player sees no letter, and
// after 30 s it says which letter it has not seen instead of waiting silently. (The bus's box is
// taken away, so that it collects no letter by chance, which would move the word on.)
TEST_F(ChildPlayerTest, ALetterThatCannotBeSeenIsReportedAndNotCollected) {
    UseLevels({{"Mode1_Level2", "0,Cat"}});
    SetGameplayAutoplay(true);
    SetGameplayChildPlayer(ChildPlayer{});
    StartLevel(GameMode::First, 1);
    engine->Step();
    engine->Destroy(car->moveObject->GetComponent<ll::BoxCollider>());
    ll::GameObject* wall = engine->CreateObject("Wall");
    wall->AddComponent<ll::MeshFilter>()->primitive = "Cube";
    wall->AddComponent<ll::MeshRenderer>();
    const ll::Transform& eye = director->carCamera->transform();
    wall->transform().SetPosition(eye.position() + eye.forward() * 0.5f);
    wall->transform().SetRotation(eye.rotation());
    wall->transform().localScale = ll::Vec3(3, 3, 0.05f);
    ll::ScopedLogCapture log;
    ASSERT_TRUE(RunUntil([&] { return log.Count("child player: has not seen the letter C for 30 s") > 0; }, 40));
    EXPECT_EQ(director->_nTotalCorrectLetter, 0);
    EXPECT_EQ(log.Count("child player: letter"), 0u) << "no letter was seen";
}

}  // namespace letterlanes::testing
