/*
 * Derives world poses by walking the parent chain on each read, and stores only values relative to
 * the parent. The world setters therefore convert through the parent before writing, and the
 * movement helpers build on them. SetParent changes parent_ and the children_ lists together and
 * refuses a link that would form a loop.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace ll {

Mat4 Transform::localToWorldMatrix() const {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
    Mat4 local = glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation) * glm::scale(Mat4(1), localScale);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    return parent_ ? Vec3(parent_->localToWorldMatrix() * Vec4(localPosition, 1)) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as (2, 0,
    // 0).
    localPosition = parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(world, 1)) : world;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::SetRotation(Quat world) {
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

void Transform::Translate(Vec3 delta, Space space) {
    // Only the rotation is applied, so a Self delta keeps its length in world units whatever the
    // scale.
    if (space == Space::Self) delta = rotation() * delta;
    SetPosition(position() + delta);
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    const Quat q = QuatFromEuler(eulerDegrees);
    // Multiplying by q on the right turns about the object's own axes; on the left, as below,
    // about the world's.
    if (space == Space::Self) localRotation = glm::normalize(localRotation * q);
    else SetRotation(glm::normalize(q * rotation()));
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    const Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) localRotation = glm::normalize(localRotation * q);
    else SetRotation(glm::normalize(q * rotation()));
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 dir = target - position();
    // A target at the object's own position gives no direction to normalize, so the rotation is
    // kept.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH points +Z at the target, as forward() expects.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1)); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(worldToLocalMatrix() * Vec4(world, 1)); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // These are derived from parent_, so they must be read before the link changes.
    const Vec3 pos = position();
    const Quat rot = rotation();
    const Vec3 scale = lossyScale();
    const bool wasActive = owner_.activeInHierarchy();
    if (parent_) parent_->DetachChild(this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
        localScale = scale / glm::max(parentScale, Vec3(1e-12f));
    }
    if (wasActive != owner_.activeInHierarchy()) owner_.SetActive(owner_.activeSelf());
}

void Transform::DetachChild(Transform* child) { std::erase(children_, child); }

// Each step takes the first living child with a matching name and never goes back to try a later
// sibling of the same name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_.name() == part && !c->owner_.isDestroyed()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace ll
