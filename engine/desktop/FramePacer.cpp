#include "engine/desktop/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace ll::desktop {

namespace {
// A frame shorter than this share of the period cannot have waited for the display.
constexpr double kQuick = 0.8;
// Frames judged together; the swap does not wait when two thirds of them were quick. A swap that
// waits gives no quick frames but the odd one after a late frame.
constexpr int kWindow = 30;
}  // namespace

FramePacer::FramePacer(Now now, SleepUntil sleepUntil) : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

FramePacer FramePacer::System() {
    using Clock = std::chrono::steady_clock;
    auto seconds = [] { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); };
    return FramePacer(seconds, [](double until) {
        std::this_thread::sleep_until(
            Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(until))));
    });
}

void FramePacer::SetRefreshRate(double hz) { period_ = 1.0 / (hz > 0 ? hz : 60.0); }

void FramePacer::SetSwapMayWait(bool mayWait) {
    swapMayWait_ = mayWait;
    seen_ = quick_ = 0;
}

void FramePacer::EndFrame(bool presented) {
    const double now = now_();
    if (lastEnd_ < 0) {
        lastEnd_ = now;
        return;
    }
    if (presented && swapMayWait_) {
        // A sliding judgement without keeping every frame: the window restarts once full.
        if (seen_ == kWindow) seen_ = quick_ = 0;
        ++seen_;
        if (now - lastEnd_ < kQuick * period_) ++quick_;
        if (3 * quick_ >= 2 * kWindow) swapMayWait_ = false;
    }
    if (presented && swapMayWait_) {
        lastEnd_ = now;
        return;
    }
    const double due = lastEnd_ + period_;
    if (now < due) {
        sleepUntil_(due);
        lastEnd_ = due;
    } else {
        lastEnd_ = now;
    }
}

}  // namespace ll::desktop
