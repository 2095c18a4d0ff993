// The synthesiser is flite with its CMU US AWB voice (a male English voice, 16 kHz, from
// flite1-dev) at a 130 Hz pitch target: the voice of every shipped letter, word and prompt
// (tools/content/voices.py), so a parent's words are spoken by the same speaker.
#include <flite/flite.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "mywords/voice/Synthesiser.h"

extern "C" cst_voice* register_cmu_us_awb(const char* voxdir);

namespace letterlanes::mywords::voice {

namespace {

constexpr unsigned kNoiseSeed = 1;
constexpr float kPitchHz = 130;  // the voice's mean pitch target, as the shipped clips are made

cst_voice* Voice() {
    // Registered once for the process; flite keeps it until exit.
    static cst_voice* const voice = [] {
        flite_init();
        return register_cmu_us_awb(nullptr);
    }();
    return voice;
}

}  // namespace

std::string_view VoiceName() { return "awb130"; }

std::optional<Speech> Synthesise(std::string_view text, double stretch, std::string* error) {
    cst_voice* voice = Voice();
    if (!voice) {
        if (error) *error = "flite's awb voice could not be loaded";
        return std::nullopt;
    }
    const std::string input(text);
    cst_utterance* utt = new_utterance();
    utt_set_input_text(utt, input.c_str());
    utt_init(utt, voice);
    // On the utterance, not the voice: the voice's own features stay as registered.
    feat_set_float(utt->features, "duration_stretch", static_cast<float>(stretch));
    feat_set_float(utt->features, "int_f0_target_mean", kPitchHz);
    // The voice excites its unvoiced sounds with rand(): seeded as the shipped clips' generator seeds
    // it (tools/content/speakers.py), a word gives the same samples every time and the shipped word's.
    // The game draws its own random numbers elsewhere; the caller holds the synthesis lock.
    std::srand(kNoiseSeed);
    if (!utt_synth(utt)) {
        delete_utterance(utt);
        if (error) *error = "flite could not synthesise the text";
        return std::nullopt;
    }
    Speech speech;
    const cst_wave* wave = utt_wave(utt);
    const int channels = cst_wave_num_channels(wave);
    const int frames = cst_wave_num_samples(wave);
    speech.rate = cst_wave_sample_rate(wave);
    if (wave && channels >= 1) {
        speech.samples.resize(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
            speech.samples[static_cast<size_t>(i)] = cst_wave_samples(wave)[i * channels] / 32768.0f;
    }
    // The segments carry their end times; a segment starts where the one before it ended.
    float previousEnd = 0;
    for (cst_item* s = relation_head(utt_relation(utt, "Segment")); s; s = item_next(s)) {
        const float end = item_feat_float(s, "end");
        if (std::strcmp(item_name(s), "pau") != 0) speech.phones.push_back({previousEnd, end});
        previousEnd = end;
    }
    delete_utterance(utt);
    if (speech.phones.empty() || speech.rate <= 0 || speech.samples.empty()) {
        if (error) *error = "flite spoke no phones";
        return std::nullopt;
    }
    return speech;
}

}  // namespace letterlanes::mywords::voice
