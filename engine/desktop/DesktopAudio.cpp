/*
 * Mirrors the engine's voices onto OpenAL sources. Sync first renders the time gone by, then
 * updates the listener and the voices, frees the sources of voices no longer listed and fires the
 * one-shots. ClipFor supplies the samples for both kinds and caches them per clip, so an unchanged
 * clip is not converted again.
 */
#include "engine/desktop/DesktopAudio.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Audio.h"
#include "engine/core/Log.h"
#include "engine/desktop/Context.h"
#include "engine/desktop/al/ClipDecoder.h"

namespace ll::desktop {

DesktopAudio::DesktopAudio(std::shared_ptr<DesktopContext> context) : context_(std::move(context)) {}
DesktopAudio::~DesktopAudio() { al_.Close(); }

bool DesktopAudio::Open(const AudioOptions& options, std::string* error) { return al_.Open(options, error); }

bool DesktopAudio::Finish(std::string& error) {
    // Closing comes first, as the capture's result is read after it; an empty message means
    // success.
    al_.Close();
    error = al_.captureError();
    return error.empty();
}

std::shared_ptr<const ClipData> DesktopAudio::ClipFor(const AudioClip* clip) {
    if (!clip || clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0) return nullptr;
    auto& c = clips_[clip];
    if (clip->samples.empty()) {
        // A compressed file, loaded by its header only: decoded now unless the decoder has it.
        if (clip->file.empty()) return nullptr;
        if (c.file != clip->file) {
            std::string error;
            // The file name is stored even when decoding fails, so a broken file is warned about
            // once and not tried again on every use.
            c = CachedClip{};
            c.file = clip->file;
            c.data = ClipDecoder::Shared().Get(clip->file, &error);
            if (!c.data) Debug::LogWarning("cannot play " + clip->path + ": " + error);
        }
        return c.data;
    }
    // Another buffer or length means new samples. The file branch resets both fields, so a clip
    // that goes from file to samples is converted too.
    if (!c.data || c.storage != clip->samples.data() || c.size != clip->samples.size()) {
        auto data = std::make_shared<ClipData>();
        data->channels = clip->channels;
        data->sampleRate = clip->sampleRate;
        data->samples.resize(clip->samples.size());
        std::transform(clip->samples.begin(), clip->samples.end(), data->samples.begin(), PcmFromFloat);
        data->version = 1;
        c.data = std::move(data);
        c.file.clear();
        c.storage = clip->samples.data();
        c.size = clip->samples.size();
    }
    return c.data;
}

void DesktopAudio::Sync(const std::vector<AudioVoice>& voices, const std::vector<AudioOneShot>& oneShots,
                        Vec3 listenerPosition, Quat listenerRotation, double gameTime) {
    if (!al_.isOpen()) return;
    // Render what the previous frame set up until now, so what starts this frame starts at its
    // game time in a captured file.
    if (lastTime_ < 0) lastTime_ = 0;
    // From 2.0 to 2.5 half a second is rendered. If the clock steps back nothing is, and lastTime_
    // keeps its highest value so that no span is rendered twice.
    al_.Advance(std::max(0.0, gameTime - lastTime_));
    lastTime_ = std::max(lastTime_, gameTime);
    al_.SetPaused(context_ && context_->appPaused);

    al_.SetListener(listenerPosition, listenerRotation * Vec3(0, 0, 1), listenerRotation * Vec3(0, 1, 0), 1.0f);

    std::unordered_set<uint64_t> present;
    for (const AudioVoice& v : voices) {
        present.insert(v.source);
        Voice& slot = voices_[v.source];
        if (slot.id == 0) slot.id = al_.CreateSource();
        // The slot keeps id 0, so creation is tried again at the next Sync.
        if (slot.id == 0) continue;
        al_.SetVolume(slot.id, v.volume);
        al_.SetPitch(slot.id, v.pitch);
        al_.SetLoop(slot.id, v.loop);
        al_.SetPosition(slot.id, v.position, v.spatialBlend >= 0.5f);
        // A changed serial replays even the same clip. Without a restart only a change of pause
        // touches playback, so a running voice plays on across frames.
        const bool restart = slot.serial != v.serial || slot.clip != v.clip;
        if (restart) {
            al_.SetClip(slot.id, ClipFor(v.clip));
            slot.serial = v.serial;
            slot.clip = v.clip;
            slot.paused = v.paused;
            if (!v.paused) al_.PlayFrom(slot.id, v.offsetSeconds);
        } else if (slot.paused != v.paused) {
            if (v.paused) al_.Pause(slot.id);
            else al_.Play(slot.id);
            slot.paused = v.paused;
        }
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (present.count(it->first) == 0) {
            al_.DestroySource(it->second.id);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    // The last argument is the shot's age: one timed 3.00 and synced at 3.02 passes 0.02.
    for (const AudioOneShot& shot : oneShots)
        al_.PlayOneShot(ClipFor(shot.clip), shot.position, shot.spatialBlend >= 0.5f, shot.volume,
                        std::max(0.0, gameTime - shot.time));
}

}  // namespace ll::desktop
