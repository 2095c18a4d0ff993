/*
 * Forwards GUI calls to the backend set for the current thread and counts open scroll views to
 * keep Begin and End balanced. With no backend, drawing does nothing and input calls return a
 * neutral result, so GUI code can run headless. The style reader at the end is separate and fills
 * a GUIStyle from JSON.
 */
#include "engine/core/render/Gui.h"

#include <nlohmann/json.hpp>

namespace ll {

namespace {
// Each thread has its own backend and count, so a backend must be set on the thread that makes the
// GUI calls. The pointer is not owned here.
thread_local GuiBackend* gBackend = nullptr;
thread_local int gOpenScrollViews = 0;
}  // namespace

void GUI::SetBackend(GuiBackend* backend) {
    // Scroll views left open by a pass are closed before the backend changes.
    while (gBackend && gOpenScrollViews > 0) {
        // gBackend is still the outgoing backend, so the closing calls reach the one that opened
        // the views.
        gBackend->EndScrollView();
        --gOpenScrollViews;
    }
    gOpenScrollViews = 0;
    gBackend = backend;
}

GuiBackend* GUI::backend() { return gBackend; }

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    if (gBackend) gBackend->Label(position, text, style);
}

bool GUI::Button(const Rect& position, std::string_view text, const GUIStyle& style) {
    return gBackend ? gBackend->Button(position, text, style) : false;
}

float GUI::VerticalScrollbar(const Rect& position, float value, float size, float topValue, float bottomValue) {
    // Returning `value` unchanged leaves the caller's scroll position as it was.
    return gBackend ? gBackend->VerticalScrollbar(position, value, size, topValue, bottomValue) : value;
}

Vec2 GUI::BeginScrollView(const Rect& position, Vec2 scrollPosition, const Rect& viewRect) {
    if (!gBackend) return scrollPosition;
    // Only views passed to a backend are counted, so the End matching a Begin made without one is
    // dropped too.
    ++gOpenScrollViews;
    return gBackend->BeginScrollView(position, scrollPosition, viewRect);
}

void GUI::EndScrollView() {
    if (!gBackend || gOpenScrollViews == 0) return;  // unbalanced: ignored
    --gOpenScrollViews;
    gBackend->EndScrollView();
}

void FieldTraits<GUIStyle>::Read(const Json& v, GUIStyle& out, FieldContext& ctx) {
    if (!v.is_object()) ctx.Fail("expected a GUI style object");
    // Reading starts from a default style, so an absent key takes its default rather than the old
    // value in `out`, which is assigned only after the loop.
    GUIStyle style;
    const std::string base = ctx.field;
    for (const auto& [key, value] : v.items()) {
        // The key is appended so that a failure names the inner field, such as "style.fontSize";
        // the caller's path is restored after the loop.
        ctx.field = base + "." + key;
        if (key == "fontSize") FieldTraits<int>::Read(value, style.fontSize, ctx);
        else if (key == "wordWrap") FieldTraits<bool>::Read(value, style.wordWrap, ctx);
        else if (key == "textColor") FieldTraits<Color>::Read(value, style.textColor, ctx);
        else ctx.Fail("no key '" + key + "' in a GUI style");
    }
    ctx.field = base;
    out = style;
}

}  // namespace ll
