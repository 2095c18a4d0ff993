#pragma once
// The device-facing seams of the engine. The core ships null implementations (headless runs and
// tests); engine/desktop implements them on SDL2, OpenGL and OpenAL.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace ll {

class Engine;
class AudioClip;

class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    // Whether components get the immediate-mode GUI pass (BeginGui/EndGui around OnGUI calls).
    virtual bool HasGui() const { return false; }
    virtual void BeginGui(Engine&) {}
    virtual void EndGui(Engine&) {}
    // Draws the frame: enabled cameras in depth order, meshes, overlays, texts, particles.
    virtual void Render(Engine&) {}
    // Writes the last drawn frame as PNG; false where nothing is drawn.
    virtual bool SaveScreenshot(const std::string& /*pngPath*/, std::string& error) {
        error = "no video output (headless)";
        return false;
    }
};

// One playing voice as the core wants it at the end of a frame.
struct AudioVoice {
    uint64_t source = 0;  // component id of the AudioSource
    uint64_t serial = 0;  // changes whenever the source was (re)started
    const AudioClip* clip = nullptr;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    Vec3 position{0};
    float spatialBlend = 0;
    double offsetSeconds = 0;  // where playback should be
};

struct AudioOneShot {
    const AudioClip* clip = nullptr;
    float volume = 1;
    Vec3 position{0};
    float spatialBlend = 0;
    double time = 0;  // game time at which it was requested
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Called once per frame after the game's updates: the complete set of voices that should be
    // sounding now (sources absent from the list are stopped), the one-shots started this frame,
    // and the listener's pose.
    virtual void Sync(const std::vector<AudioVoice>& voices, const std::vector<AudioOneShot>& oneShots,
                      Vec3 listenerPosition, Quat listenerRotation, double gameTime) = 0;
    // Ends the sound output after the last frame, completing what the backend writes (a sound
    // file). False, with `error` naming the file, when that could not be written whole.
    virtual bool Finish(std::string& /*error*/) { return true; }
};

// Keeps what was played, for tests and headless runs.
class RecordingAudioBackend final : public AudioBackend {
public:
    struct Event {
        double time;
        std::string clip;  // asset path of the clip, "" for none
        float volume;
        float pitch;
        bool loop;
        bool oneShot;
        uint64_t source;
    };
    void Sync(const std::vector<AudioVoice>& voices, const std::vector<AudioOneShot>& oneShots, Vec3, Quat,
              double gameTime) override;
    // Every voice start (a new source/serial) and every one-shot, in order.
    const std::vector<Event>& started() const { return started_; }
    // The voices of the last frame.
    const std::vector<AudioVoice>& current() const { return current_; }
    void Clear() { started_.clear(); }

private:
    std::vector<Event> started_;
    std::vector<AudioVoice> current_;
};

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    // Feeds pending device events into the engine (input, screen size, pause, focus, quit).
    virtual void PumpEvents(Engine&) {}
    // Seconds on a monotonic clock, for real-time runs.
    virtual double Now() const;
    // Opens a URL where the platform can; false where it cannot.
    virtual bool OpenURL(const std::string& /*url*/) { return false; }
};

}  // namespace ll
