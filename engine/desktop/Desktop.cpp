/*
 * Builds the desktop backends and hands them to the engine's configuration. CreateBackends opens
 * the window first, then sets up video, platform and sound around one shared context; MoveInto
 * then transfers ownership. CreateWavAudio makes sound with no window or context, and
 * ProcessAgeSeconds reads the process's age from /proc.
 */
#include "engine/desktop/Desktop.h"

#include <SDL.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/desktop/DesktopAudio.h"
#include "engine/desktop/DesktopPlatform.h"
#include "engine/desktop/DesktopVideo.h"

namespace ll::desktop {

// Leaves the backend pointers here empty, so ok() is false afterwards. Without sound, the
// configuration keeps the audio backend it already had.
void DesktopBackends::MoveInto(EngineConfig& config) {
    config.video = std::move(video);
    config.platform = std::move(platform);
    if (audio) config.audio = std::move(audio);
    config.screen.width = screen.width;
    config.screen.height = screen.height;
    config.screen.dpi = screen.dpi;
    config.screen.fullScreen = screen.fullScreen;
    config.realClock = true;
}

// `out.video` is filled only at the end, so each early return leaves ok() false and destroys
// whatever was built so far.
DesktopBackends CreateBackends(const DesktopOptions& options) {
    DesktopBackends out;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches stay touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keeps a fullscreen window up when focus moves to another window.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    auto context = std::make_shared<DesktopContext>();
    WindowOptions wo;
    wo.width = options.width > 0 ? options.width : 1280;
    wo.height = options.height > 0 ? options.height : 800;
    wo.fullscreen = options.fullscreen;
    wo.vsync = options.vsync;
    wo.gles = options.gles;
    wo.title = options.title;
    if (!context->window.Open(wo, &out.error)) return out;
    float ddpi = 0;
    context->dpi = options.dpi > 0                                                    ? options.dpi
                   : (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) ? ddpi
                                                                                      : 160.0f;

    // Comes after Open, since video works in the window the context holds.
    auto video = std::make_unique<DesktopVideo>(context);
    if (!video->Init(&out.error)) return out;
    video->PaceFrames(options.vsync);
    auto platform = std::make_unique<DesktopPlatform>(context);

    if (options.audio) {
        auto audio = std::make_unique<DesktopAudio>(context);
        AudioOptions ao;
        ao.capturePath = options.wavPath;
        std::string error;
        if (audio->Open(ao, &error)) {
            // A missing sound device only costs a warning, but a requested WAV file that can't be
            // captured fails the whole call.
            out.audio = std::move(audio);
        } else if (!options.wavPath.empty()) {
            out.error = error;
            return out;
        } else {
            Debug::LogWarning("no sound: " + error);
        }
    }
    int w = 0, h = 0;
    // The drawable is measured rather than taken from the options: it can differ from the
    // requested size on high-density displays or in fullscreen.
    context->window.DrawableSize(w, h);
    out.screen.width = w;
    out.screen.height = h;
    out.screen.dpi = context->dpi;
    out.screen.fullScreen = options.fullscreen;
    out.video = std::move(video);
    out.platform = std::move(platform);
    return out;
}

std::unique_ptr<AudioBackend> CreateWavAudio(const std::string& wavPath, std::string* error) {
    auto audio = std::make_unique<DesktopAudio>();
    AudioOptions ao;
    ao.capturePath = wavPath;
    if (!audio->Open(ao, error)) return nullptr;
    return audio;
}

double ProcessAgeSeconds() {
    std::ifstream stat("/proc/self/stat");
    std::ifstream uptimeFile("/proc/uptime");
    if (!stat || !uptimeFile) return -1;
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name (which may hold spaces) in brackets; the start time is field 22.
    const auto close = text.rfind(')');
    // The search runs from the end because the command name may itself contain a closing bracket.
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    // Skips fields 3 to 21, leaving the stream just before field 22.
    for (int i = 3; i < 22 && rest >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    double uptime = 0;
    if (!(rest >> startTicks) || !(uptimeFile >> uptime)) return -1;
    // Both times count from boot. With 100 ticks a second, an uptime of 500 s and a start at tick
    // 49850 give 500 - 498.5 = 1.5 s.
    return uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace ll::desktop
