/*
 * Supplies the default monotonic clock and an audio backend that logs what would have been heard.
 */
#include "engine/core/Backends.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Audio.h"

namespace ll {

// The clock's starting point is arbitrary, so only differences between two readings mean anything.
double PlatformBackend::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RecordingAudioBackend::Sync(const std::vector<AudioVoice>& voices, const std::vector<AudioOneShot>& oneShots, Vec3,
                                 Quat, double gameTime) {
    for (const AudioVoice& v : voices) {
        // A voice counts as started when its source and serial pair was absent from the previous
        // frame; a replay has a new serial and is logged again.
        const bool known = std::any_of(current_.begin(), current_.end(),
                                       [&](const AudioVoice& c) { return c.source == v.source && c.serial == v.serial; });
        if (!known)
            started_.push_back(
                {gameTime, v.clip ? v.clip->path : std::string(), v.volume, v.pitch, v.loop, false, v.source});
    }
    for (const AudioOneShot& s : oneShots)
        started_.push_back({s.time, s.clip ? s.clip->path : std::string(), s.volume, 1.0f, false, true, 0});
    current_ = voices;
}

}  // namespace ll
