/*
 * Runs the bus colour screen on top of GlobalManager, which holds the current skin and knows which
 * are unlocked. Start works out the scroll limit and only then builds the strip, because MakeStrip
 * uses the limit to bring the current skin into view. Touch moves either turn the stage or slide
 * the strip, and a touch that ends with little sideways travel can select a colour.
 * thumbnailButton and lockImage run in parallel: index k in both stands for skin k.
 */
#include "screens/GarageViewController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/render/RenderComponents.h"
#include "gameplay/CarController.h"
#include "screens/ButtonDescriber.h"
#include "shell/GlobalManager.h"
#include "touchkit/UIButton.h"
#include "touchkit/UIKit.h"

namespace letterlanes {

void GarageViewController::Start() {
    GlobalManager& manager = GlobalManager::Main();
    manager.SetCarSkin(manager.GetCurrentCarSkin());
    nVoiceIndex = ll::Random::Range(0, 2);
    // The furthest the strip may move left. With 13 skins, 4 to a page and 0.23 between them it is
    // 9 * -0.23 = -2.07, which puts the last four in view.
    fMinScrollX = static_cast<float>(nNumOfSkin - nButtonPerPage) * -fButtonDistance;
    const Scene entry = manager.currentScene;
    if (entry == Scene::GarageNewCar) {
        if (title) title->texture = newCarTexture;
        manager.PlaySfx("Sfx/try_new_car");
    } else {
        if (title) title->texture = garageTexture;
        manager.PlaySfx("Sfx/which_car");
    }
    if ((entry == Scene::GarageNewCar || entry == Scene::GarageGameplay) && backButton) backButton->SetActive(false);
    MakeStrip();
    ScaleInterface();
    // The strip's thumbnails, their locks and the highlight are drawn, and take taps, only inside
    // the frame: one half in view shows its half.
    if (scrollView && stripWindow && !scrollView->GetComponent<ll::ScreenClip>())
        scrollView->AddComponent<ll::ScreenClip>()->frame = stripWindow;
    if (rotateSfx) rotateSfx->volume = 0;
    manager.PlayTitleBgm();
}

// Builds one thumbnail and one lock per skin as children of scrollView, so that moving that one
// object scrolls them together. Without a scrollView both lists stay empty and no colour can be
// tapped.
void GarageViewController::MakeStrip() {
    GlobalManager& manager = GlobalManager::Main();
    // Hidden until the loop meets the current skin; if that index is outside the strip, the
    // highlight stays hidden.
    if (highlight) highlight->SetActive(false);
    thumbnailButton.clear();
    lockImage.clear();
    if (!scrollView) return;
    const float z = scrollView->transform().localPosition.z;
    const int chosen = manager.GetCurrentCarSkin();
    for (int k = 0; k < nNumOfSkin; ++k) {
        // At scroll 0 the first four centres are 0.155, 0.385, 0.615 and 0.845, evenly spread
        // about the middle at 0.5.
        const float x = fButtonDistance * static_cast<float>(k) + 0.155f;
        ll::GameObject* thumb = UIKit::CreateUIButton("Images/Interfaces/Garage/color_" + std::to_string(k + 1));
        thumb->SetName("thumbnailButton[" + std::to_string(k) + "]");
        thumb->transform().SetParent(&scrollView->transform(), false);
        thumb->transform().localPosition = {x, 0.13f, z + 1};
        thumb->transform().localScale = {0.25f, 0.375f, 1};
        UIButton::setButtonBorder(thumb, 0.023f, 0.023f, 0.065f, 0.065f);
        thumb->GetComponent<ll::GUITexture>()->texture = GlobalManager::GetCarSkinThumbnail(k);
        thumbnailButton.push_back(thumb);
        if (k == chosen) {
            if (highlight) {
                // As a child of the thumbnail the highlight scrolls along with it; only its own
                // depth is kept.
                highlight->transform().SetParent(&thumb->transform(), false);
                highlight->transform().localPosition = {0, 0, highlight->transform().localPosition.z};
                highlight->SetActive(true);
            }
            // Scrolls the current skin to the left end of the page, but no further than the last
            // full page. Skin 5 gives 5 * -2.07 / 9 = -1.15, and skin 11 is cut to 9, giving
            // -2.07. When the skins fit on one page, last is 0 or less and the division is
            // skipped.
            const int last = nNumOfSkin - nButtonPerPage;
            scrollView->transform().localPosition.x = last <= 0 ? 0
                                                                : static_cast<float>(std::min(k, last)) * fMinScrollX /
                                                                      static_cast<float>(last);
        }
        ll::GameObject* lock = UIKit::CreateGUITextureObject("Images/Interfaces/Common/icon_lock");
        lock->SetName("lockImage[" + std::to_string(k) + "]");
        lock->transform().SetParent(&scrollView->transform(), false);
        lock->transform().localPosition = {x, 0.13f, z + 2};
        lock->transform().localScale = {0.0625f, 0.0833f, 1};
        lockImage.push_back(lock);
        SetLocked(thumb, lock, !manager.IsSkinUnlock(k));
    }
}

void GarageViewController::ScreenUpdate() {
    const float dt = ll::Time::deltaTime();
    // OnTouchMoved sets the volume to 1 on each turning move, and this fades it to silence within
    // a tenth of a second once the moves stop.
    if (rotateSfx) rotateSfx->volume = std::max(0.0f, rotateSfx->volume - 10 * dt);
    if (carStage) carStage->transform().Rotate(ll::Vec3(0, 5 * dt, 0));
}

void GarageViewController::OnTouchBegan(const UITouch& touch) { touchBeganPosition = touch.position; }

// The finger's present height decides what a move does, not where the touch began, so a drag that
// crosses 0.28 of the screen height changes from sliding the strip to turning the stage.
void GarageViewController::OnTouchMoved(const UITouch& touch) {
    const auto h = static_cast<float>(ll::Screen::height());
    if (touch.position.y / h > 0.28f) {
        if (carStage) carStage->transform().Rotate(ll::Vec3(0, -0.7f * touch.deltaPosition.x, 0));
        if (rotateSfx) rotateSfx->volume = 1;
    } else if (scrollView) {
        // The sideways movement is divided by the screen height, not its width.
        float& x = scrollView->transform().localPosition.x;
        // Keeps the offset between fMinScrollX and 0. A drag of 100 pixels on a screen 1000 high
        // moves the strip by 0.1. With fewer skins than a page holds fMinScrollX is positive, and
        // the outer min then pins the strip at 0.
        x = std::min(0.0f, std::max(fMinScrollX, x + touch.deltaPosition.x / h));
    }
}

// The two buttons are tested before the drag test, so they respond even after a long sideways
// slide. Thumbnails come last, because a touch over them may be a scroll.
void GarageViewController::OnTouchEnded(const UITouch& touch) {
    if (Hit(nextButton, touch)) {
        if (GateOpened()) return;
        DriveOn();
        return;
    }
    if (Hit(backButton, touch)) {
        if (GateOpened()) return;
        // Start hides this button for two of the entries, and a hidden one must not lead back to
        // the title.
        if (backButton->activeInHierarchy()) Leave(Scene::Title, "Sfx/button_back", 0.5f);
        return;
    }
    // Vertical travel is not counted: 19 pixels sideways is still a tap, 20 is a drag.
    if (std::fabs(touch.position.x - touchBeganPosition.x) >= kTapSlop) return;  // a drag, not a tap
    for (size_t k = 0; k < thumbnailButton.size(); ++k) {
        ll::GameObject* thumb = thumbnailButton[k];
        if (!Hit(thumb, touch)) continue;
        if (GateOpened()) return;
        if (!thumb->activeInHierarchy()) continue;
        const int skin = static_cast<int>(k);
        // A tap on the current or a locked colour ends here, without a voice or a change.
        if (skin == GlobalManager::Main().GetCurrentCarSkin() || IsLocked(lockImage[k])) return;
        Select(skin);
        return;
    }
}

// Expects a valid strip index of an unlocked skin; the lock is checked by OnTouchEnded, not here.
void GarageViewController::Select(int skin) {
    GlobalManager::Main().SetCarSkin(skin);
    if (highlight) {
        highlight->transform().SetParent(&thumbnailButton[static_cast<size_t>(skin)]->transform(), false);
        highlight->transform().localPosition = {0, 0, highlight->transform().localPosition.z};
    }
    PlayChooseCarVoice();
}

void GarageViewController::DriveOn() {
    // Input goes off first, since the scene changes only after kLeaveDelay and a further tap in
    // that time could ask for another scene.
    SetInteractEnable(false);
    GlobalManager& manager = GlobalManager::Main();
    manager.PlaySfx("Sfx/button_selectbus");
    Scene target = Scene::ModeSelection;
    if (manager.currentScene == Scene::GarageNewCar || manager.currentScene == Scene::GarageGameplay) {
        ll::Debug::Log("go to result");
        target = manager.LevelChoiceScene();
    }
    manager.LoadLevel(target, kLeaveDelay);
    if (pCarController) pCarController->PlayAnimation(CarAnimation::CAR_JUMP);
    // Frozen without tint changes until the next scene loads.
    UIButton::setButtonDisableEffect(nextButton, false);
    UIButton::setButtonHighlightEffect(nextButton, false);
    UIButton::setButtonDisableEffect(backButton, false);
    UIButton::disableButton(backButton);
    for (ll::GameObject* thumb : thumbnailButton)
        if (thumb->activeInHierarchy()) {
            UIButton::setButtonDisableEffect(thumb, false);
            UIButton::disableButton(thumb);
        }
}

void GarageViewController::PlayChooseCarVoice() {
    // Steps through 0, 1, 2, 3 and back to 0 before playing, so index 0 leads to bus_select2 and
    // index 3 wraps round to bus_select1.
    nVoiceIndex = nVoiceIndex + 1 > 3 ? 0 : nVoiceIndex + 1;
    GlobalManager::Main().PlaySfx("Sfx/bus_select" + std::to_string(nVoiceIndex + 1));
}


void GarageViewController::FillState(nlohmann::json& screen) const {
    screen["garage"] = {{"scroll", scrollView ? scrollView->transform().localPosition.x : 0.0f},
                        {"skin", GlobalManager::Main().GetCurrentCarSkin()}};
}

void GarageViewController::Describe(ll::Describer<GarageViewController>& d) {
    d.Inherit<MenuViewController>();
    // Creating the describer empties the list of tagged buttons for this screen type, so the tags
    // have to go through this one object.
    ButtonDescriber b(d);
    b.Button("nextButton", &GarageViewController::nextButton);
    b.Button("backButton", &GarageViewController::backButton);
    d.Field("highlight", &GarageViewController::highlight);
    d.Field("scrollView", &GarageViewController::scrollView);
    d.Field("stripWindow", &GarageViewController::stripWindow);
    d.Field("title", &GarageViewController::title);
    d.Field("garageTexture", &GarageViewController::garageTexture);
    d.Field("newCarTexture", &GarageViewController::newCarTexture);
    d.Field("nNumOfSkin", &GarageViewController::nNumOfSkin);
    d.Field("nButtonPerPage", &GarageViewController::nButtonPerPage);
    d.Field("carStage", &GarageViewController::carStage);
    d.Field("pCarController", &GarageViewController::pCarController);
    d.Field("rotateSfx", &GarageViewController::rotateSfx);
    // MakeStrip creates these objects, so they are tagged for listing but not read from the scene.
    // Passing lockImage pairs each thumbnail with the lock of the same index.
    b.BuiltButtons("thumbnailButton", &GarageViewController::thumbnailButton, &GarageViewController::lockImage);
    b.BuiltLocks("lockImage", &GarageViewController::lockImage);
    d.Method("PlayChooseCarVoice", &GarageViewController::PlayChooseCarVoice);
}

}  // namespace letterlanes
