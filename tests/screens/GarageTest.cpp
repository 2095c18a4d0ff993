// The garage: the strip it makes, scrolling and turning by dragging, choosing a colour, its three
// entries and the frozen exit.
#include <cmath>

#include "ScreenFixture.h"
#include "engine/core/render/RenderComponents.h"
#include "screens/GarageViewController.h"
#include "shell/GlobalController.h"

namespace letterlanes::testing {
namespace {

class GarageTest : public ScreenTest {
protected:
    explicit GarageTest(int width = 1280, int height = 800) : ScreenTest(width, height) {}
    // Unlocks skin 1 (mode 0, level 3) and skin 10 (mode 3, level 3), then enters with `skin` chosen.
    GarageViewController* Enter(Scene entry, int skin = 0) {
        Open(entry, [skin](GlobalManager& m) {
            m.SaveScore(GameMode::First, 2, 3);
            m.SaveScore(GameMode::Fourth, 2, 3);
            m.SetCarSkin(skin);
        });
        return Screen<GarageViewController>();
    }
    float Scroll(const GarageViewController& g) const { return g.scrollView->transform().localPosition.x; }
    void ExpectTheStripClippedToItsFrame();
};

TEST_F(GarageTest, TheStripShowsTheChosenSkinAndLocksTheOthers) {
    struct Case {
        int skin;
        float scroll;
    };
    for (const Case& c : {Case{0, 0.0f}, Case{1, -0.23f}, Case{10, -2.07f}}) {
        SCOPED_TRACE(c.skin);
        GarageViewController* g = Enter(Scene::Garage, c.skin);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->thumbnailButton.size(), 13u);
        EXPECT_NEAR(g->fMinScrollX, -2.07f, 1e-5);
        EXPECT_NEAR(Scroll(*g), c.scroll, 1e-5);
        EXPECT_EQ(&g->highlight->transform().parent()->gameObject(), g->thumbnailButton[static_cast<size_t>(c.skin)]);
        const ll::Vec3 p = g->thumbnailButton[4]->transform().localPosition;
        EXPECT_NEAR(p.x, 0.23f * 4 + 0.155f, 1e-5);
        EXPECT_NEAR(p.y, 0.13f, 1e-5);
        for (size_t k = 0; k < 13; ++k) {
            const bool open = k == 0 || k == 1 || k == 10;
            EXPECT_EQ(MenuViewController::IsLocked(g->lockImage[k]), !open) << k;
            EXPECT_EQ(g->thumbnailButton[k]->GetComponent<UIButton>()->isEnable(), open) << k;
        }
        EXPECT_EQ(State()["screen"]["garage"]["skin"], c.skin);
    }
}

// Overlays are not clipped: only the thumbnails wholly inside the strip's frame are drawn and take
// taps, a page of four, standing inside the frame and above the bottom edge, on 16:10 and 4:3 alike.
class GarageOnATabletOf4To3 : public GarageTest {
protected:
    GarageOnATabletOf4To3() : GarageTest(1024, 768) {}
};

void GarageTest::ExpectTheStripClippedToItsFrame() {
    GarageViewController* g = Enter(Scene::Garage);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->stripWindow, nullptr);
    const ll::Rect frame = UIKit::GetScreenRectFromObject(*g->stripWindow);
    for (size_t first : {0, 6, 9}) {
        SCOPED_TRACE(first);
        g->scrollView->transform().localPosition.x = -0.23f * static_cast<float>(first);
        engine.Step();
        for (size_t k = first; k < first + 4; ++k) {
            const ll::Rect r = g->thumbnailButton[k]
                                   ->GetComponent<ll::GUITexture>()
                                   ->Drawn(ll::Screen::width(), ll::Screen::height())
                                   .rect;
            EXPECT_GE(r.x, frame.x) << k;
            EXPECT_LE(r.x + r.width, frame.x + frame.width) << k;
            EXPECT_GT(r.y, 0.02f * static_cast<float>(ll::Screen::height())) << k << " reaches the bottom edge";
        }
    }
    // The thumbnails, their locks and the highlight are drawn clipped to the frame.
    for (ll::GameObject* o : {g->thumbnailButton[3], g->lockImage[3], g->highlight}) {
        const auto clip = ll::ScreenClip::Of(*o);
        ASSERT_TRUE(clip.has_value()) << o->Path();
        EXPECT_NEAR(clip->x, frame.x, 0.5f);
        EXPECT_NEAR(clip->width, frame.width, 0.5f);
    }
    // Skin 10 is open. Scrolled so that it stands partly past the frame's right edge, its part
    // outside the frame takes no tap and its part inside does.
    g->scrollView->transform().localPosition.x = -0.23f * 6.6f;
    engine.Step();
    const ll::Rect half = g->thumbnailButton[10]->GetComponent<UIButton>()->getRect();
    const float edge = frame.x + frame.width;
    ASSERT_LT(half.x + 4, edge);
    ASSERT_GT(half.x + half.width, edge + 4) << "partly outside the frame";
    if (edge + 4 < static_cast<float>(ll::Screen::width())) {  // on 4:3 the frame spans the screen
        TapAt({edge + 2, half.y + half.height / 2});
        EXPECT_EQ(GlobalManager::Main().GetCurrentCarSkin(), 0);
    }
    TapAt({edge - 4, half.y + half.height / 2});
    EXPECT_EQ(GlobalManager::Main().GetCurrentCarSkin(), 10);
}

TEST_F(GarageTest, TheStripIsClippedToItsFrame) { ExpectTheStripClippedToItsFrame(); }
TEST_F(GarageOnATabletOf4To3, TheStripIsClippedToItsFrame) { ExpectTheStripClippedToItsFrame(); }

TEST_F(GarageTest, DraggingScrollsTheStripByTheHeightAndTurnsTheStageAbove) {
    GarageViewController* g = Enter(Scene::Garage);
    // 10 moves of -40 px along the strip: -400 / 800 of scroll.
    Drag({900, 100}, {-40, 0}, 10);
    EXPECT_NEAR(Scroll(*g), -0.5f, 1e-4);
    Drag({900, 100}, {-100, 0}, 30);
    EXPECT_NEAR(Scroll(*g), g->fMinScrollX, 1e-5) << "held at the end of the strip";
    Drag({100, 100}, {100, 0}, 40);
    EXPECT_NEAR(Scroll(*g), 0.0f, 1e-5);

    const float before = g->carStage->transform().localEulerAngles().y;
    Drag({640, 500}, {10, 0}, 3);
    // Three moves of 10 px turn the stage by -21 degrees, on top of its slow turn of 5 degrees a second.
    const float turned = std::fmod(g->carStage->transform().localEulerAngles().y - before + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 360 - 21 + 5 * 5 * engine.fixedStep(), 0.05f);
    // Set to 1 by the last move, then two frames of fading (that one and the release).
    EXPECT_NEAR(g->rotateSfx->volume, 1 - 2 * 10 * engine.fixedStep(), 1e-4);
    RunFor(0.2);
    EXPECT_EQ(g->rotateSfx->volume, 0.0f) << "the turning sound fades out at 10 a second";
}

TEST_F(GarageTest, ATapChoosesAnOpenColourAndDragsLockedOnesAndTheChosenOneDoNothing) {
    GarageViewController* g = Enter(Scene::Garage);
    const int firstVoice = g->nVoiceIndex;
    Tap(g->thumbnailButton[2]);  // locked
    Tap(g->thumbnailButton[0]);  // already chosen
    EXPECT_EQ(GlobalManager::Main().GetCurrentCarSkin(), 0);
    // A drag of 20 px or more that ends on the thumbnail is not a tap.
    const ll::Vec2 thumb1 = Centre(*g->thumbnailButton[1]);
    engine.input().FeedTouch(0, ll::TouchPhase::Began, thumb1 - ll::Vec2(20, 0));
    engine.Step();
    engine.input().FeedTouch(0, ll::TouchPhase::Ended, thumb1);
    engine.Step();
    EXPECT_EQ(GlobalManager::Main().GetCurrentCarSkin(), 0);
    for (int v = 1; v <= 4; ++v) EXPECT_EQ(PlayedCount("Sfx/bus_select" + std::to_string(v)), 0);

    Tap(g->thumbnailButton[1]);
    EXPECT_EQ(GlobalManager::Main().GetCurrentCarSkin(), 1);
    EXPECT_EQ(ll::Prefs::GetInt("CAR_SKIN_KEY", -1), 1);
    EXPECT_EQ(&g->highlight->transform().parent()->gameObject(), g->thumbnailButton[1]);
    // The first voice after entering is the second or the third.
    EXPECT_TRUE(firstVoice == 0 || firstVoice == 1);
    EXPECT_EQ(PlayedCount("Sfx/bus_select" + std::to_string(firstVoice + 2)), 1);
}

TEST_F(GarageTest, EachEntryHasItsTitleBackButtonAndTarget) {
    struct Case {
        Scene entry;
        const char* voice;
        const char* titleTexture;
        bool back;
        Scene target;
    };
    for (const Case& c :
         {Case{Scene::Garage, "Sfx/which_car", "Images/Interfaces/Garage/title", true, Scene::ModeSelection},
          Case{Scene::GarageNewCar, "Sfx/try_new_car", "Images/Interfaces/Garage/title_new_car", false,
               Scene::LevelSelection},
          Case{Scene::GarageGameplay, "Sfx/which_car", "Images/Interfaces/Garage/title", false, Scene::LevelSelection}}) {
        SCOPED_TRACE(std::string(SceneMemberName(c.entry)));
        const int voices = PlayedCount(c.voice);
        GarageViewController* g = Enter(c.entry);
        EXPECT_EQ(PlayedCount(c.voice), voices + 1);
        EXPECT_EQ(g->title->texture->path, c.titleTexture);
        EXPECT_EQ(g->backButton->activeSelf(), c.back);
        Tap(g->backButton);
        EXPECT_EQ(GlobalManager::Main().currentScene, c.back ? Scene::Title : c.entry);
        if (c.back) {
            RunFor(0.5);
            g = Enter(c.entry);
        }
        Tap(g->nextButton);
        EXPECT_EQ(GlobalManager::Main().currentScene, c.target);
        // Frozen: taps do nothing, tints stay, and the load is due 3.5 s after the tap.
        const ll::Color tint = g->thumbnailButton[0]->GetComponent<ll::GUITexture>()->color;
        Tap(g->thumbnailButton[1]);
        EXPECT_EQ(GlobalManager::Main().GetCurrentCarSkin(), 0);
        EXPECT_EQ(g->thumbnailButton[0]->GetComponent<ll::GUITexture>()->color, tint);
        const GlobalController& loader = *GlobalManager::Main().managerController();
        RunFor(3.35);
        EXPECT_TRUE(engine.IsInvoking(loader, "LoadNextScene"));
        RunFor(0.2);
        EXPECT_FALSE(engine.IsInvoking(loader, "LoadNextScene"));
    }
}

}  // namespace
}  // namespace letterlanes::testing
