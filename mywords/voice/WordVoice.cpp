#include "mywords/voice/WordVoice.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "mywords/voice/SpeechClip.h"
#include "mywords/voice/WavFile.h"
#if LL_WORDVOICE_FLITE
#include "mywords/voice/Synthesiser.h"
#endif

namespace letterlanes::mywords {

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxWordChars = 64;

// a-z letters in words of one or more, one space between words.
bool IsWord(std::string_view word) {
    if (word.empty() || word.size() > kMaxWordChars || word.front() == ' ' || word.back() == ' ') return false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (c == ' ' ? word[i - 1] == ' ' : (c < 'a' || c > 'z')) return false;
    }
    return true;
}

void LogOnce(std::once_flag& once, const std::string& line) {
    std::call_once(once, [&] { ll::Debug::LogWarning(line); });
}

}  // namespace

#if LL_WORDVOICE_FLITE

namespace {

// The shipped voices' tempo: a little slower than the voice's own for young listeners, and a word
// with less speech than kMinSpeech (too quick to catch) lengthened further, by at most kMaxExtra.
constexpr double kStretch = 1.0 / 0.9;
constexpr double kMinSpeech = 0.30;
constexpr double kMaxExtra = 2.0;
// Part of every cached name: a change to how clips are made gets new files, never an old clip.
constexpr std::string_view kRecipe = "2";  // 2: levelled by the speech over the phones

std::mutex gMaking;  // the synthesiser is not thread-safe, and one word is made once
std::atomic<unsigned> gTemporaries{0};

std::string CacheName(std::string_view word) {
    std::string name = std::string(voice::VoiceName()) + "-" + std::string(kRecipe) + "-";
    for (char c : word) name += c == ' ' ? '_' : c;  // IsWord: a-z and single spaces only
    return name + ".wav";
}

std::optional<voice::Clip> Speak(std::string_view word, std::string* error) {
    std::optional<voice::Speech> speech = voice::Synthesise(word, kStretch, error);
    if (speech && speech->seconds() < kMinSpeech)
        speech = voice::Synthesise(word, kStretch * std::min(kMaxExtra, kMinSpeech / speech->seconds()), error);
    if (!speech) return std::nullopt;
    return voice::MakeClip(*speech);
}

fs::path FindOrMake(std::string_view word, const fs::path& cacheDir) {
    const fs::path clip = cacheDir / CacheName(word);
    if (voice::IsWholeWav(clip)) return clip;
    std::lock_guard lock(gMaking);
    if (voice::IsWholeWav(clip)) return clip;  // made by another thread meanwhile

    std::string error;
    const auto made = Speak(word, &error);
    if (!made) {
        static std::once_flag unusable;
        LogOnce(unusable, "word voice: the speech synthesiser is not usable (" + error + "); words play without a voice");
        return {};
    }
    std::error_code ec;
    fs::create_directories(cacheDir, ec);
    if (ec) {
        ll::Debug::LogWarning("word voice: cannot create the cache folder " + cacheDir.string() + " (" + ec.message() +
                              ")");
        return {};
    }
    // Written under a name of this process and call, then renamed: a clip under its final name is whole,
    // even when the process is killed while writing or another process makes the same word.
    const fs::path part = cacheDir / ("." + clip.filename().string() + ".part-" + std::to_string(::getpid()) + "-" +
                                      std::to_string(gTemporaries++));
    if (!voice::WriteWav(part, voice::kClipRate, made->samples, &error)) {
        ll::Debug::LogWarning("word voice: " + error);
        fs::remove(part, ec);
        return {};
    }
    fs::rename(part, clip, ec);
    if (ec) {
        ll::Debug::LogWarning("word voice: cannot move " + part.string() + " into place (" + ec.message() + ")");
        fs::remove(part, ec);
        return {};
    }
    return clip;
}

}  // namespace

#endif

fs::path WordVoiceFile(std::string_view word, const fs::path& cacheDir) {
    if (!IsWord(word)) {
        ll::Debug::LogWarning("word voice: not a word of a-z letters and single spaces (" + std::to_string(word.size()) +
                              " characters); no voice");
        return {};
    }
#if LL_WORDVOICE_FLITE
    return FindOrMake(word, cacheDir);
#else
    static std::once_flag missing;
    LogOnce(missing,
            "word voice: no speech synthesiser in this build (flite1-dev was not installed when it was built); "
            "words of a parent's lists play without a voice");
    (void)cacheDir;
    return {};
#endif
}

}  // namespace letterlanes::mywords
