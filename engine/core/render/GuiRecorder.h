#pragma once
// The GUI pass without a window: every GUI call of a pass is recorded with the rectangle it was
// given and where that lands on the screen, so headless runs and tests see what a screen draws.
// A GUI button is clicked when a touch (or the primary mouse button) is released inside it in the
// frame of the pass; scrollbars and scroll views keep the values they were given.
#include <string>
#include <vector>

#include "engine/core/Backends.h"
#include "engine/core/render/Gui.h"

namespace ll {

class RecordingGuiBackend final : public GuiBackend {
public:
    enum class Kind { Label, Button, VerticalScrollbar, BeginScrollView, EndScrollView };
    struct Call {
        Kind kind = Kind::Label;
        Rect position;  // as passed, relative to the enclosing scroll view's content
        Rect screen;    // in screen pixels from the top-left corner, scrolling applied
        std::string text;
        GUIStyle style;
        float value = 0;  // a scrollbar's value
        Vec2 scroll{0};   // a scroll view's position
        Rect view;        // a scroll view's content rectangle
    };

    // Starts a pass: forgets the previous one and notes this frame's releases.
    void BeginPass(Engine& engine);
    const std::vector<Call>& calls() const { return calls_; }
    // The text of every label of the last pass, in order.
    std::vector<std::string> Labels() const;

    void Label(const Rect& position, std::string_view text, const GUIStyle& style) override;
    bool Button(const Rect& position, std::string_view text, const GUIStyle& style) override;
    float VerticalScrollbar(const Rect& position, float value, float size, float topValue, float bottomValue) override;
    Vec2 BeginScrollView(const Rect& position, Vec2 scrollPosition, const Rect& viewRect) override;
    void EndScrollView() override;

private:
    Rect OnScreen(const Rect& r) const;
    std::vector<Call> calls_;
    std::vector<Vec2> origins_;   // content origin of each open scroll view, in screen pixels
    std::vector<Vec2> releases_;  // pointer releases of this frame, top-left origin
};

// The video backend of headless runs: draws nothing, runs the GUI pass into a recorder.
class HeadlessVideoBackend final : public VideoBackend {
public:
    bool HasGui() const override { return true; }
    void BeginGui(Engine& engine) override;
    void EndGui(Engine&) override;
    RecordingGuiBackend& gui() { return gui_; }

private:
    RecordingGuiBackend gui_;
};

}  // namespace ll
