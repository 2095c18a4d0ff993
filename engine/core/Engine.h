#pragma once
// The running game: objects and scenes, the frame loop, clocks, random numbers, input and screen,
// audio, resources, preferences and the application. Game code normally reaches it through the
// static facades (ll::Time, ll::Random, ll::Input, ll::Screen, ll::Prefs, ll::Resources,
// ll::Application, ll::SceneManager), which act on Engine::Current().
//
// The frame, in order (Engine::Step):
//   1 platform events and scripted input are folded into the frame's input
//   2 application pause/focus changes are delivered
//   3 Start for components that have not started yet
//   4 Update, then LateUpdate
//   5 due delayed calls (Invoke) and routines, then destroys that are due by delay
//   6 systems in phase order: tweens, animation, particles, trigger contacts (see SystemPhase)
//   7 the GUI pass (OnGUI), where the video backend has one
//   8 the systems after the GUI: the audio sync (AudioService); then render
//   9 objects destroyed this frame are removed (OnDisable, OnDestroy, freed)
//  10 a pending scene load: non-persistent objects destroyed, the new scene built (Awake/OnEnable)
// Objects created during a frame get Start in the next frame; a delayed call that comes due during
// the pass over delayed calls waits for the next frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Audio.h"
#include "engine/core/Backends.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace ll {

class ScriptedInput;

struct EngineConfig {
    std::string assetDir;           // folder holding Scenes/, Prefab/, ...; empty: DefaultAssetDir()
    bool realClock = false;         // false: virtual clock advancing by fixedStep each frame
    float fixedStep = 1.0f / 60;    // seconds per frame on the virtual clock
    float maxDeltaTime = 1.0f / 3;  // cap on a real-clock frame's delta
    uint64_t seed = 1;
    ScreenState screen;  // initial size, density, orientation
    ApplicationState application;
    std::unique_ptr<PrefsStore> prefs;          // default: MemoryPrefsStore
    std::unique_ptr<AudioBackend> audio;        // default: RecordingAudioBackend
    std::unique_ptr<VideoBackend> video;        // default: draws nothing, records the GUI pass
    std::unique_ptr<PlatformBackend> platform;  // default: null platform
};

// A per-frame pass run by the engine in a fixed phase. Phases before Audio run before the GUI
// pass; Audio runs after it, so a sound a GUI handler starts is heard in the same frame.
enum class SystemPhase { Tweens = 0, Animation = 1, Particles = 2, Triggers = 3, Audio = 4 };

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this thread: the last one constructed (or made current) and not yet destroyed.
    static Engine& Current();
    static Engine* CurrentOrNull();
    void MakeCurrent();

    // ---- running ---------------------------------------------------------------------------
    void Step();  // one frame
    void RunFrames(int frames);
    void RunFor(double seconds);  // frames until game time has advanced by `seconds`
    // Runs until Application::Quit or a limit (negative: none), calling `afterFrame` after each
    // frame; returns the number of frames run. On the virtual clock `maxSeconds` means
    // round(maxSeconds / fixedStep) frames.
    int64_t Run(double maxSeconds = -1, int64_t maxFrames = -1, const std::function<void()>& afterFrame = {});
    bool quitRequested() const { return app_.quitRequested; }

    // ---- clocks ---------------------------------------------------------------------------
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    int64_t frameCount() const { return frameCount_; }
    double realtimeSinceStartup() const;
    float fixedStep() const { return fixedStep_; }
    bool realClock() const { return realClock_; }

    // ---- random ---------------------------------------------------------------------------
    std::mt19937_64& rng() { return rng_; }
    void Seed(uint64_t seed) { rng_.seed(seed); }

    // ---- objects --------------------------------------------------------------------------
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    void DontDestroyOnLoad(GameObject* object);
    GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab);
    // Clones an object and its children, with their components' fields; references inside the
    // clone follow the clone.
    GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original);
    // Active object by name or "A/B" path (roots first, then depth first).
    GameObject* Find(std::string_view nameOrPath) const;
    // Every live object (not yet removed), in creation order.
    std::vector<GameObject*> Objects() const;
    std::vector<GameObject*> Roots() const;
    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* o : Objects())
            if (o->activeInHierarchy())
                if (T* t = o->GetComponent<T>(); t && t->enabled()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (GameObject* o : Objects())
            if (o->activeInHierarchy())
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    // Whether an object or component with this id still exists (not yet removed).
    bool IsAlive(uint64_t id) const { return alive_.count(id) != 0; }
    GameObject* ResolveObject(uint64_t id) const;
    Component* ResolveComponent(uint64_t id) const;

    // ---- scenes ---------------------------------------------------------------------------
    // Requests a scene by name; it is built at the end of the frame. An unknown or broken scene
    // logs an error naming the file and the field and leaves the current scene as it is.
    void LoadScene(std::string_view name);
    // Builds a scene now (start-up and tests); false (with the error logged) when it is broken.
    bool LoadSceneNow(std::string_view name);
    // Whether a scene file of that name exists (its content is checked only when it is built).
    bool HasScene(std::string_view name) const;
    const std::string& sceneName() const { return sceneName_; }
    const std::string& pendingScene() const { return pendingScene_; }

    // ---- delayed calls ---------------------------------------------------------------------
    void Invoke(Component& target, std::string_view method, float delay, float repeatRate = -1);
    void CancelInvoke(const Component& target, std::string_view method = {});
    bool IsInvoking(const Component& target, std::string_view method = {}) const;
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);

    // ---- systems and services ---------------------------------------------------------------
    void AddSystem(SystemPhase phase, std::function<void(Engine&, float dt)> pass);
    // One instance of S per engine, created on first use with S(Engine&).
    template <class S>
    S& Service() {
        auto it = services_.find(typeid(S));
        if (it == services_.end())
            it = services_.emplace(typeid(S), std::shared_ptr<void>(std::make_shared<S>(*this))).first;
        return *static_cast<S*>(it->second.get());
    }

    // ---- devices and state --------------------------------------------------------------------
    InputState& input() { return input_; }
    ScreenState& screen() { return screen_; }
    ApplicationState& application() { return app_; }
    PrefsStore& prefs() { return *prefs_; }
    ResourceCache& resources() { return resources_; }
    AudioBackend& audio() { return *audio_; }
    VideoBackend& video() { return *video_; }
    PlatformBackend& platform() { return *platform_; }
    // Null when another audio backend is installed.
    RecordingAudioBackend* recordingAudio() { return dynamic_cast<RecordingAudioBackend*>(audio_.get()); }
    void SetScriptedInput(std::shared_ptr<ScriptedInput> script) { script_ = std::move(script); }
    // Delivers OnApplicationPause/OnApplicationFocus at the start of the next frame.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    // One-shots requested this frame (drained by the audio sync).
    void QueueOneShot(const AudioOneShot& shot) { audioSync_->Queue(shot); }

    // Called by GameObject/Component; not for game code.
    void OnActivationChanged(GameObject& object);
    void AttachComponent(GameObject& object, std::unique_ptr<Component> component);

private:
    struct Timer;
    struct RoutineSlot;
    struct DelayedDestroy;
    uint64_t NextId() { return nextId_++; }
    void RefreshComponent(Component& c);
    void RefreshTree(GameObject& object);
    void CallSafely(Component& c, const char* what, const std::function<void()>& call);
    void RunStarts();
    void RunUpdates();
    void RunTimers();
    void RunRoutines();
    void RunDelayedDestroys();
    void RunSystems(bool afterGui, size_t count);
    void RunGui();
    void RemoveDestroyed();
    void ApplyPendingScene();
    void MarkDestroyed(GameObject& object);
    void FreeObject(GameObject* object);
    void ActivateBuilt(const std::vector<GameObject*>& built);
    GameObject* InstantiatePrefab(const Prefab& prefab, const Vec3* position, const Quat* rotation, GameObject* parent);
    void DiscardBuilt(const std::vector<GameObject*>& built);
    friend class GameObject;

    std::string assetDir_;
    bool realClock_;
    float fixedStep_;
    float maxDeltaTime_;
    double time_ = 0;
    float deltaTime_ = 0;
    int64_t frameCount_ = 0;
    double startReal_ = 0;
    double lastReal_ = 0;
    std::mt19937_64 rng_;
    InputState input_;
    ScreenState screen_;
    ApplicationState app_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<VideoBackend> video_;
    std::unique_ptr<PlatformBackend> platform_;
    ResourceCache resources_;
    std::shared_ptr<ScriptedInput> script_;

    uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Every object and component not yet removed, by id: exactly one of the two pointers is set.
    struct Living {
        GameObject* object = nullptr;
        Component* component = nullptr;
    };
    std::unordered_map<uint64_t, Living> alive_;
    std::vector<Component*> components_;  // creation order, for the frame passes
    std::vector<Component*> pendingStart_;
    bool anyDestroyed_ = false;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::pair<SystemPhase, std::shared_ptr<std::function<void(Engine&, float)>>>> systems_;
    bool systemsUnsorted_ = false;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    AudioService* audioSync_ = nullptr;  // held in services_
    std::string sceneName_;
    std::string pendingScene_;
    int pendingPause_ = -1;
    int pendingFocus_ = -1;
    uint64_t timerSerial_ = 0;
    Engine* previousCurrent_ = nullptr;
};

class Time {
public:
    static float time();  // game seconds since start (float, like game code expects)
    static double timeAsDouble();
    static float deltaTime();
    static int64_t frameCount();
    static float realtimeSinceStartup();
};

class Random {
public:
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform integer in [min, max) (max exclusive); min when max <= min.
    static int Range(int min, int max);
    static float value();  // [0, 1]
    static void InitState(uint64_t seed);
};

class SceneManager {
public:
    static void LoadScene(std::string_view name);
    static const std::string& activeSceneName();
};

GameObject* Instantiate(const Prefab* prefab, Vec3 position, Quat rotation, GameObject* parent = nullptr);
GameObject* Instantiate(const Prefab* prefab);
GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject* original);
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
void DontDestroyOnLoad(GameObject* object);

}  // namespace ll
