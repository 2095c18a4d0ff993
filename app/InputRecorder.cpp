/*
 * Turns one frame's input state into script lines: touches first, then keys, then tilt, all
 * stamped with the same engine time. Touches and keys are read as changes within the current
 * frame, so a skipped call loses them. Tilt is compared with the value kept from earlier calls.
 */
#include "app/InputRecorder.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace letterlanes::app {

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& path, std::string& error) {
    std::unique_ptr<InputRecorder> recorder(new InputRecorder(path));
    if (!recorder->out_) {
        error = "cannot write " + path;
        return nullptr;
    }
    recorder->out_ << "# recorded by letterlanes --record-input; replay with --input\n";
    return recorder;
}

bool InputRecorder::Record(ll::Engine& engine) {
    const ll::InputState& in = engine.input();
    const ll::ScreenState& screen = engine.screen();
    // Nine decimals: the replay feeds an event in the first frame whose time is not earlier.
    char line[128];
    const double t = engine.time();
    for (const ll::Touch& touch : in.touches()) {
        const char* kind = touch.phase == ll::TouchPhase::Began                                              ? "down"
                           : touch.phase == ll::TouchPhase::Moved                                            ? "move"
                           : touch.phase == ll::TouchPhase::Ended || touch.phase == ll::TouchPhase::Canceled ? "up"
                                                                                                             : nullptr;
        // A touch in any other phase did not change, so it gets no line.
        if (!kind) continue;
        // Positions become fractions of the screen: x 320 on a screen 1280 wide is written as
        // 0.250000.
        std::snprintf(line, sizeof line, "%.9f %s %.6f %.6f\n", t, kind,
                      touch.position.x / static_cast<float>(screen.width),
                      touch.position.y / static_cast<float>(screen.height));
        out_ << line;
    }
    for (int k = 1; k < static_cast<int>(ll::KeyCode::Count); ++k) {
        const auto key = static_cast<ll::KeyCode>(k);
        // Down is tested before up, so a key pressed and released within one frame gives its two
        // lines in that order.
        for (const bool down : {true, false}) {
            if (!(down ? in.GetKeyDown(key) : in.GetKeyUp(key))) continue;
            std::snprintf(line, sizeof line, "%.9f key %s %s\n", t, down ? "down" : "up",
                          std::string(ll::KeyName(key)).c_str());
            out_ << line;
        }
    }
    // A run that stays at the starting tilt writes no tilt line.
    if (in.acceleration() != tilt_) {
        tilt_ = in.acceleration();
        std::snprintf(line, sizeof line, "%.9f tilt %.6f %.6f %.6f\n", t, tilt_.x, tilt_.y, tilt_.z);
        out_ << line;
    }
    // Flushing here makes a failed write show in this frame's result instead of staying in the
    // buffer.
    out_.flush();
    return static_cast<bool>(out_);
}

}  // namespace letterlanes::app
