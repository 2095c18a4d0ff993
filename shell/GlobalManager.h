#pragma once
// The game's shared state across scene changes: the chosen mode, theme and level, the last grade,
// the current and previous scene; scene requests; the stored progress with its unlock rules; the
// music channel and the sound-effect channel.
//
// One manager per running engine, made on the first call of Main() and kept until the engine ends
// (in the program that is the whole process). It is a plain object, not a component: it owns one
// persistent engine object named "GlobalManager" carrying the GlobalController (which performs the
// scene loads), the looping music source and the audio listener.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/render/RenderResources.h"
#include "shell/GameMode.h"
#include "shell/Scene.h"

namespace letterlanes {

class GlobalController;

class GlobalManager {
public:
    // Word packs of the themed mode.
    enum class Theme : int {
        Countries = 0,
        City = 1,
        Appliances = 2,
        Profession = 3,
        Building = 4,
        BodyParts = 5,
        Sports = 6,
        Stationary = 7,
        // A parent's own word lists (mywords/): shown in the theme selection only while a list
        // is filled; its levels are the lists 0..8, read from the word-list store.
        MyWords = 8,
        // The current child's words due for review (children/Review.h): shown in the theme
        // selection from five due words; one level, made of the words due today.
        Review = 9,
    };
    static constexpr int kThemeCount = 8;  // the shipped packs, Countries to Stationary
    static constexpr int kLastLevel = 8;
    static constexpr int kSkinCount = 13;

    // The manager of the current engine, created on first use.
    static GlobalManager& Main();
    // Made by Main() through the engine's per-engine services; not for direct use.
    explicit GlobalManager(ll::Engine& engine);
    ~GlobalManager();
    GlobalManager(const GlobalManager&) = delete;
    GlobalManager& operator=(const GlobalManager&) = delete;

    // ---- shared state ---------------------------------------------------------------------------
    GameMode currentGameMode = GameMode::First;
    int currentLevel = 0;  // 0..8 within the mode or theme
    Theme currentTheme = Theme::Countries;
    int nGrade = 0;  // grade of the level last finished: 1..3
    Scene currentScene = Scene::None;
    Scene lastScene = Scene::None;
    bool bPlayedLaunchSfx = false;

    ll::GameObject* managerObject() const { return managerObject_.get(); }
    GlobalController* managerController() const { return managerController_.get(); }

    // Values a screen can work with: the modes of the enumeration, the eight packs, My words and
    // the review.
    static bool IsKnownGameMode(GameMode mode) { return GameModeFromNumber(ModeNumber(mode)).has_value(); }
    static bool IsKnownTheme(Theme theme) {
        return static_cast<int>(theme) >= 0 && static_cast<int>(theme) <= static_cast<int>(Theme::Review);
    }
    // The themed mode playing a parent's own list.
    bool PlayingMyWords() const { return currentGameMode == GameMode::Themed && currentTheme == Theme::MyWords; }
    // The themed mode playing the current child's review.
    bool PlayingReview() const { return currentGameMode == GameMode::Themed && currentTheme == Theme::Review; }

    // ---- scene flow ------------------------------------------------------------------------------
    // Records the request at once (lastScene, currentScene) and hands it to the controller, which
    // loads after `delay` seconds (at once when it is 0 or less).
    void LoadLevel(Scene scene, float delay = 0);
    // The animated instructions open level 0 of the pre-school mode and of the modes First and
    // Second.
    bool WillShowInstruction() const;
    // Where the current level was chosen, and where its level complete and garage go back to: the
    // packs for the review (it has one level), the level selection otherwise.
    Scene LevelChoiceScene() const { return PlayingReview() ? Scene::ThemeSelection : Scene::LevelSelection; }
    static bool CanGoToNextLevel(GameMode mode, int level);

    // ---- progress --------------------------------------------------------------------------------
    static constexpr std::string_view CAR_SKIN_KEY = "CAR_SKIN_KEY";
    static constexpr std::string_view RATED_KEY = "rated";
    std::string PREVIOUS_VERSION_KEY;

    static std::string GetScoreKey(GameMode mode, int level);
    static std::string GetScoreKeyForThemedMode(int theme, int level);
    int GetScore(GameMode mode, int level) const;
    int GetScore(Theme theme, int level) const;
    void SaveScore(GameMode mode, int level, int score);
    void SaveScore(Theme theme, int level, int score);
    // The stored grade of `level` in `mode`, or, in the themed mode, in the pack in currentTheme.
    int GetLevelScore(GameMode mode, int level) const;
    // Stores `grade` as GetLevelScore's value when it beats the stored one (a grade is never
    // lowered); the pre-school mode stores nothing. Returns whether it wrote.
    bool SaveBestScore(GameMode mode, int level, int grade);
    bool IsLevelUnlock(GameMode mode, int level) const;
    bool IsSkinUnlock(int index) const;
    static int GetSkinIndex(GameMode mode, int level);
    int GetNewUnlockSkin(GameMode mode, int level) const;
    int GetCurrentCarSkin() const { return currentCarSkin_; }
    void SetCarSkin(int index);
    void LoadCarSkin() { SetCarSkin(currentCarSkin_); }
    // Reads the chosen bus again from the preferences (another child now plays) and wears it.
    void ReloadCarSkin();
    ll::Texture* GetCarSkinTexture(int index) const;
    static ll::Texture* GetCarSkinThumbnail(int index);
    bool CheckRated() const;
    void setRatingBox(bool choice);
    int rated() const { return rated_; }
    ll::Material* carMaterial() const { return carMaterial_; }

    // ---- music and sound effects -------------------------------------------------------------
    void PlayTitleBgm();
    void PlayGameplayBgm();
    // Switches the music channel to `clip` at volume 1; the same clip again continues untouched.
    void playClip(ll::AudioClip* clip);
    void SetBgmVolume(float volume);
    void PlaySfx(std::string_view path);
    // Plays on the "SoundPlayer" object's source, replacing the effect it was playing.
    void PlayAudioClip(ll::AudioClip* audioClip);

    ll::AudioSource* bgmAudioSource() const { return bgmAudioSource_.get(); }
    ll::AudioClip* titleAudio() const { return titleAudio_; }
    const std::array<ll::AudioClip*, 4>& gameplayAudio() const { return gameplayAudio_; }
    ll::AudioClip* gameplayXmasAudio() const { return gameplayXmasAudio_; }
    int currentBgmIndex() const { return currentBgmIndex_; }

private:
    int StoredCarSkin() const;
    ll::Ref<ll::GameObject> managerObject_;
    ll::Ref<GlobalController> managerController_;
    ll::Ref<ll::AudioSource> bgmAudioSource_;
    ll::Ref<ll::GameObject> soundPlayer_;

    int currentCarSkin_ = 0;
    int rated_ = 0;
    ll::Material* carMaterial_ = nullptr;

    ll::AudioClip* titleAudio_ = nullptr;
    std::array<ll::AudioClip*, 4> gameplayAudio_{};
    ll::AudioClip* gameplayXmasAudio_ = nullptr;
    int currentBgmIndex_ = 0;
};

// Member name of a theme ("BodyParts"); empty for values outside the enumeration.
std::string_view ThemeName(GlobalManager::Theme theme);
std::optional<GlobalManager::Theme> ThemeFromName(std::string_view name);

}  // namespace letterlanes
