/*
 * Turns the engine's live objects into a Frame of draw data, has the renderer draw it, lays
 * ImGui's output on top and swaps the window. BeginGui opens an ImGui frame and makes gui_ the GUI
 * backend, EndGui closes it, and Render ends one still open, calls Draw when the window can be
 * seen, then paces the loop. The flags guiFrameOpen_ and guiRendered_ carry that order from call
 * to call. Window and ImGui context are shared through DesktopContext, and Init must succeed
 * before anything is drawn.
 */
#include "engine/desktop/DesktopVideo.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <optional>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/particles/ParticleEmitter.h"
#include "engine/core/render/Gui.h"
#include "engine/core/render/RenderComponents.h"
#include "engine/desktop/Desktop.h"

namespace ll::desktop {

// The window goes first, as closing it still calls SDL; the events and sensor subsystems are given
// back only when sdlEvents is set.
DesktopContext::~DesktopContext() {
    window.Close();
    if (sdlEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_SENSOR);
}

namespace {

// A null material gives a default MaterialDraw, so callers may pass an empty slot.
MaterialDraw ToDraw(const Material* m) {
    MaterialDraw d;
    if (!m) return d;
    d.shader = ShaderKindFromName(m->shader);
    d.color = {m->color.r, m->color.g, m->color.b, m->color.a};
    d.texture = m->mainTexture;
    d.textureScale = m->mainTextureScale;
    d.textureOffset = m->mainTextureOffset;
    return d;
}

ClearMode ToClear(Camera::Clear c) {
    switch (c) {
        case Camera::Clear::Depth: return ClearMode::DepthOnly;
        case Camera::Clear::Nothing: return ClearMode::Nothing;
        default: return ClearMode::SkyboxOrColor;
    }
}

// An occluder in world space, and the layers its meshes draw on (a camera must draw them all);
// none while any of its object's and children's mesh renderers is off, inactive, without a mesh
// or see-through, or when the object's scale is not the same all round the axis.
struct PlacedOccluder {
    CylinderOccluderDraw draw;
    int layers = 0;
};

// Gives the occluder as a world-space cylinder, or nothing when it cannot stand for solid
// geometry. Tests written as !(x > 0) refuse NaN along with zero and negative sizes, and an axis
// of no length could not be normalised.
std::optional<PlacedOccluder> Place(const CylinderOccluder& o) {
    if (!o.enabled() || !o.gameObject().activeInHierarchy() || !(o.radius > 0) || !(o.halfLength > 0) ||
        !(glm::length(o.axis) > 0))
        return std::nullopt;
    PlacedOccluder placed;
    const auto renderers = o.gameObject().GetComponentsInChildren<MeshRenderer>(true);
    if (renderers.empty()) return std::nullopt;
    for (const MeshRenderer* r : renderers) {
        const MeshFilter* filter = r->GetComponent<MeshFilter>();
        if (!r->enabled() || !r->gameObject().activeInHierarchy() || !filter || !filter->sharedMesh())
            return std::nullopt;
        for (const Material* m : r->sharedMaterials) {
            const ShaderKind kind = ToDraw(m).shader;
            if (IsTransparent(kind) || IsParticleShader(kind)) return std::nullopt;
        }
        // Layer 3 sets bit 8 and layer 5 bit 32, so an object drawn on both has layers 40. The &
        // 31 keeps the shift within the int.
        placed.layers |= 1 << (r->layer & 31);
    }
    const glm::mat4 model = o.transform().localToWorldMatrix();
    // The helper crossed with the axis must not be parallel to it, or the result would be zero: x
    // serves unless the axis is close to x, then y does. An axis of (0, 1, 0) gives u = (0, 0, -1)
    // and v = (-1, 0, 0).
    const glm::vec3 axis = glm::normalize(o.axis);
    // Two directions square to the axis and to each other.
    const glm::vec3 u = glm::normalize(std::abs(axis.x) < 0.9f ? glm::cross(axis, glm::vec3(1, 0, 0))
                                                               : glm::cross(axis, glm::vec3(0, 1, 0)));
    const glm::vec3 v = glm::cross(axis, u);
    const glm::vec3 wa = glm::vec3(model * glm::vec4(axis, 0)), wu = glm::vec3(model * glm::vec4(u, 0)),
                    wv = glm::vec3(model * glm::vec4(v, 0));
    const float la = glm::length(wa), lu = glm::length(wu), lv = glm::length(wv);
    constexpr float kSquare = 1e-4f;
    // The shape must still be a round, unsheared cylinder after the transform. Tolerances are
    // multiplied by the lengths, so they hold at any scale. With the axis along y, a scale of (2,
    // 3, 2) passes with la = 3 and lu = lv = 2; (2, 3, 2.1) differs by 0.1 where about 0.0002 is
    // allowed, and gives nothing.
    if (!(la > 0) || !(lu > 0) || std::abs(lu - lv) > kSquare * lu || std::abs(glm::dot(wa, wu)) > kSquare * la * lu ||
        std::abs(glm::dot(wa, wv)) > kSquare * la * lv || std::abs(glm::dot(wu, wv)) > kSquare * lu * lv)
        return std::nullopt;
    placed.draw.centre = glm::vec3(model * glm::vec4(0, 0, 0, 1));
    placed.draw.axis = wa / la;
    // The smaller scale keeps the tolerated difference from widening the cylinder. Under a scale
    // of (2, 3, 2), radius 0.5 becomes 1 and half length 1 becomes 3.
    placed.draw.radius = o.radius * std::min(lu, lv);
    placed.draw.halfLength = o.halfLength * la;
    return placed;
}

}  // namespace

// Gathers meshes, particles and occluders once, hands them out to the cameras, then adds overlays
// and texts. The gui field is left for Draw to fill.
Frame DesktopVideo::BuildFrame(Engine& engine, int width, int height, FontCache& fonts) {
    Frame f;
    f.width = width;
    f.height = height;
    const float W = static_cast<float>(width), H = static_cast<float>(height);

    struct Item {
        int layer;
        MeshDraw draw;
    };
    std::vector<Item> meshes;
    for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled()) continue;
        const MeshFilter* filter = r->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
        if (!mesh) continue;
        const glm::mat4 model = r->transform().localToWorldMatrix();
        const auto& materials = r->sharedMaterials;
        const size_t subs = std::max<size_t>(mesh->subMeshes.size(), 1);
        for (size_t i = 0; i < subs; ++i) {
            Item item{r->layer, {}};
            item.draw.mesh = mesh;
            item.draw.subMesh = static_cast<int>(i);
            item.draw.model = model;
            // Sub-meshes beyond the list reuse the last material: three sub-meshes with two
            // materials take 0, 1 and 1. The empty list is caught first, as size() - 1 would wrap
            // round.
            const Material* m = materials.empty() ? nullptr : materials[std::min(i, materials.size() - 1)];
            item.draw.material = ToDraw(m);
            meshes.push_back(item);
        }
    }

    std::vector<ParticleBatch> particles;
    for (ParticleEmitter* e : engine.FindObjectsOfType<ParticleEmitter>()) {
        if (!e->enabled() || e->particles().empty()) continue;
        ParticleBatch batch;
        batch.material = ToDraw(e->material);
        if (!IsParticleShader(batch.material.shader)) batch.material.shader = ShaderKind::Particle;
        const glm::mat4 local = e->useWorldSpace ? glm::mat4(1.0f) : e->transform().localToWorldMatrix();
        batch.particles.reserve(e->particles().size());
        for (const Particle& p : e->particles())
            batch.particles.push_back({glm::vec3(local * glm::vec4(p.position, 1.0f)),
                                       p.size,
                                       0.0f,
                                       {p.color.r, p.color.g, p.color.b, p.color.a}});
        particles.push_back(std::move(batch));
    }

    std::vector<PlacedOccluder> occluders;
    for (const CylinderOccluder* o : engine.FindObjectsOfType<CylinderOccluder>())
        if (auto placed = Place(*o)) occluders.push_back(*placed);

    std::vector<Camera*> cameras;
    for (Camera* c : engine.FindObjectsOfType<Camera>())
        if (c->enabled()) cameras.push_back(c);
    // The sort is stable so that cameras of equal depth keep the order the engine gave them in.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cameras) {
        CameraDraw cd;
        cd.rect = {c->rect.x, c->rect.y, c->rect.width, c->rect.height};
        // The rect holds shares of the screen: width 0.5 and height 1 on 1280 by 800 give 640 /
        // 800 = 0.8. The one-pixel floor prevents a division by zero, and a rect without width
        // falls back to 1 below.
        const float aspect = (c->rect.width * W) / std::max(1.0f, c->rect.height * H);
        cd.view = c->ViewMatrix();
        cd.projection = c->ProjectionMatrix(aspect > 0 ? aspect : 1.0f);
        cd.clear = ToClear(c->clearFlags);
        cd.overOverlays = c->drawOverOverlays;
        cd.clearColor = {c->backgroundColor.r, c->backgroundColor.g, c->backgroundColor.b, c->backgroundColor.a};
        for (const auto& item : meshes)
            if (c->cullingMask & (1 << (item.layer & 31))) cd.meshes.push_back(item.draw);
        cd.particles = particles;
        // A camera that skips one of the layers does not draw the whole object, so the cylinder
        // would hide things seen through the gap. With layers 40, a mask of 8 fails and 41 passes.
        for (const auto& o : occluders)
            if ((c->cullingMask & o.layers) == o.layers) cd.occluders.push_back(o.draw);
        f.cameras.push_back(std::move(cd));
    }

    for (GUITexture* g : engine.FindObjectsOfType<GUITexture>()) {
        if (!g->enabled()) continue;
        const auto clip = ScreenClip::Of(g->gameObject(), width, height);
        for (const GUITexture::Placement& piece : g->Pieces(width, height)) {
            OverlayDraw o;
            const Rect r = piece.rect;
            o.rect = {r.x, r.y, r.width, r.height};
            o.uv = {piece.uv.x, piece.uv.y, piece.uv.width, piece.uv.height};
            if (clip) o.clip = glm::vec4(clip->x, clip->y, clip->width, clip->height);
            // The z of the position is the stacking order, for texts as well; nothing is sorted
            // here.
            o.order = g->transform().position().z;
            o.tint = {g->color.r, g->color.g, g->color.b, g->color.a};
            o.texture = g->texture;
            f.overlays.push_back(std::move(o));
        }
    }
    for (GUIText* t : engine.FindObjectsOfType<GUIText>()) {
        if (!t->enabled() || t->text.empty()) continue;
        PlacedText placed = PlaceText(*t, width, height, fonts);
        if (!placed.face) continue;
        OverlayDraw o;
        o.rect = placed.rect;
        o.order = t->transform().position().z;
        o.tint = {t->color.r, t->color.g, t->color.b, t->color.a};
        o.font = placed.face;
        o.fontSize = placed.pixelSize;
        o.layout = std::move(placed.layout);
        if (const auto clip = ScreenClip::Of(t->gameObject(), width, height))
            o.clip = glm::vec4(clip->x, clip->y, clip->width, clip->height);
        f.overlays.push_back(std::move(o));
    }
    return f;
}

DesktopVideo::DesktopVideo(std::shared_ptr<DesktopContext> context) : context_(std::move(context)) {}

// The ImGui backends free GL objects, so the window's context must still be alive; context_ is
// declared first and so released after the other members. An open GUI frame is ended without
// rendering, and GUI lets go of gui_ before it dies.
DesktopVideo::~DesktopVideo() {
    if (context_->gui) {
        if (guiFrameOpen_) {
            GUI::SetBackend(nullptr);
            gui_.EndFrame();
            ImGui::EndFrame();
        }
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context_->gui);
        context_->gui = nullptr;
    }
}

bool DesktopVideo::Init(std::string* error) {
    if (!renderer_.Init(error)) return false;
    pacer_.SetSwapMayWait(context_->window.swapIntervalSet());
    IMGUI_CHECKVERSION();
    ImGuiContext* gui = ImGui::CreateContext();
    ImGui::SetCurrentContext(gui);
    ImGui::GetIO().IniFilename = nullptr;  // no layout file next to the program
    ImGui::StyleColorsLight();
    if (!ImGui_ImplSDL2_InitForOpenGL(context_->window.sdl(), context_->window.glContext()) ||
        !ImGui_ImplOpenGL3_Init(gl::VersionLine())) {
        ImGui::DestroyContext(gui);
        if (error) *error = "cannot start the immediate-mode GUI on this GL context";
        return false;
    }
    // Set only once both backends run, because a non-null pointer makes the destructor shut both
    // of them down.
    context_->gui = gui;
    return true;
}

void DesktopVideo::BeginGui(Engine& engine) {
    if (!context_->gui || guiFrameOpen_) return;
    ImGui::SetCurrentContext(context_->gui);
    // The game's font comes from its asset folder, known once an engine runs; the atlas is built
    // by the first NewFrame below.
    if (!guiFontsLoaded_) {
        ImGuiPass::LoadFonts(engine.resources().assetDir());
        guiFontsLoaded_ = true;
    }
    // Both backends go before ImGui::NewFrame, which works from the display size, time and input
    // they put into io.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The game lays its GUI out in drawable pixels (the screen size it is told); on high-density
    // screens those differ from window units, so ImGui works in pixels too.
    ImGuiIO& io = ImGui::GetIO();
    int w = 0, h = 0;
    context_->window.DrawableSize(w, h);
    // A window of 1280 by 800 units with 2560 by 1600 pixels gives scales of 2, so a mouse at
    // (100, 50) moves to (200, 100). The checks keep a zero size out of the divisions.
    if (w > 0 && h > 0 && io.DisplaySize.x > 0 && io.DisplaySize.y > 0) {
        const float sx = static_cast<float>(w) / io.DisplaySize.x, sy = static_cast<float>(h) / io.DisplaySize.y;
        // ImGui marks an absent mouse with -FLT_MAX, which must not be scaled.
        if (io.MousePos.x > -FLT_MAX / 2) io.MousePos = ImVec2(io.MousePos.x * sx, io.MousePos.y * sy);
        io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
        // DisplaySize is in pixels now; a further framebuffer scale would apply the density twice.
        io.DisplayFramebufferScale = ImVec2(1, 1);
    }
    ImGui::NewFrame();
    gui_.BeginFrame(ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y);
    GUI::SetBackend(&gui_);
    guiFrameOpen_ = true;
}

// GUI calls are cut off first, then gui_ finishes while the ImGui frame is still open, and
// ImGui::Render turns that frame into draw data. guiRendered_ tells Draw that the data is new.
void DesktopVideo::EndGui(Engine&) {
    if (!guiFrameOpen_) return;
    GUI::SetBackend(nullptr);
    gui_.EndFrame();
    ImGui::Render();
    guiFrameOpen_ = false;
    guiRendered_ = true;
}

void DesktopVideo::Render(Engine& engine) {
    // The GUI frame ends every frame, drawn or not, so the next one starts afresh.
    if (guiFrameOpen_) EndGui(engine);
    int w = 0, h = 0;
    context_->window.DrawableSize(w, h);
    const bool shown = w > 0 && h > 0 && context_->window.visible();
    if (shown) Draw(engine, w, h);
    // Frames on the virtual clock (written to files) go as fast as they can.
    if (engine.realClock() && (pace_ || !shown)) {
        // Asked again for each paced frame, as the window may have moved to another display. A
        // hidden window gets here even after PaceFrames(false), since it has no swap to slow the
        // loop.
        pacer_.SetRefreshRate(context_->window.RefreshRate());
        pacer_.EndFrame(shown);
    }
}

void DesktopVideo::Draw(Engine& engine, int w, int h) {
    last_ = BuildFrame(engine, w, h, fonts_);
    // The flag is used up here, so a frame without a GUI pass does not repeat the GUI of an
    // earlier one.
    if (context_->gui && guiRendered_) {
        guiRendered_ = false;
        ImDrawData* data = ImGui::GetDrawData();
        // ImGui owns this data and keeps it valid until its next NewFrame; last_ only borrows it.
        last_.gui = data && data->Valid ? data : nullptr;
    }
    renderer_.Draw(last_);
    if (last_.gui) ImGui_ImplOpenGL3_RenderDrawData(last_.gui);
    context_->window.Swap();
    if (framesDrawn_ == 0) {
        // How long the player waited for a picture: start-up cost shows here first.
        if (const double age = ProcessAgeSeconds(); age >= 0) {
            char line[96];
            std::snprintf(line, sizeof line, "first frame drawn %.3f s after the process started", age);
            Debug::Log(line);
        }
    }
    ++framesDrawn_;
}

// Works from last_, so the picture is the scene as it stood at the last Draw, not as the engine
// stands now. Nothing is swapped, so the window keeps showing what it showed.
bool DesktopVideo::SaveScreenshot(const std::string& pngPath, std::string& error) {
    if (framesDrawn_ == 0 || last_.width <= 0) {
        error = "no frame drawn yet";
        return false;
    }
    // The shown buffer cannot be read back once swapped: draw the same frame again and read that.
    renderer_.Draw(last_);
    if (last_.gui) ImGui_ImplOpenGL3_RenderDrawData(last_.gui);
    const ImageData pixels = renderer_.ReadPixels(last_.width, last_.height);
    return WritePng(pngPath, pixels, &error);
}

}  // namespace ll::desktop
