/*
 * Keeps the process-wide table of component types and turns JSON values into typed component
 * fields. TypeOf<T>() builds a type's table once and hands it to Add; Find then returns it by
 * name, and the read function of a field found there goes through the FieldTraits readers, most of
 * which are defined here. Those readers check a value's JSON kind and range before they assign it,
 * and report a mismatch through ctx.Fail, which throws. One mutex guards the registry; the readers
 * hold no state of their own.
 */
#include "engine/core/Reflection.h"

#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace ll {

namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, const ComponentType*, std::less<>> types;
};
// A function-local static is built on first use, so types can register during static
// initialisation whatever order the source files are initialised in.
Registry& TheRegistry() {
    static Registry r;
    return r;
}
}  // namespace

// The first match wins. Inherit appends copies of the base's entries, so if a type and its base
// share a field name, the order of the Field and Inherit calls in Describe decides which is found.
const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view method) const {
    for (const auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

void ComponentRegistry::Add(const ComponentType& type) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // Stores the address, not a copy, so the type must outlive its use through the registry;
    // TypeOf passes a function-local static. A second type with the same name replaces the first.
    r.types[type.name] = &type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.types.find(name);
    return it == r.types.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (const auto& [name, type] : r.types) out.push_back(name);
    return out;
}

// ---- field readers -------------------------------------------------------------------------

namespace detail {
size_t ArraySize(const Json& v, FieldContext& ctx) {
    // Fail throws, so only arrays reach size(); an object would otherwise report its member count
    // and a plain number 1.
    if (!v.is_array()) ctx.Fail(std::string("expected an array, got ") + v.type_name());
    return v.size();
}
const Json& ArrayItem(const Json& v, size_t i) { return v[i]; }
}  // namespace detail

Json ParseAssetJson(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text, [&file](int depth, Json::parse_event_t event, Json&) {
            // A start event carries the number of containers already open: the outermost has depth
            // 0, the 100th has 99 and passes, the 101st has 100 and is refused. The AssetError is
            // not a parse_error, so it passes the handler below unchanged.
            if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
                depth >= kMaxAssetJsonDepth)
                throw AssetError(file, "",
                                 "nested deeper than " + std::to_string(kMaxAssetJsonDepth) + " arrays and objects");
            return true;
        });
    } catch (const Json::parse_error& e) {
        throw AssetError(file, "", std::string("not valid JSON: ") + e.what());
    }
}

namespace {
// A number as the field's type, or a failure naming the field when it lies outside that type.
template <class F>
F ReadNumber(const Json& v, FieldContext& ctx) {
    if constexpr (std::is_integral_v<F>) {
        if (!v.is_number_integer()) ctx.Fail(std::string("expected an integer, got ") + v.type_name());
        using Limits = std::numeric_limits<F>;
        bool fits;
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // is compared in its own domain before narrowing. For an unsigned char, 300 fails here
        // against 255, while -1 takes the other branch and fails n >= 0.
        if (v.is_number_unsigned()) {
            fits = v.get<uint64_t>() <= static_cast<uint64_t>(Limits::max());
        } else {
            const int64_t n = v.get<int64_t>();
            fits = Limits::is_signed
                       ? n >= static_cast<int64_t>(Limits::min()) && n <= static_cast<int64_t>(Limits::max())
                       : n >= 0 && static_cast<uint64_t>(n) <= static_cast<uint64_t>(Limits::max());
        }
        if (!fits) ctx.Fail(v.dump() + " is out of range for this field");
        return v.get<F>();
    } else {
        if (!v.is_number()) ctx.Fail(std::string("expected a number, got ") + v.type_name());
        const double d = v.get<double>();
        // Tested while still a double: 1e39 is finite here but above the float maximum of about
        // 3.4e38, and casting it to float would be undefined.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max()))
            ctx.Fail(v.dump() + " is out of range for this field");
        return static_cast<F>(d);
    }
}

template <size_t N>
std::array<float, N> ReadFloats(const Json& v, FieldContext& ctx) {
    if (!v.is_array() || v.size() != N) ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) {
        if (!v[i].is_number()) ctx.Fail("expected a number at index " + std::to_string(i));
        out[i] = ReadFloatValue(v[i], ctx);
    }
    return out;
}
}  // namespace

float ReadFloatValue(const Json& v, FieldContext& ctx) { return ReadNumber<float>(v, ctx); }

template <class F>
void FieldTraits<F, std::enable_if_t<std::is_arithmetic_v<F>>>::Read(const Json& v, F& out, FieldContext& ctx) {
    if constexpr (std::is_same_v<F, bool>) {
        // Integers are accepted too, non-zero meaning true, so 2 reads as true; 1.0 is a
        // floating-point value and is refused.
        if (v.is_boolean()) out = v.get<bool>();
        else if (v.is_number_integer()) out = v != 0;
        else ctx.Fail(std::string("expected true or false, got ") + v.type_name());
    } else {
        out = ReadNumber<F>(v, ctx);
    }
}
// The header declares Read without a body to keep the JSON header out, so a number type used by a
// field must be instantiated here or the program fails to link.
template struct FieldTraits<bool>;
template struct FieldTraits<char>;
template struct FieldTraits<signed char>;
template struct FieldTraits<unsigned char>;
template struct FieldTraits<short>;
template struct FieldTraits<unsigned short>;
template struct FieldTraits<int>;
template struct FieldTraits<unsigned int>;
template struct FieldTraits<long>;
template struct FieldTraits<unsigned long>;
template struct FieldTraits<long long>;
template struct FieldTraits<unsigned long long>;
template struct FieldTraits<float>;
template struct FieldTraits<double>;
template struct FieldTraits<long double>;

void FieldTraits<std::string>::Read(const Json& v, std::string& out, FieldContext& ctx) {
    if (!v.is_string()) ctx.Fail(std::string("expected a string, got ") + v.type_name());
    out = v.get<std::string>();
}
void FieldTraits<Vec2>::Read(const Json& v, Vec2& out, FieldContext& ctx) {
    const auto a = ReadFloats<2>(v, ctx);
    out = {a[0], a[1]};
}
void FieldTraits<Vec3>::Read(const Json& v, Vec3& out, FieldContext& ctx) {
    const auto a = ReadFloats<3>(v, ctx);
    out = {a[0], a[1], a[2]};
}
void FieldTraits<Vec4>::Read(const Json& v, Vec4& out, FieldContext& ctx) {
    const auto a = ReadFloats<4>(v, ctx);
    out = {a[0], a[1], a[2], a[3]};
}
void FieldTraits<Quat>::Read(const Json& v, Quat& out, FieldContext& ctx) {
    // Three Euler angles, not four quaternion components; a four-element array fails in
    // ReadFloats.
    const auto a = ReadFloats<3>(v, ctx);
    out = QuatFromEuler({a[0], a[1], a[2]});
}
void FieldTraits<Color>::Read(const Json& v, Color& out, FieldContext& ctx) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) ctx.Fail("expected a colour [r, g, b] or [r, g, b, a]");
    for (const auto& c : v)
        if (!c.is_number()) ctx.Fail("expected numbers in the colour");
    // The size test also guards v[3], which a three-element array does not have; [1, 0, 0] gets
    // alpha 1.
    out = Color(ReadFloatValue(v[0], ctx), ReadFloatValue(v[1], ctx), ReadFloatValue(v[2], ctx),
                v.size() == 4 ? ReadFloatValue(v[3], ctx) : 1.0f);
}
void FieldTraits<Rect>::Read(const Json& v, Rect& out, FieldContext& ctx) {
    const auto a = ReadFloats<4>(v, ctx);
    out = {a[0], a[1], a[2], a[3]};
}

GameObject* ResolveObjectField(const Json& v, FieldContext& ctx) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) ctx.Fail(std::string("expected an object path or null, got ") + v.type_name());
    const std::string path = v.get<std::string>();
    // findObject may be unset, and calling an empty std::function would throw an error without
    // file or field. Treating it as not found keeps the AssetError.
    GameObject* o = ctx.findObject ? ctx.findObject(path) : nullptr;
    if (!o) ctx.Fail("no object at path '" + path + "'");
    return o;
}

Component* ResolveComponentField(const Json& v, FieldContext& ctx, const std::function<Component*(GameObject&)>& pick) {
    if (v.is_null()) return nullptr;
    if (v.is_object()) {
        // The const operator[] needs the key to exist, so contains comes first. Requiring a string
        // rules out null, so ResolveObjectField returns an object or throws and o needs no null
        // test.
        if (!v.contains("object") || !v["object"].is_string()) ctx.Fail("a component reference needs \"object\": path");
        GameObject* o = ResolveObjectField(v["object"], ctx);
        Component* c = nullptr;
        if (v.contains("component")) {
            if (!v["component"].is_string()) ctx.Fail("\"component\" must be a type name");
            c = o->GetComponent(v["component"].get<std::string>());
            if (c && !pick(*o)) c = nullptr;  // named type is not the field's type
        } else {
            c = pick(*o);
        }
        if (!c) ctx.Fail("object '" + v["object"].get<std::string>() + "' has no component of the field's type");
        return c;
    }
    // Null and the object form have already returned, so this yields an object or throws.
    GameObject* o = ResolveObjectField(v, ctx);
    Component* c = pick(*o);
    if (!c) ctx.Fail("object '" + v.get<std::string>() + "' has no component of the field's type");
    return c;
}

Resource* LoadResourceField(const Json& v, FieldContext& ctx, const std::function<Resource*(const std::string&)>& load) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) ctx.Fail(std::string("expected an asset path or null, got ") + v.type_name());
    // A missing resource is tolerated: the field reads as none.
    return load(v.get<std::string>());
}

}  // namespace ll
