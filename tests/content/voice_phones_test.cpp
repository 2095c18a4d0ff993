// Every spoken clip (letters and words in Voice/, prompts in Sfx/) against the phone timings its
// generator saved beside it in phones.json: the first and the last sound of the word must still be
// in the clip with the share of the spoken energy they had before the clip was cut (a silence trim
// that takes a soft "b", "f", "p" or "th" opening, or a final "t" release, for silence shows up
// here), and the timings must describe the clip they sit beside.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "ClipAudio.h"

namespace {

namespace fs = std::filesystem;
using namespace content_audio;

// A phone keeps at least 63 % of its energy share (a cut that takes half of it is -3 dB). The
// limiter takes up to 1.9 dB from a last phone whose share is mostly the voice's low thump where
// voicing stops (scarf, cap, duck: the thump is the clip's loudest moment and falls in the f, p or
// k), and nothing from the consonant's own noise after it. Limiting the vowels raises the share of
// the sounds around them by a few dB, and coding noise that of a nearly silent closure; a timing
// table that points at a neighbouring sound raises it far more.
constexpr double kKeptDb = -2.0;
constexpr double kAboveDb = 8.0;
// Words short enough to miss are slowed by the generator to at least this much speech (seconds).
constexpr double kMinSpeechSeconds = 0.29;

nlohmann::json ReadPhones(const fs::path& folder) {
    std::ifstream in(folder / "phones.json");
    return nlohmann::json::parse(in, nullptr, false);
}

struct Check {
    std::string folder;
    bool everyClipListed;  // Voice/ holds only speech; Sfx/ holds effects beside the prompts
};

class VoicePhones : public ::testing::TestWithParam<Check> {};

TEST_P(VoicePhones, FirstAndLastSoundsKeepTheirEnergy) {
    const fs::path folder = fs::path(LL_TEST_ASSET_DIR) / GetParam().folder;
    const nlohmann::json table = ReadPhones(folder);
    ASSERT_TRUE(table.is_object() && !table.empty()) << folder / "phones.json"
                                                     << " is missing or not a JSON object";

    for (const auto& [name, entry] : table.items()) {
        SCOPED_TRACE(GetParam().folder + "/" + name);
        const Mono clip = Decode(folder / (name + ".ogg"));
        ASSERT_GT(clip.rate, 0) << "cannot decode the clip";
        const auto& phones = entry.at("phones");
        ASSERT_FALSE(phones.empty());
        const double speechFrom = phones.front().at(1), speechTo = phones.back().at(2);
        EXPECT_GE(speechFrom, 0);
        EXPECT_LE(speechTo, clip.seconds() + 1e-3);
        const double whole = Energy(clip, speechFrom, speechTo);
        ASSERT_GT(whole, 0) << "silent between the first and the last phone";

        struct Edge {
            const char* which;
            const nlohmann::json& phone;
            double referenceDb;
        };
        for (const Edge& e : {Edge{"first", phones.front(), entry.at("firstShareDb")},
                              Edge{"last", phones.back(), entry.at("lastShareDb")}}) {
            const double shareDb = Db(Energy(clip, e.phone.at(1), e.phone.at(2)) / whole);
            EXPECT_GE(shareDb, e.referenceDb + kKeptDb)
                << e.which << " phone \"" << e.phone.at(0).get<std::string>() << "\" lost energy: " << shareDb
                << " dB of the speech, was " << e.referenceDb;
            EXPECT_LE(shareDb, e.referenceDb + kAboveDb)
                << e.which << " phone \"" << e.phone.at(0).get<std::string>() << "\": the timings do not match the clip";
        }
        if (GetParam().everyClipListed) {
            EXPECT_GE(speechTo - speechFrom, kMinSpeechSeconds) << "spoken too quickly";
        }
    }

    if (!GetParam().everyClipListed) return;
    for (const auto& file : fs::directory_iterator(folder)) {
        if (file.path().extension() == ".ogg") {
            EXPECT_TRUE(table.contains(file.path().stem().string())) << file.path() << " has no phone timings";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Speech, VoicePhones, ::testing::Values(Check{"Voice", true}, Check{"Sfx", false}),
                         [](const ::testing::TestParamInfo<Check>& p) { return p.param.folder; });

}  // namespace
