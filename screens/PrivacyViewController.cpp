/*
 * Shows one of two long texts in a scroll view that is drawn anew on each GUI pass. Awake copies
 * the texts out of their assets, touches change currentPage or move the camera, and OnGUI notices
 * a page change by comparing it with oldPage. Layout is written in design units and goes through
 * ResizeGUI, while scrollPosition is kept in screen pixels.
 */
#include "screens/PrivacyViewController.h"

#include <algorithm>

#include "shell/GlobalManager.h"
#include "touchkit/UIKit.h"

namespace letterlanes {

void PrivacyViewController::Awake() {
    // A page whose asset is not set keeps its empty string and is drawn as an empty label.
    if (page1Text) page1 = page1Text->text;
    if (page2Text) page2 = page2Text->text;
}

void PrivacyViewController::Start() {
    GlobalManager::Main().PlayTitleBgm();
    ScaleInterface();
}

void PrivacyViewController::OnTouchEnded(const UITouch& touch) {
    if (Hit(backButton, touch)) Leave(Scene::Title, "Sfx/button_back", 0.5f);
    else if (Hit(page1Button, touch)) currentPage = 0;
    else if (Hit(page2Button, touch)) currentPage = 1;
}

void PrivacyViewController::OnTouchBegan(const UITouch& touch) {
    // A second finger landing in the area takes the drag over, since its id replaces the first
    // one.
    if (!scrollView || !UIKit::CheckPointInsideRect(touch.position, UIKit::GetScreenRectFromObject(*scrollView))) return;
    ll::Debug::Log("Begin Drag");
    _bIsDragging = true;
    _nFingerIndex = touch.fingerId;
}

void PrivacyViewController::OnTouchMoved(const UITouch& touch) {
    // Nothing ends a drag: later moves of the same finger keep moving the camera.
    if (!_bIsDragging || touch.fingerId != _nFingerIndex) return;
    ll::Debug::Log("Move Drag");
    // The camera moves against the finger along its own vertical axis: a delta of 20 shifts it by
    // -2 units.
    if (camera) camera->transform().Translate(ll::Vec3(0, -0.1f * touch.deltaPosition.y, 0), ll::Transform::Space::Self);
}

ll::Rect PrivacyViewController::ResizeGUI(const ll::Rect& r) {
    const auto w = static_cast<float>(ll::Screen::width());
    const auto h = static_cast<float>(ll::Screen::height());
    // The axes scale separately: on a 1000 x 750 screen {10, 80, 430, 290} becomes {20, 160, 860,
    // 580}.
    return {r.x / kDesignWidth * w, r.y / kDesignHeight * h, r.width / kDesignWidth * w, r.height / kDesignHeight * h};
}

void PrivacyViewController::OnGUI() {
    const auto h = static_cast<float>(ll::Screen::height());
    if (i <= 0) {
        const float dpi = ll::Screen::dpi();
        // The height ratio is cut to a whole number before the multiplication: at 1080 pixels 2.88
        // becomes 2, giving 20 below 300 dpi and 30 from there on.
        style.fontSize = static_cast<int>(h / kDesignHeight) * (dpi < 300 ? 10 : 15);
        ll::Debug::Log("Screen DPI: " + std::to_string(static_cast<int>(dpi)));
        ll::Debug::Log("fontSize: " + std::to_string(style.fontSize));
        i += 1;
    }
    // The scrollbar style is the skin's; this GUI draws its scrollbars in one style. The design's
    // bar (440, 80, 100, 290) reaches 40 units past the layout's right edge, and this GUI draws a
    // bar as wide as its rectangle: it keeps its left edge and ends at the screen's.
    ll::Rect bar = ResizeGUI({440, 80, 100, 290});
    // On a screen 1000 wide the bar starts at 880 and would be 200 wide; it is cut to 120.
    bar.width = std::min(bar.width, static_cast<float>(ll::Screen::width()) - bar.x);
    // The bar and the scroll view below share scrollPosition, so moving either one moves the
    // other.
    scrollPosition.y = ll::GUI::VerticalScrollbar(bar, scrollPosition.y, 300, 0, h * (kContentHeight / kDesignHeight));
    scrollPosition = ll::GUI::BeginScrollView(ResizeGUI({10, 80, 430, 290}), scrollPosition,
                                              ResizeGUI({0, 0, 100, kContentHeight}));
    ll::GUI::Label(ResizeGUI({10, 10, 400, kContentHeight}), currentPage == 0 ? page1 : page2, style);
    // Tapping the button of the page already shown keeps the reader's place; only a change of page
    // goes back to the top.
    if (currentPage != oldPage) {
        oldPage = currentPage;
        scrollPosition.y = 0;
    }
    ll::GUI::EndScrollView();
}

void PrivacyViewController::ListButtons(ScreenButtons& out) const {
    out.Add("backButton", backButton);
    out.Add("page1Button", page1Button);
    out.Add("page2Button", page2Button);
}

void PrivacyViewController::FillState(nlohmann::json& screen) const {
    screen["privacy"] = {{"page", currentPage}, {"scroll", scrollPosition.y}, {"fontSize", style.fontSize}};
}

void PrivacyViewController::Describe(ll::Describer<PrivacyViewController>& d) {
    d.Inherit<MenuViewController>();
    d.Field("backButton", &PrivacyViewController::backButton);
    d.Field("page1Button", &PrivacyViewController::page1Button);
    d.Field("page2Button", &PrivacyViewController::page2Button);
    d.Field("scrollView", &PrivacyViewController::scrollView);
    d.Field("camera", &PrivacyViewController::camera);
    d.Field("style", &PrivacyViewController::style);
    d.Field("verticalScrollbar", &PrivacyViewController::verticalScrollbar);
    d.Field("horizontalScrollbar", &PrivacyViewController::horizontalScrollbar);
    d.Field("page1Text", &PrivacyViewController::page1Text);
    d.Field("page2Text", &PrivacyViewController::page2Text);
}

}  // namespace letterlanes
