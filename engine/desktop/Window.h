#pragma once
// The SDL2 window with its OpenGL 3.3 core context (the renderer keeps to the ES 3.0 subset).
#include <string>

struct SDL_Window;

namespace ll::desktop {

struct WindowOptions {
    int width = 1280;
    int height = 800;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // An OpenGL ES 3.0 context instead of GL 3.3 core: what phones have; the renderer runs on both.
    bool gles = false;
    std::string title = "Letter Lanes";
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its GL context current. False with `error` set on failure.
    bool Open(const WindowOptions& options, std::string* error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    void Swap();
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    // Size of the GL drawable in pixels (differs from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    // Whether anything drawn can be seen: false while minimised or hidden.
    bool visible() const;
    // The refresh rate of the display the window is on, in Hz; 0 when the display does not say.
    int RefreshRate() const;
    // Whether a swap interval was set (vsync asked for and taken); the swap may still not wait.
    bool swapIntervalSet() const { return swapIntervalSet_; }
    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool swapIntervalSet_ = false;
    int windowedWidth_ = 0, windowedHeight_ = 0;
    bool ownsVideo_ = false;
};

// Whether a window can be opened here (a display server answers). When not, `message` is one line
// saying so and how to run without one.
bool DisplayAvailable(std::string* message);

// The line printed when no display exists.
const char* NoDisplayMessage();

}  // namespace ll::desktop
