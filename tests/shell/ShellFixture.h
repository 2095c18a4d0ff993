#pragma once
// A headless engine over a small asset folder made for the shell tests: the game's own start-up
// scene, marker scenes for the other names, short WAV clips for the music and effects,
// the car material and skin textures.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Registration.h"
#include "services/VantorController.h"
#include "shell/Shell.h"

namespace letterlanes::testing {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// 16-bit mono PCM, `seconds` long.
inline std::string Wav(double seconds) {
    const uint32_t rate = 8000;
    const auto samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t data = samples * 2;
    std::string w;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(char(v >> (8 * i) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        w.push_back(char(v & 0xff));
        w.push_back(char(v >> 8));
    };
    w += "RIFF";
    u32(36 + data);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(data);
    w.append(data, '\0');
    return w;
}

// Removes this process's asset folders when the test binary ends.
class AssetCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        for (const char* suffix : {"", "_nomat"}) {
            std::error_code ignored;
            fs::remove_all(fs::temp_directory_path() / ("ll_shell_assets_" + std::to_string(::getpid()) + suffix),
                           ignored);
        }
    }
};
inline const bool kAssetCleanupRegistered = (::testing::AddGlobalTestEnvironment(new AssetCleanup), true);

struct AssetOptions {
    bool carMaterial = true;
};

// Builds the folder once per option set and process.
inline std::string TestAssets(AssetOptions options = {}) {
    const fs::path dir = fs::temp_directory_path() /
                         ("ll_shell_assets_" + std::to_string(::getpid()) + (options.carMaterial ? "" : "_nomat"));
    if (fs::exists(dir / "ready")) return dir.string();
    const fs::path game = LL_TEST_ASSET_DIR;
    fs::create_directories(dir / "Scenes");
    fs::copy_file(game / "Scenes/Startup.scene.json", dir / "Scenes/Startup.scene.json",
                  fs::copy_options::overwrite_existing);
    // The menu scenes stand in as markers: their screens are not part of the shell.
    for (const char* scene :
         {"Title", "Parent", "Garage", "ModeSelection", "ThemeSelection", "LevelSelection", "LevelComplete", "Privacy"})
        WriteFile(dir / "Scenes" / (std::string(scene) + ".scene.json"),
                  std::string(R"({"objects": [{"name": ")") + scene + R"(Marker"}]})");
    WriteFile(dir / "Scenes/Gameplay.scene.json",
              R"({"objects": [{"name": "GameplayMarker"},
                              {"name": "Sleep", "components": [{"type": "InGameScreenStateControl"}]}]})");
    for (const char* clip : {"Bgm/Zimbalo_TitleScreen", "Bgm/Zimbalo_Gameplay1", "Bgm/Zimbalo_Gameplay2",
                             "Bgm/Zimbalo_Gameplay3", "Bgm/Zimbalo_Gameplay4", "Bgm/Zimbalo_Xmas"})
        WriteFile(dir / (std::string(clip) + ".wav"), Wav(2.0));
    WriteFile(dir / "Sfx/button_back.wav", Wav(1.0));
    WriteFile(dir / "Sfx/button_mode.wav", Wav(1.0));
    if (options.carMaterial)
        WriteFile(dir / "Materials/bus_a_body-bus_a.material.json", R"({"shader": "Diffuse", "color": [1, 1, 1]})");
    for (int i = 1; i <= 13; ++i) {
        WriteFile(dir / ("Texture/bus_a_facial_" + std::to_string(i) + ".png"), "png");
        WriteFile(dir / ("Texture_Xmas/bus_a_facial_" + std::to_string(i) + ".png"), "png");
        WriteFile(dir / ("Images/Interfaces/Garage/color_" + std::to_string(i) + ".png"), "png");
    }
    WriteFile(dir / "ready", "");
    return dir.string();
}

inline ll::EngineConfig Config(std::unique_ptr<ll::PrefsStore> prefs = nullptr, AssetOptions options = {},
                               uint64_t seed = 1) {
    ll::RegisterEngineComponents();
    RegisterShellComponents();
    RegisterServicesComponents();  // the start-up scene carries the service controller
    ll::EngineConfig config;
    config.assetDir = TestAssets(options);
    config.seed = seed;
    if (prefs) config.prefs = std::move(prefs);
    return config;
}

inline std::unique_ptr<ll::PrefsStore> StoreWith(std::initializer_list<std::pair<const char*, int>> values) {
    auto store = std::make_unique<ll::MemoryPrefsStore>();
    for (const auto& [key, value] : values) store->Set(key, ll::PrefValue(int64_t{value}));
    return store;
}

}  // namespace letterlanes::testing
