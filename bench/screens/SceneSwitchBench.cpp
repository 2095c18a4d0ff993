// A scene switch between menu screens, as GlobalManager::LoadLevel performs it at the end of a
// frame: the old screen torn down, the new scene file read, its prefabs instanced, its objects
// woken, and its first frame run. Cold: the first visit of the new screen in a fresh game, so its
// pictures are read and decoded; warm: back and forth, pictures already loaded.
// The aim is 100 ms a switch. The GPU upload of a window's first frame is not in this figure; the
// whole-program frame rates of the same screens are in run.sh.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/Compare.h"
#include "engine/core/Engine.h"
#include "engine/core/Registration.h"
#include "gameplay/Gameplay.h"
#include "screens/GameComponents.h"
#include "screens/Screens.h"
#include "services/VantorController.h"
#include "shell/GlobalManager.h"
#include "shell/Shell.h"
#include "touchkit/TouchKit.h"
#ifdef LL_BENCH_HAVE_DESKTOP
#include "engine/desktop/Desktop.h"
#endif

namespace {

using letterlanes::GlobalManager;
using letterlanes::Scene;

std::unique_ptr<ll::Engine> MenuEngine() {
#ifdef LL_BENCH_HAVE_DESKTOP
    ll::desktop::InstallLoaders();  // pictures decoded as the program decodes them
#endif
    letterlanes::RegisterGameComponents();
    ll::EngineConfig config;
    config.assetDir = LL_BENCH_ASSET_DIR;
    config.screen.width = 1280;
    config.screen.height = 800;
    auto engine = std::make_unique<ll::Engine>(std::move(config));
    if (!engine->LoadSceneNow("Startup")) return nullptr;
    engine->Destroy(engine->Find("GameInitialization"));
    engine->Step();
    return engine;
}

// Warm: one engine switching back and forth, one switch an iteration.
void Switch(benchmark::State& state, Scene a, Scene b, bool cold) {
    if (cold) {
        // Cold: each switch in a fresh game that has only shown `a`, so `b`'s files are all new.
        for (auto _ : state) {
            state.PauseTiming();
            auto engine = MenuEngine();
            if (!engine) {
                state.SkipWithError("the start-up scene did not load");
                return;
            }
            GlobalManager::Main().LoadLevel(a, 0);
            engine->RunFrames(2);
            state.ResumeTiming();
            GlobalManager::Main().LoadLevel(b, 0);
            engine->Step();  // the load at the end of this frame
            engine->Step();  // the new screen's first frame
            state.PauseTiming();
            engine.reset();
            state.ResumeTiming();
        }
        return;
    }
    auto engine = MenuEngine();
    if (!engine) {
        state.SkipWithError("the start-up scene did not load");
        return;
    }
    GlobalManager& manager = GlobalManager::Main();
    bool toB = true;
    for (auto _ : state) {
        manager.LoadLevel(toB ? b : a, 0);
        engine->Step();
        engine->Step();
        toB = !toB;
    }
}

void TitleGarageCold(benchmark::State& s) { Switch(s, Scene::Title, Scene::Garage, true); }
void TitleGarageWarm(benchmark::State& s) { Switch(s, Scene::Title, Scene::Garage, false); }
void GarageModeCold(benchmark::State& s) { Switch(s, Scene::Garage, Scene::ModeSelection, true); }
void ParentPrivacyCold(benchmark::State& s) { Switch(s, Scene::Parent, Scene::Privacy, true); }

BENCHMARK(TitleGarageCold)->Name("screens/switch/cold/Title-Garage")->Unit(benchmark::kMillisecond);
BENCHMARK(TitleGarageWarm)->Name("screens/switch/warm/Title-Garage")->Unit(benchmark::kMillisecond);
BENCHMARK(GarageModeCold)->Name("screens/switch/cold/Garage-ModeSelection")->Unit(benchmark::kMillisecond);
BENCHMARK(ParentPrivacyCold)->Name("screens/switch/cold/Parent-Privacy")->Unit(benchmark::kMillisecond);

const bool kAims = ll::bench::AtMost("screens/switch/cold/Title-Garage", 100e6) &&
                   ll::bench::AtMost("screens/switch/warm/Title-Garage", 100e6) &&
                   ll::bench::AtMost("screens/switch/cold/Garage-ModeSelection", 100e6) &&
                   ll::bench::AtMost("screens/switch/cold/Parent-Privacy", 100e6);

}  // namespace
