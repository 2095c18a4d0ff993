/*
 * Draws one of two long texts in a scroll view on each GUI pass and lets the player switch between
 * them. Touch handlers only record what is wanted: a page button sets currentPage, and the next
 * OnGUI notices that it differs from oldPage and rewinds. A drag moves the camera object and
 * leaves scrollPosition alone, which changes through the GUI controls. The strings are copied from
 * their assets in Awake, before any drawing.
 */
#include "screens/PrivacyViewController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/render/RenderComponents.h"
#include "screens/ButtonDescriber.h"
#include "shell/GlobalManager.h"
#include "touchkit/UIKit.h"

namespace letterlanes {

void PrivacyViewController::Awake() {
    if (page1Text) page1 = page1Text->text;
    if (page2Text) page2 = page2Text->text;
}

void PrivacyViewController::Start() {
    GlobalManager::Main().PlayTitleBgm();
    ScaleInterface();
}

// Back is tested first, so it wins where buttons overlap.
void PrivacyViewController::OnTouchEnded(const UITouch& touch) {
    if (Hit(backButton, touch)) Leave(Scene::Title, "Sfx/button_back", 0.5f);
    else if (Hit(page1Button, touch)) currentPage = 0;
    else if (Hit(page2Button, touch)) currentPage = 1;
}

void PrivacyViewController::OnTouchBegan(const UITouch& touch) {
    if (!scrollView || !UIKit::CheckPointInsideRect(touch.position, UIKit::GetScreenRectFromObject(*scrollView))) return;
    ll::Debug::Log("Begin Drag");
    _bIsDragging = true;
    // Moves are matched against this finger, so a second finger elsewhere moves nothing; a new
    // touch that begins inside the area takes the drag over.
    _nFingerIndex = touch.fingerId;
}

void PrivacyViewController::OnTouchMoved(const UITouch& touch) {
    // Nothing ends a drag: later moves of the same finger keep moving the camera.
    if (!_bIsDragging || touch.fingerId != _nFingerIndex) return;
    ll::Debug::Log("Move Drag");
    // A tenth of the finger's vertical movement, reversed: a delta of 20 moves the camera by -2
    // along its own y axis.
    if (camera) camera->transform().Translate(ll::Vec3(0, -0.1f * touch.deltaPosition.y, 0), ll::Transform::Space::Self);
}

// Width and height scale separately, so the layout stretches on screens that are not 4:3. At 1000
// x 750, {10, 80, 420, 290} becomes {20, 160, 840, 580}.
ll::Rect PrivacyViewController::ResizeGUI(const ll::Rect& r) {
    const auto w = static_cast<float>(ll::Screen::width());
    const auto h = static_cast<float>(ll::Screen::height());
    return {r.x / kDesignWidth * w, r.y / kDesignHeight * h, r.width / kDesignWidth * w, r.height / kDesignHeight * h};
}

int PrivacyViewController::FontSize(int screenHeight, float dpi) {
    // The division is whole and comes first: 1080 / 375 counts as 2, giving 20 below 300 dpi and
    // 30 from there. Under 375 px it gives 0, and only the floor below counts.
    const int formula = (screenHeight / static_cast<int>(kDesignHeight)) * (dpi < 300 ? 10 : 15);
    // The formula gives 15 px at 720 px and 320 dpi, under 8 dp: it is a floor for the height,
    // never below the smallest text the game draws anywhere.
    const int least = static_cast<int>(std::ceil(ll::GUIText::kLeastDp * (dpi > 0 ? dpi : 160.0f) / 160.0f));
    // With a least size of 16 dp, 1080 px at 320 dpi compares 30 with 32 and returns 32.
    return std::max(formula, least);
}

void PrivacyViewController::OnGUI() {
    // The size must be set before TextHeight measures with this style further down.
    if (i <= 0) {
        const float dpi = ll::Screen::dpi();
        style.fontSize = FontSize(ll::Screen::height(), dpi);
        ll::Debug::Log("Screen DPI: " + std::to_string(static_cast<int>(dpi)));
        ll::Debug::Log("fontSize: " + std::to_string(style.fontSize));
        i += 1;
    }
    if (currentPage != oldPage) {
        oldPage = currentPage;
        scrollPosition.y = 0;
    }
    // The text's own height sets how far it scrolls: the view ends with the text's last line.
    const ll::Rect view = ResizeGUI({10, 80, kTextRight - 10, 290});
    const ll::Rect label = ResizeGUI({10, 10, kTextRight - 40, 0});
    const std::string& text = currentPage == 0 ? page1 : page2;
    const float textHeight = ll::GUI::TextHeight(text, style, label.width);
    // label.y serves as the margin both above and below the text. Content is never shorter than
    // the view, so far cannot be negative, which std::clamp needs for its upper bound.
    const float contentHeight = std::max(view.height, label.y + textHeight + label.y);
    const float far = contentHeight - view.height;
    scrollPosition.y = std::clamp(scrollPosition.y, 0.0f, far);
    // The bar stands inside the text panel, along its right edge.
    const ll::Rect bar = ResizeGUI({kTextRight, 80, kBarWidth, 290});
    // The bar's answer goes into the scroll view, which may change it again; the second clamp
    // keeps the stored value in range for the next pass and for FillState.
    scrollPosition.y = ll::GUI::VerticalScrollbar(bar, scrollPosition.y, view.height, 0, contentHeight);
    scrollPosition = ll::GUI::BeginScrollView(view, scrollPosition, {0, 0, view.width, contentHeight});
    scrollPosition.y = std::clamp(scrollPosition.y, 0.0f, far);
    ll::GUI::Label({label.x, label.y, label.width, textHeight}, text, style);
    ll::GUI::EndScrollView();
}


void PrivacyViewController::FillState(nlohmann::json& screen) const {
    screen["privacy"] = {{"page", currentPage}, {"scroll", scrollPosition.y}, {"fontSize", style.fontSize}};
}

void PrivacyViewController::Describe(ll::Describer<PrivacyViewController>& d) {
    d.Inherit<MenuViewController>();
    ButtonDescriber b(d);
    b.Button("backButton", &PrivacyViewController::backButton);
    b.Button("page1Button", &PrivacyViewController::page1Button);
    b.Button("page2Button", &PrivacyViewController::page2Button);
    d.Field("scrollView", &PrivacyViewController::scrollView);
    d.Field("camera", &PrivacyViewController::camera);
    d.Field("style", &PrivacyViewController::style);
    d.Field("verticalScrollbar", &PrivacyViewController::verticalScrollbar);
    d.Field("horizontalScrollbar", &PrivacyViewController::horizontalScrollbar);
    d.Field("page1Text", &PrivacyViewController::page1Text);
    d.Field("page2Text", &PrivacyViewController::page2Text);
}

}  // namespace letterlanes
