#pragma once
// A headless engine running the real gameplay scene, with the level files of the test written into a
// private asset folder (every other asset folder is the game's own, linked in).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>
#include "engine/core/Engine.h"
#include "engine/core/render/RenderComponents.h"
#include "gameplay/GameManagerController.h"
#include "gameplay/Gameplay.h"
#include "gameplay/GameplayViewController.h"
#include "gameplay/LetterController.h"
#include "screens/GameComponents.h"
#include "screens/Screens.h"
#include "shell/GlobalManager.h"
#include "shell/ShellComponents.h"
#include "touchkit/TouchKit.h"

namespace letterlanes::testing {

// The game's components, the menu scenes' among them: a level hands over to level complete and to
// the level and mode selections.
inline void RegisterAll() { RegisterGameComponents(); }

class GameplayTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        RegisterAll();
        SetGameplayAutoplay(false);
        if (std::getenv("LL_TEST_LOG")) ll::Debug::AddSink(ll::MakeStderrSink());
    }
    void TearDown() override {
        SetGameplayAutoplay(false);
        engine.reset();
        if (!assetDir.empty()) std::filesystem::remove_all(assetDir);
    }

    // Level files by resource name ("Mode1_Level2" -> Level/Mode1_Level2.txt); none: the game's own.
    void UseLevels(const std::map<std::string, std::string>& levels) {
        namespace fs = std::filesystem;
        assetDir = fs::temp_directory_path() / ("ll-gameplay-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(assetDir);
        fs::create_directories(assetDir / "Level");
        for (const auto& entry : fs::directory_iterator(LL_TEST_ASSET_DIR))
            if (entry.path().filename() != "Level")
                fs::create_directory_symlink(entry.path(), assetDir / entry.path().filename());
        for (const auto& [name, text] : levels)
            std::ofstream(assetDir / "Level" / (name + ".txt"), std::ios::binary) << text;
    }

    // Replaces one asset of the private folder (after UseLevels) with `text`: the linked folders on
    // its way become folders of their own, linking everything else in again.
    void ReplaceAsset(const std::filesystem::path& relative, const std::string& text) {
        namespace fs = std::filesystem;
        ASSERT_FALSE(assetDir.empty()) << "UseLevels first";
        fs::path at = assetDir;
        for (const fs::path& part : relative.parent_path()) {
            at /= part;
            if (!fs::is_symlink(at)) continue;
            const fs::path target = fs::read_symlink(at);
            fs::remove(at);
            fs::create_directory(at);
            for (const auto& entry : fs::directory_iterator(target))
                fs::create_symlink(entry.path(), at / entry.path().filename());
        }
        fs::remove(assetDir / relative);
        std::ofstream(assetDir / relative, std::ios::binary) << text;
    }

    // Builds the engine and the gameplay scene for a mode and level; the first frame (the set-up)
    // runs in the first Step().
    void StartLevel(GameMode mode, int level, uint64_t seed = 1, int theme = 0) {
        ll::EngineConfig config;
        config.assetDir = assetDir.empty() ? std::string(LL_TEST_ASSET_DIR) : assetDir.string();
        config.seed = seed;
        config.fixedStep = fixedStep;
        if (prefs) config.prefs = std::move(prefs);
        engine = std::make_unique<ll::Engine>(std::move(config));
        // The first scene's persistent effect player, which every sound effect goes through.
        ll::GameObject* soundPlayer = engine->CreateObject("SoundPlayer");
        soundPlayer->AddComponent<ll::AudioSource>();
        engine->DontDestroyOnLoad(soundPlayer);
        GlobalManager& gm = GlobalManager::Main();
        gm.currentGameMode = mode;
        gm.currentLevel = level;
        gm.currentTheme = static_cast<GlobalManager::Theme>(theme);
        ASSERT_TRUE(engine->LoadSceneNow("Gameplay"));
        director = engine->FindObjectOfType<GameManagerController>();
        ASSERT_NE(director, nullptr);
        car = director->GetComponent<GameplayViewController>();
    }

    double Now() const { return engine->time(); }
    // Steps until `done` holds or `limit` seconds have passed; true when it held.
    template <class F>
    bool RunUntil(F done, double limit) {
        const double end = engine->time() + limit;
        while (engine->time() < end) {
            engine->Step();
            if (done()) return true;
        }
        return false;
    }
    std::vector<LetterController*> RoadLetters() const {
        std::vector<LetterController*> out;
        for (ll::Transform* t : director->letterParent->transform().children())
            if (auto* lc = t->gameObject().GetComponent<LetterController>(); lc && !t->gameObject().isDestroyed())
                out.push_back(lc);
        return out;
    }
    GlobalManager& gm() { return GlobalManager::Main(); }
    // Game times at which a clip started (effect channel, music or one-shot).
    std::vector<double> PlayedAt(const std::string& clip) const {
        std::vector<double> times;
        for (const auto& e : engine->recordingAudio()->started())
            if (e.clip == clip) times.push_back(e.time);
        return times;
    }

    std::filesystem::path assetDir;
    float fixedStep = kFrame;               // of the engines StartLevel builds
    std::unique_ptr<ll::PrefsStore> prefs;  // the next engine's store; none: one in memory
    std::unique_ptr<ll::Engine> engine;
    GameManagerController* director = nullptr;
    GameplayViewController* car = nullptr;
};

}  // namespace letterlanes::testing
