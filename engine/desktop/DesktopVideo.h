#pragma once
// VideoBackend on the SDL window: builds a Frame from the engine's cameras, meshes, overlays and
// texts each frame, draws it with GlRenderer, runs Dear ImGui for the GUI pass and swaps.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Backends.h"
#include "engine/desktop/Context.h"
#include "engine/desktop/FramePacer.h"
#include "engine/desktop/gl/Frame.h"
#include "engine/desktop/gl/Renderer.h"
#include "engine/desktop/gui/ImGuiPass.h"

namespace ll {
class Font;
}

namespace ll::desktop {

class DesktopVideo final : public VideoBackend {
public:
    explicit DesktopVideo(std::shared_ptr<DesktopContext> context);
    ~DesktopVideo() override;
    bool Init(std::string* error);

    bool HasGui() const override { return context_->gui != nullptr; }
    void BeginGui(Engine& engine) override;
    void EndGui(Engine& engine) override;
    // Draws and swaps while the window can be seen. On the real clock, frames are then held to the
    // display's refresh rate where the swap does not wait for it (see FramePacer), unless
    // PaceFrames(false); a minimised or hidden window draws nothing and waits a period a frame.
    void Render(Engine& engine) override;
    void PaceFrames(bool on) { pace_ = on; }
    bool SaveScreenshot(const std::string& pngPath, std::string& error) override;

    // The frame as built from the engine (for tests and benchmarks).
    static Frame BuildFrame(Engine& engine, int width, int height, FontCache& fonts);
    const Frame& lastFrame() const { return last_; }
    GlRenderer& renderer() { return renderer_; }
    int64_t framesDrawn() const { return framesDrawn_; }
    const FramePacer& pacer() const { return pacer_; }

private:
    void Draw(Engine& engine, int width, int height);
    std::shared_ptr<DesktopContext> context_;
    GlRenderer renderer_;
    FontCache fonts_;
    ImGuiPass gui_;
    Frame last_;
    bool guiFrameOpen_ = false;
    bool guiFontsLoaded_ = false;
    bool guiRendered_ = false;
    int64_t framesDrawn_ = 0;
    FramePacer pacer_ = FramePacer::System();
    bool pace_ = true;
};

}  // namespace ll::desktop
