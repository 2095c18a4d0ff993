#pragma once
// Audio API: clips, sources (components), one-shots and the listener.
// Source state is kept here on the game clock; the AudioBackend is told at the end of each frame
// what changed, so a source played twice in one frame is heard once, with its last clip.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Backends.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace ll {

class AudioClip : public Resource {
public:
    int sampleRate = 0;
    int channels = 0;
    // Interleaved samples in -1..1; empty when the clip was not decoded (length may still be known).
    std::vector<float> samples;
    double lengthSeconds = 0;  // 0 when unknown
    // Decodes WAV (PCM 8/16/24/32, float) itself; other formats through a registered decoder.
    using Decoder = std::function<bool(const std::string& file, AudioClip& out, std::string& error)>;
    static void SetDecoder(Decoder decoder);
    static bool Decode(const std::string& file, AudioClip& out, std::string& error);
};

class AudioSource : public Component {
public:
    LL_COMPONENT(AudioSource)
    AudioClip* clip = nullptr;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float spatialBlend = 0;  // 0 = 2D, 1 = positioned

    void Play();
    void Stop();
    void Pause();
    bool isPlaying() const;
    // Seconds into the clip (game time, scaled by pitch).
    double time() const;
    // Plays `clip` once on this source's position without disturbing what it plays.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(Describer<AudioSource>& d);

private:
    friend class AudioService;
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;
    uint64_t serial_ = 0;  // bumped on every Play, so the backend sees restarts
};

class AudioListener : public Component {
public:
    LL_COMPONENT(AudioListener)
    void Awake() override;
};

class Audio {
public:
    // A temporary one-shot at a world position; independent of every source.
    static void PlayClipAtPoint(AudioClip* clip, Vec3 position, float volume = 1);
};

// The audio system (SystemPhase::Audio, after the GUI pass): tells the backend once a frame which
// sources play, the frame's one-shots and where the listener is. Sources and listeners register
// as they wake, so the frame walks only them, in the order they were created.
class AudioService {
public:
    explicit AudioService(Engine& engine);
    void Register(const AudioSource& source) { Add(sources_, source.id()); }
    void Register(const AudioListener& listener) { Add(listeners_, listener.id()); }
    void Queue(const AudioOneShot& shot) { oneShots_.push_back(shot); }

private:
    static void Add(std::vector<uint64_t>& ids, uint64_t id);
    void Sync(Engine& engine);
    // Ids in ascending order, which is the order of creation; removed ones are dropped as met.
    std::vector<uint64_t> sources_;
    std::vector<uint64_t> listeners_;
    std::vector<AudioOneShot> oneShots_;
    std::vector<AudioVoice> voices_;  // kept between frames for its capacity
};

}  // namespace ll
