/*
 * Finds overlapping collider pairs and turns the difference from the previous pass into Enter,
 * Stay and Exit calls. Colliders register by id when enabled; Run takes the world boxes of the
 * live ones, tests the pairs that include a trigger, and compares the result with contacts_.
 * Deliver then calls the handlers on both objects. Handlers may remove colliders, so ids are kept
 * and resolved again before each delivery. RunTriggerPass counts as a full pass: a pair it reports
 * as entered is reported as Stay by the next one.
 */
#include "engine/core/physics/Collider.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/tween/CoreSystems.h"

namespace ll {

void Collider::Describe(Describer<Collider>& d) { d.Field("isTrigger", &Collider::isTrigger); }

void Collider::OnEnable() {
    InstallCoreSystems(engine());
    engine().Service<physics::TriggerService>().Register(*this);
}

void BoxCollider::Describe(Describer<BoxCollider>& d) {
    d.Inherit<Collider>();
    d.Field("center", &BoxCollider::center);
    d.Field("size", &BoxCollider::size);
}

physics::Obb BoxCollider::WorldBox() const { return physics::MakeObb(transform().localToWorldMatrix(), center, size); }

namespace physics {

TriggerService::TriggerService(Engine& engine) {
    engine.AddSystem(SystemPhase::Triggers, [this](Engine& e, float) { Run(e); });
}

// Ids must be unique, because OnEnable can run many times for one collider and a trigger listed
// twice would be paired with itself.
void TriggerService::Register(const Collider& collider) {
    if (std::find(ids_.begin(), ids_.end(), collider.id()) == ids_.end()) ids_.push_back(collider.id());
}

namespace {

// Gives nullptr for an id that no longer resolves, is not a collider, or belongs to one that is
// disabled or on an inactive object.
Collider* Live(Engine& engine, uint64_t id) {
    auto* c = dynamic_cast<Collider*>(engine.ResolveComponent(id));
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

enum class Contact { Enter, Stay, Exit };

// Tells every enabled component of `self`'s object about `other`. The list is copied first: a
// handler may add or destroy components.
void Deliver(Engine& engine, Collider& self, Collider& other, Contact kind) {
    std::vector<Component*> targets;
    for (const auto& c : self.gameObject().components()) targets.push_back(c.get());
    // The ids are read up front because a handler may destroy either collider, after which the
    // references can't be used to ask for them.
    const uint64_t selfId = self.id(), otherId = other.id();
    for (Component* c : targets) {
        if (!Live(engine, selfId) || !Live(engine, otherId)) return;  // a handler removed the pair
        if (!engine.ResolveComponent(c->id()) || !c->isActiveAndEnabled()) continue;
        // A handler that throws a standard exception is logged, and the remaining components still
        // get their call.
        try {
            switch (kind) {
                case Contact::Enter: c->OnTriggerEnter(other); break;
                case Contact::Stay: c->OnTriggerStay(other); break;
                case Contact::Exit: c->OnTriggerExit(other); break;
            }
        } catch (const std::exception& e) {
            Debug::LogError(std::string("trigger handler of ") + c->gameObject().name() + " failed: " + e.what());
        }
    }
}

}  // namespace

void TriggerService::Run(Engine& engine) {
    // Forget colliders that are gone for good; disabled ones stay registered (they may come back,
    // and OnEnable registers again only when they were dropped).
    std::erase_if(ids_, [&](uint64_t id) { return dynamic_cast<Collider*>(engine.ResolveComponent(id)) == nullptr; });

    struct Entry {
        uint64_t id;
        Obb box;
        bool trigger;
    };
    // All boxes are taken before any handler runs, so an object moved by a handler affects
    // overlaps only from the next pass on.
    std::vector<Entry> live;
    live.reserve(ids_.size());
    for (uint64_t id : ids_)
        if (Collider* c = Live(engine, id)) live.push_back({id, c->WorldBox(), c->isTrigger});

    std::set<std::pair<uint64_t, uint64_t>> now;
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            if (!live[i].trigger && !live[j].trigger) continue;
            if (!Overlaps(live[i].box, live[j].box)) continue;
            // Ordering the ids makes (7, 3) and (3, 7) the same key, so a pair is recognised in
            // the next pass whatever the registration order.
            now.insert(std::minmax(live[i].id, live[j].id));
        }

    // contacts_ is updated before delivery, so a pass started from inside a handler compares with
    // the current pairs. If the previous pairs were (1,2) and (1,3) and now are (1,2) and (2,3),
    // then (1,2) gets Stay, (2,3) Enter and (1,3) Exit.
    const auto previous = std::exchange(contacts_, now);
    for (const auto& pair : now) {
        const Contact kind = previous.count(pair) ? Contact::Stay : Contact::Enter;
        Collider* a = Live(engine, pair.first);
        Collider* b = Live(engine, pair.second);
        if (a && b) Deliver(engine, *a, *b, kind);
        // Looked up again because the first delivery may have removed either collider; in that
        // case the second object hears nothing.
        a = Live(engine, pair.first);
        b = Live(engine, pair.second);
        if (a && b) Deliver(engine, *b, *a, kind);
    }
    for (const auto& pair : previous) {
        if (now.count(pair)) continue;
        Collider* a = Live(engine, pair.first);
        Collider* b = Live(engine, pair.second);
        if (a && b) Deliver(engine, *a, *b, Contact::Exit);
        a = Live(engine, pair.first);
        b = Live(engine, pair.second);
        if (a && b) Deliver(engine, *b, *a, Contact::Exit);
    }
}

void RunTriggerPass(Engine& engine) {
    InstallCoreSystems(engine);
    engine.Service<TriggerService>().Run(engine);
}

}  // namespace physics
}  // namespace ll
