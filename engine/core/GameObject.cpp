/*
 * Implements the parts of GameObject and Component that need the full Engine type. Questions about
 * place and state are answered by walking the Transform parent links on each call, so nothing
 * cached has to be refreshed when a parent or flag changes. Changes of state set the local flag
 * first and then notify the engine, while delayed calls and routines are passed on to the engine
 * with the component as their target.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace ll {

GameObject::GameObject(Engine& engine, uint64_t id, std::string name)
    : engine_(engine), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

// Names are gathered from this object up to its root, then joined in reverse: C under B under A
// gives "A/B/C".
std::string GameObject::Path() const {
    std::vector<const std::string*> names;
    for (const Transform* t = &transform_; t; t = t->parent()) names.push_back(&t->gameObject().name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().active_) return false;
    return true;
}

// Sets only this object's own flag; under an inactive parent it still counts as inactive. The
// engine is notified even when the value is unchanged, unlike in SetEnabled.
void GameObject::SetActive(bool active) {
    active_ = active;
    engine_.OnActivationChanged(*this);
}

bool GameObject::isPersistent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (t->gameObject().persistent_) return true;
    return false;
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) {
        Debug::LogError("cannot add component '" + type.name + "' to '" + name_ + "': the type is abstract");
        return nullptr;
    }
    std::unique_ptr<Component> c = type.create();
    // Taken before the move, which leaves c null. The engine receives ownership; the caller gets a
    // plain pointer.
    Component* raw = c.get();
    engine_.AttachComponent(*this, std::move(c));
    return raw;
}

// Matches the exact type name, so asking for a base type's name does not find a derived component.
Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && c->Type().name == typeName) return c.get();
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return Engine::Current().Find(nameOrPath); }
GameObject* GameObject::Create(std::string name) { return Engine::Current().CreateObject(std::move(name)); }

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    owner_->engine().OnActivationChanged(*owner_);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::Invoke(std::string_view method, float delay) { engine().Invoke(*this, method, delay); }
void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    engine().Invoke(*this, method, delay, rate);
}
void Component::CancelInvoke() { engine().CancelInvoke(*this); }
void Component::CancelInvoke(std::string_view method) { engine().CancelInvoke(*this, method); }
bool Component::IsInvoking(std::string_view method) const { return engine().IsInvoking(*this, method); }
bool Component::IsInvoking() const { return engine().IsInvoking(*this); }

bool Component::CallMethod(std::string_view method) {
    const MethodInfo* m = Type().FindMethod(method);
    if (!m) {
        Debug::LogWarning("'" + std::string(method) + "' is not a method of " + Type().name + " on '" + name() + "'");
        return false;
    }
    m->call(*this);
    return true;
}

void Component::StartRoutine(Routine routine) { engine().StartRoutine(*this, std::move(routine)); }
void Component::StopAllRoutines() { engine().StopRoutines(*this); }

// Null maps to 0, which no live object has because the engine's ids start at 1.
uint64_t IdOf(const GameObject* o) { return o ? o->id() : 0; }
uint64_t IdOf(const Component* c) { return c ? c->id() : 0; }
// Ids are counted per engine, so the answer is meaningful only for ids from the current one;
// without an engine it is false.
bool IsAliveInCurrentEngine(uint64_t id) {
    Engine* e = Engine::CurrentOrNull();
    return e && e->IsAlive(id);
}

}  // namespace ll
