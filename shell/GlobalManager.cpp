/*
 * Builds the game's shared manager and runs its scene requests, music channel and sound effects.
 * The constructor loads the clips and reads the stored progress, then creates the persistent
 * object whose controller, music source and listener the later calls work through. Scene requests
 * are recorded here and carried out by the controller. Music passes through playClip, which leaves
 * a track that is already set alone, while effects share the one source on the scene's
 * "SoundPlayer" object. The theme names at the end convert both ways through one table.
 */
#include "shell/GlobalManager.h"

#include <array>

#include "shell/GlobalController.h"

namespace letterlanes {

GlobalManager& GlobalManager::Main() { return ll::Engine::Current().Service<GlobalManager>(); }

// The order matters: the music and the progress are read before the persistent object exists,
// and the controller's creation handler runs inside AddComponent.
GlobalManager::GlobalManager(ll::Engine& engine) {
    titleAudio_ = ll::Resources::Load<ll::AudioClip>("Bgm/Zimbalo_TitleScreen");

    PREVIOUS_VERSION_KEY = "versionChecked";
    ll::Prefs::SetInt(PREVIOUS_VERSION_KEY, 1);
    currentCarSkin_ = StoredCarSkin();
    rated_ = ll::Prefs::GetInt(RATED_KEY, 0);
    carMaterial_ = ll::Resources::Load<ll::Material>("Materials/bus_a_body-bus_a");

    ll::GameObject* object = engine.CreateObject("GlobalManager");
    object->transform().SetPosition(ll::Vec3(0));
    // Kept as a Ref, like the components below; the methods that use them test get() for null
    // before touching the object.
    managerObject_ = object;
    managerController_ = object->AddComponent<GlobalController>();
    ll::AudioSource* music = object->AddComponent<ll::AudioSource>();
    music->loop = true;
    bgmAudioSource_ = music;
    object->AddComponent<ll::AudioListener>();

    for (size_t i = 0; i < gameplayAudio_.size(); ++i)
        gameplayAudio_[i] = ll::Resources::Load<ll::AudioClip>("Bgm/Zimbalo_Gameplay" + std::to_string(i + 1));
    gameplayXmasAudio_ = ll::Resources::Load<ll::AudioClip>("Bgm/Zimbalo_Xmas");
    // 0..2: the first level of a run never starts on the first track.
    currentBgmIndex_ = ll::Random::Range(0, 3);
}

GlobalManager::~GlobalManager() = default;

// ---- scene flow -------------------------------------------------------------------------------

void GlobalManager::LoadLevel(Scene scene, float delay) {
    // Both fields change at the request, not at the load, so during a delay currentScene already
    // names the target. A second request in that time makes the first target lastScene, even if it
    // was never loaded.
    lastScene = currentScene;
    currentScene = scene;
    if (GlobalController* controller = managerController_.get()) controller->LoadLevel(scene, delay);
    else
        ll::Debug::LogError("GlobalManager: the scene controller is gone; cannot load " +
                            std::string(SceneMemberName(scene)));
}

// A stored skin that is no longer unlocked is not worn; the stored value stays as it is.
int GlobalManager::StoredCarSkin() const {
    const int skin = ll::Prefs::GetInt(CAR_SKIN_KEY, 0);
    // With 5 stored but locked this gives 0; since the preference keeps 5, a later ReloadCarSkin
    // wears it once it is unlocked.
    return IsSkinUnlock(skin) ? skin : 0;
}

void GlobalManager::ReloadCarSkin() {
    currentCarSkin_ = StoredCarSkin();
    LoadCarSkin();
}

bool GlobalManager::WillShowInstruction() const {
    return (currentGameMode == GameMode::PreSchool || currentGameMode == GameMode::First ||
            currentGameMode == GameMode::Second) &&
           currentLevel == 0;
}

bool GlobalManager::CanGoToNextLevel(GameMode /*mode*/, int level) { return level != kLastLevel; }

// ---- music and sound effects --------------------------------------------------------------------

void GlobalManager::PlayTitleBgm() { playClip(titleAudio_); }

void GlobalManager::PlayGameplayBgm() {
    if (currentGameMode == GameMode::Christmas) {
        playClip(gameplayXmasAudio_);
        return;
    }
    // Steps before playing: a start value of 2 plays index 3 first, and the next call wraps to 0.
    // Christmas returns earlier, so it leaves the rotation where it was.
    currentBgmIndex_ = (currentBgmIndex_ + 1) % static_cast<int>(gameplayAudio_.size());
    playClip(gameplayAudio_[static_cast<size_t>(currentBgmIndex_)]);
}

void GlobalManager::playClip(ll::AudioClip* clip) {
    ll::AudioSource* source = bgmAudioSource_.get();
    // Asking for the current clip also skips the volume reset below, so a level set by
    // SetBgmVolume lasts until the clip changes.
    if (!source || source->clip == clip) return;
    source->Stop();
    source->clip = clip;
    source->volume = 1;
    source->Play();
}

void GlobalManager::SetBgmVolume(float volume) {
    if (ll::AudioSource* source = bgmAudioSource_.get()) source->volume = volume;
}

void GlobalManager::PlaySfx(std::string_view path) { PlayAudioClip(ll::Resources::Load<ll::AudioClip>(path)); }

void GlobalManager::PlayAudioClip(ll::AudioClip* audioClip) {
    if (!audioClip) {
        ll::Debug::Log("AudioClip is null!");
        return;
    }
    // The lookup by name runs only while the cached reference is empty.
    if (!soundPlayer_) soundPlayer_ = ll::GameObject::Find("SoundPlayer");
    ll::GameObject* player = soundPlayer_.get();
    if (!player) {
        ll::Debug::LogError("PlayAudioClip: there is no object named \"SoundPlayer\"");
        return;
    }
    ll::AudioSource* source = player->GetComponent<ll::AudioSource>();
    if (!source) {
        ll::Debug::LogError("PlayAudioClip: \"SoundPlayer\" has no AudioSource");
        return;
    }
    // The listener sits on the manager's object at the origin; effects play where it hears them.
    if (ll::GameObject* manager = managerObject_.get()) player->transform().SetPosition(manager->transform().position());
    source->clip = audioClip;
    source->Play();
}

// ---- names --------------------------------------------------------------------------------------

namespace {
// Indexed by the Theme value, so the order must match the enumeration; the two extra places hold
// MyWords (8) and Review (9).
constexpr std::array<std::string_view, GlobalManager::kThemeCount + 2> kThemeNames{
    "Countries", "City",   "Appliances", "Profession", "Building",
    "BodyParts", "Sports", "Stationary", "MyWords",    "Review"};
}

std::string_view ThemeName(GlobalManager::Theme theme) {
    const int i = static_cast<int>(theme);
    return i >= 0 && i < static_cast<int>(kThemeNames.size()) ? kThemeNames[static_cast<size_t>(i)] : std::string_view{};
}

// The match is exact, including case: "BodyParts" gives value 5, "bodyparts" gives none.
std::optional<GlobalManager::Theme> ThemeFromName(std::string_view name) {
    for (size_t i = 0; i < kThemeNames.size(); ++i)
        if (kThemeNames[i] == name) return static_cast<GlobalManager::Theme>(i);
    return std::nullopt;
}

}  // namespace letterlanes
