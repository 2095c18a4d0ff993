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
#include "engine/core/physics/Collider.h"
#include "engine/desktop/Desktop.h"
#include "gameplay/GameManagerController.h"
#include "gameplay/Gameplay.h"
#include "gameplay/GameplayViewController.h"
#include "gameplay/sight/SceneSight.h"
#include "screens/Screens.h"
#include "shell/GlobalManager.h"
#include "shell/Shell.h"
#include "touchkit/TouchKit.h"

namespace {

using letterlanes::GameManagerController;
using letterlanes::GameplayViewController;
using letterlanes::SceneSight;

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

// Where the bus is while the letter comes: in the middle, at either edge (holding the steering there,
// so the camera rolls as far as it goes), or in the letter's own lane (in front of it all the way).
enum class Bus { Centre, LeftEdge, RightEdge, SameLane };
constexpr Bus kBusPlaces[] = {Bus::Centre, Bus::LeftEdge, Bus::RightEdge, Bus::SameLane};

// A letter counts as at the bus this far (world units, a quarter of the bus's length) before its box
// meets the bus's front: from any camera behind the bus, the bonnet stands in front of the foot of a
// letter in its own lane in those last centimetres.
constexpr float kReachGap = 0.2f;

struct Outcome {
    double seenFrom = -1;    // age from which it stays wholly in view until it reaches the bus; -1: never
    double reached = -1;     // age at which it reaches the bus's front
    bool busInView = false;  // the whole bus was on screen throughout
};

Outcome Follow(int mode, Size size, float speed, int lane, Bus bus, char glyph) {
    ll::EngineConfig config;
    config.assetDir = LL_BENCH_ASSET_DIR;
    config.seed = 1;
    config.fixedStep = 1.0f / 60;
    config.screen.width = size.w;
    config.screen.height = size.h;
    ll::Engine engine(std::move(config));
    ll::GameObject* soundPlayer = engine.CreateObject("SoundPlayer");
    soundPlayer->AddComponent<ll::AudioSource>();
    engine.DontDestroyOnLoad(soundPlayer);
    auto& gm = letterlanes::GlobalManager::Main();
    gm.currentGameMode = mode;
    gm.currentLevel = 1;  // no instructions
    if (!engine.LoadSceneNow("Gameplay")) return {};
    auto* director = engine.FindObjectOfType<GameManagerController>();
    auto* car = director ? director->GetComponent<GameplayViewController>() : nullptr;
    if (!car || !car->moveObject || !director->carCamera || !car->tiltCamera) return {};
    if (g_trial.set) {
        car->tiltCamera->transform().localPosition = ll::Vec3(0, g_trial.y, g_trial.z);
        director->carCamera->transform().SetLocalEulerAngles(ll::Vec3(g_trial.pitch, 0, 0));
        director->carCamera->fieldOfView = g_trial.fov;
        car->maxRotateCameraAngle = g_trial.roll;
    }
    engine.Step();
    // The level's own letters stay away: no word is in play.
    director->_nCurrentWordIndex = static_cast<int>(director->words.size());
    director->DestroyAllLetter(true);
    car->generalSpeed = speed;

    const float reach = car->maxHorizontalMoveDistance;
    const float laneX = 3.25f * std::sin(director->_fLetterRotateZ[static_cast<size_t>(lane)] * 3.14159265f / 180);
    float busX = 0, input = 0;
    switch (bus) {
        case Bus::Centre: break;
        case Bus::LeftEdge: busX = -reach, input = -1; break;
        case Bus::RightEdge: busX = reach, input = 1; break;
        case Bus::SameLane: busX = std::clamp(laneX, -reach, reach); break;
    }
    ll::Vec3 p = car->moveObject->transform().position();
    p.x = car->_fDefaultPosX + busX;
    car->moveObject->transform().SetPosition(p);
    car->tiltOverride = input;
    // Let the camera settle into the roll the held steering gives it.
    for (int i = 0; i < 60; ++i) engine.Step();

    ll::GameObject* letter = director->CreateLetter(glyph, lane);
    const double born = engine.time();
    auto* busBox = car->moveObject->GetComponent<ll::BoxCollider>();
    Outcome out;
    out.busInView = true;
    double seenSince = -1;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        engine.Step();
        const double age = engine.time() - born;
        // Reached: the letter's box meets the bus's front plane (the bus faces -z, letters come from there).
        ll::Vec3 lo, hi;
        if (!SceneSight::WorldBounds(*letter, lo, hi)) break;
        const ll::physics::Obb b = busBox->WorldBox();
        float busFront = b.center.z;
        for (int i = 0; i < 3; ++i) busFront -= std::fabs(b.axis[i].z) * b.half[i];
        if (hi.z >= busFront - kReachGap) {
            out.reached = age;
            out.seenFrom = seenSince;
            break;
        }
        const SceneSight sight(engine, *director->carCamera);
        ll::Vec3 busLo, busHi;
        out.busInView = out.busInView && SceneSight::WorldBounds(*car->moveObject, busLo, busHi) &&
                        sight.InViewport(busLo, busHi);
        const SceneSight::View view = sight.Look(*letter);
        const bool whole = view.Whole();
        if (!whole) seenSince = -1;
        else if (seenSince < 0) seenSince = age - engine.deltaTime() / 2;  // between this frame and the last
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    double aim = 0.15;
    bool detail = false;
    std::vector<int> modes = {0, 4};
    std::vector<Size> sizes = {{1024, 768}, {1280, 800}, {1920, 1080}, {2560, 1080}};
    for (int i = 1; i < argc; i += 2) {
        if (!std::strcmp(argv[i], "--detail")) {
            detail = true;
            --i;
        } else if (i + 1 >= argc) {
            return 2;
        } else if (!std::strcmp(argv[i], "--aim")) aim = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--mode")) modes = {std::atoi(argv[i + 1])};
        else if (!std::strcmp(argv[i], "--camera")) {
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
    ll::RegisterEngineComponents();
    letterlanes::RegisterShellComponents();
    letterlanes::RegisterTouchKitComponents();
    letterlanes::RegisterGameplayComponents();
    letterlanes::RegisterScreensComponents();

    bool allMet = true;
    std::printf(
        "A letter's age (s) from which it stays wholly in view, worst over the bus's places (centre,\n"
        "either edge with the camera rolled, in its lane) and the glyphs M and I; then how long it is\n"
        "in view before it reaches the bus (s, least). Aim: seen by %.2f s.\n\n",
        aim);
    for (int mode : modes)
        for (Size size : sizes) {
            std::printf("mode %d, %dx%d\n  speed   lane 0        lane 1        lane 2        lane 3        lane 4\n",
                        mode, size.w, size.h);
            for (int speed = 1; speed <= 5; ++speed) {
                std::printf("  %d    ", speed);
                for (int lane = 0; lane < 5; ++lane) {
                    double seen = 0, inView = 1e9;
                    bool never = false, busOff = false;
                    for (Bus bus : kBusPlaces)
                        for (char glyph : {'M', 'I'}) {
                            const Outcome o = Follow(mode, size, static_cast<float>(speed), lane, bus, glyph);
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
