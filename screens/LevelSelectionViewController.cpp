/*
 * Shows the levels of the current mode with their grades and locks, and starts the one tapped.
 * Start dresses the preview cars and the level buttons from GlobalManager's scores and unlocks,
 * and the touch and autoplay code afterwards reads the lock images rather than asking the manager
 * again. The chosen level travels to gameplay through GlobalManager::currentLevel. Buttons,
 * ratings and locks are parallel lists indexed by level, counted from 0.
 */
#include "screens/LevelSelectionViewController.h"

#include "mywords/MyWords.h"
#include "screens/ButtonDescriber.h"
#include "screens/MenuHelpers.h"
#include "shell/GlobalManager.h"
#include "touchkit/UIButton.h"

namespace letterlanes {

namespace {
constexpr float kMenuDelay = 0.5f;
constexpr float kPlayDelay = 2.0f;
const ll::Color kLockedCarTint{0.5f, 0.5f, 0.5f, 1};
}  // namespace

void LevelSelectionViewController::Start() {
    if (!ManagerStateUsable("LevelSelection", false)) {
        SetInteractEnable(false);
        return;
    }
    // Set only once the state has proved usable; until then AutoplayTarget offers no button,
    // because the locks have not been set yet.
    started_ = true;
    GlobalManager& gm = GlobalManager::Main();
    const GameMode mode = gm.currentGameMode;
    if (mode == GameMode::Themed) {
        ll::Debug::Log("GlobalManager.Main.currentGameMode = 5");
        if (bg) bg->texture = fullLevelSelectBG;
    }
    ll::Debug::Log("current game mode: " + std::to_string(ModeNumber(mode)));
    DressPreviews(mode);
    ShowLevels(mode);
    // The themed mode takes its title from a list indexed by theme, the other modes from one
    // indexed by mode number.
    if (title)
        title->texture = mode == GameMode::Themed
                             ? TextureAt(titleThemeTexture, static_cast<int>(gm.currentTheme), "LevelSelection title")
                             : TextureAt(titleTexture, ModeNumber(mode), "LevelSelection title");
    LogTargetRatio();
    ScaleInterface();
    gm.PlaySfx("Sfx/select_stage");
    gm.PlayTitleBgm();
}

// Preview i wears the skin that level 3i + 2 of this mode awards: greyed until it is won.
void LevelSelectionViewController::DressPreviews(GameMode mode) {
    GlobalManager& gm = GlobalManager::Main();
    const int renderers = static_cast<int>(carRenderer.size());
    // Levels per renderer, rounded down: 9 levels and 3 renderers give 3, and 9 with 4 give 2.
    // With no renderers it is 0, which also avoids a division by zero.
    const int numCars = renderers > 0 ? GetNumLevels() / renderers : 0;
    ll::Debug::Log("numCars : " + std::to_string(numCars) + " - A");
    for (int i = 0; i < numCars && i < kPreviewCars; ++i) {
        ll::MeshRenderer* renderer = carRenderer[static_cast<size_t>(i)];
        if (!renderer) continue;
        // Previews 0, 1 and 2 stand for levels 2, 5 and 8, the last of each group of three.
        const int skin = GlobalManager::GetSkinIndex(mode, 3 * i + 2);
        // The renderer's own copy of its material: the shader and colour it had, the skin's texture.
        ll::Material* material = renderer->material();
        if (!material) continue;
        material->mainTexture = gm.GetCarSkinTexture(skin);
        // Remembered for FillState, which reports it beside the texture. A skin already won keeps
        // the material's own colour.
        previewGreyed_[static_cast<size_t>(i)] = !gm.IsSkinUnlock(skin);
        if (previewGreyed_[static_cast<size_t>(i)]) material->color = kLockedCarTint;
    }
    if (mode == GameMode::Christmas && bg) bg->texture = liteXmasLevelSelectBG;
    // Hides the previews that were given no skin. The scene names count from 1, so i is raised
    // before the name is built: with numCars at 2 the first one hidden is "Bus Preview 3".
    for (int i = numCars; i < kPreviewCars && i < renderers;) {
        ++i;
        if (ll::GameObject* preview = ll::GameObject::Find("Bus Preview " + std::to_string(i))) preview->SetActive(false);
    }
}

// Sets the grade picture and the lock of each level. It must run before anything asks which levels
// are open, since the lock images are where the rest of the screen looks that up.
void LevelSelectionViewController::ShowLevels(GameMode mode) {
    GlobalManager& gm = GlobalManager::Main();
    for (int level = 0; level < GetNumLevels(); ++level) {
        const auto L = static_cast<size_t>(level);
        if (L < levelRating.size() && levelRating[L]) {
            ll::Texture* grade = GradeTexture(ratingTexture, gm.GetLevelScore(mode, level),
                                              "LevelSelection level " + std::to_string(level + 1));
            // No grade texture means no picture at all; the old texture is left in place on the
            // hidden object.
            levelRating[L]->SetActive(grade != nullptr);
            if (auto* image = levelRating[L]->GetComponent<ll::GUITexture>(); image && grade) image->texture = grade;
        }
        // A parent's own lists are open whenever they hold words; the packs open one by one.
        const bool open = gm.PlayingMyWords() ? mywords::MyWords::Main().store().IsFilled(level)
                                              : gm.IsLevelUnlock(mode, level);
        SetLocked(levelButton[L], LockOf(L), !open);
    }
    ll::Debug::Log(
        "numCars : " + std::to_string(carRenderer.empty() ? 0 : GetNumLevels() / static_cast<int>(carRenderer.size())) +
        " - D");
}

void LevelSelectionViewController::OnTouchEnded(const UITouch& touch) {
    // This screen does not look at the parental gate.
    GlobalManager& gm = GlobalManager::Main();
    if (Hit(backButton, touch)) {
        // Back returns to the screen that led here: the themed mode has a pack selection in
        // between, the others do not.
        Leave(gm.currentGameMode == GameMode::Themed ? Scene::ThemeSelection : Scene::ModeSelection, "Sfx/button_back",
              kMenuDelay);
        return;
    }
    for (size_t L = 0; L < levelButton.size(); ++L) {
        // A disabled, missed or locked button is passed over, so a tap on a locked level does
        // nothing and makes no sound.
        if (!UIButton::isEnableButton(levelButton[L]) || !Hit(levelButton[L], touch) || IsLocked(LockOf(L))) continue;
        // Stored before leaving, because gameplay and then the level-complete screen take the
        // level from here.
        gm.currentLevel = static_cast<int>(L);
        // The wait is four times that of the back button, which leaves time for the voice started
        // on the next line.
        Leave(Scene::Gameplay, "Sfx/button_level", kPlayDelay);
        gm.PlaySfx(RandomSfx("Sfx/goodluck", 2));
        return;
    }
}

// Gives null past the end of levelLock, so a caller may pass any index, even when there are fewer
// locks than buttons.
ll::GameObject* LevelSelectionViewController::LockOf(size_t level) const {
    return level < levelLock.size() ? levelLock[level] : nullptr;
}

// Prefers the first unlocked level without a score, which is stored as a negative number. With
// levels 0 and 1 scored and level 2 open, it returns button 2. When no such level is left it falls
// back to the current level if that is unlocked, and last to the first button, locked or not.
ll::GameObject* LevelSelectionViewController::AutoplayTarget() const {
    if (!started_) return nullptr;
    const GlobalManager& gm = GlobalManager::Main();
    for (size_t L = 0; L < levelButton.size(); ++L)
        if (!IsLocked(LockOf(L)) && gm.GetLevelScore(gm.currentGameMode, static_cast<int>(L)) < 0) return levelButton[L];
    // A negative currentLevel becomes a huge size_t here and fails the size test below.
    const auto current = static_cast<size_t>(gm.currentLevel);
    if (current < levelButton.size() && !IsLocked(LockOf(current))) return levelButton[current];
    return levelButton.empty() ? nullptr : levelButton[0];
}


// Reports what is on screen rather than what the manager has stored: a level's grade is the path
// of its picture, and is empty while the picture is hidden or has no texture.
void LevelSelectionViewController::FillState(nlohmann::json& screen) const {
    nlohmann::json levels = nlohmann::json::array();
    for (size_t L = 0; L < levelButton.size(); ++L) {
        const ll::GameObject* rating = L < levelRating.size() ? levelRating[L] : nullptr;
        const auto* image = rating ? rating->GetComponent<ll::GUITexture>() : nullptr;
        const bool shown = rating && rating->activeInHierarchy() && image && image->texture;
        levels.push_back({{"locked", IsLocked(LockOf(L))}, {"grade", shown ? image->texture->path : ""}});
    }
    nlohmann::json cars = nlohmann::json::array();
    for (size_t i = 0; i < carRenderer.size() && i < kPreviewCars; ++i) {
        const ll::MeshRenderer* r = carRenderer[i];
        const ll::Material* m = r ? r->sharedMaterial() : nullptr;
        cars.push_back({{"active", r && r->gameObject().activeInHierarchy()},
                        {"texture", m && m->mainTexture ? m->mainTexture->path : ""},
                        {"greyed", previewGreyed_[i]}});
    }
    screen["levels"] = std::move(levels);
    screen["previewCars"] = std::move(cars);
    screen["title"] = title && title->texture ? title->texture->path : "";
    screen["background"] = bg && bg->texture ? bg->texture->path : "";
}

void LevelSelectionViewController::Describe(ll::Describer<LevelSelectionViewController>& d) {
    d.Inherit<MenuViewController>();
    ButtonDescriber b(d);
    d.Field("interfaceView", &LevelSelectionViewController::interfaceView);
    b.Button("backButton", &LevelSelectionViewController::backButton);
    // levelButton[i] is paired with levelLock[i], so the scene must list both in the same order.
    b.Buttons("levelButton", &LevelSelectionViewController::levelButton, &LevelSelectionViewController::levelLock);
    d.Field("levelRating", &LevelSelectionViewController::levelRating);
    b.Locks("levelLock", &LevelSelectionViewController::levelLock);
    d.Field("title", &LevelSelectionViewController::title);
    d.Field("titleTexture", &LevelSelectionViewController::titleTexture);
    d.Field("titleThemeTexture", &LevelSelectionViewController::titleThemeTexture);
    d.Field("ratingTexture", &LevelSelectionViewController::ratingTexture);
    d.Field("fullLevelSelectBG", &LevelSelectionViewController::fullLevelSelectBG);
    d.Field("liteXmasLevelSelectBG", &LevelSelectionViewController::liteXmasLevelSelectBG);
    d.Field("bg", &LevelSelectionViewController::bg);
    d.Field("carRenderer", &LevelSelectionViewController::carRenderer);
}

}  // namespace letterlanes
