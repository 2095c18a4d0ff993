// The gameplay scene headless: the cost of one frame with the bot driving, beside a frame of an empty
// scene, and a whole level played by the bot, printed as simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/Compare.h"
#include "engine/core/Engine.h"
#include "engine/core/render/RenderComponents.h"
#include "gameplay/Gameplay.h"
#include "screens/GameComponents.h"
#include "shell/GlobalManager.h"
#include "shell/ShellComponents.h"
#include "touchkit/TouchKit.h"

namespace {

using letterlanes::GameMode;
using letterlanes::GlobalManager;

std::unique_ptr<ll::Engine> GameplayEngine(GameMode mode, int level) {
    letterlanes::RegisterGameComponents();
    letterlanes::SetGameplayAutoplay(true);
    ll::EngineConfig config;
    config.assetDir = LL_BENCH_ASSET_DIR;
    auto engine = std::make_unique<ll::Engine>(std::move(config));
    GlobalManager::Main().currentGameMode = mode;
    GlobalManager::Main().currentLevel = level;
    if (!engine->LoadSceneNow("Gameplay")) return nullptr;
    return engine;
}

void GameplayFrame(benchmark::State& state) {
    auto engine = GameplayEngine(GameMode::First, 1);
    if (!engine) {
        state.SkipWithError("the gameplay scene did not load");
        return;
    }
    engine->RunFor(5);  // letters on the road, the car steering
    for (auto _ : state) {
        engine->Step();
        // A level lasts about 100 s: start another one so every measured frame is a gameplay frame.
        if (engine->sceneName() != "Gameplay") {
            state.PauseTiming();
            engine = GameplayEngine(GameMode::First, 1);
            engine->RunFor(5);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(GameplayFrame)->Name("gameplay/frame/autoplay");

void EmptyFrame(benchmark::State& state) {
    ll::EngineConfig config;
    config.assetDir = LL_BENCH_ASSET_DIR;
    ll::Engine engine(std::move(config));
    engine.CreateObject("Camera")->AddComponent<ll::Camera>();
    for (auto _ : state) engine.Step();
}
BENCHMARK(EmptyFrame)->Name("gameplay/frame/empty_scene");

// One whole level, the one `--mode 0 --level 1` opens: set-up, the instructions, the words, the
// fireworks, up to the level-complete scene.
void WholeLevel(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto engine = GameplayEngine(GameMode::First, 0);
        if (!engine) {
            state.SkipWithError("the gameplay scene did not load");
            return;
        }
        while (engine->sceneName() != "LevelComplete" && engine->time() < 300) engine->Step();
        simulated += engine->time();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (GlobalManager::Main().nGrade != 3) state.SkipWithError("the bot did not reach grade 3");
    }
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["level_sim_s"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(WholeLevel)->Name("gameplay/level/mode0_level1")->Unit(benchmark::kMillisecond);

// 500 simulated seconds a wall second at 60 frames a second: 33 us a frame.
const bool kRegistered = ll::bench::Compare("gameplay/frame/autoplay", "gameplay/frame/empty_scene") &&
                         ll::bench::AtMost("gameplay/frame/autoplay", 1e9 / (500.0 * 60.0));

}  // namespace
