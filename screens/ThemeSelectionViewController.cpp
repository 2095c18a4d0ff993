/*
 * Turns a tap on a word pack into the current theme and a change of scene. OnEnable decides which
 * of the two optional buttons show and where they stand, and the touch handler and AutoplayTarget
 * both respect that through Shown. Theme numbers tie it together: 0 is the free button, k + 1 is
 * themeButton[k], and My words and Review have their own values.
 */
#include "screens/ThemeSelectionViewController.h"

#include "children/ChildPrefs.h"
#include "mywords/MyWords.h"
#include "screens/AutoplayChoice.h"
#include "screens/ButtonDescriber.h"
#include "screens/MenuHelpers.h"
#include "shell/GlobalManager.h"
#include "touchkit/UIButton.h"

namespace letterlanes {

namespace {
constexpr float kMenuDelay = 0.5f;
}  // namespace

void ThemeSelectionViewController::OnEnable() {
    for (ll::GameObject* b : themeButton) {
        if (UIButton* button = UIButton::getButton(b)) button->SetEnabled(true);
        UIButton::enableButton(b);
    }
    // Visibility has to be settled before the placing below, which asks Shown about both buttons.
    if (myWordsButton) myWordsButton->SetActive(mywords::MyWords::Main().store().AnyFilled());
    reviewDue_ = children::DueForReview(ll::Engine::Current()).size();
    // Without a Review button My words keeps the place the scene gave it.
    if (!reviewButton) return;
    reviewButton->SetActive(reviewDue_ >= children::kReviewPackMinimum);
    // The scene places Review a step right of My words; shown alone either takes My words' place,
    // and together they stand a step either side of it.
    if (!placesRead_ && myWordsButton) {
        // Read only once, because the lines below move both buttons and a second reading would
        // take the moved places for the scene's.
        centreX_ = myWordsButton->transform().localPosition.x;
        stepX_ = reviewButton->transform().localPosition.x - centreX_;
        placesRead_ = true;
    }
    const bool both = Shown(reviewButton) && Shown(myWordsButton);
    // With My words at 0 and Review at 0.2 in the scene, both together stand at -0.2 and 0.2, and
    // either alone at 0.
    reviewButton->transform().localPosition.x = centreX_ + (both ? stepX_ : 0);
    if (myWordsButton) myWordsButton->transform().localPosition.x = centreX_ - (both ? stepX_ : 0);
}

void ThemeSelectionViewController::Start() {
    GlobalManager& gm = GlobalManager::Main();
    gm.PlaySfx(RandomSfx("Sfx/difficulty", 3));
    gm.PlayTitleBgm();
    LogTargetRatio();
    ScaleInterface();
}

void ThemeSelectionViewController::OnTouchEnded(const UITouch& touch) {
    GlobalManager& gm = GlobalManager::Main();
    // A touch on a button ends the handling even when the gate blocks it, so it cannot fall
    // through to a pack underneath.
    if (Hit(backButton, touch)) {
        if (!GateOpened()) Leave(Scene::ModeSelection, "Sfx/button_back", kMenuDelay);
        return;
    }
    // The free pack does not look at the gate.
    if (Hit(freeThemeButton, touch)) {
        gm.currentTheme = GlobalManager::Theme::Countries;
        Leave(Scene::LevelSelection, "Sfx/button_mode", kMenuDelay);
        return;
    }
    if (Shown(myWordsButton) && Hit(myWordsButton, touch)) {
        if (GateOpened()) return;
        gm.currentTheme = GlobalManager::Theme::MyWords;
        Leave(Scene::LevelSelection, "Sfx/button_mode", kMenuDelay);
        return;
    }
    // The review is one level: no level selection.
    if (Shown(reviewButton) && Hit(reviewButton, touch)) {
        if (GateOpened()) return;
        gm.currentTheme = GlobalManager::Theme::Review;
        // Set here because the level selection, where a level is otherwise chosen, is skipped.
        gm.currentLevel = 0;
        Leave(Scene::Gameplay, "Sfx/button_mode", kMenuDelay);
        return;
    }
    // Every pack button under the touch acts, not only the first: with overlapping buttons the
    // last one sets the theme.
    for (size_t k = 0; k < themeButton.size(); ++k) {
        if (!UIButton::isEnableButton(themeButton[k]) || !Hit(themeButton[k], touch)) continue;
        if (GateOpened()) return;
        // Theme 0 has its own button, so the entries are shifted by one: themeButton[0] selects
        // theme 1.
        gm.currentTheme = static_cast<GlobalManager::Theme>(k + 1);
        Leave(Scene::LevelSelection, "Sfx/button_mode", kMenuDelay);
    }
}

// Gives null when the wanted button is hidden or the theme has no entry. Theme 3 gives
// themeButton[2]. My words and Review must be tested before the last line, which would treat their
// numbers as places in themeButton.
ll::GameObject* ThemeSelectionViewController::AutoplayTarget() const {
    const int theme = static_cast<int>(GetAutoplayChoice().theme);
    if (theme == 0) return freeThemeButton;
    if (theme == static_cast<int>(GlobalManager::Theme::MyWords)) return Shown(myWordsButton) ? myWordsButton : nullptr;
    if (theme == static_cast<int>(GlobalManager::Theme::Review)) return Shown(reviewButton) ? reviewButton : nullptr;
    return theme - 1 < GetNumThemes() ? themeButton[static_cast<size_t>(theme - 1)] : nullptr;
}

// The count taken in OnEnable, not a fresh one, so it matches the choice made there to show the
// button.
void ThemeSelectionViewController::FillState(nlohmann::json& screen) const { screen["reviewDue"] = reviewDue_; }

void ThemeSelectionViewController::Describe(ll::Describer<ThemeSelectionViewController>& d) {
    d.Inherit<MenuViewController>();
    ButtonDescriber b(d);
    b.Button("backButton", &ThemeSelectionViewController::backButton);
    b.Button("freeThemeButton", &ThemeSelectionViewController::freeThemeButton);
    b.Buttons("themeButton", &ThemeSelectionViewController::themeButton);
    b.Button("myWordsButton", &ThemeSelectionViewController::myWordsButton);
    b.Button("reviewButton", &ThemeSelectionViewController::reviewButton);
}

}  // namespace letterlanes
