/*
 * Lets the JSON field reader fill pointer members, with one FieldTraits specialization per kind of
 * pointer. Read turns a JSON value into a pointer, and Remap takes a CloneMap so that a cloned
 * component's fields can follow the clone. The component and resource versions are chosen by base
 * class, so a new subclass needs no code here.
 */
#pragma once
// Field readers for references: objects, components, transforms and resources.
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"

namespace ll {

template <>
struct FieldTraits<GameObject*> {
    static void Read(const Json& v, GameObject*& out, FieldContext& ctx) { out = ResolveObjectField(v, ctx); }
    static void Remap(GameObject*& p, const CloneMap& map) { RemapPointer(p, map); }
};

template <>
struct FieldTraits<Transform*> {
    static void Read(const Json& v, Transform*& out, FieldContext& ctx) {
        GameObject* o = ResolveObjectField(v, ctx);
        // The field resolves to an object first; a null object gives a null transform.
        out = o ? &o->transform() : nullptr;
    }
    static void Remap(Transform*& p, const CloneMap& map) { RemapPointer(p, map); }
};

template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const Json& v, T*& out, FieldContext& ctx) {
        // The lambda carries T into the untemplated resolver. The downcast relies on the resolver
        // returning only what the lambda found, or null.
        out = static_cast<T*>(
            ResolveComponentField(v, ctx, [](GameObject& o) -> Component* { return o.GetComponent<T>(); }));
    }
    static void Remap(T*& p, const CloneMap& map) { RemapPointer(p, map); }
};

template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Resource, T>>> {
    static void Read(const Json& v, T*& out, FieldContext& ctx) {
        out = static_cast<T*>(LoadResourceField(
            v, ctx, [](const std::string& path) -> Resource* { return Resources::Load<std::remove_const_t<T>>(path); }));
    }
    // A clone keeps pointing at the same resource as its original.
    static void Remap(T*&, const CloneMap&) {}
};

template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(const Json& v, Ref<T>& out, FieldContext& ctx) {
        T* p = nullptr;
        FieldTraits<T*>::Read(v, p, ctx);
        out = Ref<T>(p);
    }
    static void Remap(Ref<T>& r, const CloneMap& map) {
        T* p = r.get();
        RemapPointer(p, map);
        r = Ref<T>(p);
    }
};

}  // namespace ll
