#pragma once
// The desktop front end behind the engine core: an SDL2 window with OpenGL, SDL input and events,
// OpenAL Soft sound, and the loaders that decode pictures, models and sounds.
//
//   ll::desktop::DesktopOptions options;           // --size, --dpi, --wav ...
//   std::string why;
//   if (!ll::desktop::DisplayAvailable(&why)) { std::fprintf(stderr, "%s\n", why.c_str()); return 2; }
//   ll::desktop::InstallLoaders();
//   auto backends = ll::desktop::CreateBackends(options);
//   if (!backends.ok()) { ... backends.error ... }
//   ll::EngineConfig config;
//   backends.MoveInto(config);                     // video, audio, platform, screen, real clock
//   ll::Engine engine(std::move(config));
#include <memory>
#include <string>

#include "engine/core/Backends.h"
#include "engine/core/Screen.h"

namespace ll {
struct EngineConfig;
}

namespace ll::desktop {

struct DesktopOptions {
    int width = 1280;  // window size in screen units (--size WxH)
    int height = 800;
    float dpi = 0;  // screen density reported to the game (--dpi); 0: the display's, else 160
    bool fullscreen = false;
    // Frames paced to the display: by the swap where vsync works, else by waiting (FramePacer).
    // False: drawn as fast as they can be (benchmarks); a hidden window still waits.
    bool vsync = true;
#ifdef __EMSCRIPTEN__
    bool gles = true;  // the browser's WebGL 2 is OpenGL ES 3.0
#else
    bool gles = false;  // OpenGL ES 3.0 instead of GL 3.3 core (the phones' API; for checking the port)
#endif
    std::string title = "Letter Lanes";
    // When set, the sound mix is written to this WAV file (16-bit stereo, 44.1 kHz) in step with the
    // game clock instead of being played on the sound device.
    std::string wavPath;
    bool audio = true;  // false: no OpenAL at all (the core's recording backend stays)
};

struct DesktopBackends {
    std::unique_ptr<VideoBackend> video;
    std::unique_ptr<AudioBackend> audio;
    std::unique_ptr<PlatformBackend> platform;
    ScreenState screen;  // the window's drawable size and density
    std::string error;   // why the window could not be opened (video is null then)
    bool ok() const { return video != nullptr; }
    // Installs the backends and the screen into a configuration, with the real clock.
    void MoveInto(EngineConfig& config);
};

// Opens the window (and the sound device, or the WAV capture). The window's GL context stays
// current on the calling thread, which must run the engine.
DesktopBackends CreateBackends(const DesktopOptions& options);

// Sound alone, for headless runs that write the mix to a WAV file (OpenAL Soft's loopback device,
// no sound hardware needed). Null with `error` set on failure.
std::unique_ptr<AudioBackend> CreateWavAudio(const std::string& wavPath, std::string* error);

// Whether a window can be opened here. When not, `message` is the one line to print: it says that
// no display was found and how to run headless or under a virtual display.
bool DisplayAvailable(std::string* message);

// Seconds since this process started, by the kernel's start time (so loading the program and its
// libraries counts too); negative where the system does not tell.
double ProcessAgeSeconds();

// Resource loaders that decode: PNG/JPEG pixels into Texture, glTF models into Mesh, Ogg Vorbis
// clips into AudioClip (their header; the samples on first play). CPU only; headless runs may install them too.
// Idempotent.
void InstallLoaders();

}  // namespace ll::desktop
