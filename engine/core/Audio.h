#pragma once
// Audio API: clips, sources (components), one-shots and the listener.
// Source state is kept here on the game clock; the AudioBackend is told at the end of each frame
// what changed, so a source played twice in one frame is heard once, with its last clip.
#include <cstdint>
#include <string>
#include <vector>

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
    friend class Engine;
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;
    uint64_t serial_ = 0;  // bumped on every Play, so the backend sees restarts
};

class AudioListener : public Component {
public:
    LL_COMPONENT(AudioListener)
};

class Audio {
public:
    // A temporary one-shot at a world position; independent of every source.
    static void PlayClipAtPoint(AudioClip* clip, Vec3 position, float volume = 1);
};

}  // namespace ll
