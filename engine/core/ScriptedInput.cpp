/*
 * Turns a text script of timed input events into calls on the engine's input, so a run can be
 * driven without a person. Parse reads one event per line, stops with an exception at the first
 * bad line and sorts the events by time; Load does the same for a file. Feed is then called with
 * the current time and delivers the events that have come due, moving next_ forward so that each
 * is delivered once. A script object is therefore good for one pass.
 */
#include "engine/core/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/StdCompat.h"

namespace ll {

namespace {
// A finite number: from_chars also reads "nan" and "inf", which no time or tilt can be.
bool ParseNumber(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = compat::FromChars(s.data(), end, out);
    // The whole word must be used up, so 1.5s is refused although it starts with a number.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The text of a "text" line: everything after "text" and one space, with \n and \\ unescaped.
bool TextAfterKind(const std::string& line, std::string& out) {
    // The first word has already parsed as a finite number and cannot contain these letters, so
    // the first hit is the event word itself.
    const size_t at = line.find("text");
    if (at == std::string::npos) return false;
    std::string_view rest = std::string_view(line).substr(at + 4);
    if (rest.empty() || rest[0] != ' ') return false;
    rest.remove_prefix(1);
    out.clear();
    for (size_t i = 0; i < rest.size(); ++i) {
        // Other backslashes stay as written: \t remains two characters, and so does a single
        // backslash at the end of the line remain one.
        if (rest[i] == '\\' && i + 1 < rest.size() && (rest[i + 1] == 'n' || rest[i + 1] == '\\')) {
            out += rest[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += rest[i];
        }
    }
    return !out.empty();
}
}  // namespace

std::shared_ptr<ScriptedInput> ScriptedInput::Parse(const std::string& text, const std::string& source) {
    auto script = std::make_shared<ScriptedInput>();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(source + ":" + std::to_string(lineNo) + ": " + what + ": '" + line + "'");
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Files with Windows line ends would otherwise carry the carriage return into a text
        // event.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty() || w[0][0] == '#') continue;
        Event e;
        if (!ParseNumber(w[0], e.time) || e.time < 0) fail("expected a time in seconds");
        if (w.size() < 2) fail("expected an event after the time");
        const std::string& kind = w[1];
        auto number = [&](size_t i) {
            double v = 0;
            // The index counts from zero but the message from one: a bad w[2] is reported as word
            // 3.
            if (i >= w.size() || !ParseNumber(w[i], v)) fail("expected a number at word " + std::to_string(i + 1));
            return static_cast<float>(v);
        };
        if (kind == "tap" || kind == "down" || kind == "move" || kind == "up") {
            if (w.size() != 4) fail("expected X and Y");
            e.kind = kind == "tap" ? Kind::Tap : kind == "down" ? Kind::Down : kind == "move" ? Kind::Move : Kind::Up;
            e.point = {number(2), number(3)};
        } else if (kind == "key") {
            if (w.size() != 4 || (w[2] != "down" && w[2] != "up")) fail("expected 'key down|up NAME'");
            e.kind = w[2] == "down" ? Kind::KeyDown : Kind::KeyUp;
            const KeyCode key = KeyCodeFromName(w[3]);
            if (key == KeyCode::None) fail("unknown key name");
            e.key = static_cast<int>(key);
        } else if (kind == "tilt") {
            if (w.size() != 3 && w.size() != 5) fail("expected 'tilt X' or 'tilt X Y Z'");
            e.kind = Kind::Tilt;
            // The short form fills in the other axes: tilt 0.5 gives (0.5, -1, 0).
            e.tilt = w.size() == 5 ? Vec3(number(2), number(3), number(4)) : Vec3(number(2), -1, 0);
        } else if (kind == "text") {
            e.kind = Kind::Text;
            if (!TextAfterKind(line, e.text)) fail("expected 'text' and the text after one space");
        } else if (kind == "pause" || kind == "resume") {
            if (w.size() != 2) fail("unexpected words after " + kind);
            e.kind = kind == "pause" ? Kind::Pause : Kind::Resume;
        } else {
            fail("unknown event '" + kind + "'");
        }
        script->events_.push_back(e);
    }
    // The sort is stable, so events with equal times keep their order in the file, such as a key
    // down and its up.
    std::stable_sort(script->events_.begin(), script->events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return script;
}

std::shared_ptr<ScriptedInput> ScriptedInput::Load(const std::string& file) { return Parse(ReadFileText(file), file); }

void ScriptedInput::Feed(Engine& engine, double frameTime) {
    InputState& input = engine.input();
    const ScreenState& screen = engine.screen();
    // Script points are fractions of the screen, scaled with its size at delivery: 0.5 and 0.25 on
    // 1280 by 800 give pixel (640, 200).
    auto pixels = [&](Vec2 p) { return Vec2(p.x * float(screen.width), p.y * float(screen.height)); };
    // After a long frame several events may be delivered together, in order. The small margin
    // absorbs rounding in the summed time: an event at 0.3 still fires when frameTime is
    // 0.29999999.
    while (next_ < events_.size() && events_[next_].time <= frameTime + 1e-6) {
        const Event& e = events_[next_++];
        switch (e.kind) {
            case Kind::Down: input.FeedTouch(0, TouchPhase::Began, pixels(e.point)); break;
            case Kind::Move: input.FeedTouch(0, TouchPhase::Moved, pixels(e.point)); break;
            case Kind::Up: input.FeedTouch(0, TouchPhase::Ended, pixels(e.point)); break;
            case Kind::Tap:
                // The release is queued now; input applies one phase per finger per frame.
                input.FeedTouch(0, TouchPhase::Began, pixels(e.point));
                input.FeedTouch(0, TouchPhase::Ended, pixels(e.point));
                break;
            case Kind::KeyDown: input.FeedKey(static_cast<KeyCode>(e.key), true); break;
            case Kind::KeyUp: input.FeedKey(static_cast<KeyCode>(e.key), false); break;
            case Kind::Tilt: input.FeedAcceleration(e.tilt); break;
            case Kind::Pause: engine.SetPaused(true); break;
            case Kind::Resume: engine.SetPaused(false); break;
            case Kind::Text: input.FeedText(e.text); break;
        }
    }
}

}  // namespace ll
