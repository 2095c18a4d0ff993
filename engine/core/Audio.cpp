/*
 * Reads WAV files into float samples, keeps each source's playback state on the game clock and
 * reports the sounding voices to the audio backend once a frame. Play, Stop and Pause only change
 * fields of the source; AudioService::Sync later turns those fields into voices. One-shots take
 * another path: they are queued through the engine and handed over once. No event marks the end of
 * a clip; isPlaying works it out from start time, pitch and length.
 */
#include "engine/core/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/core/Engine.h"

namespace ll {

namespace {
std::mutex g_decoderMutex;
AudioClip::Decoder g_decoder;

// The top byte is widened to unsigned first, as shifting it as an int could run into the sign bit.
uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool DecodeWav(const std::string& file, AudioClip& out, std::string& error) {
    const std::string bytes = ReadFileText(file);
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Le32(d + at + 4);
        const unsigned char* body = d + at + 8;
        const size_t avail = bytes.size() - (at + 8);
        if (std::memcmp(d + at, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
            format = Le16(body);
            channels = Le16(body + 2);
            rate = static_cast<int>(Le32(body + 4));
            bits = Le16(body + 14);
            // In the extensible form the real format code is the first two bytes of the sub-format
            // GUID, at offset 24 of the chunk body.
            if (format == 0xFFFE && size >= 26 && avail >= 26) format = Le16(body + 24);  // extensible
        } else if (std::memcmp(d + at, "data", 4) == 0) {
            data = body;
            // A declared size that runs past the end of the file is cut to the bytes present.
            dataSize = std::min<size_t>(size, avail);
        }
        at += 8 + size + (size & 1);
    }
    if (!data || channels <= 0 || rate <= 0) {
        error = "WAV file without fmt or data chunk";
        return false;
    }
    const int bytesPer = bits / 8;
    // This test has to come before the division below, since fewer than 8 bits would make bytesPer
    // zero.
    if (!((format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) || (format == 3 && bits == 32))) {
        error = "unsupported WAV sample format";
        return false;
    }
    // A trailing partial sample is dropped: 7 bytes of 16-bit data give 3 samples.
    const size_t count = dataSize / static_cast<size_t>(bytesPer);
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* s = data + i * static_cast<size_t>(bytesPer);
        float v = 0;
        // Integer samples are divided by half their range. 8-bit WAV is unsigned around 128, so 0
        // becomes -1 and 128 becomes 0. The 24-bit case puts its bytes at the top of a 32-bit
        // word, so that shifting back by 8 carries the sign: FF FF FF becomes -1 before scaling.
        if (format == 3) std::memcpy(&v, s, 4);
        else if (bits == 8) v = (s[0] - 128) / 128.0f;
        else if (bits == 16) v = static_cast<int16_t>(Le16(s)) / 32768.0f;
        else if (bits == 24)
            v = static_cast<float>(
                    static_cast<int32_t>(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 8) /
                8388608.0f;
        else v = static_cast<float>(static_cast<int32_t>(Le32(s))) / 2147483648.0f;
        out.samples[i] = v;
    }
    out.channels = channels;
    out.sampleRate = rate;
    // Samples are interleaved, so the length counts frames: 88200 samples in 2 channels at 44100
    // Hz last 1 second.
    out.lengthSeconds = static_cast<double>(count / static_cast<size_t>(channels)) / rate;
    return true;
}
}  // namespace

void AudioClip::SetDecoder(Decoder decoder) {
    std::lock_guard lock(g_decoderMutex);
    g_decoder = std::move(decoder);
}

bool AudioClip::Decode(const std::string& file, AudioClip& out, std::string& error) {
    Decoder decoder;
    {
        // The decoder is copied under the lock and called outside it, so a slow decode does not
        // block SetDecoder or other threads.
        std::lock_guard lock(g_decoderMutex);
        decoder = g_decoder;
    }
    // A registered decoder gets every file, WAV included; the built-in reader serves only when
    // there is none, and matches the lower-case ending.
    if (decoder) return decoder(file, out, error);
    if (file.size() >= 4 && file.compare(file.size() - 4, 4, ".wav") == 0) return DecodeWav(file, out, error);
    // Without a decoder (headless core) a compressed clip is known by name only: it plays with an
    // unknown length, which isPlaying treats as still playing until stopped.
    return true;
}

void AudioSource::Describe(Describer<AudioSource>& d) {
    d.Field("clip", &AudioSource::clip);
    d.Field("volume", &AudioSource::volume);
    d.Field("pitch", &AudioSource::pitch);
    d.Field("loop", &AudioSource::loop);
    d.Field("playOnAwake", &AudioSource::playOnAwake);
    d.Field("mute", &AudioSource::mute);
    d.Field("spatialBlend", &AudioSource::spatialBlend);
}

void AudioSource::Awake() {
    // Disabled sources register too, since Awake does not depend on being enabled; Sync checks the
    // enabled state each frame.
    engine().Service<AudioService>().Register(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    playing_ = clip != nullptr;
    paused_ = false;
    startedAt_ = engine().time();
    // Each call starts the clip from its beginning, and the new serial is how the backend tells a
    // restart from a voice that simply goes on.
    ++serial_;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
}

void AudioSource::Pause() { paused_ = playing_; }

double AudioSource::time() const {
    if (!playing_ || !clip) return 0;
    double t = (engine().time() - startedAt_) * pitch;
    // At pitch 2, 3.5 game seconds into a looping 3 second clip give 7 mod 3 = 1.
    if (loop && clip->lengthSeconds > 0) t = std::fmod(t, clip->lengthSeconds);
    return t;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop || clip->lengthSeconds <= 0) return true;
    // A clip played this frame is playing even on a zero-length clock step.
    return (engine().time() - startedAt_) * std::max(pitch, 1e-3f) < clip->lengthSeconds;
}

void AudioSource::PlayOneShot(AudioClip* shot, float volumeScale) {
    if (!shot) return;
    // Volume and position are taken now, so the sound does not follow the source if it moves
    // afterwards.
    engine().QueueOneShot({shot, volume * volumeScale, transform().position(), spatialBlend, engine().time()});
}

void AudioSource::OnDisable() { playing_ = false; }
void AudioSource::OnDestroy() { playing_ = false; }

void AudioListener::Awake() { engine().Service<AudioService>().Register(*this); }

void Audio::PlayClipAtPoint(AudioClip* clip, Vec3 position, float volume) {
    if (!clip) return;
    Engine& e = Engine::Current();
    e.QueueOneShot({clip, volume, position, 1.0f, e.time()});
}

// ---- the audio system ------------------------------------------------------------------------

AudioService::AudioService(Engine& engine) {
    // The pass captures this, so the service must stay at one address for as long as the engine
    // runs its systems.
    engine.AddSystem(SystemPhase::Audio, [this](Engine& e, float) { Sync(e); });
}

void AudioService::Add(std::vector<uint64_t>& ids, uint64_t id) {
    // Inserting at the lower bound keeps the list sorted and free of duplicates: 7 goes between 3
    // and 9, and a second 7 is ignored.
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at == ids.end() || *at != id) ids.insert(at, id);
}

void AudioService::Sync(Engine& engine) {
    // A registered id belongs to its source or listener for as long as the engine resolves it.
    const auto gone = [&](uint64_t id) { return engine.ResolveComponent(id) == nullptr; };
    // Stale ids go first; the loops below dereference what they resolve without a null check.
    std::erase_if(sources_, gone);
    std::erase_if(listeners_, gone);

    Vec3 listenerPos(0);
    Quat listenerRot(1, 0, 0, 0);
    // The active listener with the lowest id wins. With none, the pose stays at the origin without
    // rotation.
    for (uint64_t id : listeners_) {
        const Component* l = engine.ResolveComponent(id);
        if (!l->isActiveAndEnabled()) continue;
        listenerPos = l->transform().position();
        listenerRot = l->transform().rotation();
        break;
    }
    voices_.clear();
    for (uint64_t id : sources_) {
        // The cast holds because sources_ is filled only by the Register overload that takes an
        // AudioSource.
        const auto* s = static_cast<const AudioSource*>(engine.ResolveComponent(id));
        if (!s->isActiveAndEnabled() || !s->isPlaying()) continue;
        AudioVoice v;
        v.source = s->id();
        v.serial = s->serial_;
        v.clip = s->clip;
        // A muted source is still sent, at volume 0, so its voice keeps its place in the clip.
        v.volume = s->mute ? 0 : s->volume;
        v.pitch = s->pitch;
        v.loop = s->loop;
        v.paused = s->paused_;
        v.position = s->transform().position();
        v.spatialBlend = s->spatialBlend;
        v.offsetSeconds = s->time();
        voices_.push_back(v);
    }
    engine.audio().Sync(voices_, oneShots_, listenerPos, listenerRot, engine.time());
    // Cleared after the hand-over, so the backend gets each one-shot in a single frame.
    oneShots_.clear();
}

}  // namespace ll
