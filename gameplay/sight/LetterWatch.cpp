/*
 * Runs the gameplay scene in an engine of its own, at a fixed 60 steps a second, and times one
 * letter from its creation to the bus. The bus is moved, the steering held and the camera settled
 * before the letter exists, so its age starts from a steady view. After each step the loop first
 * tests for arrival, then builds a new SceneSight, because a sight describes just the moment it
 * was built.
 */
#include "gameplay/sight/LetterWatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/physics/Collider.h"
#include "gameplay/GameManagerController.h"
#include "gameplay/GameplayViewController.h"
#include "gameplay/sight/SceneSight.h"
#include "shell/GlobalManager.h"

namespace letterlanes {

LetterWatch::Outcome LetterWatch::Run() const {
    ll::EngineConfig config;
    config.assetDir = assetDir;
    config.seed = 1;
    config.fixedStep = 1.0f / 60;
    config.screen.width = width;
    config.screen.height = height;
    ll::Engine engine(std::move(config));
    ll::GameObject* soundPlayer = engine.CreateObject("SoundPlayer");
    soundPlayer->AddComponent<ll::AudioSource>();
    engine.DontDestroyOnLoad(soundPlayer);
    auto& gm = GlobalManager::Main();
    gm.currentGameMode = mode;
    gm.currentLevel = 1;  // no instructions
    if (!engine.LoadSceneNow("Gameplay")) return {};
    auto* director = engine.FindObjectOfType<GameManagerController>();
    auto* car = director ? director->GetComponent<GameplayViewController>() : nullptr;
    if (!car || !car->moveObject || !director->carCamera || !car->tiltCamera) return {};
    if (adjust) adjust(*director, *car);
    engine.Step();
    // The level's own letters stay away: no word is in play.
    director->_nCurrentWordIndex = static_cast<int>(director->words.size());
    director->DestroyAllLetter(true);
    car->generalSpeed = speed;

    const float reach = car->maxHorizontalMoveDistance;
    // The lane's tilt in degrees becomes a sideways offset: 9 degrees gives 3.25 * sin(9 degrees),
    // about 0.51. SameLane clamps it to the bus's largest sideways move.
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
    // 1200 steps of 1/60 second give the letter 20 seconds. If it has not arrived by then, reached
    // and seenFrom keep their -1.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        engine.Step();
        const double age = engine.time() - born;
        // Reached: the letter's box meets the bus's front plane (the bus faces -z, letters come from there).
        ll::Vec3 lo, hi;
        if (!SceneSight::WorldBounds(*letter, lo, hi)) break;
        const ll::physics::Obb b = busBox->WorldBox();
        float busFront = b.center.z;
        // The box's extent along z is the sum of its half sizes, each weighted by the z part of
        // its axis, so the front stays right when the bus is rolled or turned.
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
        // One frame with any part hidden starts the count again, so seenFrom marks the last
        // unbroken stretch up to the bus, not the first sight.
        if (!whole) seenSince = -1;
        else if (seenSince < 0) seenSince = age - engine.deltaTime() / 2;  // between this frame and the last
    }
    return out;
}

}  // namespace letterlanes
