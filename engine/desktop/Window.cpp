/*
 * Opens and closes an SDL window with its GL context, and tells whether a display is there to open
 * one on. SDL counts its users of the video subsystem, so each successful start here is matched by
 * one quit: DisplayAvailable gives its own back at once, while Open keeps one, noted in
 * ownsVideo_, until Close. Open reports a failure after undoing what it had begun.
 */
#include "engine/desktop/Window.h"

#include <SDL.h>

namespace ll::desktop {

const char* NoDisplayMessage() {
    return "letterlanes: no display found (is DISPLAY set?); run it with --headless, or under a virtual "
           "display: xvfb-run -s '-screen 0 1280x800x24' letterlanes";
}

namespace {

// SDL falls back to its window-less drivers ("offscreen", "dummy") when no display server
// answers; those count as a display only when asked for by name (SDL_VIDEODRIVER).
bool OnRealDisplay() {
    // Null until the video subsystem has started, so callers must initialise it before asking.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return SDL_GetNumVideoDisplays() > 0;
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    return wanted && name == wanted;
}

// No display server named in the environment, and no driver asked for: nothing to try (and
// probing would let the display libraries print their own complaints).
bool NothingToTry() {
#if defined(__linux__)
    // A variable that is set but empty counts as not set.
    auto set = [](const char* name) {
        const char* v = SDL_getenv(name);
        return v && *v;
    };
    return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
#else
    return false;
#endif
}

}  // namespace

bool DisplayAvailable(std::string* message) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && OnRealDisplay()) return true;
    if (NothingToTry()) {
        if (message) *message = NoDisplayMessage();
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (message) *message = NoDisplayMessage();
        return false;
    }
    const bool real = OnRealDisplay();
    // Gives back the probe's own start; without it the video subsystem would stay up after a mere
    // question.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!real && message) *message = NoDisplayMessage();
    return real;
}

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options, std::string* error) {
    Close();
    if (NothingToTry() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = NoDisplayMessage();
        return false;
    }
    // From here on a failure must go through Close, which gives the video subsystem back along
    // with whatever else exists by then.
    ownsVideo_ = true;
    if (!OnRealDisplay()) {
        if (error) *error = NoDisplayMessage();
        Close();
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        if (error)
            *error = std::string("cannot create an ") + (options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                     " context: " + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive vsync where offered, plain vsync otherwise.
    if (options.vsync) swapIntervalSet_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else SDL_GL_SetSwapInterval(0);
    fullscreen_ = options.fullscreen;
    return true;
}

// Takes things down in the reverse order of Open: the context needs its window, and the window
// needs the video subsystem. Each handle is cleared afterwards, so a second call, or one after a
// half-finished Open, does no harm.
void Window::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    swapIntervalSet_ = false;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    // Taken before the switch, while the window still has its windowed size. A window opened in
    // fullscreen has none saved, hence the check for a width above zero on the way back.
    if (on) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen_ = on;
    // Without a window manager nothing gives the window its old size back.
    if (!on && windowedWidth_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

void Window::DrawableSize(int& width, int& height) const {
    // A closed window reports 0 by 0, which DesktopVideo::Render takes as nothing to draw on.
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

bool Window::visible() const {
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
    // SDL too gives 0 for an unspecified rate; FramePacer then assumes 60 Hz.
    return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
}

}  // namespace ll::desktop
