#pragma once
// The GUI pass on Dear ImGui: one screen-sized, undecorated ImGui window per frame in which the
// engine's GUI calls (ll::GUI) place their widgets at absolute pixel positions, as the game's
// layouts give them. Text uses the game's font (Fonts/Andika-Regular) rasterised at 32 px and
// scaled per style; DejaVu Sans where the asset is missing.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/render/Gui.h"

struct ImFont;

namespace ll::desktop {

class ImGuiPass final : public GuiBackend {
public:
    // Adds the GUI font from `assetDir` to ImGui's atlas; call once, before the first frame.
    static void LoadFonts(const std::string& assetDir);

    // Between ImGui::NewFrame and ImGui::Render.
    void BeginFrame(float screenWidth, float screenHeight);
    void EndFrame();

    void Label(const Rect& position, std::string_view text, const GUIStyle& style) override;
    bool Button(const Rect& position, std::string_view text, const GUIStyle& style) override;
    float VerticalScrollbar(const Rect& position, float value, float size, float topValue, float bottomValue) override;
    Vec2 BeginScrollView(const Rect& position, Vec2 scrollPosition, const Rect& viewRect) override;
    void EndScrollView() override;
    float TextHeight(std::string_view text, const GUIStyle& style, float width) override;

private:
    struct Origin {
        float x, y;
    };
    Origin Here() const { return origins_.empty() ? Origin{0, 0} : origins_.back(); }
    void UseFont(const GUIStyle& style);

    std::vector<Origin> origins_;
    int nextId_ = 0;
    int nextView_ = 0;
    std::unordered_map<int, Vec2> lastScroll_;  // per scroll view (in call order): what it returned
    bool open_ = false;
};

}  // namespace ll::desktop
