#pragma once
// Paces a window's frames to the display's refresh rate where nothing else does: where the swap
// does not wait for the display (no vsync: a virtual display, some drivers) the loop would draw as
// fast as it can and keep cores busy for frames nobody sees, and a minimised or hidden window,
// which draws nothing, has no swap to wait on at all.
//
// Whether the swap waits is seen from the frames themselves: while most of the last frames came
// quicker than the refresh period allows, it does not, and from then on every frame is held back
// until a period after the one before (never to catch up after a slow frame: a late frame starts
// the count afresh). A swap interval that could not be set at all means no waiting from the start.
#include <functional>

namespace ll::desktop {

class FramePacer {
public:
    using Now = std::function<double()>;             // seconds on a monotonic clock
    using SleepUntil = std::function<void(double)>;  // returns at or after that time
    FramePacer(Now now, SleepUntil sleepUntil);
    // On the steady clock, sleeping the thread.
    static FramePacer System();

    // The display's refresh rate in Hz; 0 or less when unknown, taken as 60.
    void SetRefreshRate(double hz);
    // False when the swap interval could not be set: the swap never waits.
    void SetSwapMayWait(bool mayWait);
    // Called as a frame ends: `presented` when it was swapped onto the screen, false when nothing
    // was drawn. Waits as long as the frame must be held back.
    void EndFrame(bool presented);

    double period() const { return period_; }
    // Whether the swap has been found not to wait, so frames are held back.
    bool swapDoesNotWait() const { return !swapMayWait_; }

private:
    Now now_;
    SleepUntil sleepUntil_;
    double period_ = 1.0 / 60;
    bool swapMayWait_ = true;
    double lastEnd_ = -1;  // when the last frame was let go
    // Of the recent presented frames, a running count of the quick ones (the judgement's window).
    int seen_ = 0, quick_ = 0;
};

}  // namespace ll::desktop
