#pragma once
// AudioBackend on OpenAL Soft: the core's voices become OpenAL sources (clip, volume, pitch, loop,
// position for positioned sources), one-shots get their own short-lived sources, the listener
// follows the AudioListener. With a WAV path the mix is rendered on the game clock into the file.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Backends.h"
#include "engine/desktop/al/AlAudio.h"

namespace ll::desktop {

struct DesktopContext;

class DesktopAudio final : public AudioBackend {
public:
    // `context` may be null (headless capture); it tells when the application is paused.
    explicit DesktopAudio(std::shared_ptr<DesktopContext> context = nullptr);
    ~DesktopAudio() override;
    bool Open(const AudioOptions& options, std::string* error);

    void Sync(const std::vector<AudioVoice>& voices, const std::vector<AudioOneShot>& oneShots, Vec3 listenerPosition,
              Quat listenerRotation, double gameTime) override;
    // Closes the device; with a WAV path, false when the file could not be written whole.
    bool Finish(std::string& error) override;

    AlAudio& al() { return al_; }

private:
    std::shared_ptr<const ClipData> ClipFor(const AudioClip* clip);

    struct Voice {
        AlAudio::SourceId id = 0;
        uint64_t serial = 0;
        const AudioClip* clip = nullptr;
        bool paused = false;
    };
    struct CachedClip {
        std::string file;  // set when the samples came from the decoder
        const void* storage = nullptr;
        size_t size = 0;
        std::shared_ptr<const ClipData> data;
    };
    std::shared_ptr<DesktopContext> context_;
    AlAudio al_;
    std::unordered_map<uint64_t, Voice> voices_;
    std::unordered_map<const AudioClip*, CachedClip> clips_;
    double lastTime_ = -1;
};

}  // namespace ll::desktop
