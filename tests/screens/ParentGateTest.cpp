// The parental gate on the title scene: its question, its answer, its timing and how it keeps
// the panel's taps away from the screen behind it.
#include <regex>

#include "ScreenFixture.h"
#include "screens/TitleViewController.h"

namespace letterlanes::testing {
namespace {

// Tests get the gate through the title controller, so both pointers belong to the loaded title
// scene and are of use only while it stays loaded.
class ParentGateTest : public ScreenTest {
protected:
    void SetUp() override {
        Open(Scene::Title);
        title = Screen<TitleViewController>();
        ASSERT_NE(title, nullptr);
        gate = title->parentGate;
        ASSERT_NE(gate, nullptr);
    }
    // The callback keeps the pointer, so the vector must outlive the open gate. Each verdict adds
    // one entry, so comparing the whole vector checks both the verdict and that it came once.
    void OpenWith(std::vector<bool>* results) {
        gate->OpenParentGate([results](bool ok) { results->push_back(ok); });
        engine.Step();
    }
    TitleViewController* title = nullptr;
    ParentGate* gate = nullptr;
};

TEST_F(ParentGateTest, TheQuestionSpellsThreeDigitsAndTheAnswerIsThoseDigits) {
    const std::regex word("(ZERO|ONE|TWO|THREE|FOUR|FIVE|SIX|SEVEN|EIGHT|NINE)");
    const std::regex shape("[A-Z]+, [A-Z]+, [A-Z]+");
    bool zeroFirst = false;
    // The questions are random. If first digits are drawn evenly, 60 draws all miss a leading 0
    // with a chance of 0.9^60, about 1 in 560.
    for (int i = 0; i < 60; ++i) {
        gate->CreateQuestion();
        const std::string q = gate->question();
        ASSERT_TRUE(std::regex_match(q, shape)) << q;
        ASSERT_EQ(gate->Answer.size(), 3u);
        std::string spelled;
        // An answer of "407" picks entries 4, 0 and 7, each followed by ", "; the comparison below
        // cuts the last two characters.
        for (char d : gate->Answer) spelled += std::string(ParentGate::NumberTexts[static_cast<size_t>(d - '0')]) + ", ";
        EXPECT_EQ(spelled.substr(0, spelled.size() - 2), q);
        EXPECT_EQ(gate->QuestionText->text, q);
        zeroFirst = zeroFirst || gate->Answer[0] == '0';
    }
    EXPECT_TRUE(zeroFirst) << "an answer may begin with 0";
}

TEST_F(ParentGateTest, ThreeTypedDigitsJudgeOnceAndLaterDigitsChangeNothing) {
    std::vector<bool> results;
    OpenWith(&results);
    EXPECT_TRUE(ParentGate::GateOpened());
    EXPECT_TRUE(gate->ParentGateGameObject->activeSelf());
    Type(*gate, gate->Answer.substr(0, 2));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(gate->AnswerInputText->text, gate->Answer.substr(0, 2));
    Type(*gate, gate->Answer.substr(2));
    // This fourth digit comes after the verdict, and the single entry in results shows it is not
    // judged again.
    Type(*gate, "5");
    EXPECT_EQ(results, std::vector<bool>{true});

    // A wrong answer is judged false, and a second request while open is dropped.
    RunFor(2);
    std::vector<bool> second;
    // The wait above outlasts the gate's hold; without it this request would be dropped like the
    // one below.
    OpenWith(&second);
    std::vector<bool> dropped;
    gate->OpenParentGate([&](bool ok) { dropped.push_back(ok); });
    const std::string wrong = gate->Answer == "000" ? "111" : "000";
    Type(*gate, wrong);
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_TRUE(dropped.empty());
}

// Every digit counts: an answer wrong in any one place is wrong.
TEST_F(ParentGateTest, AnAnswerWrongInAnyOneDigitIsWrong) {
    for (size_t place = 0; place < 3; ++place) {
        SCOPED_TRACE(place);
        std::vector<bool> results;
        OpenWith(&results);
        std::string answer = gate->Answer;
        // 9 wraps to 0 so that the changed character stays a digit: at place 1, "394" becomes
        // "304".
        answer[place] = answer[place] == '9' ? '0' : static_cast<char>(answer[place] + 1);
        Type(*gate, answer);
        EXPECT_EQ(results, std::vector<bool>{false});
        RunFor(2);
        ASSERT_FALSE(ParentGate::GateOpened());
    }
}

// A press that begins on a key and ends off it (the finger slid away) types nothing.
TEST_F(ParentGateTest, APressThatSlidesOffItsKeyTypesNothing) {
    std::vector<bool> results;
    OpenWith(&results);
    const ll::Vec2 key = Centre(*gate->keys[gate->Answer[0] - '0']);
    const ll::Vec2 off = Centre(*gate->ParentGateGameObject) + ll::Vec2(0, 2000);
    engine.input().FeedTouch(0, ll::TouchPhase::Began, key);
    engine.Step();
    engine.input().FeedTouch(0, ll::TouchPhase::Moved, off);
    engine.Step();
    engine.input().FeedTouch(0, ll::TouchPhase::Ended, off);
    engine.Step();
    EXPECT_TRUE(gate->typed().empty());
    // The right answer passing also shows that no stray digit was kept, since one would shift the
    // three that are judged.
    Type(*gate, gate->Answer);
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(ParentGateTest, ScreensStayBlockedForOneAndAHalfSecondsAfterTheThirdDigit) {
    std::vector<bool> results;
    OpenWith(&results);
    Type(*gate, gate->Answer);
    const double judged = engine.time();
    RunFor(1.05);
    EXPECT_FALSE(gate->ParentGateGameObject->activeSelf()) << "the panel closes after 1 s";
    EXPECT_TRUE(ParentGate::GateOpened());
    // Taps and steps use engine time too, so each wait is what remains since the verdict: after
    // about 1.05 s, roughly 0.15 s more. Checks at 1.2 s and 1.6 s lie on either side of the 1.5 s
    // release.
    RunFor(1.2 - (engine.time() - judged));
    Tap(title->startButton);
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::Title) << "a tap 1.2 s after the third digit is ignored";
    RunFor(1.6 - (engine.time() - judged));
    EXPECT_FALSE(ParentGate::GateOpened());
    // The same tap now changes scene, so the earlier one failed because of the gate and not
    // because it missed the button.
    Tap(title->startButton);
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::Garage);
}

TEST_F(ParentGateTest, APanelTapNeverReachesTheScreenBehindIt) {
    std::vector<bool> results;
    OpenWith(&results);
    Type(*gate, gate->Answer);
    // A press that began on the panel and ends after the gate let go still belongs to the panel:
    // over empty title space it would otherwise make the car honk.
    const int hornsBefore = PlayedCount("Sfx/horn");
    const ll::Vec2 key = Centre(*gate->keys[1]);
    engine.input().FeedTouch(0, ll::TouchPhase::Began, key);
    engine.Step();
    // The finger stays down while the panel closes and the gate lets go, so only the release of
    // the touch comes afterwards.
    RunFor(2);
    ASSERT_FALSE(ParentGate::GateOpened());
    engine.input().FeedTouch(0, ll::TouchPhase::Ended, key);
    engine.Step();
    EXPECT_EQ(PlayedCount("Sfx/horn"), hornsBefore);
    TapAt(key);
    EXPECT_EQ(PlayedCount("Sfx/horn"), hornsBefore + 1) << "the same place honks once the panel is gone";
}

TEST_F(ParentGateTest, TheTapThatOpensTheGateTypesNoDigit) {
    const ll::Vec2 key = Centre(*gate->keys[5]);
    engine.input().FeedTouch(0, ll::TouchPhase::Began, key);
    engine.Step();
    // Opened directly and not through OpenWith, so no frame passes between the opening and the end
    // of the touch.
    gate->OpenParentGate([](bool) {});
    engine.input().FeedTouch(0, ll::TouchPhase::Ended, key);
    engine.Step();
    EXPECT_TRUE(gate->typed().empty());
    TapAt(key);
    EXPECT_EQ(gate->typed(), "5");
}

TEST_F(ParentGateTest, DigitsIntoAClosedGateChangeNothing) {
    // The handlers are called directly, without touches. Three digits would be enough for a
    // verdict if a closed gate took them.
    gate->EnterAnswer4();
    gate->EnterAnswer1();
    gate->EnterAnswer9();
    EXPECT_TRUE(gate->typed().empty());
    EXPECT_FALSE(ParentGate::GateOpened());
}

TEST_F(ParentGateTest, AGateThatUnloadsWithItsSceneLetsGo) {
    std::vector<bool> results;
    OpenWith(&results);
    GlobalManager::Main().LoadLevel(Scene::ModeSelection, 0);
    engine.Step();
    ASSERT_EQ(engine.sceneName(), "ModeSelection");
    // GateOpened is static, so it can still be asked once the title scene has gone. The hold
    // outlasts the scene change briefly, then clears without a verdict, so the callback never
    // runs.
    EXPECT_TRUE(ParentGate::GateOpened());
    RunFor(0.55);
    EXPECT_FALSE(ParentGate::GateOpened());
    EXPECT_TRUE(results.empty());
}

}  // namespace
}  // namespace letterlanes::testing
