// The immediate-mode GUI pass: what components draw from OnGUI shows in the frame, where and how
// big they put it, and scroll views show their content at the scroll position.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

#include "DesktopFixture.h"
#include "engine/core/render/Gui.h"
#include "engine/core/render/RenderComponents.h"
#include "engine/desktop/assets/ImageData.h"

namespace {

class GuiProbe : public ll::Component {
public:
    LL_COMPONENT(GuiProbe)
    static void Describe(ll::Describer<GuiProbe>&) {}
    void OnGUI() override {
        if (draw) draw();
    }
    std::function<void()> draw;
};

// Bounds of the bright pixels (top-left origin, like the GUI's rectangles); empty when none.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

class GuiTest : public DesktopFixture {
protected:
    void SetUp() override {
        Open(800, 600);
        auto* camera = Create("Camera")->AddComponent<ll::Camera>();
        camera->backgroundColor = ll::Color::Black();
        probe_ = Create("Gui")->AddComponent<GuiProbe>();
    }
    Ink Shoot(int x0 = 0, int y0 = 0, int x1 = 800, int y1 = 600) {
        engine_->Step();
        engine_->Step();  // the scroll position and font reach the frame after they are set
        const ll::desktop::ImageData shot = Screenshot();
        Ink ink;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto c = shot.At(x, shot.height - 1 - y);
                if (c.r > 128 && c.g > 128 && c.b < 64) {  // the yellow text
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                    ++ink.count;
                }
            }
        return ink;
    }
    GuiProbe* probe_ = nullptr;
    const ll::GUIStyle yellow20{20, false, {1, 1, 0, 1}};
};

TEST_F(GuiTest, LabelsDrawInsideTheirRectangleAtTheirFontSize) {
    ASSERT_TRUE(video_->HasGui());
    probe_->draw = [&] { ll::GUI::Label({100, 50, 300, 100}, "Privacy", yellow20); };
    const Ink small = Shoot();
    ASSERT_GT(small.count, 20);
    EXPECT_GE(small.left, 100);
    EXPECT_GE(small.top, 50);
    EXPECT_LT(small.right, 400);
    EXPECT_LT(small.bottom, 150);

    ll::GUIStyle big = yellow20;
    big.fontSize = 40;
    probe_->draw = [&] { ll::GUI::Label({100, 50, 600, 100}, "Privacy", big); };
    const Ink large = Shoot();
    EXPECT_NEAR(static_cast<double>(large.right - large.left) / (small.right - small.left), 2.0, 0.2);

    // A long text wraps within its width when the style says so, and is cut at the rectangle.
    ll::GUIStyle wrap = yellow20;
    wrap.wordWrap = true;
    probe_->draw = [&] { ll::GUI::Label({100, 50, 200, 60}, "one two three four five six seven eight nine ten", wrap); };
    const Ink wrapped = Shoot();
    EXPECT_LT(wrapped.right, 300);
    EXPECT_LT(wrapped.bottom, 110);
    EXPECT_GT(wrapped.bottom - wrapped.top, 30);  // more than one line
}

TEST_F(GuiTest, ScrollViewShowsItsContentAtTheGivenPosition) {
    ll::Vec2 returned{-1, -1};
    ll::Vec2 scroll{0, 0};
    probe_->draw = [&] {
        returned = ll::GUI::BeginScrollView({50, 100, 400, 200}, scroll, {0, 0, 380, 3000});
        ll::GUI::Label({10, 10, 300, 40}, "first", yellow20);
        ll::GUI::Label({200, 1010, 150, 40}, "second", yellow20);
        ll::GUI::EndScrollView();
    };
    const Ink top = Shoot();
    EXPECT_EQ(returned, ll::Vec2(0, 0));
    ASSERT_GT(top.count, 10);
    EXPECT_GE(top.top, 110);
    EXPECT_LT(top.bottom, 150);
    EXPECT_LT(top.left, 100);  // "first", at x 10 of the content

    scroll = {0, 1000};  // the program scrolls (a new page starts at its top the same way)
    const Ink scrolled = Shoot();
    EXPECT_EQ(returned, ll::Vec2(0, 1000));
    ASSERT_GT(scrolled.count, 10);
    EXPECT_GE(scrolled.top, 110);  // "second" is at the view's top now, and "first" is gone
    EXPECT_LT(scrolled.bottom, 150);
    EXPECT_GE(scrolled.left, 250);
    // Nothing spills out of the view.
    EXPECT_EQ(Shoot(0, 300, 800, 600).count, 0);
}

TEST_F(GuiTest, UntouchedWidgetsKeepTheirValuesAndOutsideAPassNothingHappens) {
    float value = -1;
    bool clicked = true;
    probe_->draw = [&] {
        value = ll::GUI::VerticalScrollbar({700, 100, 30, 300}, 120, 300, 0, 7400);
        clicked = ll::GUI::Button({100, 400, 200, 60}, "Back");
    };
    engine_->Step();
    EXPECT_FLOAT_EQ(value, 120);
    EXPECT_FALSE(clicked);
    // Between passes there is no backend: inputs come back unchanged.
    EXPECT_EQ(ll::GUI::backend(), nullptr);
    EXPECT_FLOAT_EQ(ll::GUI::VerticalScrollbar({0, 0, 10, 10}, 5, 1, 0, 10), 5);
    EXPECT_EQ(ll::GUI::BeginScrollView({0, 0, 10, 10}, {3, 4}, {0, 0, 10, 100}), ll::Vec2(3, 4));
    ll::GUI::EndScrollView();
}

}  // namespace
