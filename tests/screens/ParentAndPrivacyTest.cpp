// The parent area and the privacy notice with its GUI pass, run headless into the GUI recorder.
#include <algorithm>

#include "ScreenFixture.h"
#include "engine/core/render/GuiRecorder.h"
#include "screens/ParentGate.h"
#include "screens/ParentViewController.h"
#include "screens/PrivacyViewController.h"
#include "shell/GlobalController.h"

namespace letterlanes::testing {
namespace {

// Steps the headless engine and checks the privacy page by the GUI calls it recorded, with one
// test of the parent area at the end. Find returns the first recorded call of a kind, so a frame
// has to run between changing the page and looking for the result. Tests that need another screen
// size or density build their own Engine, take away the start-up object and ask GlobalManager for
// the privacy scene directly. Expected positions are worked out from a 500 x 375 design layout,
// with width and height scaled separately.
class PrivacyTest : public ScreenTest {
protected:
    PrivacyViewController* Enter() {
        Open(Scene::Privacy);
        return Screen<PrivacyViewController>();
    }
    const ll::RecordingGuiBackend& Gui() { return static_cast<ll::HeadlessVideoBackend&>(engine.video()).gui(); }
    // Gives null when nothing of that kind was drawn. The pointer leads into the recorder's own
    // list, so look the call up again after a step instead of keeping it.
    const ll::RecordingGuiBackend::Call* Find(ll::RecordingGuiBackend::Kind kind) {
        for (const auto& c : Gui().calls())
            if (c.kind == kind) return &c;
        return nullptr;
    }
};

TEST_F(PrivacyTest, TheGuiPassShowsTheCurrentPageScaledFromTheDesignLayout) {
    PrivacyViewController* p = Enter();
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(p->page1.empty());
    ASSERT_FALSE(p->page2.empty());
    EXPECT_NE(p->page1.find("1. "), std::string::npos);
    EXPECT_NE(p->page2.find("12. "), std::string::npos);
    const auto* label = Find(ll::RecordingGuiBackend::Kind::Label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, p->page1);
    EXPECT_EQ(label->style.fontSize, 20);  // 800 / 375 = 2 (whole), density 160: x 10
    EXPECT_TRUE(label->style.wordWrap);
    // Inside the scroll view at (10, 80) of the design, 1280 x 800 screen: (10+10)/500 * 1280, (80+10)/375 * 800.
    EXPECT_NEAR(label->screen.x, 51.2f, 0.01f);
    EXPECT_NEAR(label->screen.y, 192.0f, 0.01f);
    // As tall as the text measures (here the recorder's estimate).
    auto& recorder = const_cast<ll::RecordingGuiBackend&>(Gui());
    EXPECT_NEAR(label->position.height, recorder.TextHeight(p->page1, p->style, label->position.width), 0.01f);
}

// The view scrolls to the end of the text and no further: its content is the text's height with
// its margins, and a position past the end is brought back to it.
TEST_F(PrivacyTest, ScrollingStopsAtTheEndOfTheText) {
    PrivacyViewController* p = Enter();
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        p->currentPage = page;
        engine.Step();
        p->scrollPosition.y = 1e6f;
        engine.Step();
        const auto* view = Find(ll::RecordingGuiBackend::Kind::BeginScrollView);
        const auto* label = Find(ll::RecordingGuiBackend::Kind::Label);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(view->view.height, label->position.height + 2 * label->position.y, 0.5f);
        EXPECT_LT(view->view.height, 3 * 800) << "about a thousand pixels of text, not 7,900";
        EXPECT_NEAR(p->scrollPosition.y, view->view.height - view->screen.height, 0.5f) << "stopped at the end";
    }
}

TEST_F(PrivacyTest, ChangingPagesAlwaysStartsAtTheTop) {
    PrivacyViewController* p = Enter();
    p->scrollPosition.y = 900;
    Tap(p->page2Button);
    EXPECT_EQ(p->currentPage, 1);
    EXPECT_EQ(p->scrollPosition.y, 0);
    EXPECT_EQ(Find(ll::RecordingGuiBackend::Kind::Label)->text, p->page2);
    // The reset has to belong to the change of page. Done at every drawing, it would throw the
    // reader back to the top each frame.
    p->scrollPosition.y = 400;
    engine.Step();
    EXPECT_EQ(p->scrollPosition.y, 400) << "the same page keeps its place";
    Tap(p->page1Button);
    EXPECT_EQ(p->scrollPosition.y, 0);
    EXPECT_EQ(Find(ll::RecordingGuiBackend::Kind::Label)->text, p->page1);
}

TEST_F(PrivacyTest, ADragThatStartsInTheTextMovesTheCameraEvenAfterItEnds) {
    PrivacyViewController* p = Enter();
    const float start = p->camera->transform().localPosition.y;
    Drag({640, 790}, {0, 10}, 3);  // begins above the text area
    EXPECT_EQ(p->camera->transform().localPosition.y, start);
    Drag({640, 400}, {0, 10}, 3);
    // Three moves of 10 pixels lower the camera by 3, which is 0.1 unit per pixel.
    EXPECT_NEAR(p->camera->transform().localPosition.y, start - 3.0f, 1e-4);
    engine.input().FeedTouch(0, ll::TouchPhase::Began, {640, 790});
    engine.Step();
    // This touch began outside the text, yet its 10 pixels downward raise the camera by 1, from
    // start - 3 to start - 2, because the earlier drag still counts as going on.
    engine.input().FeedTouch(0, ll::TouchPhase::Moved, {640, 780});
    engine.Step();
    EXPECT_NEAR(p->camera->transform().localPosition.y, start - 2.0f, 1e-4) << "nothing ends a drag";
}

TEST_F(PrivacyTest, BackLeavesForTheTitleAfterHalfASecond) {
    PrivacyViewController* p = Enter();
    Tap(p->backButton);
    // The current scene changes at the tap, while the engine goes on showing the privacy page
    // until the half second is over.
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::Title);
    EXPECT_EQ(PlayedCount("Sfx/button_back"), 1);
    RunFor(0.5);
    EXPECT_EQ(engine.sceneName(), "Title");
}

TEST_F(PrivacyTest, TheFontSizeFollowsTheScreenHeightAndDensity) {
    struct Case {
        int w, h;
        float dpi;
        int size;
    };
    // The formula, (H / 375, whole) x 10 (x 15 from 300 dpi), is a floor at 16 dp: on the phones
    // it would give 15 px at 320 dpi (7.5 dp), 30 at 480 and 10 at 240.
    for (const Case& c : {Case{1280, 800, 160, 20}, Case{2560, 1600, 160, 40}, Case{1280, 720, 320, 32},
                          Case{1920, 1080, 480, 48}, Case{800, 480, 240, 24}}) {
        ll::EngineConfig config = ScreenConfig(c.w, c.h);
        config.screen.dpi = c.dpi;
        ll::Engine sized(std::move(config));
        ASSERT_TRUE(sized.LoadSceneNow("Startup"));
        sized.Destroy(sized.Find("GameInitialization"));
        GlobalManager::Main().LoadLevel(Scene::Privacy, 0);
        sized.RunFrames(2);
        EXPECT_EQ(sized.FindObjectOfType<PrivacyViewController>()->style.fontSize, c.size) << c.w << "x" << c.h;
    }
}

// The scrollbar stands right of the text, inside the text panel, whatever the screen's shape.
TEST_F(PrivacyTest, TheScrollbarStandsInsideThePanel) {
    for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{1280, 720}, std::pair{1024, 768}}) {
        ll::Engine sized(ScreenConfig(w, h));
        ASSERT_TRUE(sized.LoadSceneNow("Startup"));
        sized.Destroy(sized.Find("GameInitialization"));
        GlobalManager::Main().LoadLevel(Scene::Privacy, 0);
        sized.RunFrames(2);
        const auto& calls = static_cast<ll::HeadlessVideoBackend&>(sized.video()).gui().calls();
        const auto find = [&](ll::RecordingGuiBackend::Kind kind) {
            return std::find_if(calls.begin(), calls.end(), [&](const auto& c) { return c.kind == kind; });
        };
        const auto bar = find(ll::RecordingGuiBackend::Kind::VerticalScrollbar);
        const auto view = find(ll::RecordingGuiBackend::Kind::BeginScrollView);
        ASSERT_NE(bar, calls.end());
        ASSERT_NE(view, calls.end());
        // The panel, from the bottom-left; the GUI's rectangles are from the top-left.
        const ll::Rect panel = sized.Find("TextPanel")->GetComponent<ll::GUITexture>()->ScreenRect();
        const float panelTop = static_cast<float>(h) - panel.yMax();
        EXPECT_GE(bar->screen.x, view->screen.x + view->screen.width - 0.01f) << w << "x" << h;
        EXPECT_LE(bar->screen.x + bar->screen.width, panel.xMax()) << w << "x" << h;
        EXPECT_GE(bar->screen.y, panelTop) << w << "x" << h;
        EXPECT_LE(bar->screen.y + bar->screen.height, static_cast<float>(h) - panel.y) << w << "x" << h;
    }
}

TEST_F(ScreenTest, TheParentAreaGoesBackToTheTitle) {
    Open(Scene::Parent);
    auto* parent = Screen<ParentViewController>();
    ASSERT_NE(parent, nullptr);
    // A tap in the middle of the screen, away from the back button, must not leave the parent
    // area.
    TapAt({640, 400});
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::Parent);
    Tap(parent->backButton);
    // This second tap falls in the half second before the title loads. A second sound would show
    // that leaving had been handled twice.
    Tap(parent->backButton);
    EXPECT_EQ(PlayedCount("Sfx/button_back"), 1);
    RunFor(0.5);
    EXPECT_EQ(engine.sceneName(), "Title");
}

// The gate holds the parent screen while it is open and during its release after a wrong answer:
// the back button does nothing then, and works once the gate has let go.
TEST_F(ScreenTest, TheParentAreasBackButtonWaitsForTheGateToLetGo) {
    Open(Scene::Parent);
    auto* parent = Screen<ParentViewController>();
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(parent->parentGate, nullptr);
    Tap(parent->myWordsButton);
    ASSERT_TRUE(ParentGate::GateOpened());
    const std::string wrong = parent->parentGate->Answer == "000" ? "111" : "000";
    Type(*parent->parentGate, wrong);
    RunFor(1.05);  // the panel has closed; the release runs on
    ASSERT_FALSE(parent->parentGate->ParentGateGameObject->activeSelf());
    ASSERT_TRUE(ParentGate::GateOpened());
    Tap(parent->backButton);
    EXPECT_EQ(PlayedCount("Sfx/button_back"), 0);
    RunFor(0.6);
    EXPECT_EQ(engine.sceneName(), "Parent");
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::Parent);
    RunFor(1);
    ASSERT_FALSE(ParentGate::GateOpened());
    Tap(parent->backButton);
    RunFor(0.5);
    EXPECT_EQ(engine.sceneName(), "Title");
}

}  // namespace
}  // namespace letterlanes::testing
