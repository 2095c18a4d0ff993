/*
 * Stands in for a drawn GUI: between BeginGui and EndGui the recorder is the installed backend,
 * and each GUI call appends one entry to calls_. BeginPass has to run first, since it empties the
 * previous pass and collects the releases that Button tests. Open scroll views form a stack of
 * content origins, whose top OnScreen adds to a rectangle. The entries stay readable after EndGui,
 * until the next BeginPass.
 */
#include "engine/core/render/GuiRecorder.h"

#include "engine/core/Engine.h"

namespace ll {

void RecordingGuiBackend::BeginPass(Engine& engine) {
    calls_.clear();
    origins_.clear();
    releases_.clear();
    const float height = static_cast<float>(engine.screen().height);
    InputState& in = engine.input();
    // Touch y counts from the bottom and GUI y from the top, hence the flip: with a height of 600,
    // a touch ended at y 580 is stored as 20.
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Ended) releases_.push_back({t.position.x, height - t.position.y});
    // The mouse is asked only in a frame without touches, so a finger also reported as the mouse
    // gives one release.
    if (in.touches().empty() && in.GetMouseButtonUp(0)) {
        const Vec3 m = in.mousePosition();
        releases_.push_back({m.x, height - m.y});
    }
}

namespace {
RecordingGuiBackend::Call MakeCall(RecordingGuiBackend::Kind kind, const Rect& position, const Rect& screen,
                                   std::string_view text = {}, const GUIStyle& style = {}) {
    RecordingGuiBackend::Call c;
    c.kind = kind;
    c.position = position;
    c.screen = screen;
    c.text = std::string(text);
    c.style = style;
    return c;
}
}  // namespace

Rect RecordingGuiBackend::OnScreen(const Rect& r) const {
    const Vec2 o = origins_.empty() ? Vec2(0) : origins_.back();
    return {o.x + r.x, o.y + r.y, r.width, r.height};
}

std::vector<std::string> RecordingGuiBackend::Labels() const {
    std::vector<std::string> out;
    for (const Call& c : calls_)
        if (c.kind == Kind::Label) out.push_back(c.text);
    return out;
}

void RecordingGuiBackend::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    calls_.push_back(MakeCall(Kind::Label, position, OnScreen(position), text, style));
}

bool RecordingGuiBackend::Button(const Rect& position, std::string_view text, const GUIStyle& style) {
    const Rect screen = OnScreen(position);
    calls_.push_back(MakeCall(Kind::Button, position, screen, text, style));
    // Left and top edges are inside, right and bottom ones are not: a release at x 100 hits a
    // button spanning 100 to 200, not its neighbour spanning 0 to 100.
    for (const Vec2& p : releases_)
        if (p.x >= screen.x && p.x < screen.x + screen.width && p.y >= screen.y && p.y < screen.y + screen.height)
            return true;
    return false;
}

float RecordingGuiBackend::VerticalScrollbar(const Rect& position, float value, float, float, float) {
    Call c = MakeCall(Kind::VerticalScrollbar, position, OnScreen(position));
    c.value = value;
    calls_.push_back(c);
    return value;
}

Vec2 RecordingGuiBackend::BeginScrollView(const Rect& position, Vec2 scrollPosition, const Rect& viewRect) {
    Call c = MakeCall(Kind::BeginScrollView, position, OnScreen(position));
    c.scroll = scrollPosition;
    c.view = viewRect;
    calls_.push_back(c);
    // c.screen already includes the enclosing view's origin, so nested scrolling adds up. With the
    // area at screen y 100, a view at 0 and a scroll of 30, an item at y 50 lands at 120.
    origins_.push_back({c.screen.x + viewRect.x - scrollPosition.x, c.screen.y + viewRect.y - scrollPosition.y});
    return scrollPosition;
}

void RecordingGuiBackend::EndScrollView() {
    calls_.push_back(MakeCall(Kind::EndScrollView, {}, {}));
    if (!origins_.empty()) origins_.pop_back();
}

void HeadlessVideoBackend::BeginGui(Engine& engine) {
    gui_.BeginPass(engine);
    GUI::SetBackend(&gui_);
}

void HeadlessVideoBackend::EndGui(Engine&) { GUI::SetBackend(nullptr); }

}  // namespace ll
