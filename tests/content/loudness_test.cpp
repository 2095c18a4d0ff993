// The loudness of every sound asset against the level of its group. The game mixes the assets at
// the channel volumes it sets (music 1, the engine 0.5 behind the car) without gains of its own, so
// these levels are the mix: speech must stand at least 15 dB above the music and the engine
// together in play, and above the menus' music, with the effects between.
// A spoken clip's level is its active speech level, over the phones its generator listed in
// phones.json (pauses left out): the silence kept around a word would otherwise count against it,
// more for a short word than a long one. Everything else, the launch jingle too, is measured whole.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ClipAudio.h"

namespace {

namespace fs = std::filesystem;
using namespace content_audio;

struct Group {
    const char* name;
    double levelDb;  // level of each of its clips, dBFS
};
constexpr Group kSpeech{"speech", -18}, kEffects{"effects", -27}, kSkids{"skids", -33}, kEngine{"engine", -36},
    kMusic{"music", -42}, kMenuMusic{"menu music", -36};
constexpr double kToleranceDb = 0.5;
constexpr double kSpeechToleranceDb = 0.25;  // every spoken clip, however loud its peaks
constexpr double kPeakCeilingDb = -1.0;
constexpr double kCodingOvershootDb = 1.0;   // decoded Vorbis peaks pass the encoded ceiling by this much
constexpr float kEngineVolumeInPlay = 0.5f;  // the gameplay scene's engine volume behind the car

const std::set<std::string> kEffectNames = {"sfx_get",     "sfx_win",          "summary",      "horn",
                                            "button_back", "button_mode",      "button_level", "button_parents",
                                            "button_play", "button_selectbus", "firework",     "garage_turn"};

// Which group a clip (path under the asset folder, without extension) belongs to; null when none.
const Group* GroupOf(const std::string& key, const std::set<std::string>& prompts) {
    const std::string folder = key.substr(0, key.find('/'));
    const std::string name = key.substr(key.find('/') + 1);
    if (folder == "Voice" || (folder == "Sfx" && (prompts.count(name) || name == "time_to_learn"))) return &kSpeech;
    if (key == "Bgm/Zimbalo_TitleScreen") return &kMenuMusic;
    if (folder == "Bgm") return &kMusic;
    if (key == "Sfx/bus_engine") return &kEngine;
    if (key == "Sfx/bus_skid1" || key == "Sfx/bus_skid2") return &kSkids;
    if (folder == "Sfx" && kEffectNames.count(name)) return &kEffects;
    return nullptr;
}

// Clip key ("Voice/duck") -> its phones without the pauses, from the folder's phones.json.
std::map<std::string, std::vector<Span>> ReadSpeech(const fs::path& root, const char* folder) {
    std::map<std::string, std::vector<Span>> speech;
    std::ifstream in(root / folder / "phones.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    for (const auto& [name, entry] : table.items()) {
        auto& spans = speech[std::string(folder) + "/" + name];
        for (const auto& phone : entry.at("phones"))
            if (phone.at(0) != "pau") spans.push_back({phone.at(1), phone.at(2)});
    }
    return speech;
}

TEST(Loudness, EverySoundSitsAtItsGroupsLevelAndSpeechStandsAboveTheBed) {
    const fs::path root = LL_TEST_ASSET_DIR;
    std::map<std::string, std::vector<Span>> speech = ReadSpeech(root, "Voice");
    speech.merge(ReadSpeech(root, "Sfx"));
    std::set<std::string> prompts;
    for (const auto& [key, spans] : speech)
        if (key.starts_with("Sfx/")) prompts.insert(key.substr(4));
    std::map<std::string, double> loudest;  // group name -> loudest clip's RMS
    size_t clips = 0;
    for (const char* folder : {"Voice", "Sfx", "Bgm"}) {
        for (const auto& file : fs::directory_iterator(root / folder)) {
            if (file.path().extension() != ".ogg") continue;
            const std::string key = std::string(folder) + "/" + file.path().stem().string();
            SCOPED_TRACE(key);
            const Group* group = GroupOf(key, prompts);
            ASSERT_NE(group, nullptr) << "belongs to no loudness group";
            const Mono clip = Decode(file.path());
            ASSERT_GT(clip.rate, 0) << "cannot decode the clip";
            ++clips;
            EXPECT_LE(PeakDb(clip), kPeakCeilingDb + kCodingOvershootDb);
            const auto spoken = speech.find(key);
            if (spoken != speech.end()) {
                EXPECT_NEAR(ActiveLevelDb(clip, spoken->second), kSpeech.levelDb, kSpeechToleranceDb)
                    << "active speech level";
                continue;
            }
            const double rms = RmsDb(clip);
            EXPECT_NEAR(rms, group->levelDb, kToleranceDb) << group->name;
            loudest[group->name] = std::max(loudest.count(group->name) ? loudest[group->name] : -200.0, rms);
        }
    }
    EXPECT_GT(clips, 550u);

    // The bed in play: the loudest tune with the engine at its volume behind the car.
    const double bed = Db(std::pow(10, loudest["music"] / 10) +
                          std::pow(10, loudest["engine"] / 10) * kEngineVolumeInPlay * kEngineVolumeInPlay);
    EXPECT_GE(kSpeech.levelDb - bed, 15.0);
    EXPECT_GE(kSpeech.levelDb - loudest["menu music"], 15.0);
    for (const char* effects : {"effects", "skids"}) {
        EXPECT_LT(loudest[effects], kSpeech.levelDb) << effects;
        EXPECT_GT(loudest[effects], bed) << effects;
    }
}

}  // namespace
