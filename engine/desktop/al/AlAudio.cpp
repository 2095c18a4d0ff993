/*
 * Plays clips through OpenAL and reads and writes sound files with libsndfile. Open takes the
 * sound device, or a loopback device when there is none or when the mix is to go into a file; on
 * loopback the sound moves on only as Advance asks for samples. Lasting sources are addressed by
 * id, while one-shots are kept here and cleared away by Advance. Both draw on one cache of AL
 * buffers, where a buffer stays as long as somebody holds its clip. While everything is paused,
 * wasPlaying remembers what to start again.
 */
#include "engine/desktop/al/AlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/desktop/al/LibraryStderr.h"

namespace ll::desktop {

// Scales by 32767 on both sides, so 1 gives 32767, -1 gives -32767 and 0.5 gives 16384, as lround
// takes 16383.5 away from zero. The clamp keeps louder values from wrapping round in 16 bits.
int16_t PcmFromFloat(float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

namespace {

// Reads a mono or stereo sound file whole, as 16-bit samples straight from libsndfile or through
// float samples turned into 16 bits by PcmFromFloat.
bool ReadClip(const std::string& path, ClipData& out, std::string* error, bool throughFloat) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        if (error) *error = path + ": cannot read sound (" + sf_strerror(nullptr) + ")";
        return false;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(file);
        if (error) *error = path + ": only mono or stereo sound is supported";
        return false;
    }
    ClipData clip;
    clip.channels = info.channels;
    clip.sampleRate = info.samplerate;
    // Only a hint for the allocation; the reading loop decides the real length.
    clip.samples.reserve(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    // Ogg files may report an estimate; read in blocks until the end.
    constexpr sf_count_t kBlock = 4096;
    std::vector<int16_t> shorts(static_cast<size_t>(kBlock * info.channels));
    std::vector<float> floats(throughFloat ? shorts.size() : 0);
    for (;;) {
        // The count is in frames, not samples: a full block of 4096 stereo frames holds 8192
        // samples, hence the factor of channels below.
        const sf_count_t got = throughFloat ? sf_readf_float(file, floats.data(), kBlock)
                                            : sf_readf_short(file, shorts.data(), kBlock);
        if (got <= 0) break;
        if (throughFloat)
            std::transform(floats.begin(), floats.begin() + got * info.channels, shorts.begin(), PcmFromFloat);
        clip.samples.insert(clip.samples.end(), shorts.begin(), shorts.begin() + got * info.channels);
    }
    sf_close(file);
    // Loading again into the same ClipData raises its version, say from 3 to 4, which makes
    // BufferFor upload the new samples. On failure out is left as it was.
    clip.version = out.version + 1;
    out = std::move(clip);
    return true;
}

}  // namespace

bool LoadClipFile(const std::string& path, ClipData& out, std::string* error) {
    return ReadClip(path, out, error, false);
}

bool DecodeClipFile(const std::string& path, ClipData& out, std::string* error) {
    return ReadClip(path, out, error, true);
}

// Succeeds only when the whole clip was written; the file is closed either way.
bool WriteWavFile(const std::string& path, const ClipData& clip, std::string* error) {
    SF_INFO info{};
    info.channels = clip.channels;
    info.samplerate = clip.sampleRate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        if (error) *error = path + ": cannot write sound (" + sf_strerror(nullptr) + ")";
        return false;
    }
    const auto frames = static_cast<sf_count_t>(clip.frames());
    const bool ok = sf_writef_short(file, clip.samples.data(), frames) == frames;
    sf_close(file);
    if (!ok && error) *error = path + ": short write";
    return ok;
}

namespace {

// The engine's world is left-handed, OpenAL's right-handed: mirror z.
ALfloat Z(float z) { return -z; }

// A cached upload of one clip. The weak pointer lets the clip die when its users are done, and
// version tells which state of its samples was uploaded.
struct Buffer {
    std::weak_ptr<const ClipData> clip;
    uint64_t version = 0;
    ALuint id = 0;
};

struct Source {
    ALuint id = 0;
    // Keeps the clip alive while the source uses it; otherwise PruneBuffers would try to delete a
    // buffer that is still attached.
    std::shared_ptr<const ClipData> clip;
    bool wasPlaying = false;  // playing when everything was paused
};

}  // namespace

struct AlAudio::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    SNDFILE* capture = nullptr;
    bool loopback = false;  // mixed by Advance (into the capture file, or into nothing)
    std::string capturePath;
    std::string captureError;  // the first failure to write the capture file
    int sampleRate = 44100;
    // The part of a frame that Advance has not mixed yet.
    double pendingFrames = 0;
    uint64_t capturedFrames = 0;
    std::vector<int16_t> renderBlock;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    SourceId nextId = 1;
    std::unordered_map<SourceId, Source> sources;
    std::vector<Source> oneShots;
    std::unordered_map<const ClipData*, Buffer> buffers;
    bool paused = false;
    // The resampler every source uses (AL_SOFT_source_resampler), -1 for the library's default.
    ALint resampler = -1;

    // Clips come at their own rates (most at 22,050 Hz, mixed at 44,100 or 48,000): OpenAL Soft's
    // default linear resampler leaves their spectrum's mirror images above the clip's Nyquist
    // frequency, heard as a hiss over speech. Its band-limited sinc resamplers filter them out;
    // the longest is chosen, by name where it is known, else the last (they are listed from
    // fastest to best).
    void ChooseResampler() {
        resampler = -1;
        if (!alIsExtensionPresent("AL_SOFT_source_resampler")) {
            Debug::LogWarning("OpenAL has no choice of resampler; clips at other rates than the mix may hiss");
            return;
        }
        auto nameOf = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
        const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
        if (!nameOf || count <= 0) return;
        // The last one stands unless the loop finds the named one: of 7 resamplers, index 6 is
        // used when the name is missing.
        resampler = count - 1;
        for (ALint i = 0; i < count; ++i) {
            const ALchar* name = nameOf(AL_RESAMPLER_NAME_SOFT, i);
            if (name && std::string_view(name) == "23rd order Sinc") resampler = i;
        }
    }
    void UseResampler(ALuint source) const {
        if (resampler >= 0) alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, resampler);
    }

    ALuint BufferFor(const std::shared_ptr<const ClipData>& clip) {
        if (!clip || clip->channels < 1 || clip->channels > 2 || clip->samples.empty() || clip->sampleRate <= 0) return 0;
        auto& b = buffers[clip.get()];
        // The map is keyed by address, and a new clip may get the address of a dead one. Comparing
        // the locked pointer catches that, and the version catches samples changed in place.
        if (b.id != 0 && !b.clip.expired() && b.clip.lock() == clip && b.version == clip->version) return b.id;
        if (b.id != 0) {
            // A buffer still queued on a source cannot be deleted: detach it everywhere first.
            for (auto& [id, s] : sources) {
                ALint cur = 0;
                alGetSourcei(s.id, AL_BUFFER, &cur);
                if (static_cast<ALuint>(cur) == b.id) {
                    alSourceStop(s.id);
                    alSourcei(s.id, AL_BUFFER, 0);
                }
            }
            alDeleteBuffers(1, &b.id);
            b.id = 0;
        }
        alGenBuffers(1, &b.id);
        // The size is in bytes: one second of stereo at 44,100 Hz is 88,200 samples, or 176,400
        // bytes. OpenAL copies the data, so the buffer does not depend on the clip's memory.
        alBufferData(b.id, clip->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip->samples.data(),
                     static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
        b.clip = clip;
        b.version = clip->version;
        return b.id;
    }

    void PruneBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Mixes in blocks of at most 1024 frames, so 2500 go as 1024, 1024 and 452. Needs the loopback
    // device. A failed write does not stop the mixing; the first error is kept, and capturedFrames
    // counts what was mixed, with or without a file.
    void Render(uint64_t frames) {
        while (frames > 0) {
            const uint64_t n = std::min<uint64_t>(frames, 1024);
            renderBlock.resize(static_cast<size_t>(n) * 2);
            renderSamples(device, renderBlock.data(), static_cast<ALCsizei>(n));
            if (capture &&
                sf_writef_short(capture, renderBlock.data(), static_cast<sf_count_t>(n)) != static_cast<sf_count_t>(n) &&
                captureError.empty())
                captureError = capturePath + ": the sound could not be written whole (" + sf_strerror(capture) + ")";
            capturedFrames += n;
            frames -= n;
        }
    }
};

AlAudio::AlAudio() : impl_(std::make_unique<Impl>()) {}
AlAudio::~AlAudio() { Close(); }

bool AlAudio::isOpen() const { return impl_->context != nullptr; }
bool AlAudio::capturing() const { return impl_->capture != nullptr; }
const std::string& AlAudio::captureError() const { return impl_->captureError; }
double AlAudio::capturedSeconds() const {
    return static_cast<double>(impl_->capturedFrames) / static_cast<double>(impl_->sampleRate);
}
size_t AlAudio::liveOneShots() const { return impl_->oneShots.size(); }

// Starts from a closed state, so it can be called again with other options. A capture path skips
// the sound device altogether; without one, a missing device is no error, as the loopback takes
// over.
bool AlAudio::Open(const AudioOptions& options, std::string* error) {
    Close();
    auto& m = *impl_;
    m.captureError.clear();
    m.sampleRate = options.sampleRate > 0 ? options.sampleRate : 44100;
    if (options.capturePath.empty()) {
        bool opened = false;
        WithLibraryStderrLogged([&] {
            m.device = alcOpenDevice(nullptr);
            if (!m.device) return;
            m.context = alcCreateContext(m.device, nullptr);
            opened = m.context && alcMakeContextCurrent(m.context) == ALC_TRUE;
            // Drops a device whose context failed, so that the loopback below starts with neither
            // left over.
            if (!opened) Close();
        });
        if (opened) {
            alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
            m.ChooseResampler();
            return true;
        }
        // No sound device (a server, a container): mix into nothing on the loopback device, so
        // sources still start, advance and end as they would with a speaker.
        Debug::LogWarning("no sound device; sound is mixed silently");
    }
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (error) *error = "OpenAL has no loopback device";
        return false;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    m.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    m.device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!m.device || !m.renderSamples) {
        if (error) *error = "cannot open OpenAL's loopback device";
        Close();
        return false;
    }
    // Stereo and 16-bit must match what Render expects: two int16_t a frame in renderBlock, and
    // the same layout in the capture file. The closing 0 ends the list.
    const ALCint attrs[] = {
        ALC_FREQUENCY, m.sampleRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, 0};
    m.context = alcCreateContext(m.device, attrs);
    if (!m.context || alcMakeContextCurrent(m.context) != ALC_TRUE) {
        if (error) *error = "cannot create an OpenAL context";
        Close();
        return false;
    }
    m.loopback = true;
    if (!options.capturePath.empty()) {
        SF_INFO info{};
        info.channels = 2;
        info.samplerate = m.sampleRate;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        m.capture = sf_open(options.capturePath.c_str(), SFM_WRITE, &info);
        if (!m.capture) {
            if (error) *error = options.capturePath + ": cannot write sound (" + sf_strerror(nullptr) + ")";
            Close();
            return false;
        }
        m.capturePath = options.capturePath;
    }
    // The distance model belongs to the context, so it is set after the context has become
    // current.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    m.ChooseResampler();
    return true;
}

// The order matters: sources go before buffers, since OpenAL refuses to delete a buffer still
// attached to a source, and the context goes before its device. Calling it when nothing is open is
// harmless, which Open and the destructor rely on.
void AlAudio::Close() {
    auto& m = *impl_;
    if (m.context) {
        alcMakeContextCurrent(m.context);
        for (auto& [id, s] : m.sources) alDeleteSources(1, &s.id);
        for (auto& s : m.oneShots) alDeleteSources(1, &s.id);
        for (auto& [key, b] : m.buffers) alDeleteBuffers(1, &b.id);
    }
    m.sources.clear();
    m.oneShots.clear();
    m.buffers.clear();
    if (m.capture) {
        if (m.context && m.pendingFrames >= 1.0) m.Render(static_cast<uint64_t>(m.pendingFrames));
        // Closing the file completes its header, so it can fail even when the writes went well.
        // The error outlives Close and can be read until the next Open.
        if (sf_close(m.capture) != 0 && m.captureError.empty())
            m.captureError = m.capturePath + ": the sound file could not be completed";
        m.capture = nullptr;
    }
    m.pendingFrames = 0;
    if (m.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m.context);
        m.context = nullptr;
    }
    if (m.device) {
        alcCloseDevice(m.device);
        m.device = nullptr;
    }
    m.loopback = false;
}

// Returns 0 when audio is not open; real ids start at 1.
AlAudio::SourceId AlAudio::CreateSource() {
    auto& m = *impl_;
    if (!m.context) return 0;
    Source s;
    alGenSources(1, &s.id);
    m.UseResampler(s.id);
    // At the origin relative to the listener a source is neither panned nor weakened by distance,
    // until SetPosition places it.
    alSourcei(s.id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s.id, AL_POSITION, 0, 0, 0);
    // Ids are counted up and not reused, so one kept after DestroySource finds nothing.
    const SourceId id = m.nextId++;
    m.sources.emplace(id, std::move(s));
    return id;
}

void AlAudio::DestroySource(SourceId id) {
    auto& m = *impl_;
    auto it = m.sources.find(id);
    if (it == m.sources.end()) return;
    alSourceStop(it->second.id);
    alDeleteSources(1, &it->second.id);
    m.sources.erase(it);
}

// Stops the source first, as OpenAL does not let a playing source change its buffer. A null or
// empty clip gives buffer 0, which detaches the old one. The old clip is let go here, and its
// buffer goes at a later Advance if nobody else holds the clip.
void AlAudio::SetClip(SourceId id, std::shared_ptr<const ClipData> clip) {
    auto& m = *impl_;
    auto it = m.sources.find(id);
    if (it == m.sources.end()) return;
    alSourceStop(it->second.id);
    alSourcei(it->second.id, AL_BUFFER, static_cast<ALint>(m.BufferFor(clip)));
    it->second.clip = std::move(clip);
}

void AlAudio::SetVolume(SourceId id, float volume) {
    if (auto it = impl_->sources.find(id); it != impl_->sources.end())
        alSourcef(it->second.id, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void AlAudio::SetPitch(SourceId id, float pitch) {
    // OpenAL takes pitch above zero; tiny values stand for a stopped engine.
    if (auto it = impl_->sources.find(id); it != impl_->sources.end())
        alSourcef(it->second.id, AL_PITCH, std::clamp(pitch, 0.01f, 10.0f));
}

void AlAudio::SetLoop(SourceId id, bool loop) {
    if (auto it = impl_->sources.find(id); it != impl_->sources.end())
        alSourcei(it->second.id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// A source that is not positional is put back onto the listener, so that an earlier world position
// does not linger as an offset.
void AlAudio::SetPosition(SourceId id, const glm::vec3& p, bool positional) {
    if (auto it = impl_->sources.find(id); it != impl_->sources.end()) {
        alSourcei(it->second.id, AL_SOURCE_RELATIVE, positional ? AL_FALSE : AL_TRUE);
        if (positional) alSource3f(it->second.id, AL_POSITION, p.x, p.y, Z(p.z));
        else alSource3f(it->second.id, AL_POSITION, 0, 0, 0);
    }
}

void AlAudio::Play(SourceId id) {
    auto& m = *impl_;
    auto it = m.sources.find(id);
    if (it == m.sources.end() || !it->second.clip) return;
    // Nothing may sound while all is paused, so the request is noted and SetPaused(false) starts
    // the source.
    if (m.paused) {
        it->second.wasPlaying = true;
        return;
    }
    alSourcePlay(it->second.id);
}

// Starts part-way into the clip. From 5 s into a clip of 2 s, a looping source starts at 1 s,
// while one that does not loop would be over and is not started. The loop flag is read back from
// OpenAL, so SetLoop must come first.
void AlAudio::PlayFrom(SourceId id, double seconds) {
    auto& m = *impl_;
    auto it = m.sources.find(id);
    if (it == m.sources.end() || !it->second.clip) return;
    const double length = it->second.clip->length();
    ALint loop = AL_FALSE;
    alGetSourcei(it->second.id, AL_LOOPING, &loop);
    if (seconds > 0 && length > 0) {
        if (loop) seconds = std::fmod(seconds, length);
        if (seconds >= length) return;  // already over
    }
    if (m.paused) {
        it->second.wasPlaying = true;
        // OpenAL keeps an offset set on a source that is not playing and applies it when SetPaused
        // starts it.
        alSourcef(it->second.id, AL_SEC_OFFSET, static_cast<ALfloat>(std::max(0.0, seconds)));
        return;
    }
    alSourcePlay(it->second.id);
    if (seconds > 0) alSourcef(it->second.id, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
}

void AlAudio::Stop(SourceId id) {
    if (auto it = impl_->sources.find(id); it != impl_->sources.end()) {
        alSourceStop(it->second.id);
        // Otherwise a source stopped during a pause would start again when the pause ends.
        it->second.wasPlaying = false;
    }
}

void AlAudio::Pause(SourceId id) {
    if (auto it = impl_->sources.find(id); it != impl_->sources.end()) alSourcePause(it->second.id);
}

bool AlAudio::IsPlaying(SourceId id) const {
    auto it = impl_->sources.find(id);
    if (it == impl_->sources.end()) return false;
    // A source held by the pause still counts as playing, so callers do not take it for finished.
    if (impl_->paused && it->second.wasPlaying) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float AlAudio::PlaybackTime(SourceId id) const {
    auto it = impl_->sources.find(id);
    if (it == impl_->sources.end()) return 0.0f;
    ALfloat t = 0;
    alGetSourcef(it->second.id, AL_SEC_OFFSET, &t);
    return t;
}

// Starts a sound that nobody can address afterwards. It is dropped, not put off, while all is
// paused, and also when the offset reaches the clip's length, such as 2 s into a clip of 2 s.
void AlAudio::PlayOneShot(std::shared_ptr<const ClipData> clip, const glm::vec3& p, bool positional, float volume,
                          double offset) {
    auto& m = *impl_;
    if (!m.context || !clip || m.paused || offset >= clip->length()) return;
    const ALuint buffer = m.BufferFor(clip);
    if (!buffer) return;
    Source s;
    alGenSources(1, &s.id);
    m.UseResampler(s.id);
    alSourcei(s.id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(s.id, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcei(s.id, AL_SOURCE_RELATIVE, positional ? AL_FALSE : AL_TRUE);
    if (positional) alSource3f(s.id, AL_POSITION, p.x, p.y, Z(p.z));
    alSourcePlay(s.id);
    if (offset > 0) alSourcef(s.id, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
    // The one-shot holds its clip until Advance removes it, so the buffer stays although the
    // caller may have let go.
    s.clip = std::move(clip);
    m.oneShots.push_back(std::move(s));
}

void AlAudio::SetListener(const glm::vec3& p, const glm::vec3& f, const glm::vec3& u, float volume) {
    if (!impl_->context) return;
    alListener3f(AL_POSITION, p.x, p.y, Z(p.z));
    // Directions are mirrored like positions, or left and right would swap: forward (0, 0, 1)
    // becomes (0, 0, -1). OpenAL wants forward first, then up.
    const ALfloat orientation[6] = {f.x, f.y, Z(f.z), u.x, u.y, Z(u.z)};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, std::max(volume, 0.0f));
}

void AlAudio::SetPaused(bool paused) {
    auto& m = *impl_;
    if (!m.context || paused == m.paused) return;
    if (paused) {
        for (auto& [id, s] : m.sources) {
            ALint state = AL_STOPPED;
            alGetSourcei(s.id, AL_SOURCE_STATE, &state);
            // Noted for each source, so that those already silent before the pause stay silent
            // after it.
            s.wasPlaying = state == AL_PLAYING;
            if (s.wasPlaying) alSourcePause(s.id);
        }
        for (auto& s : m.oneShots) alSourcePause(s.id);
    } else {
        for (auto& [id, s] : m.sources)
            if (s.wasPlaying) alSourcePlay(s.id);
        for (auto& s : m.oneShots) alSourcePlay(s.id);
    }
    m.paused = paused;
}

void AlAudio::Advance(double seconds) {
    auto& m = *impl_;
    if (!m.context) return;
    if (m.loopback && seconds > 0) {
        // The fraction is carried over so that the sound does not drift from the clock: at 44,100
        // Hz, 0.016 s is 705.6 frames, so 705 are mixed; the next step makes 706.2, mixes 706 and
        // leaves 0.2.
        m.pendingFrames += seconds * m.sampleRate;
        const auto whole = static_cast<uint64_t>(m.pendingFrames);
        m.pendingFrames -= static_cast<double>(whole);
        m.Render(whole);
    }
    if (!m.paused) {
        // Finished one-shots are found only here, so Advance must be called regularly with a real
        // sound device too.
        for (auto it = m.oneShots.begin(); it != m.oneShots.end();) {
            ALint state = AL_STOPPED;
            alGetSourcei(it->id, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                alDeleteSources(1, &it->id);
                it = m.oneShots.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Comes after the one-shots, so that a clip whose last holder was just removed loses its
    // buffer in the same call.
    m.PruneBuffers();
}

}  // namespace ll::desktop
