#pragma once
// The immediate-mode GUI that components draw from OnGUI: labels, buttons, a vertical scrollbar
// and scroll views, placed in pixels from the top-left corner of the screen (the GUI's own space,
// unlike overlays). Calls outside a GUI pass, or where the video backend has no GUI, draw nothing
// and return their inputs unchanged (a scrollbar keeps its value, a scroll view its position, a
// button is not clicked).
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace ll {

struct GUIStyle {
    int fontSize = 0;  // pixels; 0: the GUI's default size
    bool wordWrap = false;
    Color textColor = Color::White();
};

// What a video backend implements to draw the GUI; installed for the length of a GUI pass.
class GuiBackend {
public:
    virtual ~GuiBackend() = default;
    virtual void Label(const Rect& position, std::string_view text, const GUIStyle& style) = 0;
    virtual bool Button(const Rect& position, std::string_view text, const GUIStyle& style) = 0;
    virtual float VerticalScrollbar(const Rect& position, float value, float size, float topValue, float bottomValue) = 0;
    virtual Vec2 BeginScrollView(const Rect& position, Vec2 scrollPosition, const Rect& viewRect) = 0;
    virtual void EndScrollView() = 0;
    // The height `text` takes in `style`, wrapped at `width` pixels when the style wraps. This
    // estimate (an average glyph of half the font size, lines of 1.2 sizes) serves backends that
    // measure no font, such as the headless recorder; a drawing backend measures its own.
    virtual float TextHeight(std::string_view text, const GUIStyle& style, float width);
};

class GUI {
public:
    static void Label(const Rect& position, std::string_view text, const GUIStyle& style = {});
    static bool Button(const Rect& position, std::string_view text, const GUIStyle& style = {});
    // The value of a vertical scrollbar whose thumb covers `size` of the range topValue..bottomValue.
    static float VerticalScrollbar(const Rect& position, float value, float size, float topValue, float bottomValue);
    // Starts a scrolled area of `viewRect`'s size shown in `position`; returns the scroll position
    // (changed when the user scrolled). Rectangles inside are relative to the area's content.
    static Vec2 BeginScrollView(const Rect& position, Vec2 scrollPosition, const Rect& viewRect);
    static void EndScrollView();
    // The height `text` takes drawn in `style` within `width` pixels (0 outside a GUI pass).
    static float TextHeight(std::string_view text, const GUIStyle& style, float width);

    // The backend of the current GUI pass on this thread (set by the video backend), or none.
    static void SetBackend(GuiBackend* backend);
    static GuiBackend* backend();
};

// In scene files: {"fontSize": 20, "wordWrap": true, "textColor": [r, g, b, a]}, each key optional.
template <>
struct FieldTraits<GUIStyle> {
    static void Read(const Json& v, GUIStyle& out, FieldContext& ctx);
    static void Remap(GUIStyle&, const CloneMap&) {}
};

}  // namespace ll
