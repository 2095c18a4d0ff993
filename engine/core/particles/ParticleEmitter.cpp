/*
 * Keeps a list of short-lived particles per emitter and steps it once a frame. Awake puts the
 * emitter's id in ParticleService, whose system resolves the ids in the Particles phase and calls
 * Simulate on the emitters that are active. Simulate ages, moves and recolours the existing
 * particles, removes the dead, then emits, so a newborn stays at its spawn point until the next
 * step. The random values of a particle come from rng_, which Awake seeds.
 */
#include "engine/core/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/tween/CoreSystems.h"

namespace ll {

void ParticleEmitter::Describe(Describer<ParticleEmitter>& d) {
    d.Field("material", &ParticleEmitter::material);
    d.Field("emit", &ParticleEmitter::emit);
    d.Field("minEmission", &ParticleEmitter::minEmission);
    d.Field("maxEmission", &ParticleEmitter::maxEmission);
    d.Field("oneShot", &ParticleEmitter::oneShot);
    d.Field("minEnergy", &ParticleEmitter::minEnergy);
    d.Field("maxEnergy", &ParticleEmitter::maxEnergy);
    d.Field("minSize", &ParticleEmitter::minSize);
    d.Field("maxSize", &ParticleEmitter::maxSize);
    d.Field("ellipsoid", &ParticleEmitter::ellipsoid);
    d.Field("localVelocity", &ParticleEmitter::localVelocity);
    d.Field("worldVelocity", &ParticleEmitter::worldVelocity);
    d.Field("rndVelocity", &ParticleEmitter::rndVelocity);
    d.Field("useWorldSpace", &ParticleEmitter::useWorldSpace);
    d.Field("maxParticles", &ParticleEmitter::maxParticles);
    d.Field("colorAnimation", &ParticleEmitter::colorAnimation);
    d.Field("force", &ParticleEmitter::force);
    d.Field("damping", &ParticleEmitter::damping);
    d.Field("autodestruct", &ParticleEmitter::autodestruct);
}

void ParticleEmitter::Awake() {
    InstallCoreSystems(engine());
    engine().Service<ParticleService>().Register(*this);
    rng_.seed(static_cast<uint32_t>(Random::Range(0, 0x7fffffff)));
}

// An empty or reversed range gives `a` without touching rng_, since the standard distribution
// requires a <= b. Making a minimum equal to its maximum therefore shifts the values that later
// draws get.
float ParticleEmitter::Uniform(float a, float b) {
    if (b <= a) return a;
    return std::uniform_real_distribution<float>(a, b)(rng_);
}

Color ParticleEmitter::ColorAt(float f) const {
    if (colorAnimation.empty()) return Color::White();
    if (colorAnimation.size() == 1) return colorAnimation[0];
    // With 5 keys and f = 0.6, scaled is 2.4, so the result lies 0.4 of the way from key 2 to key
    // 3.
    const float scaled = std::clamp(f, 0.0f, 1.0f) * static_cast<float>(colorAnimation.size() - 1);
    // The cap matters at f = 1: with 5 keys scaled is 4, i stays at 3 and the blend factor becomes
    // 1, which gives the last key without reading past the end.
    const size_t i = std::min(static_cast<size_t>(scaled), colorAnimation.size() - 2);
    return Color::Lerp(colorAnimation[i], colorAnimation[i + 1], scaled - static_cast<float>(i));
}

void ParticleEmitter::Emit(int count) {
    const Transform& t = transform();
    const Quat rotation = t.rotation();
    // Without useWorldSpace, particles are stored relative to the emitter, so neither its position
    // nor its rotation is applied here.
    const Vec3 origin = useWorldSpace ? t.position() : Vec3(0);
    for (int n = 0; n < count && static_cast<int>(particles_.size()) < maxParticles; ++n) {
        Particle p;
        // Uniform in the ellipsoid: rejection sampling in the unit cube.
        Vec3 u;
        // Points outside the unit sphere are redrawn, so the number of random draws per particle
        // varies. Stretching the sphere by `ellipsoid` afterwards keeps the distribution even.
        do {
            u = Vec3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        } while (glm::dot(u, u) > 1.0f);
        const Vec3 offset = u * ellipsoid;
        p.position = origin + (useWorldSpace ? rotation * offset : offset);
        const Vec3 rnd(Uniform(-rndVelocity.x, rndVelocity.x), Uniform(-rndVelocity.y, rndVelocity.y),
                       Uniform(-rndVelocity.z, rndVelocity.z));
        p.velocity = (useWorldSpace ? rotation * localVelocity : localVelocity) + worldVelocity + rnd;
        p.size = Uniform(minSize, maxSize);
        // The floor keeps startEnergy above zero, because Simulate divides by it.
        p.startEnergy = p.energy = std::max(1e-4f, Uniform(minEnergy, maxEnergy));
        p.color = ColorAt(0);
        particles_.push_back(p);
    }
    if (count > 0) everEmitted_ = true;
}

void ParticleEmitter::Simulate(float dt) {
    // Raising the factor to dt makes damping independent of the frame rate: 0.25 over one second
    // gives 0.25, and two half-second steps give 0.5 * 0.5, the same.
    const float damp = damping >= 1 ? 1.0f : std::pow(std::max(damping, 0.0f), dt);
    for (Particle& p : particles_) {
        p.energy -= dt;
        p.velocity = (p.velocity + force * dt) * damp;
        p.position += p.velocity * dt;
        p.color = ColorAt(1.0f - p.energy / p.startEnergy);
    }
    // The dead go before emission, so their places under maxParticles are free for this step's
    // newborns.
    std::erase_if(particles_, [](const Particle& p) { return p.energy <= 0; });

    if (emit) {
        if (oneShot) {
            if (!burstDone_) {
                burstDone_ = true;
                Emit(static_cast<int>(std::lround(Uniform(minEmission, maxEmission))));
            }
        } else {
            // The fraction of a particle is carried over between steps. At 10 per second and dt =
            // 0.016 each step adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
            emitAccumulator_ += Uniform(minEmission, maxEmission) * dt;
            const int whole = static_cast<int>(emitAccumulator_);
            emitAccumulator_ -= static_cast<float>(whole);
            Emit(whole);
        }
    } else {
        burstDone_ = false;  // a one-shot emitter bursts again when switched back on
        emitAccumulator_ = 0;
    }

    // A continuous emitter qualifies only once `emit` is off, since it would otherwise refill.
    // everEmitted_ keeps an emitter that has not started yet alive.
    if (autodestruct && everEmitted_ && particles_.empty() && (oneShot || !emit)) Destroy(&gameObject());
}

ParticleService::ParticleService(Engine& engine) {
    engine.AddSystem(SystemPhase::Particles, [this](Engine& e, float dt) {
        // Only ids that no longer resolve are dropped. A disabled emitter must stay listed, as
        // Awake is the only place here that registers it.
        std::erase_if(ids_, [&](uint64_t id) { return e.ResolveComponent(id) == nullptr; });
        // Iterating over a copy keeps the loop valid if an emitter registers while it runs.
        const std::vector<uint64_t> snapshot = ids_;
        for (uint64_t id : snapshot)
            if (auto* p = dynamic_cast<ParticleEmitter*>(e.ResolveComponent(id)); p && p->isActiveAndEnabled())
                p->Simulate(dt);
    });
}

void ParticleService::Register(const ParticleEmitter& emitter) {
    if (std::find(ids_.begin(), ids_.end(), emitter.id()) == ids_.end()) ids_.push_back(emitter.id());
}

}  // namespace ll
