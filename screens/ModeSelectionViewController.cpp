/*
 * Decides which mode is played and which scene follows. Start sets each regular mode's lock from
 * whether its level 0 is open; taps and the autoplay bot read those locks back instead of asking
 * the manager again, so Start must have run first. The choice travels to the next scene in
 * GlobalManager's currentGameMode.
 */
#include "screens/ModeSelectionViewController.h"

#include "screens/AutoplayChoice.h"
#include "screens/ButtonDescriber.h"
#include "screens/MenuHelpers.h"
#include "shell/GlobalManager.h"
#include "touchkit/UIButton.h"

namespace letterlanes {

namespace {
constexpr float kMenuDelay = 0.5f;
constexpr float kPlayDelay = 2.0f;
}  // namespace

void ModeSelectionViewController::Start() {
    GlobalManager& gm = GlobalManager::Main();
    gm.PlaySfx(RandomSfx("Sfx/difficulty", 3));
    gm.PlayTitleBgm();
    for (size_t i = 0; i < modeButton.size(); ++i)
        SetLocked(modeButton[i], LockOf(i), !gm.IsLevelUnlock(RegularMode(static_cast<int>(i)), 0));
    LogTargetRatio();
    ScaleInterface();
}

void ModeSelectionViewController::OnTouchEnded(const UITouch& touch) {
    // Every branch needs the gate closed; behind an open gate only the mode loop's log lines run.
    const bool gate = GateOpened();
    GlobalManager& gm = GlobalManager::Main();
    if (!gate) {
        if (Hit(backButton, touch)) return Leave(Scene::Garage, "Sfx/button_back", kMenuDelay);
        if (Hit(preschoolButton, touch)) {
            gm.currentGameMode = GameMode::PreSchool;
            // Pre-school goes straight to gameplay without a level selection, so the level is set
            // here too; otherwise the one left from earlier play would remain.
            gm.currentLevel = 0;
            Leave(Scene::Gameplay, "Sfx/button_level", kPlayDelay);
            // Leave only requests the scene after its delay, which gives the voice 2 seconds to be
            // heard on top of the click.
            gm.PlaySfx(RandomSfx("Sfx/goodluck", 2));
            return;
        }
        if (Hit(xmasButton, touch)) return ChooseMode(GameMode::Christmas);
        if (Hit(themesButton, touch)) return ChooseMode(GameMode::Themed);
    }
    for (size_t i = 0; i < modeButton.size(); ++i) {
        const bool active = UIButton::isEnableButton(modeButton[i]);
        ll::Debug::Log("IsEnabled:[" + std::to_string(i) + "]" + (active ? "True" : "False"));
        // A tap needs both an enabled button and a hidden lock. A mode with no entry in lockButton
        // has a null lock, which counts as unlocked, so only the enabled flag can hold it back.
        if (!gate && active && Hit(modeButton[i], touch) && !IsLocked(LockOf(i)))
            return ChooseMode(RegularMode(static_cast<int>(i)));
    }
}

ll::GameObject* ModeSelectionViewController::LockOf(size_t mode) const {
    return mode < lockButton.size() ? lockButton[mode] : nullptr;
}

void ModeSelectionViewController::ChooseMode(GameMode mode) {
    GlobalManager::Main().currentGameMode = mode;
    // The themed mode needs a pack chosen before its levels can be shown; the other modes passed
    // here go directly to their levels.
    Leave(mode == GameMode::Themed ? Scene::ThemeSelection : Scene::LevelSelection, "Sfx/button_mode", kMenuDelay);
}

ll::GameObject* ModeSelectionViewController::AutoplayTarget() const {
    const GameMode mode = GetAutoplayChoice().mode;
    if (mode == GameMode::PreSchool) return preschoolButton;
    if (mode == GameMode::Christmas) return xmasButton;
    if (mode == GameMode::Themed) return themesButton;
    // The distance from First is the index into modeButton, so First itself gives 0. A mode
    // numbered below First, or past the end of the list, has no button and the bot does nothing.
    const int index = ModeNumber(mode) - ModeNumber(GameMode::First);
    if (index < 0 || index >= GetNumModes()) return nullptr;
    // A locked mode is not tapped: the bot waits here, as a child would have to.
    return IsLocked(LockOf(static_cast<size_t>(index))) ? nullptr : modeButton[static_cast<size_t>(index)];
}


void ModeSelectionViewController::Describe(ll::Describer<ModeSelectionViewController>& d) {
    d.Inherit<MenuViewController>();
    ButtonDescriber b(d);
    b.Button("backButton", &ModeSelectionViewController::backButton);
    b.Buttons("modeButton", &ModeSelectionViewController::modeButton, &ModeSelectionViewController::lockButton);
    b.Locks("lockButton", &ModeSelectionViewController::lockButton);
    b.Button("preschoolButton", &ModeSelectionViewController::preschoolButton);
    b.Button("xmasButton", &ModeSelectionViewController::xmasButton);
    b.Button("themesButton", &ModeSelectionViewController::themesButton);
}

}  // namespace letterlanes
