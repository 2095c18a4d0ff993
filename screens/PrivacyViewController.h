#pragma once
// The privacy notice: two pages of text in a scrollable area drawn by the immediate-mode GUI,
// laid out on a 500 x 375 design and scaled to the screen, with a button for each page and a back
// button to the title. The pages are text assets named in the scene.
#include <string>

#include "engine/core/render/Gui.h"
#include "screens/MenuViewController.h"

namespace letterlanes {

class PrivacyViewController : public MenuViewController {
public:
    LL_COMPONENT(PrivacyViewController)

    ll::GameObject* backButton = nullptr;
    ll::GameObject* page1Button = nullptr;
    ll::GameObject* page2Button = nullptr;
    ll::GameObject* scrollView = nullptr;  // the area in which a drag starts
    ll::GameObject* camera = nullptr;      // moved vertically by a drag
    ll::Vec2 scrollPosition{0};
    int currentPage = 0;
    int oldPage = 0;
    bool _bIsDragging = false;
    int _nFingerIndex = 0;
    ll::GUIStyle style;  // its font size is set at the first GUI pass
    ll::GUIStyle verticalScrollbar;
    ll::GUIStyle horizontalScrollbar;
    int i = 0;  // GUI passes that have set the font size (0 or 1)
    ll::TextAsset* page1Text = nullptr;
    ll::TextAsset* page2Text = nullptr;
    std::string page1;
    std::string page2;

    // Design layout size; the text area ends at kTextRight, where the scrollbar stands, inside
    // the text panel.
    static constexpr float kDesignWidth = 500;
    static constexpr float kDesignHeight = 375;
    static constexpr float kTextRight = 430;
    static constexpr float kBarWidth = 8;

    void Awake() override;
    void Start() override;
    void OnTouchBegan(const UITouch& touch) override;
    void OnTouchMoved(const UITouch& touch) override;
    void OnTouchEnded(const UITouch& touch) override;
    void OnGUI() override;
    // A rectangle of the 500 x 375 design mapped to the screen.
    static ll::Rect ResizeGUI(const ll::Rect& design);
    // The text's size: (H / 375, whole) x 10 below 300 dpi, x 15 from there, and never under the
    // game's least text size (16 dp).
    static int FontSize(int screenHeight, float dpi);

    void FillState(nlohmann::json& screen) const override;
    static void Describe(ll::Describer<PrivacyViewController>& d);
};

}  // namespace letterlanes
