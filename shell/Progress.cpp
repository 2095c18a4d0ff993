// The stored progress of GlobalManager: best grades, the car skin and the rating flag, and the
// unlock rules derived from the grades. Every value is an integer preference; an absent score
// reads as -1 (never finished).
#include "shell/GlobalManager.h"

namespace letterlanes {

namespace {
constexpr int kNoScore = -1;
}  // namespace

std::string GlobalManager::GetScoreKey(GameMode mode, int level) {
    return "SCORE_KEY_MODE" + std::to_string(ModeNumber(mode)) + "_LEVEL" + std::to_string(level);
}

std::string GlobalManager::GetScoreKeyForThemedMode(int theme, int level) {
    return "SCORE_KEY_THEME" + std::to_string(theme) + "_LEVEL" + std::to_string(level);
}

int GlobalManager::GetScore(GameMode mode, int level) const {
    return ll::Prefs::GetInt(GetScoreKey(mode, level), kNoScore);
}

int GlobalManager::GetScore(Theme theme, int level) const {
    return ll::Prefs::GetInt(GetScoreKeyForThemedMode(static_cast<int>(theme), level), kNoScore);
}

void GlobalManager::SaveScore(GameMode mode, int level, int score) { ll::Prefs::SetInt(GetScoreKey(mode, level), score); }

void GlobalManager::SaveScore(Theme theme, int level, int score) {
    ll::Prefs::SetInt(GetScoreKeyForThemedMode(static_cast<int>(theme), level), score);
}

int GlobalManager::GetLevelScore(GameMode mode, int level) const {
    return mode == GameMode::Themed ? GetScore(currentTheme, level) : GetScore(mode, level);
}

bool GlobalManager::SaveBestScore(GameMode mode, int level, int grade) {
    if (mode == GameMode::PreSchool || GetLevelScore(mode, level) >= grade) return false;
    if (mode == GameMode::Themed) SaveScore(currentTheme, level, grade);
    else SaveScore(mode, level, grade);
    return true;
}

// Third and Fourth open with the last level of the mode before; inside a mode (or, for the themed
// mode, inside the pack in currentTheme) each level opens with the one before it.
bool GlobalManager::IsLevelUnlock(GameMode mode, int level) const {
    if (level <= 0) {
        if (mode == GameMode::Third || mode == GameMode::Fourth) {
            const bool open = GetScore(static_cast<GameMode>(ModeNumber(mode) - 1), kLastLevel) >= 0;
            if (open) ll::Debug::Log("check lock: G");
            return open;
        }
        return true;
    }
    if (mode == GameMode::Themed) return GetScore(currentTheme, level - 1) >= 0;
    return GetScore(mode, level - 1) >= 0;
}

// Skin i (1..12) belongs to level 2, 5 or 8 of the regular mode (i - 1) / 3: it is unlocked once
// the level after it is open.
bool GlobalManager::IsSkinUnlock(int index) const {
    if (index == 0) return true;
    if (index < 1 || index >= kSkinCount) return false;
    const GameMode mode = RegularMode((index - 1) / 3);
    const int level = 3 * ((index - 1) % 3 + 1);
    return IsLevelUnlock(mode, level);
}

int GlobalManager::GetSkinIndex(GameMode mode, int level) {
    if (!IsRegularMode(mode)) return 0;
    if (level == 2 || level == 5 || level == 8) return (level + 1) / 3 + 3 * ModeNumber(mode);
    return 0;
}

// Asked before the level-complete screen stores the new grade: a skin is announced only the first
// time its level is finished.
int GlobalManager::GetNewUnlockSkin(GameMode mode, int level) const {
    if (!IsRegularMode(mode)) return 0;
    if (GetScore(mode, level) >= 0) return 0;
    return GetSkinIndex(mode, level);
}

void GlobalManager::SetCarSkin(int index) {
    ll::Debug::Log("Set Car Skin");
    if (!carMaterial_) {
        ll::Debug::LogError("Car Material is null!");
        return;
    }
    carMaterial_->mainTexture = GetCarSkinTexture(index);
    currentCarSkin_ = index;
    ll::Prefs::SetInt(CAR_SKIN_KEY, index);
}

ll::Texture* GlobalManager::GetCarSkinTexture(int index) const {
    const bool xmas = ll::SceneManager::activeSceneName() == "Gameplay" && currentGameMode == GameMode::Christmas;
    const std::string path = std::string(xmas ? "Texture_Xmas/bus_a_facial_" : "Texture/bus_a_facial_") +
                             std::to_string(index + 1);
    ll::Debug::Log(path);
    return ll::Resources::Load<ll::Texture>(path);
}

ll::Texture* GlobalManager::GetCarSkinThumbnail(int index) {
    return ll::Resources::Load<ll::Texture>("Images/Interfaces/Garage/color_" + std::to_string(index + 1));
}

bool GlobalManager::CheckRated() const {
    if (rated_ == 0) {
        ll::Debug::Log("show");
        return true;
    }
    ll::Debug::Log("hide");
    return false;
}

void GlobalManager::setRatingBox(bool choice) {
    rated_ = choice ? 1 : 0;
    ll::Prefs::SetInt(RATED_KEY, rated_);
}

}  // namespace letterlanes
