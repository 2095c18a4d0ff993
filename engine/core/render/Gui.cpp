/*
 * Forwards the static GUI calls to the backend installed on the calling thread, or returns neutral
 * results when there is none. SetBackend starts and ends a pass, and a per-thread count of open
 * scroll views keeps Begin and End calls paired for the backend. A font-free height estimate and
 * the JSON reader for GUI styles complete it.
 */
#include "engine/core/render/Gui.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace ll {

namespace {
thread_local GuiBackend* gBackend = nullptr;
thread_local int gOpenScrollViews = 0;
}  // namespace

// Null ends the pass. The outgoing backend still receives calls here, so it must outlive this
// call.
void GUI::SetBackend(GuiBackend* backend) {
    // Scroll views left open by a pass are closed before the backend changes.
    while (gBackend && gOpenScrollViews > 0) {
        gBackend->EndScrollView();
        --gOpenScrollViews;
    }
    gOpenScrollViews = 0;
    gBackend = backend;
}

GuiBackend* GUI::backend() { return gBackend; }

// Lengths are bytes, not glyphs. With size 20 and wrapping at width 100, 30 bytes take 30 * 10 /
// 100 = 3 lines, so 3 * 20 * 1.2 = 72 pixels.
float GuiBackend::TextHeight(std::string_view text, const GUIStyle& style, float width) {
    const float size = style.fontSize > 0 ? float(style.fontSize) : 16.0f;
    const float glyph = size / 2;
    int lines = 0;
    size_t start = 0;
    // With <=, empty text and the empty piece after a final newline still count as one line each.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const float length = float(end - start) * glyph;
        lines += style.wordWrap && width > glyph ? std::max(1, int(std::ceil(length / width))) : 1;
        start = end + 1;
    }
    return float(lines) * size * 1.2f;
}

float GUI::TextHeight(std::string_view text, const GUIStyle& style, float width) {
    return gBackend ? gBackend->TextHeight(text, style, width) : 0;
}

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    if (gBackend) gBackend->Label(position, text, style);
}

bool GUI::Button(const Rect& position, std::string_view text, const GUIStyle& style) {
    return gBackend ? gBackend->Button(position, text, style) : false;
}

float GUI::VerticalScrollbar(const Rect& position, float value, float size, float topValue, float bottomValue) {
    return gBackend ? gBackend->VerticalScrollbar(position, value, size, topValue, bottomValue) : value;
}

Vec2 GUI::BeginScrollView(const Rect& position, Vec2 scrollPosition, const Rect& viewRect) {
    if (!gBackend) return scrollPosition;
    ++gOpenScrollViews;
    return gBackend->BeginScrollView(position, scrollPosition, viewRect);
}

void GUI::EndScrollView() {
    if (!gBackend || gOpenScrollViews == 0) return;  // unbalanced: ignored
    --gOpenScrollViews;
    gBackend->EndScrollView();
}

// Builds a fresh style and assigns it last, so absent keys get GUIStyle's defaults rather than
// what out held before.
void FieldTraits<GUIStyle>::Read(const Json& v, GUIStyle& out, FieldContext& ctx) {
    if (!v.is_object()) ctx.Fail("expected a GUI style object");
    GUIStyle style;
    const std::string base = ctx.field;
    for (const auto& [key, value] : v.items()) {
        // Extends the field name while a nested value is read, so a failure names the exact key.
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
