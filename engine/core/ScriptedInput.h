#pragma once
// Scripted input for headless runs and tests: one event a line,
//   TIME tap X Y | TIME down X Y | TIME move X Y | TIME up X Y
//   TIME key down|up NAME        (left, right, up, down, escape, menu, space, return, backspace)
//   TIME text WORDS...           typed text: the rest of the line after one space, as typed or
//                                pasted in one frame ("\n" is a line feed, "\\" a backslash)
//   TIME tilt X [Y Z]            (acceleration in g)
//   TIME pause | TIME resume
// TIME in seconds of game time; X and Y as fractions of the screen from the bottom-left corner.
// Blank lines and lines starting with '#' are skipped. Pointer events are touches of finger 0
// (a tap is a press in one frame and a release in the next).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace ll {

class Engine;

class ScriptedInput {
public:
    enum class Kind { Down, Move, Up, Tap, KeyDown, KeyUp, Tilt, Pause, Resume, Text };
    struct Event {
        double time = 0;
        Kind kind = Kind::Tap;
        Vec2 point{0};
        int key = 0;
        Vec3 tilt{0};
        std::string text;
    };

    // Throws std::runtime_error naming the file (or "<text>") and the line on a malformed line.
    static std::shared_ptr<ScriptedInput> Parse(const std::string& text, const std::string& source = "<text>");
    static std::shared_ptr<ScriptedInput> Load(const std::string& file);

    // Feeds every event due at or before the engine's next frame time.
    void Feed(Engine& engine, double frameTime);
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
};

}  // namespace ll
