#pragma once
// Base of every behaviour attached to a GameObject.
//
// Lifecycle, all on the main thread:
//   Awake       once, when the object is first active in the hierarchy (also when the component is disabled)
//   OnEnable    each time the component becomes enabled on an active object (after Awake)
//   Start       once, at the start of the first frame in which it is enabled, before any Update
//   Update      every frame while enabled and active; LateUpdate after every Update of the frame
//   OnDisable   when it stops being enabled and active (also before OnDestroy)
//   OnDestroy   once, at the end of the frame in which it or its object was destroyed
// Contacts, pause/focus and the GUI pass are delivered to enabled components of active objects.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"

namespace ll {

class GameObject;
class Transform;
class Engine;
class Collider;
class ComponentType;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Reflection of the concrete type; supplied by LL_COMPONENT.
    virtual const ComponentType& Type() const = 0;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    uint64_t id() const { return id_; }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Calls a method registered with Describer::Method by name, after `delay` seconds of game time.
    // The target is looked up when the call is due: a destroyed component is skipped quietly.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;
    // Calls a registered method now; an unknown name logs and returns false.
    bool CallMethod(std::string_view method);

    // Runs a routine that resumes after timed waits (co_await WaitForSeconds{2}); stopped when the
    // component is destroyed or StopAllRoutines is called.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // Immediate-mode GUI pass, after LateUpdate, only where the video backend has a GUI.
    virtual void OnGUI() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneBuilder;
    GameObject* owner_ = nullptr;
    uint64_t id_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered and not yet undone by OnDisable
    bool destroyed_ = false;
};

}  // namespace ll

#include "engine/core/Reflection.h"
