/*
 * Drives a particle emitter through a real engine and checks its colour ramp, the life of a single
 * burst and continuous emission. The tests set the emitter's public fields, move the clock with
 * Step and RunFrames, then read the particles back. The expected numbers rest on 60 frames making
 * one second.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/particles/ParticleEmitter.h"

namespace {

using ll::Color;

TEST(ParticleEmitter, ColourFollowsTheKeysOverALifeAndAlphaIsKeyedToo) {
    ll::Engine engine;
    auto* e = engine.CreateObject("Firework")->AddComponent<ll::ParticleEmitter>();
    // Five keys split a life into four equal parts, at 0, 0.25, 0.5, 0.75 and 1, so an age of 0.5
    // falls exactly on the third key.
    e->colorAnimation = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 0.5f), Color(0, 0, 0, 0.25f),
                         Color(1, 1, 1, 0)};
    EXPECT_EQ(e->ColorAt(0), Color(1, 0, 0, 1));
    EXPECT_EQ(e->ColorAt(0.5f), Color(0, 0, 1, 0.5f));
    const Color mid = e->ColorAt(0.125f);  // halfway between the first two keys
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.g, 0.5f);
    EXPECT_EQ(e->ColorAt(1), Color(1, 1, 1, 0));
}

// A burst: one shot of particles, aged and moved on the game clock, and the object gone once the
// last particle has died.
TEST(ParticleEmitter, AOneShotBurstAgesOnTheClockAndDestroysItsObjectWhenDone) {
    ll::Engine engine;
    ll::GameObject* obj = engine.CreateObject("Firework");
    const uint64_t id = obj->id();
    auto* e = obj->AddComponent<ll::ParticleEmitter>();
    e->oneShot = true;
    e->autodestruct = true;
    e->minEmission = e->maxEmission = 50;
    e->minEnergy = e->maxEnergy = 1;
    e->worldVelocity = ll::Vec3(0, 2, 0);
    e->colorAnimation = {Color(1, 1, 1, 1), Color(1, 1, 1, 0)};
    engine.Step();
    ASSERT_EQ(e->particleCount(), 50u);
    engine.RunFrames(30);
    EXPECT_EQ(e->particleCount(), 50u);
    // 30 frames are half a second: 2 units a second give 1 unit, and alpha is halfway from 1 to 0.
    EXPECT_NEAR(e->particles()[0].position.y, 1.0f, 0.05f);
    EXPECT_NEAR(e->particles()[0].color.a, 0.5f, 0.03f);
    // 71 frames in all, more than the one second each particle lives.
    engine.RunFrames(40);
    EXPECT_FALSE(engine.IsAlive(id));
}

TEST(ParticleEmitter, ContinuousEmissionFollowsTheSwitchAndIsTheSameForTheSameSeed) {
    auto run = [](uint64_t seed) {
        ll::EngineConfig config;
        config.seed = seed;
        ll::Engine engine(std::move(config));
        auto* e = engine.CreateObject("Snow")->AddComponent<ll::ParticleEmitter>();
        e->emit = false;
        e->minEmission = 30;
        e->maxEmission = 60;
        e->minEnergy = 5;
        e->maxEnergy = 5;
        e->ellipsoid = ll::Vec3(3, 0.3f, 3);
        engine.RunFrames(30);
        EXPECT_EQ(e->particleCount(), 0u);
        e->emit = true;
        engine.RunFrames(60);
        std::vector<float> xs;
        for (const ll::Particle& p : e->particles()) xs.push_back(p.position.x);
        return xs;
    };
    const auto a = run(7), b = run(7), c = run(8);
    // One second at 30 to 60 particles a second, with one to spare at either end.
    EXPECT_GE(a.size(), 29u);
    EXPECT_LE(a.size(), 61u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
