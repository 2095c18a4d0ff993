#pragma once
// The timing half of the tween layer: a list of tracks advanced by the frame time.
// A track waits `delay` seconds, then calls `begin` once (where it captures its start values) and
// `apply` with the eased fraction every step until `duration` has passed; the last step applies 1.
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
    // Adds a track; one with no delay and no duration is applied at once, inside this call.
    TweenId Add(Track track);
    // Advances every track by dt seconds. Tracks added during the step wait for the next one.
    void Step(float dt);
    void Cancel(TweenId id);
    void CancelOwner(uint64_t owner);
    void Clear() { tracks_.clear(); }
    size_t size() const { return tracks_.size(); }
    bool IsTweening(uint64_t owner) const;

private:
    struct Entry {
        TweenId id;
        Track track;
        float elapsed = 0;
        bool started = false;
        bool cancelled = false;
    };
    // Runs one entry forward; returns false once it is finished.
    static bool Advance(Entry& entry, float dt);

    std::vector<std::unique_ptr<Entry>> tracks_;  // stable addresses while callbacks add tracks
    TweenId nextId_ = 1;
    bool stepping_ = false;
};

}  // namespace ll::tween
