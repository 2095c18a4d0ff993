#include "app/Program.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/FrameSequence.h"
#include "app/InputRecorder.h"
#include "app/RunLog.h"
#include "app/StateOut.h"
#include "children/ChildPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Registration.h"
#include "engine/core/ScriptedInput.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "gameplay/Gameplay.h"
#include "mywords/MyWords.h"
#include "mywords/store/SqliteWordListStore.h"
#include "screens/AutoplayChoice.h"
#include "screens/GameComponents.h"
#include "screens/Screens.h"
#include "sdk/bridge/dispatch/TaskDispatcher.h"
#include "services/VantorController.h"
#include "shell/GlobalManager.h"
#include "shell/Shell.h"
#include "touchkit/TouchKit.h"
#ifdef LL_HAVE_DESKTOP
#include "engine/desktop/Desktop.h"
#endif
#ifdef LL_HAVE_JVM
#include "native-sdk/NativeSdk.h"
#endif

namespace letterlanes::app {

namespace {

constexpr const char* kStartupScene = "Startup";

bool WriteState(ll::Engine& engine, const std::string& path) {
    std::string error;
    if (WriteStateFile(CollectState(engine), path, error)) return true;
    std::fprintf(stderr, "letterlanes: cannot write the state to %s (%s)\n", path.c_str(), error.c_str());
    return false;
}

// Starts in the scene the flags name: the start-up scene is built (for its persistent sound
// player) without its own hand-over to the title, the manager gets the mode, level and theme,
// and the scene is requested as the screens request it.
bool StartAt(ll::Engine& engine, const Options& o) {
    if (!engine.LoadSceneNow(kStartupScene)) return false;
    if (o.startScene.empty() || o.startScene == kStartupScene) return true;
    if (ll::GameObject* init = engine.Find("GameInitialization")) engine.Destroy(init);
    GlobalManager& manager = GlobalManager::Main();
    if (o.mode) manager.currentGameMode = *GameModeFromNumber(*o.mode);
    if (o.level) manager.currentLevel = *o.level - 1;
    if (o.theme) manager.currentTheme = static_cast<GlobalManager::Theme>(*o.theme);
    if (auto scene = SceneFromMemberName(o.startScene); scene && *scene != Scene::None) {
        manager.LoadLevel(*scene, 0);
    } else {
        // Not a screen of the game (a test scene): load it by file name.
        engine.LoadScene(o.startScene);
    }
    return true;
}

#ifdef LL_HAVE_JVM
// The services emulator on its Java machine.
using Services = ll::java::JniJavaBridge;
std::shared_ptr<Services> StartServices(const std::string& config, bool headless) {
    return vantor::nativesdk::StartEmulator(config, {}, headless);
}
void AdvanceServicesClock(Services& services, double time) { vantor::nativesdk::AdvanceClock(services, time); }
void ForwardServicesLog(Services& services) { vantor::nativesdk::ForwardLog(services); }
void WaitForServices(Services& services) { services.WaitReady(); }
constexpr const char* kServicesOff =
    "services are off: no Java virtual machine runs in this process (--sdk-config FILE starts the services "
    "emulator); the game plays without them";
#else
// No Java machine on this platform (the browser): the services are off, as on a device without
// the SDK's classes.
struct Services {};
std::shared_ptr<Services> StartServices(const std::string&, bool) {
    ll::Debug::LogWarning("services: no Java machine on this platform; --sdk-config is ignored");
    return nullptr;
}
void AdvanceServicesClock(Services&, double) {}
void ForwardServicesLog(Services&) {}
void WaitForServices(Services&) {}
constexpr const char* kServicesOff = "services are off: no Java machine on this platform";
#endif

// A start scene is a screen of the game (by its member name) or a scene file.
bool IsStartScene(const ll::Engine& engine, const std::string& name) {
    if (name.empty() || name == kStartupScene) return true;
    if (auto scene = SceneFromMemberName(name); scene && *scene != Scene::None) return true;
    return engine.HasScene(name);
}

}  // namespace

// What one run holds between its frames: the log, the engine and what the flags add.
struct Program::State {
    // The services run only on the emulator's Java machine, which --sdk-config starts.
    explicit State(const Options& options) : o(options), log(options.logPath, ServicesOff(options)) {}
    static bool ServicesOff(const Options& o) {
#ifdef LL_HAVE_JVM
        return o.sdkConfigPath.empty();
#else
        (void)o;
        return true;
#endif
    }
    Options o;
    RunLog log;
    std::unique_ptr<ll::Engine> engine;
    std::shared_ptr<Services> services;
    std::unique_ptr<FrameSequence> frames;
    std::unique_ptr<InputRecorder> recorder;
    bool screenshotTaken = true;
    int status = 0;
};

Program::Program(const Options& options) : s_(std::make_unique<State>(options)) {}
Program::~Program() = default;
ll::Engine& Program::engine() { return *s_->engine; }

namespace {

// --export-record NAME FILE: the child's learning record as CSV, with no window and no game.
int ExportRecord(const Options& o) {
    const std::string prefsPath = o.prefsPath.empty() ? ll::SqlitePrefsStore::DefaultPath() : o.prefsPath;
    const auto store = children::ChildStore::Open(prefsPath);
    const children::Child* child = store->Find(o.exportRecord[0]);
    std::string error;
    if (!child) error = "there is no child called " + o.exportRecord[0];
    else if (children::ExportRecordCsv(prefsPath, child->slot, child->name, o.exportRecord[1], error)) return 0;
    std::fprintf(stderr, "letterlanes: --export-record: %s\n", error.c_str());
    return child ? 1 : 2;
}

}  // namespace

std::optional<int> Program::Start() {
    const Options& o = s_->o;
    ll::EngineConfig config;
    config.assetDir = o.assetDir;
    config.seed = o.seedGiven
                      ? o.seed
                      : (o.headless ? 1
                                    : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    config.fixedStep = static_cast<float>(1.0 / o.fps);
    config.screen.width = o.width;
    config.screen.height = o.height;
    if (o.dpi > 0) config.screen.dpi = o.dpi;

    if (!o.exportRecord.empty()) return ExportRecord(o);
#ifdef LL_HAVE_DESKTOP
    ll::desktop::InstallLoaders();
    if (!o.headless) {
        std::string why;
        if (!ll::desktop::DisplayAvailable(&why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 3;
        }
        ll::desktop::DesktopOptions d;
        d.width = o.width;
        d.height = o.height;
        d.dpi = o.dpi;
        d.fullscreen = o.fullscreen;
        d.vsync = !o.unpaced;
        d.wavPath = o.wavPath;
        auto backends = ll::desktop::CreateBackends(d);
        if (!backends.ok()) {
            std::fprintf(stderr, "letterlanes: cannot open the window: %s\n", backends.error.c_str());
            return 3;
        }
        backends.MoveInto(config);
        // Frames written to files are a fixed step apart in game time, however long each takes to draw.
        if (!o.framesOutDir.empty() || o.virtualClock) config.realClock = false;
    } else if (!o.wavPath.empty()) {
        std::string error;
        config.audio = ll::desktop::CreateWavAudio(o.wavPath, &error);
        if (!config.audio) {
            std::fprintf(stderr, "letterlanes: cannot write the sound to %s: %s\n", o.wavPath.c_str(), error.c_str());
            return 3;
        }
    }
#else
    if (!o.headless) {
        std::fprintf(stderr, "letterlanes: this build has no window support; run with --headless\n");
        return 3;
    }
#endif

    const std::string prefsPath = o.prefsPath.empty() ? ll::SqlitePrefsStore::DefaultPath() : o.prefsPath;
    auto prefsStore = ll::SqlitePrefsStore::Open(prefsPath);
    // The start waits for a store another program holds once: the word lists, in the same file,
    // do not wait for it again.
    const int wordListWaitMs = prefsStore->persistent() ? mywords::SqliteWordListStore::kBusyTimeoutMs : 0;
    // Each child's own progress: the first child's is the preferences' own, the others' are in
    // tables of the same file.
    auto childPrefs = std::make_unique<children::ChildPrefsStore>(std::move(prefsStore),
                                                                  children::ChildStore::Open(prefsPath, wordListWaitMs));
    if (o.child) {
        const children::ChildChange chosen = childPrefs->SelectOrAdd(*o.child);
        if (!chosen.ok()) {
            std::fprintf(stderr, "letterlanes: --child: %s\n", chosen.error.c_str());
            return 2;
        }
    }
    if (childPrefs->children().persistent()) childPrefs->UseRecord(children::LearningRecord::Open(prefsPath));
    config.prefs = std::move(childPrefs);
    RegisterGameComponents();
    SetGameplayAutoplay(o.autoplay);
    SetGameplayAutoplayByTouch(o.steer == "touch");
    if (o.player == "child")
        SetGameplayChildPlayer(ChildPlayer{static_cast<float>(o.reaction), o.steer == "touch" ? ChildPlayer::Hand::Touch
                                                                           : o.steer == "tilt"
                                                                               ? ChildPlayer::Hand::Tilt
                                                                               : ChildPlayer::Hand::Keys});
    SetMenuAutoplay(o.autoplay);
    if (o.autoplay && o.startScene.empty()) {
        AutoplayChoice choice;
        if (o.mode) choice.mode = *GameModeFromNumber(*o.mode);
        if (o.theme) choice.theme = static_cast<GlobalManager::Theme>(*o.theme);
        SetAutoplayChoice(choice);
    }

    // The services emulator's Java machine starts in the background now, so that the first frame
    // does not wait for it; its callbacks reach the main thread through the task dispatcher.
    if (!o.sdkConfigPath.empty()) s_->services = StartServices(o.sdkConfigPath, o.headless);
    else ll::Debug::LogWarning(kServicesOff);

    s_->engine = std::make_unique<ll::Engine>(std::move(config));
    ll::Engine& engine = *s_->engine;
    // The word lists share the preference database, opened after the preference store, which
    // moves a damaged file aside first.
    auto& myWords = engine.Service<mywords::MyWords>();
    myWords.SetCacheDir(mywords::MyWords::DefaultCacheDir(o.prefsPath));
    myWords.UseStore(mywords::SqliteWordListStore::Open(prefsPath, wordListWaitMs));
    if (s_->services) vantor::bridge::TaskDispatcher::Init();
    if (!o.inputPath.empty()) {
        try {
            engine.SetScriptedInput(ll::ScriptedInput::Load(o.inputPath));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "letterlanes: %s\n", e.what());
            return 2;
        }
    }
    if (!IsStartScene(engine, o.startScene)) {
        std::fprintf(stderr, "letterlanes: --start-scene: there is no scene named '%s'\n", o.startScene.c_str());
        return 2;
    }
    if (!StartAt(engine, o)) {
        std::fprintf(stderr, "letterlanes: cannot start; see the log\n");
        return 1;
    }

    std::string error;
    if (!o.framesOutDir.empty() &&
        !(s_->frames = FrameSequence::Open(o.framesOutDir, o.framesEvery, o.framesFrom, error))) {
        std::fprintf(stderr, "letterlanes: --frames-out: %s\n", error.c_str());
        return 1;
    }
    if (!o.recordInputPath.empty() && !(s_->recorder = InputRecorder::Open(o.recordInputPath, error))) {
        std::fprintf(stderr, "letterlanes: --record-input: %s\n", error.c_str());
        return 1;
    }
    s_->screenshotTaken = o.screenshotPath.empty();
    return std::nullopt;
}

void Program::AfterFrame() {
    State& s = *s_;
    const Options& o = s.o;
    ll::Engine& engine = *s.engine;
    if (s.services && o.headless) AdvanceServicesClock(*s.services, engine.time());
    if (s.recorder && !s.recorder->Record(engine)) {
        std::fprintf(stderr, "letterlanes: cannot write the recorded input to %s\n", o.recordInputPath.c_str());
        s.recorder.reset();
        s.status = 1;
    }
    if (s.frames) {
        std::string error;
        if (!s.frames->Capture(engine, error)) {
            std::fprintf(stderr, "letterlanes: --frames-out: %s\n", error.c_str());
            s.frames.reset();
            s.status = 1;
        }
    }
    if (s.services) ForwardServicesLog(*s.services);
    if (s.screenshotTaken || engine.time() + 1e-9 < o.screenshotAt) return;
    std::string error;
    if (!engine.video().SaveScreenshot(o.screenshotPath, error)) {
        std::fprintf(stderr, "letterlanes: screenshot failed: %s\n", error.c_str());
        s.status = 1;
    }
    s.screenshotTaken = true;
}

int Program::Finish() {
    State& s = *s_;
    const Options& o = s.o;
    ll::Engine& engine = *s.engine;
    if (!s.screenshotTaken) {
        std::fprintf(
            stderr, "letterlanes: the run ended at %.3f s, before the screenshot time (--at %g); no screenshot written\n",
            engine.time(), o.screenshotAt);
        s.status = 1;
    }
    // A run shorter than the Java machine's start-up still lets the start finish, so what it
    // reports (a refused configuration, say) reaches the log before the process ends.
    if (s.services) WaitForServices(*s.services);
    if (std::string error; !engine.audio().Finish(error)) {
        std::fprintf(stderr, "letterlanes: %s\n", error.c_str());
        s.status = 1;
    }
    if (!o.stateOutPath.empty() && !WriteState(engine, o.stateOutPath)) s.status = 1;
    if (!s.log.Complete()) s.status = 1;
    return s.status;
}

int RunProgram(const Options& o) {
    Program program(o);
    if (auto early = program.Start()) return *early;
    program.engine().Run(o.seconds.value_or(-1), o.frames.value_or(-1), [&] { program.AfterFrame(); });
    return program.Finish();
}

}  // namespace letterlanes::app
