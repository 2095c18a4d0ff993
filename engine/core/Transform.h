#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
// World values are derived from the parent chain on read; nothing is cached, so a moved parent
// is seen at once by every child.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace ll {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition = Vec3(0);
    Quat localRotation = Quat(1, 0, 0, 0);
    Vec3 localScale = Vec3(1);

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    // Product of the scales up the chain (ignores rotation skew, like a lossy scale).
    Vec3 lossyScale() const;

    // Degrees, each in [0, 360); applied Z, then X, then Y.
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation = QuatFromEuler(degrees); }
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    enum class Space { Self, World };
    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3(0, 1, 0));

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // Finds a descendant by a "Child/Grandchild" path of names; nullptr when there is none.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class Engine;
    void DetachChild(Transform* child);

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace ll
