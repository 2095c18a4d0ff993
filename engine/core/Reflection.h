#pragma once
// One table per component type: its scene-settable fields and its methods callable by name.
// Scene loading, prefab instancing, cloning and Invoke("Method", t) all read the same table.
//
//   class Spinner : public ll::Component {
//   public:
//       LL_COMPONENT(Spinner)
//       float speed = 90;
//       ll::GameObject* target = nullptr;
//       void Flip();
//       static void Describe(ll::Describer<Spinner>& d) {
//           d.Field("speed", &Spinner::speed);
//           d.Field("target", &Spinner::target);
//           d.Method("Flip", &Spinner::Flip);
//       }
//   };
//
// A type is registered by name the first time ll::TypeOf<T>() runs; each library's
// RegisterXxxComponents() function calls ll::RegisterComponent<T>() for its types so that scene
// files can name them.
//
// Only the JSON declarations come in here (the full JSON header costs seconds per file): the field
// readers are defined in Reflection.cpp and FieldTypes.h, and a component never touches JSON.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace ll {

class Component;
class GameObject;
class Transform;
class Engine;
class Resource;
using Json = nlohmann::json;

// A broken scene, prefab or asset file: names the file and the field.
class AssetError : public std::runtime_error {
public:
    AssetError(std::string file, std::string field, const std::string& what)
        : std::runtime_error(file + (field.empty() ? "" : ": field '" + field + "'") + ": " + what),
          file_(std::move(file)),
          field_(std::move(field)) {}
    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }

private:
    std::string file_;
    std::string field_;
};

// Scene, prefab, material and animation files nest at most this deep. Deeper documents are refused
// while they are parsed, before anything walks them recursively (copying, building, destroying).
constexpr int kMaxAssetJsonDepth = 100;

// Parses an asset file's JSON; throws AssetError naming `file` when it is not JSON or nests deeper
// than kMaxAssetJsonDepth.
Json ParseAssetJson(const std::string& text, const std::string& file);

// What a field reader needs besides the JSON value: where the value came from (for errors), how to
// find objects named by path, and how to load resources.
struct FieldContext {
    Engine* engine = nullptr;
    std::string file;
    std::string field;  // dotted path of the field being read, for error messages
    std::function<GameObject*(std::string_view path)> findObject;

    [[noreturn]] void Fail(const std::string& what) const { throw AssetError(file, field, what); }
};

// A number for a float field: refused (naming the field) when it does not fit in a float.
float ReadFloatValue(const Json& v, FieldContext& ctx);

// Maps originals to copies while a hierarchy is cloned, so references inside it follow the copy.
using CloneMap = std::unordered_map<const void*, void*>;

template <class F, class Enable = void>
struct FieldTraits;  // Read(const Json&, F&, FieldContext&); Remap(F&, const CloneMap&)

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, FieldContext&)> read;
    std::function<void(Component& dst, const Component& src, const CloneMap&)> copy;
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

class ComponentType {
public:
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
};

class ComponentRegistry {
public:
    static void Add(const ComponentType& type);
    static const ComponentType* Find(std::string_view name);
    static std::vector<std::string> Names();
};

template <class T>
class Describer {
public:
    explicit Describer(ComponentType& type) : type_(type) {}

    template <class F, class Owner>
        requires std::is_base_of_v<Owner, T>
    void Field(const char* name, F Owner::*member) {
        type_.fields.push_back(FieldInfo{name,
                                         [member](Component& c, const Json& value, FieldContext& ctx) {
                                             FieldTraits<F>::Read(value, static_cast<T&>(c).*member, ctx);
                                         },
                                         [member](Component& dst, const Component& src, const CloneMap& map) {
                                             F& out = static_cast<T&>(dst).*member;
                                             out = static_cast<const T&>(src).*member;
                                             FieldTraits<F>::Remap(out, map);
                                         }});
    }

    template <class Owner>
        requires std::is_base_of_v<Owner, T>
    void Method(const char* name, void (Owner::*method)()) {
        type_.methods.push_back(MethodInfo{name, [method](Component& c) { (static_cast<T&>(c).*method)(); }});
    }

    // Takes over the fields and methods of a component base class.
    template <class Base>
        requires std::is_base_of_v<Base, T>
    void Inherit();

private:
    ComponentType& type_;
};

namespace detail {
template <class T>
ComponentType BuildType(std::string_view name) {
    ComponentType type;
    type.name = std::string(name);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        type.create = [] { return std::unique_ptr<Component>(new T()); };
    Describer<T> d(type);
    if constexpr (requires { T::Describe(d); }) T::Describe(d);
    return type;
}
}  // namespace detail

template <class T>
const ComponentType& TypeOf() {
    static const ComponentType& type = []() -> const ComponentType& {
        static ComponentType built = detail::BuildType<T>(T::kTypeName);
        ComponentRegistry::Add(built);
        return built;
    }();
    return type;
}

template <class T>
void RegisterComponent() {
    (void)TypeOf<T>();
}

template <class T>
template <class Base>
    requires std::is_base_of_v<Base, T>
void Describer<T>::Inherit() {
    const ComponentType& base = TypeOf<Base>();
    for (const FieldInfo& f : base.fields) type_.fields.push_back(f);
    for (const MethodInfo& m : base.methods) type_.methods.push_back(m);
}

// Inside a component class: names the type and ties it to its reflection table.
#define LL_COMPONENT(Type_)                               \
    static constexpr std::string_view kTypeName = #Type_; \
    const ::ll::ComponentType& Type() const override { return ::ll::TypeOf<Type_>(); }

// ---- field readers -------------------------------------------------------------------------
// Each reads one JSON value into a field, or fails through ctx naming what was expected.

namespace detail {
// The element count of an array value (fails when `v` is not an array), and one element.
size_t ArraySize(const Json& v, FieldContext& ctx);
const Json& ArrayItem(const Json& v, size_t i);
}  // namespace detail

// Numbers and bools; defined in Reflection.cpp for every arithmetic type.
template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_arithmetic_v<F>>> {
    static void Read(const Json& v, F& out, FieldContext& ctx);
    static void Remap(F&, const CloneMap&) {}
};

// Enums are written as their integer value.
template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_enum_v<F>>> {
    static void Read(const Json& v, F& out, FieldContext& ctx) {
        std::underlying_type_t<F> n{};
        FieldTraits<std::underlying_type_t<F>>::Read(v, n, ctx);
        out = static_cast<F>(n);
    }
    static void Remap(F&, const CloneMap&) {}
};

// Strings and the value types of Math.h. Rotations are written as Euler degrees; colours as
// [r, g, b] or [r, g, b, a] with components 0..1; rectangles as [x, y, width, height].
#define LL_VALUE_FIELD(Type_)                                           \
    template <>                                                         \
    struct FieldTraits<Type_> {                                         \
        static void Read(const Json& v, Type_& out, FieldContext& ctx); \
        static void Remap(Type_&, const CloneMap&) {}                   \
    };
LL_VALUE_FIELD(std::string)
LL_VALUE_FIELD(Vec2)
LL_VALUE_FIELD(Vec3)
LL_VALUE_FIELD(Vec4)
LL_VALUE_FIELD(Quat)
LL_VALUE_FIELD(Color)
LL_VALUE_FIELD(Rect)
#undef LL_VALUE_FIELD

template <class E>
struct FieldTraits<std::vector<E>> {
    static void Read(const Json& v, std::vector<E>& out, FieldContext& ctx) {
        const size_t n = detail::ArraySize(v, ctx);
        std::vector<E> result(n);
        const std::string base = ctx.field;
        for (size_t i = 0; i < n; ++i) {
            ctx.field = base + "[" + std::to_string(i) + "]";
            if constexpr (std::is_same_v<E, bool>) {
                bool b = false;
                FieldTraits<bool>::Read(detail::ArrayItem(v, i), b, ctx);
                result[i] = b;
            } else {
                FieldTraits<E>::Read(detail::ArrayItem(v, i), result[i], ctx);
            }
        }
        ctx.field = base;
        out = std::move(result);
    }
    static void Remap(std::vector<E>& items, const CloneMap& map) {
        if constexpr (!std::is_same_v<E, bool>)
            for (auto& item : items) FieldTraits<E>::Remap(item, map);
    }
};

// Object references: a path of names in the scene or prefab ("Panel/Button"), or null.
// Component references: the same path (the first component of the type on that object), or
// {"object": path, "component": "TypeName"}. Resource references: an asset path.
GameObject* ResolveObjectField(const Json& v, FieldContext& ctx);
Component* ResolveComponentField(const Json& v, FieldContext& ctx, const std::function<Component*(GameObject&)>& pick);
Resource* LoadResourceField(const Json& v, FieldContext& ctx, const std::function<Resource*(const std::string&)>& load);

template <class T>
void RemapPointer(T*& p, const CloneMap& map) {
    if (!p) return;
    auto it = map.find(static_cast<const void*>(p));
    if (it != map.end()) p = static_cast<T*>(it->second);
}

}  // namespace ll
