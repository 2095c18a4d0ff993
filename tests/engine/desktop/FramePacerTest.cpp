// Frame pacing on a simulated clock: a display that refreshes at a known rate, a swap that waits
// for it or not, frames that take a given time to make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/desktop/FramePacer.h"

namespace {

struct Display {
    double hz = 60;      // what the display reports (0: nothing)
    double realHz = 60;  // how often it refreshes
    bool swapWaits = false;
    bool intervalSet = true;
};

struct Frames {
    std::vector<double> frameEnds;  // when each frame was let go
    int sleeps = 0;
};

// Frames that take `work` seconds each (frame `slowAt` takes `slow` seconds), shown or
// not, for `seconds` of simulated time.
Frames Simulate(const Display& d, double work, double seconds, bool presented = true, int slowAt = -1, double slow = 0) {
    double t = 0;
    Frames run;
    ll::desktop::FramePacer pacer([&] { return t; },
                                  [&](double until) {
                                      EXPECT_GE(until, t);
                                      t = std::max(t, until);
                                      ++run.sleeps;
                                  });
    pacer.SetRefreshRate(d.hz);
    pacer.SetSwapMayWait(d.intervalSet);
    const double refresh = 1 / d.realHz;
    for (int frame = 0; t < seconds; ++frame) {
        t += frame == slowAt ? slow : work;
        // A swap that waits returns at the next refresh.
        if (presented && d.swapWaits && d.intervalSet) t = std::ceil(t / refresh - 1e-9) * refresh;
        pacer.EndFrame(presented);
        run.frameEnds.push_back(t);
    }
    return run;
}

// Frames a second over the last second of a run.
double RateAtTheEnd(const Frames& run) {
    const double end = run.frameEnds.back();
    return static_cast<double>(
        std::count_if(run.frameEnds.begin(), run.frameEnds.end(), [&](double e) { return e > end - 1.0; }));
}

TEST(FramePacerTest, FramesAreHeldToTheRefreshRateOnlyWhereNothingElseHoldsThem) {
    struct Case {
        const char* what;
        Display display;
        double work;
        bool presented;
        double fps;      // frames in the last second, within 1
        bool sleeps;     // whether the pacer waited at all
        int unpacedMax;  // how many quick frames it may take to see that the swap does not wait
    };
    const Case cases[] = {
        {"no vsync", {60, 60, false, true}, 0.002, true, 60, true, 25},
        {"no vsync, 144 Hz display", {144, 144, false, true}, 0.002, true, 144, true, 25},
        {"no vsync, a display that does not say", {0, 60, false, true}, 0.002, true, 60, true, 25},
        {"swap interval refused", {60, 60, false, false}, 0.002, true, 60, true, 0},
        {"vsync that works", {60, 60, true, true}, 0.002, true, 60, false, 0},
        {"vsync on a 75 Hz display", {75, 75, true, true}, 0.010, true, 75, false, 0},
        {"frames slower than the display", {60, 60, false, true}, 0.030, true, 1 / 0.030, false, 0},
        {"hidden window, vsync would work", {60, 60, true, true}, 0.001, false, 60, true, 0},
        {"hidden window, no vsync", {60, 60, false, true}, 0.001, false, 60, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Frames run = Simulate(c.display, c.work, 3.0, c.presented);
        EXPECT_NEAR(RateAtTheEnd(run), c.fps, 1.0);
        EXPECT_EQ(run.sleeps > 0, c.sleeps);
        const double period = 1 / (c.display.hz > 0 ? c.display.hz : 60);
        int quick = 0;
        for (size_t i = 1; i < run.frameEnds.size(); ++i)
            if (run.frameEnds[i] - run.frameEnds[i - 1] < 0.8 * period) ++quick;
        EXPECT_LE(quick, c.unpacedMax);
    }
}

// A frame that comes late (a scene load) is not made up for with a burst of quick frames.
TEST(FramePacerTest, AfterALateFrameTheNextOnesStillComeAPeriodApart) {
    const Frames run = Simulate({60, 60, false, false}, 0.002, 2.0, true, 50, 0.2);
    for (size_t i = 52; i < run.frameEnds.size(); ++i)
        EXPECT_GE(run.frameEnds[i] - run.frameEnds[i - 1], 1 / 60.0 - 1e-9) << "frame " << i;
    EXPECT_NEAR(RateAtTheEnd(run), 60, 1.0);
}

}  // namespace
