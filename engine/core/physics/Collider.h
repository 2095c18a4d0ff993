#pragma once
// Trigger colliders. Each frame (Triggers phase) the engine's trigger pass finds the pairs of enabled
// colliders on active objects that overlap, at least one of them a trigger, and calls
// OnTriggerEnter on the components of both objects once when a pair starts to overlap,
// OnTriggerStay every later frame while it does, and OnTriggerExit when it stops. A collider that
// is disabled, destroyed or deactivated leaves its pairs without an Exit.
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/physics/Obb.h"

namespace ll {

class Collider : public Component {
public:
    LL_COMPONENT(Collider)
    bool isTrigger = false;

    // The collider's box in world space.
    virtual physics::Obb WorldBox() const = 0;

    void OnEnable() override;
    static void Describe(Describer<Collider>& d);
};

class BoxCollider : public Collider {
public:
    LL_COMPONENT(BoxCollider)
    Vec3 center{0};  // in the object's own space
    Vec3 size{1};

    physics::Obb WorldBox() const override;
    static void Describe(Describer<BoxCollider>& d);
};

namespace physics {

// Colliders of one engine, by id, and the pairs that overlapped in the last pass.
class TriggerService {
public:
    explicit TriggerService(Engine& engine);
    void Register(const Collider& collider);
    // One pass: finds overlaps and delivers Enter/Stay/Exit.
    void Run(Engine& engine);
    size_t colliderCount() const { return ids_.size(); }
    size_t contactCount() const { return contacts_.size(); }

private:
    std::vector<uint64_t> ids_;
    std::set<std::pair<uint64_t, uint64_t>> contacts_;  // collider ids, smaller first
};

// Runs the trigger pass of `engine` now. The engine runs it every frame by itself once a collider
// exists; tests and tools may call it directly.
void RunTriggerPass(Engine& engine);

}  // namespace physics
}  // namespace ll
