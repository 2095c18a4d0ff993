/*
 * Draws the engine's GUI calls with Dear ImGui inside one borderless window that covers the
 * screen. BeginFrame opens that window and restarts the widget and view counters, widget calls
 * then place themselves in pixels, and EndFrame closes it; outside that span the calls draw
 * nothing and hand back a neutral result. Scroll views nest through a stack of origins, whose top
 * entry is added to widget positions. The scroll positions reported to the program are kept from
 * one frame to the next.
 */
#include "engine/desktop/gui/ImGuiPass.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace ll::desktop {

namespace {

constexpr float kFontPixels = 32;   // the atlas size; styles scale from it
constexpr float kDefaultSize = 16;  // a style with fontSize 0
const char* kGameFont = "Fonts/Andika-Regular.ttf";
const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

ImU32 ToImColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace

void ImGuiPass::LoadFonts(const std::string& assetDir) {
    ImGuiIO& io = ImGui::GetIO();
    std::string file = (std::filesystem::path(assetDir) / kGameFont).string();
    if (!std::filesystem::exists(file)) file = kFallbackFont;
    if (!std::filesystem::exists(file)) return;  // ImGui's own font then
    // Latin-1 and general punctuation (curly quotes, dashes, ellipsis) cover the policy texts.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0};
    // The atlas keeps the pointer to the ranges and reads it when it is built, after this function
    // has returned, so the array has to be static.
    io.Fonts->AddFontFromFileTTF(file.c_str(), kFontPixels, nullptr, ranges);
}

void ImGuiPass::BeginFrame(float screenWidth, float screenHeight) {
    nextId_ = 0;
    nextView_ = 0;
    origins_.clear();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(screenWidth, screenHeight));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin("##ll_gui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse);
    // Begin has already taken both values, so popping them here keeps them from reaching the
    // widgets inside.
    ImGui::PopStyleVar(2);
    open_ = true;
}

// Closes scroll views still open before the window itself, because ImGui requires each child to
// end before its parent.
void ImGuiPass::EndFrame() {
    if (!open_) return;
    while (!origins_.empty()) EndScrollView();
    ImGui::End();
    open_ = false;
}

// Sets the scale of the current window, which stays in force until changed; callers put it back to
// 1 when done. With the 32 px font, a style of 24 gives 0.75 and a style of 0 gives 0.5.
void ImGuiPass::UseFont(const GUIStyle& style) {
    const float size = style.fontSize > 0 ? static_cast<float>(style.fontSize) : kDefaultSize;
    ImGui::SetWindowFontScale(size / ImGui::GetFont()->FontSize * ImGui::GetFont()->Scale);
}

void ImGuiPass::Label(const Rect& r, std::string_view text, const GUIStyle& style) {
    if (!open_) return;
    const Origin o = Here();
    const ImVec2 min(o.x + r.x, o.y + r.y), max(min.x + r.width, min.y + r.height);
    ImGui::PushClipRect(min, max, true);
    ImGui::SetCursorScreenPos(min);
    UseFont(style);
    ImGui::PushStyleColor(ImGuiCol_Text, ToImColor(style.textColor));
    // The wrap position is measured in window coordinates, unlike the screen position set above,
    // hence the cursor's local x.
    if (style.wordWrap) ImGui::PushTextWrapPos(ImGui::GetCursorPos().x + r.width);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (style.wordWrap) ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::SetWindowFontScale(1);
    ImGui::PopClipRect();
}

float ImGuiPass::TextHeight(std::string_view text, const GUIStyle& style, float width) {
    if (!open_) return GuiBackend::TextHeight(text, style, width);
    UseFont(style);  // measured at the size Label draws it
    // A wrap width of -1 turns wrapping off, so only line breaks in the text add height.
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size(), false,
                                            style.wordWrap ? width : -1.0f);
    ImGui::SetWindowFontScale(1);
    return size.y;
}

bool ImGuiPass::Button(const Rect& r, std::string_view text, const GUIStyle& style) {
    if (!open_) return false;
    const Origin o = Here();
    ImGui::SetCursorScreenPos(ImVec2(o.x + r.x, o.y + r.y));
    UseFont(style);
    // The number keeps buttons with equal text apart. It follows the call order, so a widget keeps
    // its ImGui identity between frames only while the same calls come before it.
    ImGui::PushID(nextId_++);
    // ImGui wants a null-terminated label, which a string_view does not promise.
    const std::string label(text);
    const bool clicked = ImGui::Button(label.c_str(), ImVec2(r.width, r.height));
    ImGui::PopID();
    ImGui::SetWindowFontScale(1);
    return clicked;
}

float ImGuiPass::VerticalScrollbar(const Rect& r, float value, float size, float topValue, float bottomValue) {
    if (!open_) return value;
    const Origin o = Here();
    ImGui::SetCursorScreenPos(ImVec2(o.x + r.x, o.y + r.y));
    // ImGui's vertical slider has its minimum at the bottom: give it the far end as minimum so the
    // top value sits at the top, as a scrollbar's does.
    const float far = std::max(topValue, bottomValue - size);
    float v = std::clamp(value, std::min(topValue, far), std::max(topValue, far));
    // A rounded track in the game's pale blue with a blue thumb as long as the share in view.
    const float range = std::abs(bottomValue - topValue);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, r.width / 2);
    ImGui::PushStyleVar(ImGuiStyleVar_GrabRounding, r.width / 2);
    // With 300 of 1000 in view the thumb takes 0.3 of the track; the lower bound of 0.05 keeps it
    // large enough to grab in long content.
    ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize,
                        range > 0 ? std::clamp(size / range, 0.05f, 1.0f) * r.height : r.height);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0.85f, 0.91f, 0.97f, 1));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, ImVec4(0.80f, 0.88f, 0.96f, 1));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, ImVec4(0.80f, 0.88f, 0.96f, 1));
    ImGui::PushStyleColor(ImGuiCol_SliderGrab, ImVec4(0.23f, 0.51f, 0.90f, 1));
    ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, ImVec4(0.16f, 0.40f, 0.78f, 1));
    ImGui::PushID(nextId_++);
    ImGui::VSliderFloat("##scrollbar", ImVec2(r.width, r.height), &v, far, topValue, "", ImGuiSliderFlags_NoInput);
    ImGui::PopID();
    ImGui::PopStyleColor(5);
    ImGui::PopStyleVar(3);
    return v;
}

// Returns the position ImGui holds after the child has begun, which may differ from the one passed
// in, for example after mouse wheel input. The program should pass that result back next frame: an
// equal value leaves ImGui's scrolling alone, a different one overrides it.
Vec2 ImGuiPass::BeginScrollView(const Rect& r, Vec2 scroll, const Rect& view) {
    if (!open_) return scroll;
    const int id = nextView_++;
    const Origin o = Here();
    ImGui::SetCursorScreenPos(ImVec2(o.x + r.x, o.y + r.y));
    ImGui::SetNextWindowContentSize(ImVec2(view.width, view.height));
    // A position set by the program (not the one this view reported last) takes effect now.
    auto last = lastScroll_.find(id);
    if (last == lastScroll_.end() || last->second != scroll) ImGui::SetNextWindowScroll(ImVec2(scroll.x, scroll.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushID(nextId_++);
    // The program draws its own scrollbar beside the view (VerticalScrollbar).
    ImGui::BeginChild("##scrollview", ImVec2(r.width, r.height), false,
                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar);
    const ImVec2 content = ImGui::GetCursorScreenPos();  // the content's top-left, scroll applied
    origins_.push_back({content.x + view.x, content.y + view.y});
    const Vec2 now(ImGui::GetScrollX(), ImGui::GetScrollY());
    // Keyed by the view's place in the call order, not by nextId_, so extra buttons before a view
    // do not lose its entry.
    lastScroll_[id] = now;
    return now;
}

// Undoes BeginScrollView in reverse order. A call without an open view is ignored, which keeps
// ImGui's stacks balanced.
void ImGuiPass::EndScrollView() {
    if (origins_.empty()) return;
    origins_.pop_back();
    ImGui::EndChild();
    ImGui::PopID();
    ImGui::PopStyleVar();
}

}  // namespace ll::desktop
