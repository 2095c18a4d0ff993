/*
 * Moves tweens along on the clock that the caller passes in. Add queues a track, Step runs the
 * queued ones through Advance, and finished or cancelled entries are flagged and swept out
 * together. stepping_ tells Add and the cancel calls that callbacks may be running, in which case
 * entries stay in place until the step is over.
 */
#include "engine/core/tween/TweenList.h"

#include <algorithm>

namespace ll::tween {

TweenId TweenList::Add(Track track, double now) {
    auto entry = std::make_unique<Entry>(Entry{nextId_++, std::move(track), now});
    const TweenId id = entry->id;
    if (!stepping_ && entry->track.delay <= 0 && entry->track.duration <= 0) {
        Advance(*entry, now);
        return id;
    }
    tracks_.push_back(std::move(entry));
    return id;
}

bool TweenList::Advance(Entry& entry, double now) {
    constexpr double kEpsilon = 1e-6;  // a frame time that lands on the end is the end
    Track& t = entry.track;
    if (t.alive && !t.alive()) return false;
    const double elapsed = now - entry.startTime;
    if (elapsed + kEpsilon < t.delay) return true;
    if (!entry.started) {
        entry.started = true;
        if (t.begin) t.begin();
    }
    // Start 10, delay 0.5 and duration 2 give run 1 and p 0.5 at time 11.5. A zero duration is
    // already done here, so the division is never by zero.
    const double run = elapsed - t.delay;
    const bool done = run + kEpsilon >= t.duration;
    const float p = done ? 1.0f : static_cast<float>(run / t.duration);
    if (t.apply) t.apply(EaseValue(t.ease, p));
    return !done;
}

void TweenList::Step(double now) {
    // Index loop over the count at entry: a track added by a callback waits for the next step.
    stepping_ = true;
    const size_t count = tracks_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *tracks_[i];
        if (entry.cancelled) continue;
        if (!Advance(entry, now)) entry.cancelled = true;
    }
    stepping_ = false;
    std::erase_if(tracks_, [](const std::unique_ptr<Entry>& e) { return e->cancelled; });
}

void TweenList::Cancel(TweenId id) {
    for (auto& e : tracks_)
        if (e->id == id) e->cancelled = true;
    // Erasing during a step could destroy the callback that is running and would shift the indexes
    // Step walks by, so until then the mark has to do.
    if (!stepping_) std::erase_if(tracks_, [](const std::unique_ptr<Entry>& e) { return e->cancelled; });
}

void TweenList::CancelOwner(uint64_t owner) {
    for (auto& e : tracks_)
        if (e->track.owner == owner) e->cancelled = true;
    if (!stepping_) std::erase_if(tracks_, [](const std::unique_ptr<Entry>& e) { return e->cancelled; });
}

bool TweenList::IsTweening(uint64_t owner) const {
    return std::any_of(tracks_.begin(), tracks_.end(),
                       [owner](const std::unique_ptr<Entry>& e) { return !e->cancelled && e->track.owner == owner; });
}

}  // namespace ll::tween
