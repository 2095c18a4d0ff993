// The title screen: what it plays, where its buttons lead and when, and its gated buttons.
#include "ScreenFixture.h"
#include "screens/TitleViewController.h"
#include "shell/GlobalController.h"
#include "touchkit/CurrentPlatformSetting.h"

namespace letterlanes::testing {
namespace {

class TitleTest : public ScreenTest {
protected:
    void SetUp() override {
        Open(Scene::Title);
        title = Screen<TitleViewController>();
        ASSERT_NE(title, nullptr);
    }
    // Opens the gate through `button` and answers it.
    // Taps `button` (none: the gate is opened already) and answers its gate.
    void PassGate(const ll::GameObject* button, bool right) {
        if (button) Tap(button);
        ParentGate& gate = *title->parentGate;
        ASSERT_TRUE(gate.isOpen());
        const std::string answer = right ? gate.Answer : (gate.Answer == "000" ? "111" : "000");
        Type(gate, answer);
    }
    TitleViewController* title = nullptr;
};

TEST_F(TitleTest, TheLaunchJinglePlaysOnTheFirstVisitOnly) {
    // The visit made by SetUp is the first one; the count must still be 1 after leaving for the
    // parent screen and coming back.
    EXPECT_EQ(PlayedCount("Sfx/time_to_learn"), 1);
    EXPECT_EQ(PlayedCount("Bgm/Zimbalo_TitleScreen"), 1);
    GlobalManager::Main().LoadLevel(Scene::Parent, 0);
    engine.Step();
    GlobalManager::Main().LoadLevel(Scene::Title, 0);
    engine.RunFrames(3);
    EXPECT_EQ(PlayedCount("Sfx/time_to_learn"), 1);
    EXPECT_EQ(PlayedCount("Bgm/Zimbalo_TitleScreen"), 1) << "the music goes on without a restart";
}

TEST_F(TitleTest, StartAndParentLeaveAfterHalfASecondAndTakeOneTap) {
    struct Case {
        const char* button;
        Scene target;
        const char* sfx;
    };
    for (const Case& c : {Case{"startButton", Scene::Garage, "Sfx/button_play"},
                          Case{"parentButton", Scene::Parent, "Sfx/button_parents"}}) {
        SCOPED_TRACE(c.button);
        Open(Scene::Title);
        title = Screen<TitleViewController>();
        // Looked up by name after the scene has been reopened, since the buttons of the previous
        // pass went with their scene.
        const ll::GameObject* button = std::string(c.button) == "startButton" ? title->startButton : title->parentButton;
        // Counted from here, so clips from earlier in the test do not matter.
        const int sfxBefore = PlayedCount(c.sfx);
        Tap(button);
        Tap(button);
        EXPECT_EQ(PlayedCount(c.sfx), sfxBefore + 1) << "interaction is off after the first tap";
        EXPECT_EQ(GlobalManager::Main().currentScene, c.target);
        // Requested on the tap's frame; the load itself is due 0.5 s later.
        const GlobalController& loader = *GlobalManager::Main().managerController();
        // The two waits close in on the due time from both sides: still pending after 0.45 s, gone
        // once 0.5 s is reached.
        RunFor(0.45);
        EXPECT_TRUE(engine.IsInvoking(loader, "LoadNextScene"));
        RunFor(0.05);
        EXPECT_FALSE(engine.IsInvoking(loader, "LoadNextScene"));
    }
}

// The tap that completes a gate is the one absorbed: the child's next tap on empty space honks.
TEST_F(TitleTest, ATapOnEmptySpaceHonksAndTheGatesLastDigitDoesNot) {
    const ll::Vec2 empty{0.3f * 1280, 0.5f * 800};
    TapAt(empty);
    EXPECT_EQ(PlayedCount("Sfx/horn"), 1);
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "after a right answer" : "after a wrong one");
        const int honks = PlayedCount("Sfx/horn");
        title->OnRolloClicked();
        PassGate(nullptr, right);
        EXPECT_EQ(PlayedCount("Sfx/horn"), honks) << "the digits are the gate's";
        RunFor(0.6);  // the panel still shows, the screens are still held
        TapAt(empty);
        EXPECT_EQ(PlayedCount("Sfx/horn"), honks);
        RunFor(1);
        TapAt(empty);
        EXPECT_EQ(PlayedCount("Sfx/horn"), honks + 1);
    }
}

TEST_F(TitleTest, TheSequelPageOpensOnlyAfterARightAnswerAndOnlyWhereConfigured) {
    PassGate(title->getRL2button, false);
    RunFor(2);
    EXPECT_TRUE(engine.application().openedUrls.empty());
    ll::ScopedLogCapture log;
    PassGate(title->getRL2button, true);
    EXPECT_TRUE(engine.application().openedUrls.empty()) << "the sequel has no link configured";
    bool said = false;
    for (const std::string& line : log.Lines())
        said = said || line.find("no store link configured for the sequel") != std::string::npos;
    EXPECT_TRUE(said);
    RunFor(2);
    CurrentPlatformSetting::sequelLink = "market://details?id=org.example.sequel";
    PassGate(title->getRL2button, true);
    EXPECT_EQ(engine.application().openedUrls, std::vector<std::string>{"market://details?id=org.example.sequel"});
    CurrentPlatformSetting::sequelLink.clear();
}

TEST_F(TitleTest, MoreGamesRaisesTheMainMenuEventOnlyAfterARightAnswer) {
    // Without the controller no event could be raised, and the count of 0 after the wrong answer
    // would prove nothing.
    ASSERT_NE(VantorController::Instance(), nullptr);
    auto raised = [](const ll::ScopedLogCapture& log) {
        int n = 0;
        for (const std::string& line : log.Lines()) n += line.find("Event reported: mainmenu") != std::string::npos;
        return n;
    };
    ll::ScopedLogCapture log;
    PassGate(title->moregamebutton, false);
    EXPECT_EQ(raised(log), 0);
    RunFor(2);
    PassGate(title->moregamebutton, true);
    EXPECT_EQ(raised(log), 1);
    // While the gate is open the button does nothing more.
    Tap(title->moregamebutton);
    // Still 1 because this tap comes right after the answer, with no wait for the gate to let go.
    EXPECT_EQ(raised(log), 1);
}

// Derives from ScreenTest, not TitleTest, so no SetUp opens the scene and the test does it. 1920
// by 1080 is a ratio of 1.78, against 1.6 for the default screen.
class WideTitleTest : public ScreenTest {
protected:
    WideTitleTest() : ScreenTest(1920, 1080) {}
};

TEST_F(WideTitleTest, InterfaceIsNarrowedOnWideScreensAndButtonsStayLargeEnough) {
    Open(Scene::Title);
    auto* title = Screen<TitleViewController>();
    ASSERT_NE(title, nullptr);
    for (const ll::GameObject* o : title->scaleObject) EXPECT_FLOAT_EQ(o->transform().localScale.x, 0.75f);
    const auto state = State();
    // 48 dp in pixels; at the fixture's default of 160 dpi that is 48 px.
    const float minimum = 48.0f * static_cast<float>(engine.screen().dpi) / 160.0f;
    for (const auto& [name, b] : state["screen"]["buttons"].items()) {
        // A rect is stored as x, y, width, height, so 2 and 3 are the sizes.
        EXPECT_GE(b["rect"][2].get<float>(), minimum) << name;
        EXPECT_GE(b["rect"][3].get<float>(), minimum) << name;
    }
}

}  // namespace
}  // namespace letterlanes::testing
