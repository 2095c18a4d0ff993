// Every scene at five screen sizes: each picture is drawn at its own aspect ratio (within 2 %),
// and no text comes out under 16 dp. Panels that are hidden until used (the gate, the pause menu,
// the quit confirmation) are checked where they would be drawn.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "ScreenFixture.h"

namespace letterlanes::testing {
namespace {

struct Size {
    int width, height;
    float dpi;
};

std::string Describe(const Size& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + " at " + std::to_string(int(s.dpi)) + " dpi";
}

constexpr float kAspectTolerance = 0.02f;

// What is wrong with the shapes in the loaded scene; empty when nothing is.
std::vector<std::string> ShapeFaults(ll::Engine& engine, const Size& size) {
    std::vector<std::string> faults;
    for (ll::GameObject* root : engine.Roots()) {
        for (const ll::GUITexture* g : root->GetComponentsInChildren<ll::GUITexture>(true)) {
            const ll::Texture* t = g->texture;
            if (!t || t->width <= 1 || t->height <= 1) continue;  // a plain colour has no shape
            // A frame's corners keep the picture's shape; its edges and middle stretch by design.
            const std::vector<ll::GUITexture::Placement> pieces = g->Pieces(size.width, size.height);
            for (size_t i = 0; i < (g->slice > 0 ? std::min<size_t>(4, pieces.size()) : 1); ++i) {
                const ll::GUITexture::Placement& p = pieces[i];
                if (p.rect.width == 0 || p.rect.height == 0) continue;
                const float drawn = std::abs(p.rect.width / p.rect.height);
                const float own = (p.uv.width * float(t->width)) / (p.uv.height * float(t->height));
                if (std::abs(drawn / own - 1) <= kAspectTolerance) continue;
                std::ostringstream s;
                s << "picture " << g->gameObject().Path() << " (" << t->path << ", " << t->width << "x" << t->height
                  << ") drawn " << std::abs(p.rect.width) << "x" << std::abs(p.rect.height)
                  << (g->slice > 0 ? " in a corner" : "") << ", " << drawn / own << " times its aspect";
                faults.push_back(s.str());
            }
        }
        for (const ll::GUIText* text : root->GetComponentsInChildren<ll::GUIText>(true)) {
            const float dp = float(text->PixelSize(size.height, size.dpi)) * 160.0f / size.dpi;
            if (dp + 1e-3f < ll::GUIText::kLeastDp)
                faults.push_back("text " + text->gameObject().Path() + " (\"" + text->text + "\") is " +
                                 std::to_string(dp) + " dp");
        }
    }
    return faults;
}

class ShapeCheckTest : public ScreenTest, public ::testing::WithParamInterface<Size> {
protected:
    ShapeCheckTest() : ScreenTest(GetParam().width, GetParam().height, GetParam().dpi) {}
};

TEST_P(ShapeCheckTest, PicturesKeepTheirAspectAndTextsTheirSize) {
    for (Scene scene :
         {Scene::Title, Scene::Parent, Scene::Privacy, Scene::Garage, Scene::ModeSelection, Scene::ThemeSelection,
          Scene::LevelSelection, Scene::Gameplay, Scene::LevelComplete, Scene::MyWords}) {
        Open(scene, [](GlobalManager& m) {
            m.currentGameMode = GameMode::First;
            m.currentTheme = GlobalManager::Theme::Countries;
            m.currentLevel = 1;
            m.nGrade = 3;
        });
        RunFor(0.5);  // started, laid out for the screen
        for (const std::string& fault : ShapeFaults(engine, GetParam()))
            ADD_FAILURE() << SceneMemberName(scene) << " at " << Describe(GetParam()) << ": " << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(FiveScreens, ShapeCheckTest,
                         ::testing::Values(Size{1280, 800, 160}, Size{1024, 768, 132}, Size{1920, 1080, 160},
                                           Size{1280, 720, 320}, Size{2048, 1536, 264}),
                         [](const ::testing::TestParamInfo<Size>& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

// The check itself sees a stretched picture and a small text, naming the element.
TEST(ShapeCheck, NamesAStretchedPictureAndASmallText) {
    ll::Engine engine(ScreenConfig(1280, 720, 320));
    ll::GameObject* o = engine.CreateObject("Banner");
    auto* g = o->AddComponent<ll::GUITexture>();
    ll::Texture picture;
    picture.path = "Images/banner";
    picture.width = 320;
    picture.height = 110;
    g->texture = &picture;
    g->fit = ll::GUITexture::Fit::Stretch;
    o->transform().localScale = {0.15f, 0.2f, 1};
    auto* t = engine.CreateObject("Caption")->AddComponent<ll::GUIText>();
    t->fontSize = 20;
    const auto faults = ShapeFaults(engine, {1280, 720, 320});
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("picture Banner (Images/banner, 320x110)"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("text Caption"), std::string::npos) << faults[1];
    g->fit = ll::GUITexture::Fit::Contain;
    t->referenceHeight = 800;
    EXPECT_TRUE(ShapeFaults(engine, {1280, 720, 320}).empty());
}

}  // namespace
}  // namespace letterlanes::testing
