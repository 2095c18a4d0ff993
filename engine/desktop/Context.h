#pragma once
// State the desktop backends share: the window, the GUI context and the application's
// pause state. Owned jointly by the video and platform backends.
#include <memory>
#include <string>

#include "engine/desktop/Window.h"

struct ImGuiContext;

namespace ll::desktop {

class AlAudio;

struct DesktopContext {
    Window window;
    float dpi = 160;
    ImGuiContext* gui = nullptr;  // set while the GUI pass is available
    bool appPaused = false;       // minimised: sound pauses too
    bool sdlEvents = false;       // SDL's event subsystem is ours to quit
    ~DesktopContext();
};

}  // namespace ll::desktop
