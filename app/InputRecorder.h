#pragma once
// Writes the input a run received, frame by frame, as an --input script (engine/core/ScriptedInput.h):
// the touches that began, moved or ended in the frame, the keys pressed and released, and the
// tilt when it changed, each at the time of the frame that saw it. Replayed with --input on the
// same seed, the run takes the same course. The script has one pointer: the touches of every
// finger are written as its touches, so a recording of two fingers at once does not replay.
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace ll {
class Engine;
}

namespace letterlanes::app {

class InputRecorder {
public:
    // None, with `error` set, when the file cannot be written.
    static std::unique_ptr<InputRecorder> Open(const std::string& path, std::string& error);
    // After each frame. False when the file could not be written.
    bool Record(ll::Engine& engine);

private:
    explicit InputRecorder(const std::string& path) : out_(path) {}
    std::ofstream out_;
    ll::Vec3 tilt_{0, -1, 0};  // what a run starts with: lying flat
};

}  // namespace letterlanes::app
