#pragma once
// A named object in the world: a Transform and a list of components it owns.
// Created only through the Engine (Engine::CreateObject, scene and prefab loading, Instantiate).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace ll {

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // "Root/Child/This".
    std::string Path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return engine_; }
    uint64_t id() const { return id_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Delivers OnEnable/OnDisable (and a first Awake) to the components whose state changes.
    void SetActive(bool active);

    // Marked by Destroy; the object is removed at the end of the frame.
    bool isDestroyed() const { return destroyed_; }
    // Survives scene loads (DontDestroyOnLoad); children follow their root.
    bool isPersistent() const;

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeOf<T>()));
    }
    Component* AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().template GetComponent<T>()) return c;
        return nullptr;
    }
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The active object with this name (or "A/B" path) in the current engine; nullptr when none.
    static GameObject* Find(std::string_view nameOrPath);
    // Creates an empty object in the current engine's scene.
    static GameObject* Create(std::string name);

private:
    friend class Engine;
    friend class SceneBuilder;
    GameObject(Engine& engine, uint64_t id, std::string name);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().template CollectInChildren<T>(out, includeInactive);
    }

    Engine& engine_;
    uint64_t id_;
    std::string name_;
    std::string tag_;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool staged_ = false;  // built by a loader, not yet live (no lifecycle calls)
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace ll
