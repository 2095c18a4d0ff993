#include "sdk/bridge/json/JsonValue.h"

#include <algorithm>

#include "sdk/bridge/json/Json.h"
#include "sdk/bridge/json/detail/JsonText.h"

namespace vantor {

void JsonValue::ThrowKind(const char* wanted) {
    throw JsonTypeError(std::string("Specified cast is not valid: value is not ") + wanted);
}

JsonValue::JsonValue(JsonArray a)
    : JsonValue(std::allocate_shared<JsonArray>(json_detail::ContainerAllocator<JsonArray>(), std::move(a))) {}
JsonValue::JsonValue(JsonObject o)
    : JsonValue(std::allocate_shared<JsonObject>(json_detail::ContainerAllocator<JsonObject>(), std::move(o))) {}
JsonValue::JsonValue(JsonMap m) : JsonValue(std::make_shared<JsonMap>(std::move(m))) {}
// A null handle leaves the default null value. A value of kind Array therefore holds a non-null
// pointer, which AsArray() relies on when it dereferences without a check; the three constructors
// below keep the same rule for their kinds.
JsonValue::JsonValue(std::shared_ptr<JsonArray> a) noexcept {
    if (!a) return;
    new (&a_) std::shared_ptr<JsonArray>(std::move(a));
    kind_ = Kind::Array;
}
JsonValue::JsonValue(std::shared_ptr<JsonObject> o) noexcept {
    if (!o) return;
    new (&o_) std::shared_ptr<JsonObject>(std::move(o));
    kind_ = Kind::Object;
}
JsonValue::JsonValue(std::shared_ptr<JsonMap> m) noexcept {
    if (!m) return;
    new (&m_) std::shared_ptr<JsonMap>(std::move(m));
    kind_ = Kind::Map;
}
JsonValue::JsonValue(std::shared_ptr<const JsonOpaque> o) noexcept {
    if (!o) return;
    new (&x_) std::shared_ptr<const JsonOpaque>(std::move(o));
    kind_ = Kind::Opaque;
}

// Strings are duplicated, while containers and opaque values gain one more owner of the same
// object, so a change made to a list through one copy is seen through the other.
JsonValue::JsonValue(const JsonValue& other) : kind_(other.kind_) {
    switch (kind_) {
        case Kind::String: new (&s_) JsonString(other.s_); break;
        case Kind::Array: new (&a_) std::shared_ptr<JsonArray>(other.a_); break;
        case Kind::Object: new (&o_) std::shared_ptr<JsonObject>(other.o_); break;
        case Kind::Map: new (&m_) std::shared_ptr<JsonMap>(other.m_); break;
        case Kind::Opaque: new (&x_) std::shared_ptr<const JsonOpaque>(other.x_); break;
        // u_ spans all eight bytes of the scalar storage, so this one assignment carries whichever
        // scalar is active.
        default: u_ = other.u_; break;
    }
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
    // Copy first: `other` may live inside the container this value is about to release.
    JsonValue copy(other);
    return *this = std::move(copy);
}

JsonValue& JsonValue::MoveAssignOwning(JsonValue& other) noexcept {
    // Without this check, the move into `old` would empty `other` as well and the value would be
    // lost.
    if (this == &other) return *this;
    // `other` may live inside the container this value holds: take it out before releasing ours.
    JsonValue old(std::move(*this));
    // Moving into `old` left this value null with no live string or handle, so the new one can be
    // constructed in the union directly. `old` is released on return, after `other` has been
    // emptied.
    kind_ = other.kind_;
    if (kind_ < Kind::String) u_ = other.u_;
    else MoveFrom(other);
    other.kind_ = Kind::Null;
    return *this;
}

void JsonValue::Destroy() noexcept {
    switch (kind_) {
        case Kind::String: s_.~JsonString(); break;
        case Kind::Array:
        case Kind::Object:
        case Kind::Map: ReleaseContainer(); break;
        case Kind::Opaque: x_.~shared_ptr(); break;
        default: break;
    }
    kind_ = Kind::Null;
}

namespace {
// How many container destructions are active on this thread. Shallow values are destroyed by plain
// recursion (the fast path); past kRecursiveDepth the rest of the value is taken apart iteratively.
thread_local int tDestroyDepth = 0;
// For a list nested 1000 deep with single owners, the outer 128 levels see depths 0 to 127 and
// recurse; the next one sees 128 and has the remaining levels flattened by ReleaseDeep().
constexpr int kRecursiveDepth = 128;
}  // namespace

void JsonValue::ReleaseContainer() noexcept {
    // Everything freed inside reaches its arena at once (one atomic update, not one per piece). A
    // nested container is freed inside the outermost one's batch and needs none of its own.
    if (tDestroyDepth == 0) {
        json_detail::FreeBatch batch;
        ReleaseNested();
        return;
    }
    ReleaseNested();
}

void JsonValue::ReleaseNested() noexcept {
    if (tDestroyDepth >= kRecursiveDepth) ReleaseDeep();
    ++tDestroyDepth;
    switch (kind_) {
        case Kind::Array: a_.~shared_ptr(); break;
        case Kind::Object: o_.~shared_ptr(); break;
        case Kind::Map: m_.~shared_ptr(); break;
        default: break;
    }
    --tDestroyDepth;
    kind_ = Kind::Null;
}

template <class Fn>
void JsonValue::ForEachChild(JsonValue& container, Fn&& fn) {
    switch (container.kind_) {
        case Kind::Array:
            for (auto& v : *container.a_) fn(v);
            break;
        case Kind::Object:
            for (auto& m : *container.o_) fn(m.second);
            break;
        case Kind::Map:
            for (auto& e : *container.m_) {
                // Keys are visited too, because a JsonMap key can itself be a deeply nested
                // container.
                fn(e.first);
                fn(e.second);
            }
            break;
        default: break;
    }
}

namespace {
bool SoleOwner(const JsonValue& v) {
    switch (v.kind()) {
        case JsonValue::Kind::Array: return v.ArrayPtr().use_count() == 1;
        case JsonValue::Kind::Object: return v.ObjectPtr().use_count() == 1;
        case JsonValue::Kind::Map: return v.MapPtr().use_count() == 1;
        default: return false;
    }
}
}  // namespace

// Containers nested in a uniquely owned container are moved onto an explicit stack before their
// parent is freed, so a value nested a million levels deep is destroyed without deep recursion.
// What is left in each container when it is freed holds no uniquely owned container any more.
void JsonValue::ReleaseDeep() noexcept {
    // Other owners still see the children, so a shared container must not be emptied; dropping
    // this handle merely lowers its count.
    if (!SoleOwner(*this)) return;
    try {
        std::vector<JsonValue> stack;
        auto steal = [&](JsonValue& child) {
            if (SoleOwner(child)) stack.push_back(std::move(child));
        };
        ForEachChild(*this, steal);
        while (!stack.empty()) {
            // Taken off the stack before its children are visited: steal() pushes to the same
            // vector, and growth would invalidate a reference to its last element.
            JsonValue top = std::move(stack.back());
            stack.pop_back();
            ForEachChild(top, steal);
            // `top` is freed here, past the recursion bound, with nothing nested left to recurse into.
        }
    } catch (...) {
        // Out of memory for the stack: what is left is freed by ordinary destruction.
    }
}

const std::shared_ptr<const JsonOpaque>& JsonValue::AsOpaque() const {
    if (kind_ == Kind::Opaque) return x_;
    ThrowKind("an object");
}

std::string JsonValue::Text() const {
    std::string out;
    switch (kind()) {
        case Kind::Null: break;
        case Kind::String: out = AsString(); break;
        case Kind::Bool: out = AsBool() ? "true" : "false"; break;
        case Kind::Int: json_detail::AppendInt(out, AsInt()); break;
        case Kind::UInt: json_detail::AppendUInt(out, AsUInt()); break;
        case Kind::Float: json_detail::AppendFloat(out, AsFloat()); break;
        case Kind::Double: json_detail::AppendDouble(out, AsDouble()); break;
        case Kind::Opaque: out = AsOpaque()->ToString(); break;
        case Kind::Array:
        case Kind::Object:
        case Kind::Map: out = minijson::Json::Serialize(*this); break;
    }
    return out;
}

bool JsonValue::SameKey(const JsonValue& a, const JsonValue& b) noexcept {
    // The integer 1 and the double 1.0 are different keys. An unsigned 5 still matches a signed 5,
    // because the constructor stores unsigned values up to INT64_MAX as Int.
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case Kind::Null: return true;
        case Kind::Bool: return a.b_ == b.b_;
        case Kind::Int: return a.i_ == b.i_;
        case Kind::UInt: return a.u_ == b.u_;
        // Plain floating-point comparison, here and for doubles: 0.0 matches -0.0, and NaN matches
        // nothing, so a NaN key cannot be found again.
        case Kind::Float: return a.f_ == b.f_;
        case Kind::Double: return a.d_ == b.d_;
        case Kind::String: return a.s_ == b.s_;
        // Containers and opaque values by identity.
        case Kind::Array: return a.a_ == b.a_;
        case Kind::Object: return a.o_ == b.o_;
        case Kind::Map: return a.m_ == b.m_;
        case Kind::Opaque: return a.x_ == b.x_;
    }
    return false;
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    // Pairs still to compare wait in this list instead of on the call stack, so nesting depth
    // costs heap memory, not recursion. The pointers refer into `a` and `b`, which stay unchanged
    // throughout.
    std::vector<std::pair<const JsonValue*, const JsonValue*>> pending{{&a, &b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (x->kind_ != y->kind_) return false;
        switch (x->kind()) {
            case JsonValue::Kind::Array: {
                const auto& xa = x->AsArray();
                const auto& ya = y->AsArray();
                // The same list on both sides is equal without a look inside, even if it contains
                // a NaN.
                if (&xa == &ya) break;
                if (xa.size() != ya.size()) return false;
                for (size_t i = 0; i < xa.size(); ++i) pending.emplace_back(&xa[i], &ya[i]);
                break;
            }
            case JsonValue::Kind::Object: {
                const auto& xo = x->AsObject();
                const auto& yo = y->AsObject();
                if (&xo == &yo) break;
                if (xo.size() != yo.size()) return false;
                // With equal sizes and unique names, finding each member of one side in the other
                // is enough; no reverse pass is needed. Each lookup is a scan, so the cost grows
                // with the square of the size.
                for (const auto& [k, v] : xo) {
                    const JsonValue* other = yo.Find(k);
                    if (!other) return false;
                    pending.emplace_back(&v, other);
                }
                break;
            }
            case JsonValue::Kind::Map: {
                const auto& xm = x->AsMap();
                const auto& ym = y->AsMap();
                if (&xm == &ym) break;
                if (xm.size() != ym.size()) return false;
                // Keys are matched by SameKey, so a container used as a key must be the same
                // object on both sides; only the values are compared deeply.
                for (const auto& [k, v] : xm) {
                    const JsonValue* other = ym.Find(k);
                    if (!other) return false;
                    pending.emplace_back(&v, other);
                }
                break;
            }
            default:
                if (!JsonValue::SameKey(*x, *y)) return false;
        }
    }
    return true;
}

// ---- JsonArray ----

std::string JsonArray::ToString() const {
    std::string out;
    json_detail::AppendJson(out, *this);
    return out;
}

// ---- JsonObject ----

JsonObject::JsonObject(std::initializer_list<Member> init) {
    // Set() makes a repeated name keep its first position and take its last value: a=1, b=2, a=3
    // gives a=3, b=2.
    for (const auto& m : init) Set(m.first, m.second);
}

const JsonValue* JsonObject::Find(std::string_view key) const noexcept {
    for (const auto& m : members_)
        if (m.first == key) return &m.second;
    return nullptr;
}
JsonValue* JsonObject::Find(std::string_view key) noexcept {
    for (auto& m : members_)
        if (m.first == key) return &m.second;
    return nullptr;
}
const JsonValue& JsonObject::At(std::string_view key) const {
    if (const JsonValue* v = Find(key)) return *v;
    throw JsonKeyError("The given key '" + std::string(key) + "' was not present in the dictionary.");
}
// The reference points into the member vector, so a later insertion or removal can invalidate it.
JsonValue& JsonObject::operator[](std::string_view key) {
    if (JsonValue* v = Find(key)) return *v;
    return members_.emplace_back(std::string(key), JsonValue()).second;
}
void JsonObject::Set(std::string_view key, JsonValue value) {
    if (JsonValue* v = Find(key)) *v = std::move(value);
    else members_.emplace_back(std::string(key), std::move(value));
}
bool JsonObject::Remove(std::string_view key) {
    auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.first == key; });
    if (it == members_.end()) return false;
    // Later members move down one place, which keeps the insertion order but invalidates pointers
    // to them obtained from Find().
    members_.erase(it);
    return true;
}
std::string JsonObject::ToString() const {
    std::string out;
    json_detail::AppendJson(out, *this);
    return out;
}

// ---- JsonMap ----

JsonMap::JsonMap(std::initializer_list<Entry> init) {
    for (const auto& e : init) Set(e.first, e.second);
}
const JsonValue* JsonMap::Find(const JsonValue& key) const noexcept {
    for (const auto& e : entries_)
        if (JsonValue::SameKey(e.first, key)) return &e.second;
    return nullptr;
}
JsonValue* JsonMap::Find(const JsonValue& key) noexcept {
    for (auto& e : entries_)
        if (JsonValue::SameKey(e.first, key)) return &e.second;
    return nullptr;
}
void JsonMap::Set(JsonValue key, JsonValue value) {
    // On a match the stored key stays and the passed one is dropped: setting -0.0 over an entry
    // keyed 0.0 changes only the value.
    if (JsonValue* v = Find(key)) *v = std::move(value);
    else entries_.emplace_back(std::move(key), std::move(value));
}

}  // namespace vantor
