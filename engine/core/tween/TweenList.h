#pragma once
// The timing half of the tween layer: a list of tracks on a clock.
// A track added at time t0 waits until t0 + delay, then calls `begin` once (where it captures its
// start values) and `apply` with the eased fraction at every step until t0 + delay + duration, where
// it applies 1 and ends. Times are the game clock's, so timings are exact on the virtual clock.
// `alive` is asked before each step: a track whose target has gone is dropped without a call.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/tween/Easing.h"

namespace ll::tween {

using TweenId = uint64_t;

struct Track {
    float delay = 0;
    float duration = 0;
    Ease ease = Ease::Default;
    uint64_t owner = 0;  // id of the target object, for cancelling by object
    std::function<bool()> alive;
    std::function<void()> begin;
    std::function<void(float)> apply;
};

class TweenList {
public:
    // Adds a track starting at `now`; one with no delay and no duration is applied at once, inside
    // this call.
    TweenId Add(Track track, double now);
    // Brings every track to time `now`. Tracks added during the step wait for the next one.
    void Step(double now);
    void Cancel(TweenId id);
    void CancelOwner(uint64_t owner);
    void Clear() { tracks_.clear(); }
    size_t size() const { return tracks_.size(); }
    bool IsTweening(uint64_t owner) const;

private:
    struct Entry {
        TweenId id;
        Track track;
        double startTime = 0;
        bool started = false;
        bool cancelled = false;
    };
    // Runs one entry forward; returns false once it is finished.
    static bool Advance(Entry& entry, double now);

    std::vector<std::unique_ptr<Entry>> tracks_;  // stable addresses while callbacks add tracks
    TweenId nextId_ = 1;
    bool stepping_ = false;
};

}  // namespace ll::tween
