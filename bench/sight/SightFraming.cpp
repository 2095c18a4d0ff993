// Measures the framing of the gameplay camera: for every screen shape, speed, lane and place of the
// bus, a letter is made on the road of the real gameplay scene and followed frame by frame with the
// scene's own sight test (its box wholly in the viewport, clear of the overlays, and no mesh between
// the eye and it), until it reaches the bus's front (kReachGap). Prints, per shape and speed, the latest moment
// after its creation from which a letter of each lane stays wholly in view, and how long it is then
// in view before it reaches the bus. Exit status 1 when a letter is seen later than the aim.
//   ll_sight_framing [--aim S] [--mode M] [--sizes WxH,...] [--camera Y,Z,PITCH,FOV,ROLL] [--detail]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registration.h"
#include "engine/desktop/Desktop.h"
#include "gameplay/GameManagerController.h"
#include "gameplay/Gameplay.h"
#include "gameplay/GameplayViewController.h"
#include "gameplay/sight/LetterWatch.h"
#include "screens/GameComponents.h"
#include "screens/Screens.h"
#include "shell/Shell.h"
#include "touchkit/TouchKit.h"

namespace {

using letterlanes::GameManagerController;
using letterlanes::GameplayViewController;

struct Size {
    int w, h;
};

// A camera to try in place of the scene's: the driving camera's carrier at (0, y, z) in its rig,
// the camera pitched down by `pitch` degrees with a vertical field of view `fov`, and the steering's
// camera roll at full input `roll` degrees.
struct CameraTrial {
    bool set = false;
    float y = 0, z = 0, pitch = 0, fov = 0, roll = 0;
};
CameraTrial g_trial;

void TryCamera(GameManagerController& director, GameplayViewController& car) {
    car.tiltCamera->transform().localPosition = ll::Vec3(0, g_trial.y, g_trial.z);
    director.carCamera->transform().SetLocalEulerAngles(ll::Vec3(g_trial.pitch, 0, 0));
    director.carCamera->fieldOfView = g_trial.fov;
    car.maxRotateCameraAngle = g_trial.roll;
}

using Bus = letterlanes::LetterWatch::Bus;
constexpr Bus kBusPlaces[] = {Bus::Centre, Bus::LeftEdge, Bus::RightEdge, Bus::SameLane};


}  // namespace

int main(int argc, char** argv) {
    double aim = 0.15;
    bool detail = false;
    std::vector<letterlanes::GameMode> modes = {letterlanes::GameMode::First, letterlanes::GameMode::Christmas};
    std::vector<Size> sizes = {{1024, 768}, {1280, 800}, {1920, 1080}, {2560, 1080}};
    for (int i = 1; i < argc; i += 2) {
        if (!std::strcmp(argv[i], "--detail")) {
            detail = true;
            --i;
        } else if (i + 1 >= argc) {
            return 2;
        } else if (!std::strcmp(argv[i], "--aim")) aim = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--mode")) {
            const auto mode = letterlanes::GameModeFromNumber(std::atoi(argv[i + 1]));
            if (!mode) return 2;
            modes = {*mode};
        } else if (!std::strcmp(argv[i], "--camera")) {
            CameraTrial& t = g_trial;
            if (std::sscanf(argv[i + 1], "%f,%f,%f,%f,%f", &t.y, &t.z, &t.pitch, &t.fov, &t.roll) != 5) return 2;
            t.set = true;
        } else if (!std::strcmp(argv[i], "--sizes")) {
            sizes.clear();
            for (const char* s = argv[i + 1]; *s;) {
                Size z{};
                int n = 0;
                if (std::sscanf(s, "%dx%d%n", &z.w, &z.h, &n) != 2) return 2;
                sizes.push_back(z);
                s += n;
                if (*s == ',') ++s;
            }
        } else {
            std::fprintf(stderr,
                         "usage: ll_sight_framing [--aim S] [--mode M] [--sizes WxH,...] [--camera Y,Z,PITCH,FOV,ROLL] "
                         "[--detail]\n");
            return 2;
        }
    }
    ll::desktop::InstallLoaders();
    letterlanes::RegisterGameComponents();

    bool allMet = true;
    std::printf(
        "A letter's age (s) from which it stays wholly in view, worst over the bus's places (centre,\n"
        "either edge with the camera rolled, in its lane) and the glyphs M and I; then how long it is\n"
        "in view before it reaches the bus (s, least). Aim: seen by %.2f s.\n\n",
        aim);
    for (letterlanes::GameMode mode : modes)
        for (Size size : sizes) {
            std::printf("mode %d, %dx%d\n  speed   lane 0        lane 1        lane 2        lane 3        lane 4\n",
                        ModeNumber(mode), size.w, size.h);
            for (int speed = 1; speed <= 5; ++speed) {
                std::printf("  %d    ", speed);
                for (int lane = 0; lane < 5; ++lane) {
                    double seen = 0, inView = 1e9;
                    bool never = false, busOff = false;
                    for (Bus bus : kBusPlaces)
                        for (char glyph : {'M', 'I'}) {
                            letterlanes::LetterWatch watch;
                            watch.assetDir = LL_BENCH_ASSET_DIR;
                            watch.mode = mode;
                            watch.width = size.w;
                            watch.height = size.h;
                            watch.speed = static_cast<float>(speed);
                            watch.lane = lane;
                            watch.bus = bus;
                            watch.glyph = glyph;
                            if (g_trial.set) watch.adjust = TryCamera;
                            const letterlanes::LetterWatch::Outcome o = watch.Run();
                            if (detail)
                                std::printf("\n    lane %d bus %d glyph %c: seen from %.2f, reached at %.2f", lane,
                                            static_cast<int>(bus), glyph, o.seenFrom, o.reached);
                            if (o.seenFrom < 0) never = true;
                            busOff = busOff || !o.busInView;
                            seen = std::max(seen, o.seenFrom);
                            inView = std::min(inView, o.reached - o.seenFrom);
                        }
                    const bool met = !never && !busOff && seen <= aim;
                    allMet = allMet && met;
                    if (busOff) std::printf("  bus cut    ");
                    else if (never) std::printf("  never      ");
                    else std::printf("  %.2f %4.2f%s", seen, inView, met ? "   " : " ! ");
                }
                std::printf("\n");
            }
        }
    std::printf("\n%s\n", allMet ? "every letter seen in time: met" : "some letter seen late (!): MISSED");
    return allMet ? 0 : 1;
}
