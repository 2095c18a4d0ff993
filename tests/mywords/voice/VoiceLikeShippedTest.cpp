// A made clip set beside the shipped clip of the same word (assets/Voice): the format the engine
// plays, the speech level over the phones and the peak ceiling of the content rule, the same
// lead-in and tail around the speech and the same tempo; and a speech recogniser hears the words.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sndfile.h>

#include "VoiceFixture.h"
#include "mywords/voice/Synthesiser.h"
#include "mywords/voice/WordVoice.h"
#include "tests/content/ClipAudio.h"

namespace {

namespace fs = std::filesystem;
using namespace content_audio;
using letterlanes::mywords::WordVoiceFile;
using VoiceLikeShipped = voice_test::CacheFolder;

const std::vector<std::string> kWords = {"elephant", "banana", "zebra",     "penguin", "rainbow",
                                         "umbrella", "guitar", "ice cream", "cat",     "tractor"};

// Seconds of near silence before the speech and after it: 10 ms windows more than 30 dB under the
// loudest window of the clip.
struct Edges {
    double lead = 0, tail = 0;
};
std::vector<double> WindowsDb(const Mono& m) {
    const size_t win = static_cast<size_t>(m.rate / 100);
    std::vector<double> db;
    for (size_t i = 0; i + win <= m.samples.size(); i += win)
        db.push_back(Db(Energy(m, static_cast<double>(i) / m.rate, static_cast<double>(i + win) / m.rate) / win));
    return db;
}
Edges EdgesOf(const Mono& m) {
    const std::vector<double> db = WindowsDb(m);
    const double loudest = *std::max_element(db.begin(), db.end());
    size_t first = 0, last = db.size() - 1;
    while (db[first] < loudest - 30) ++first;
    while (db[last] < loudest - 30) --last;
    return {static_cast<double>(first) * 0.01, static_cast<double>(db.size() - 1 - last) * 0.01};
}

// Mean power of the 10 ms windows within 40 dB of the loudest (dBFS): the speech, without the
// near silence around it.
double AudibleLevelDb(const Mono& m) {
    const auto db = WindowsDb(m);
    const double loudest = *std::max_element(db.begin(), db.end());
    double sum = 0;
    size_t n = 0;
    for (double d : db)
        if (d >= loudest - 40) sum += std::pow(10, d / 10), ++n;
    return Db(sum / static_cast<double>(n));
}

TEST_F(VoiceLikeShipped, ClipsHaveTheShippedFormatLevelEdgesAndTempo) {
    const fs::path shipped = fs::path(LL_TEST_ASSET_DIR) / "Voice";
    double levelOurs = 0, levelShipped = 0, leadOurs = 0, leadShipped = 0, tailOurs = 0, tailShipped = 0, lengthOurs = 0,
           lengthShipped = 0;
    for (const std::string& word : kWords) {
        SCOPED_TRACE(word);
        const fs::path file = WordVoiceFile(word, dir());
        ASSERT_FALSE(file.empty());
        SF_INFO info{};
        SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr);
        sf_close(f);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(info.channels, 1);
        const Mono ours = Decode(file), theirs = Decode(shipped / (word + ".ogg"));
        ASSERT_GT(theirs.rate, 0);
        EXPECT_EQ(ours.rate, theirs.rate);
        // Faded at both edges, so neither clicks.
        EXPECT_LT(std::abs(ours.samples.front()), 1e-4);
        EXPECT_LT(std::abs(ours.samples.back()), 1e-4);
        // The level as a listener hears it, measured alike on both: the shipped clips are levelled
        // over their phones, and so are these.
        EXPECT_LE(PeakDb(ours), -1.0 + 0.01);
        EXPECT_NEAR(AudibleLevelDb(ours), AudibleLevelDb(theirs), 1.0);
        levelOurs += AudibleLevelDb(ours), levelShipped += AudibleLevelDb(theirs);
        const Edges a = EdgesOf(ours), b = EdgesOf(theirs);
        EXPECT_NEAR(a.lead, b.lead, 0.08);
        EXPECT_NEAR(a.tail, b.tail, 0.15);
        EXPECT_NEAR(ours.seconds() / theirs.seconds(), 1.0, 0.4);
        leadOurs += a.lead, leadShipped += b.lead, tailOurs += a.tail, tailShipped += b.tail;
        lengthOurs += ours.seconds(), lengthShipped += theirs.seconds();
    }
    const double n = static_cast<double>(kWords.size());
    EXPECT_NEAR(levelOurs / n, levelShipped / n, 0.5);
    EXPECT_NEAR(leadOurs / n, leadShipped / n, 0.025);
    EXPECT_NEAR(tailOurs / n, tailShipped / n, 0.04);
    EXPECT_NEAR(lengthOurs / lengthShipped, 1.0, 0.1);  // the tempo
}

// One speaker speaks everything: the shipped clips are made by the same synthesiser, voice, noise
// seed and recipe, so a parent's word sounds as the shipped clip of the same word, sample for sample
// but for the resampler and the shipped clip's Vorbis coding. Another voice, or the same voice at
// another pace or seed, lines up far worse.
TEST_F(VoiceLikeShipped, AWordIsSpokenAsItsShippedClip) {
    const fs::path shipped = fs::path(LL_TEST_ASSET_DIR) / "Voice";
    for (const std::string& word : kWords) {
        SCOPED_TRACE(word);
        const Mono ours = Decode(WordVoiceFile(word, dir())), theirs = Decode(shipped / (word + ".ogg"));
        ASSERT_GT(theirs.rate, 0);
        ASSERT_EQ(ours.rate, theirs.rate);
        EXPECT_NEAR(ours.seconds(), theirs.seconds(), 0.002);
        double both = 0, a = 0, b = 0;
        for (size_t i = 0; i < std::min(ours.samples.size(), theirs.samples.size()); ++i) {
            both += ours.samples[i] * theirs.samples[i];
            a += ours.samples[i] * ours.samples[i];
            b += theirs.samples[i] * theirs.samples[i];
        }
        // 0.990 to 0.998 on these words.
        EXPECT_GT(both / std::sqrt(a * b), 0.985) << "the waveforms do not line up";
    }
}

// The shipped rule itself, on the clips as made: the active speech level over the phones at
// -18 dBFS (within the 16-bit rounding), peaks under -1 dBFS, however loud a word's final burst.
TEST(MadeClip, SitsAtTheSpeechLevelOverItsPhones) {
    for (const std::string& word : kWords) {
        SCOPED_TRACE(word);
        std::string error;
        const auto speech = letterlanes::mywords::voice::Synthesise(word, 1 / 0.9, &error);
        ASSERT_TRUE(speech) << error;
        const letterlanes::mywords::voice::Clip clip = letterlanes::mywords::voice::MakeClip(*speech);
        Mono m{letterlanes::mywords::voice::kClipRate, {}};
        for (int16_t v : clip.samples) m.samples.push_back(v / 32768.0);
        std::vector<Span> phones;
        for (const auto& p : clip.phones) phones.push_back({p.from, p.to});
        EXPECT_NEAR(ActiveLevelDb(m, phones), -18.0, 0.06);
        EXPECT_LE(PeakDb(m), -1.0 + 0.01);
    }
}

// A word too quick to catch is lengthened until it has kMinSpeech (0.3 s) of speech, as the shipped
// ones are: with the lead-in and tail its clip lasts at least half a second.
TEST_F(VoiceLikeShipped, AShortWordIsSlowedUntilItCanBeCaught) {
    for (const char* word : {"ox", "it", "bee", "cat", "in"}) {  // "in": 0.18 s at the usual pace
        SCOPED_TRACE(word);
        const Mono clip = Decode(WordVoiceFile(word, dir()));
        EXPECT_GE(clip.seconds(), 0.07 + 0.30 + 0.13 - 0.01);
        EXPECT_LE(clip.seconds(), 0.9);
    }
}

// What the recogniser (pocketsphinx, US English) hears in `clip`, choosing among `vocabulary`.
std::string Recognise(const fs::path& clip, const fs::path& grammar, const fs::path& model) {
    const std::string command = "pocketsphinx_continuous -infile '" + clip.string() + "' -hmm '" +
                                (model / "en-us").string() + "' -dict '" + (model / "cmudict-en-us.dict").string() +
                                "' -jsgf '" + grammar.string() +
                                "' -samprate 22050 -nfft 1024 -logfn /dev/null 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return "";
    std::string out;
    std::array<char, 256> buf{};
    while (fgets(buf.data(), buf.size(), pipe.get())) out += buf.data();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

TEST_F(VoiceLikeShipped, TheRecogniserHearsTheWordsAmongEveryWordOfTheGame) {
    const fs::path model = "/usr/share/pocketsphinx/model/en-us";
    if (std::system("command -v pocketsphinx_continuous >/dev/null 2>&1") != 0 || !fs::exists(model))
        GTEST_SKIP() << "the pocketsphinx recogniser and its US English model are not installed "
                        "(tools/bootstrap --content installs them)";
    // Every word the game speaks that the recogniser's dictionary knows is a choice.
    std::set<std::string> known;
    {
        std::ifstream dict(model / "cmudict-en-us.dict");
        for (std::string line; std::getline(dict, line);) known.insert(line.substr(0, line.find(' ')));
    }
    std::string alternatives;
    for (const auto& e : fs::directory_iterator(fs::path(LL_TEST_ASSET_DIR) / "Voice")) {
        const std::string name = e.path().stem().string();
        if (e.path().extension() != ".ogg" || name.size() < 2) continue;
        std::istringstream parts(name);
        bool all = true;
        for (std::string part; parts >> part;) all = all && known.count(part);
        if (all) alternatives += (alternatives.empty() ? "( " : " | ( ") + name + " )";
    }
    fs::create_directories(dir());
    const fs::path grammar = dir() / "words.jsgf";
    std::ofstream(grammar) << "#JSGF V1.0;\ngrammar words;\npublic <word> = " << alternatives << " ;\n";
    int heard = 0;
    std::string wrong;
    for (const std::string& word : kWords) {
        const fs::path clip = WordVoiceFile(word, dir());
        ASSERT_FALSE(clip.empty()) << word;
        const std::string got = Recognise(clip, grammar, model);
        if (got == word) ++heard;
        else wrong += " " + word + " as '" + got + "'";
    }
    // The recogniser is far from perfect on synthetic speech, on the shipped clips too.
    EXPECT_GE(heard, static_cast<int>(kWords.size()) - 2) << "misheard:" << wrong;
}

}  // namespace
