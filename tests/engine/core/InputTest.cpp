/*
 * Checks how scripted and directly fed input becomes the state of a frame. Three tests go through
 * ScriptedInput::Parse: two hand the script to an engine and read ll::Input after each step, and
 * one expects the parser to throw. The last test works on an InputState alone, where touches
 * passed to FeedTouch are looked at after the next BeginFrame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/ScriptedInput.h"

namespace {

TEST(ScriptedInputTest, TapIsAPressThenAReleaseInTheNextFrame) {
    ll::EngineConfig config;
    config.screen.width = 1000;
    config.screen.height = 500;
    // With 0.1 s steps, pass i of the loop runs at i * 0.1 s, so the events at 0.2 show up when i
    // is 2.
    config.fixedStep = 0.1f;
    ll::Engine engine(std::move(config));
    engine.SetScriptedInput(ll::ScriptedInput::Parse("0.2 tap 0.5 0.25\n0.2 key down left\n0.3 tilt 0.4\n"));
    std::vector<ll::TouchPhase> phases;
    for (int i = 0; i < 5; ++i) {
        engine.Step();
        // Touches are gathered over all five steps, so an extra phase or a tap that lasts too long
        // changes the list compared at the end.
        for (const ll::Touch& t : ll::Input::touches()) {
            phases.push_back(t.phase);
            // Script positions are fractions of the screen: 0.5 * 1000 and 0.25 * 500.
            EXPECT_EQ(t.position, ll::Vec2(500, 125));
        }
        if (i == 2) {
            EXPECT_TRUE(ll::Input::GetKeyDown(ll::KeyCode::LeftArrow));
        }
        // One frame later the key is still held but no longer newly pressed.
        if (i == 3) {
            EXPECT_FALSE(ll::Input::GetKeyDown(ll::KeyCode::LeftArrow));
            EXPECT_TRUE(ll::Input::GetKey(ll::KeyCode::LeftArrow));
            EXPECT_FLOAT_EQ(ll::Input::acceleration().x, 0.4f);
        }
    }
    EXPECT_EQ(phases, (std::vector<ll::TouchPhase>{ll::TouchPhase::Began, ll::TouchPhase::Ended}));
}

TEST(ScriptedInputTest, MalformedLinesNameTheSourceAndLine) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    for (const Case& c :
         {Case{"x tap 1 1", "script:1"}, Case{"\n1 tap 0.5", "script:2"}, Case{"1 key down sideways", "unknown key"},
          Case{"1 jump", "unknown event"}, Case{"1 text", "expected 'text'"}}) {
        try {
            ll::ScriptedInput::Parse(c.text, "script");
            // Reached only when Parse accepts the malformed text.
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

// Typed text lasts one frame, keeps the spaces inside it and unescapes line feeds; a backspace is
// a key like any other.
TEST(ScriptedInputTest, TypedTextIsTheFramesInputString) {
    ll::EngineConfig config;
    config.fixedStep = 0.1f;
    ll::Engine engine(std::move(config));
    // After C++ has read the literal, the script holds a backslash and an n, which become a line
    // feed, and then two backslashes, which become one. The text at 0.2 is a single character of
    // two UTF-8 bytes.
    engine.SetScriptedInput(
        ll::ScriptedInput::Parse("0.1 text ice  cream\\n\\\\x\n0.1 key down backspace\n0.2 text \xc3\xa9\n"));
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        engine.Step();
        seen.push_back(ll::Input::inputString());
        if (i == 1) {
            EXPECT_TRUE(ll::Input::GetKeyDown(ll::KeyCode::Backspace));
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "ice  cream\n\\x", "\xc3\xa9", ""}));
}

TEST(InputStateTest, FingersKeepTheirIdsAndMovesCarryDeltas) {
    ll::InputState input;
    input.FeedTouch(3, ll::TouchPhase::Began, {10, 10});
    input.FeedTouch(5, ll::TouchPhase::Began, {50, 50});
    input.BeginFrame(0.1f);
    input.FeedTouch(3, ll::TouchPhase::Moved, {14, 13});
    input.BeginFrame(0.1f);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(0).phase, ll::TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, ll::Vec2(4, 3));
    // Finger 5 had no event since the last BeginFrame, so it is reported as resting.
    EXPECT_EQ(input.GetTouch(1).phase, ll::TouchPhase::Stationary);
    input.FeedTouch(5, ll::TouchPhase::Canceled, {50, 50});
    input.BeginFrame(0.1f);
    // By the second BeginFrame the cancelled finger has left the list, while finger 3, which was
    // not lifted, stays.
    input.BeginFrame(0.1f);
    EXPECT_EQ(input.touchCount(), 1);
}

}  // namespace
