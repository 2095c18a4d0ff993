/*
 * Shows the result of the level that GlobalManager says was just played, and writes the player's
 * progress back to it. Start looks up the new car, then lets AnnounceAndStore play the voice and
 * save the score, and only afterwards asks for the interstitial. OnTouchEnded tries the play,
 * replay and garage buttons in turn and hands a touch that hit none of them to OfferRating. The
 * new skin found in Start is kept until the garage button needs it.
 */
#include "screens/LevelCompleteViewController.h"

#include "screens/ButtonDescriber.h"
#include "screens/MenuHelpers.h"
#include "screens/ParentGate.h"
#include "screens/TitleViewController.h"
#include "services/VantorController.h"
#include "shell/GlobalManager.h"
#include "touchkit/CurrentPlatformSetting.h"

namespace letterlanes {

namespace {
constexpr float kMenuDelay = 0.5f;
// Levels count from 0, so these are the third, sixth and ninth buttons of the level list.
bool IsRatingLevel(int level) { return level == 2 || level == 5 || level == 8; }
}  // namespace

void LevelCompleteViewController::Start() {
    GlobalManager& gm = GlobalManager::Main();
    // On unusable state the screen stays up without grade, score or advert; level keeps its false
    // default, so no rating is offered either.
    if (!ManagerStateUsable("LevelComplete", true)) {
        SetInteractEnable(false);
        return;
    }
    // A true result leaves the invitation open; OfferRating closes it once it is taken.
    doWindow0 = gm.CheckRated();
    level = IsRatingLevel(gm.currentLevel);
    if (gradeImageView) gradeImageView->texture = TextureAt(gradeTexture, gm.nGrade, "LevelComplete grade");
    gm.PlayTitleBgm();
    // Asked before the grade is stored: a car counts as new only on the first completion.
    nNewCarSkin = gm.GetNewUnlockSkin(gm.currentGameMode, gm.currentLevel);
    // Skin 0 can never count as a new car, as only indexes above 0 pass.
    bNewCarUnlock = nNewCarSkin > 0;
    if (newCarUnlockImageView) newCarUnlockImageView->SetActive(bNewCarUnlock);
    if (commentButton) commentButton->SetActive(doWindow0 && level);
    if (gm.lastScene == Scene::Gameplay) AnnounceAndStore();
    ScaleInterface();
    if (VantorController* services = VantorController::Instance()) services->LoadInterstitialAdAtFinishStage();
    else ll::Debug::LogWarning("LevelComplete: no service controller; no after-level interstitial");
}

void LevelCompleteViewController::AnnounceAndStore() {
    GlobalManager& gm = GlobalManager::Main();
    // The last level has its own voices whatever the grade, and a car won there is shown by its
    // picture but not announced.
    if (gm.currentLevel == GlobalManager::kLastLevel) {
        gm.PlaySfx(gm.currentGameMode == GameMode::Fourth ? "Sfx/waytogo" : "Sfx/congratulations");
    } else {
        // Grades of 3 and up are excellent, 2 is good, and 1 or less is not bad.
        gm.PlaySfx(gm.nGrade >= 3 ? "Sfx/excellent" : gm.nGrade == 2 ? "Sfx/good" : "Sfx/not_bad");
        if (bNewCarUnlock) Invoke("PlayUnlockCarSfx", kNewCarVoiceDelay);
    }
    gm.SaveBestScore(gm.currentGameMode, gm.currentLevel, gm.nGrade);
}

void LevelCompleteViewController::PlayUnlockCarSfx() { GlobalManager::Main().PlaySfx("Sfx/you_have_a_new_car"); }

void LevelCompleteViewController::ScreenUpdate() {
    // The back key leaves at once, without a sound.
    if (ll::Input::GetKeyDown(ll::KeyCode::Escape))
        GlobalManager::Main().LoadLevel(GlobalManager::Main().LevelChoiceScene(), 0);
}

void LevelCompleteViewController::OnTouchEnded(const UITouch& touch) {
    GlobalManager& gm = GlobalManager::Main();
    if (Hit(playButton, touch)) {
        if (GateOpened()) return;
        // The review's one level goes back to the packs; the next review is of the words due then.
        Scene target = Scene::ModeSelection;
        if (gm.PlayingReview()) {
            target = Scene::ThemeSelection;
        } else if (gm.currentLevel != GlobalManager::kLastLevel) {
            // Moves on only after the gate check, so a tap made while the gate is open cannot skip
            // a level. Finishing level 3 sets 4 and opens the level list; the last level leaves
            // the number alone.
            ++gm.currentLevel;
            target = Scene::LevelSelection;
        }
        return Leave(target, "Sfx/button_level", kMenuDelay);
    }
    if (Hit(replayButton, touch)) {
        // currentLevel is unchanged, so gameplay starts the same level again.
        if (!GateOpened()) Leave(Scene::Gameplay, "Sfx/button_level", kMenuDelay);
        return;
    }
    if (Hit(garageButton, touch)) {
        if (GateOpened()) return;
        SetInteractEnable(false);
        gm.PlaySfx("Sfx/button_level");
        // Must come before the garage loads: its strip highlights and scrolls to whatever skin is
        // current at that moment.
        if (bNewCarUnlock) gm.SetCarSkin(nNewCarSkin);
        gm.LoadLevel(bNewCarUnlock ? Scene::GarageNewCar : Scene::GarageGameplay, kMenuDelay);
        return;
    }
    OfferRating(touch);
}

// Taking the invitation uses it up, whatever the parent answers at the gate: the rated flag is
// stored before the gate opens.
void LevelCompleteViewController::OfferRating(const UITouch& touch) {
    if (!doWindow0 || !level) return;
    ll::Debug::Log("open1");
    if (!Hit(commentButton, touch) || GateOpened()) return;
    GlobalManager::Main().setRatingBox(toggleTxt);
    // The button stays on screen, but from now on a tap on it stops at the first test above.
    doWindow0 = false;
    if (!parentGate) {
        ll::Debug::LogError("LevelComplete: no ParentGate in the scene; the rating page stays closed");
        return;
    }
    // The callback captures nothing, so it does not depend on this screen still existing when the
    // parent answers.
    parentGate->OpenParentGate([](bool correct) {
        if (correct) OpenStoreLink(CurrentPlatformSetting::rateUsLink, "the rating page");
    });
}


void LevelCompleteViewController::FillState(nlohmann::json& screen) const {
    screen["grade"] = gradeImageView && gradeImageView->texture ? gradeImageView->texture->path : "";
    screen["newCar"] = bNewCarUnlock;
    screen["newCarSkin"] = nNewCarSkin;
    screen["newCarShown"] = newCarUnlockImageView && newCarUnlockImageView->activeInHierarchy();
    screen["ratingOffered"] = doWindow0 && level;
}

void LevelCompleteViewController::Describe(ll::Describer<LevelCompleteViewController>& d) {
    d.Inherit<MenuViewController>();
    ButtonDescriber b(d);
    d.Field("gradeImageView", &LevelCompleteViewController::gradeImageView);
    d.Field("gradeTexture", &LevelCompleteViewController::gradeTexture);
    b.Button("playButton", &LevelCompleteViewController::playButton);
    b.Button("replayButton", &LevelCompleteViewController::replayButton);
    b.Button("garageButton", &LevelCompleteViewController::garageButton);
    d.Field("newCarUnlockImageView", &LevelCompleteViewController::newCarUnlockImageView);
    b.Button("commentButton", &LevelCompleteViewController::commentButton);
    d.Field("dialog", &LevelCompleteViewController::dialog);
    // A value from the scene lasts only until Start, which replaces it with the answer of
    // CheckRated.
    d.Field("doWindow0", &LevelCompleteViewController::doWindow0);
    d.Field("toggleTxt", &LevelCompleteViewController::toggleTxt);
    // AnnounceAndStore passes this same string to Invoke, so the two must be changed together.
    d.Method("PlayUnlockCarSfx", &LevelCompleteViewController::PlayUnlockCarSfx);
}

}  // namespace letterlanes
