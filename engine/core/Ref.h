#pragma once
// A weak reference to an object or component: reads as nullptr once the target has been removed
// (at the end of the frame in which it was destroyed), so it never dangles.
#include <cstdint>

namespace ll {

class GameObject;
class Component;
bool IsAliveInCurrentEngine(uint64_t id);
uint64_t IdOf(const GameObject* o);
uint64_t IdOf(const Component* c);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : ptr_(target), id_(target ? IdOf(target) : 0) {}  // NOLINT: implicit by design
    T* get() const { return ptr_ && IsAliveInCurrentEngine(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    uint64_t id() const { return id_; }

private:
    T* ptr_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace ll
