#pragma once
// Particle emitter: spawns, moves and ages particles on the game clock, in the core, so headless runs
// are deterministic. Renderers draw from particles(): position (world), size and current colour.
//
// Colour over life follows `colorAnimation`, keys spread evenly from birth (first key) to death
// (last key); the emitter's own random stream is seeded once from the engine's random, so the number
// of particles never changes the game's own draws after that.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/render/RenderResources.h"

namespace ll {

struct Particle {
    Vec3 position{0};  // world space (or the emitter's space when useWorldSpace is false)
    Vec3 velocity{0};
    float size = 0.1f;
    float energy = 0;       // seconds of life left
    float startEnergy = 0;  // seconds of life at birth
    Color color;
};

class ParticleEmitter : public Component {
public:
    LL_COMPONENT(ParticleEmitter)

    Material* material = nullptr;  // how the renderer draws each particle (texture, tint, shader)

    // Emission
    bool emit = true;        // continuous emission switch
    float minEmission = 10;  // particles per second
    float maxEmission = 10;
    bool oneShot = false;  // emits one burst of minEmission..maxEmission particles when switched on
    float minEnergy = 1;   // particle lifetime, seconds
    float maxEnergy = 1;
    float minSize = 0.1f;
    float maxSize = 0.1f;
    Vec3 ellipsoid{0};          // spawn volume half extents around the emitter
    Vec3 localVelocity{0};      // start velocity in the emitter's space
    Vec3 worldVelocity{0};      // start velocity in world space
    Vec3 rndVelocity{0};        // random extra start velocity, +- per axis
    bool useWorldSpace = true;  // particles stay where born when the emitter moves
    int maxParticles = 1000;

    // Animation over life
    std::vector<Color> colorAnimation{Color::White(), Color::White(), Color::White(), Color::White(), Color::White()};
    Vec3 force{0};              // acceleration, world units per second squared
    float damping = 1;          // velocity factor per second (1 = none)
    bool autodestruct = false;  // destroys the object once it has emitted and every particle died

    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }
    // Colour of a particle at `ageFraction` of its life (0 birth, 1 death).
    Color ColorAt(float ageFraction) const;
    // Spawns `count` particles now.
    void Emit(int count);
    void ClearParticles() { particles_.clear(); }
    // Advances by dt seconds (the engine calls it once a frame with the frame time).
    void Simulate(float dt);

    void Awake() override;
    static void Describe(Describer<ParticleEmitter>& d);

private:
    float Uniform(float a, float b);

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    float emitAccumulator_ = 0;
    bool burstDone_ = false;
    bool everEmitted_ = false;
};

// Simulates every live ParticleEmitter of an engine in the Particles phase of the frame.
class ParticleService {
public:
    explicit ParticleService(Engine& engine);
    void Register(const ParticleEmitter& emitter);

private:
    std::vector<uint64_t> ids_;
};

}  // namespace ll
