#pragma once
// Sound on OpenAL Soft: sources with a clip, volume, pitch and loop; independent one-shot sounds;
// the listener. With a capture path the mix is rendered through OpenAL Soft's loopback device and
// written to a 16-bit stereo WAV file in step with the game clock (Advance), so a run on the
// virtual clock writes exactly its simulated time; otherwise the default output device plays it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace ll::desktop {

// Decoded PCM, interleaved 16-bit.
struct ClipData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;
    uint64_t version = 0;
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f; }
};

// Decodes an Ogg Vorbis or WAV file with libsndfile (mono or stereo). False with `error` naming the file.
bool LoadClipFile(const std::string& path, ClipData& out, std::string* error);
// Decodes through float samples, each turned into 16-bit PCM by PcmFromFloat: what a clip decoded
// by the engine's resource loader plays as.
bool DecodeClipFile(const std::string& path, ClipData& out, std::string* error);
// A sample in -1..1 as 16-bit PCM (clamped, rounded to nearest).
int16_t PcmFromFloat(float v);
// Writes 16-bit PCM WAV.
bool WriteWavFile(const std::string& path, const ClipData& clip, std::string* error);

struct AudioOptions {
    std::string capturePath;  // when set, the mix goes to this WAV file instead of a speaker
    int sampleRate = 44100;
};

class AlAudio {
public:
    using SourceId = uint32_t;

    AlAudio();
    ~AlAudio();
    AlAudio(const AlAudio&) = delete;
    AlAudio& operator=(const AlAudio&) = delete;

    bool Open(const AudioOptions& options, std::string* error);
    // Renders what is left into the capture file and closes it, then releases the device.
    void Close();
    bool isOpen() const;
    bool capturing() const;
    // Empty unless some of the capture file could not be written (a full disk); final after Close.
    const std::string& captureError() const;

    SourceId CreateSource();
    void DestroySource(SourceId id);
    void SetClip(SourceId id, std::shared_ptr<const ClipData> clip);
    void SetVolume(SourceId id, float volume);
    void SetPitch(SourceId id, float pitch);
    void SetLoop(SourceId id, bool loop);
    // Positional sources are placed in the world; others play at the listener (the default).
    void SetPosition(SourceId id, const glm::vec3& position, bool positional);
    void Play(SourceId id);
    // Starts playing `seconds` into the clip (wrapped for looping sources, ignored past the end otherwise).
    void PlayFrom(SourceId id, double seconds);
    void Stop(SourceId id);
    void Pause(SourceId id);
    bool IsPlaying(SourceId id) const;
    float PlaybackTime(SourceId id) const;

    // A sound that plays once on its own source, released when it ends; `offset` seconds into the
    // clip (a one-shot asked for a little earlier than this frame).
    void PlayOneShot(std::shared_ptr<const ClipData> clip, const glm::vec3& position, bool positional, float volume,
                     double offset = 0);
    void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up, float volume);
    // Pauses or resumes everything (the application losing or regaining the foreground).
    void SetPaused(bool paused);

    // Advances sound time: with capture, renders `seconds` of the mix into the file; always
    // releases one-shots that have finished.
    void Advance(double seconds);
    double capturedSeconds() const;
    size_t liveOneShots() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ll::desktop
