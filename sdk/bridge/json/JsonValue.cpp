#include "sdk/bridge/json/JsonValue.h"

#include <algorithm>

#include "sdk/bridge/json/Json.h"
#include "sdk/bridge/json/detail/JsonText.h"

namespace vantor {

void JsonValue::ThrowKind(const char* wanted) {
    throw JsonTypeError(std::string("Specified cast is not valid: value is not ") + wanted);
}

JsonValue::JsonValue(JsonArray a) : v_(std::make_shared<JsonArray>(std::move(a))) {}
JsonValue::JsonValue(JsonObject o) : v_(std::make_shared<JsonObject>(std::move(o))) {}
JsonValue::JsonValue(JsonMap m) : v_(std::make_shared<JsonMap>(std::move(m))) {}
JsonValue::JsonValue(std::shared_ptr<JsonArray> a) noexcept {
    if (a) v_ = std::move(a);
}
JsonValue::JsonValue(std::shared_ptr<JsonObject> o) noexcept {
    if (o) v_ = std::move(o);
}
JsonValue::JsonValue(std::shared_ptr<JsonMap> m) noexcept {
    if (m) v_ = std::move(m);
}
JsonValue::JsonValue(std::shared_ptr<const JsonOpaque> o) noexcept {
    if (o) v_ = std::move(o);
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
    // Copy first: `other` may live inside the container this value is about to release.
    JsonValue copy(other);
    return *this = std::move(copy);
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this == &other) return *this;
    JsonValue old(std::move(*this));
    v_ = std::move(other.v_);
    return *this;
}

namespace {
// How many container destructions are active on this thread. Shallow values are destroyed by plain
// recursion (the fast path); past kRecursiveDepth the rest of the value is taken apart iteratively.
thread_local int tDestroyDepth = 0;
constexpr int kRecursiveDepth = 128;
}  // namespace

void JsonValue::ReleaseContainer() noexcept {
    if (tDestroyDepth < kRecursiveDepth) {
        ++tDestroyDepth;
        v_ = std::monostate{};
        --tDestroyDepth;
    } else {
        ReleaseDeep();
    }
}

namespace {

// Moves the uniquely owned container of `v` (if any) onto `stack`, leaving `v` without it.
template <class Storage>
bool StealContainer(Storage& v, std::vector<Storage>& stack) {
    auto steal = [&](auto& ptr) {
        if (ptr && ptr.use_count() == 1) {
            stack.push_back(std::move(v));
            v = std::monostate{};
            return true;
        }
        return false;
    };
    switch (v.index()) {
        case 7: return steal(std::get<7>(v));
        case 8: return steal(std::get<8>(v));
        case 9: return steal(std::get<9>(v));
        default: return false;
    }
}

template <class Fn>
void ForEachChild(JsonArray& a, Fn&& fn) {
    for (auto& v : a) fn(v);
}
template <class Fn>
void ForEachChild(JsonObject& o, Fn&& fn) {
    for (auto& m : o) fn(m.second);
}
template <class Fn>
void ForEachChild(JsonMap& m, Fn&& fn) {
    for (auto& e : m) {
        fn(e.first);
        fn(e.second);
    }
}

}  // namespace

// Containers nested in a uniquely owned container are moved onto an explicit stack before their
// parent is freed, so a value nested a million levels deep is destroyed without deep recursion.
void JsonValue::ReleaseDeep() noexcept {
    bool nested = false;
    std::visit(
        [&](auto& ptr) {
            using P = std::decay_t<decltype(ptr)>;
            if constexpr (std::is_same_v<P, std::shared_ptr<JsonArray>> || std::is_same_v<P, std::shared_ptr<JsonObject>> ||
                          std::is_same_v<P, std::shared_ptr<JsonMap>>) {
                if (!ptr || ptr.use_count() != 1) return;
                ForEachChild(*ptr, [&](JsonValue& child) { nested = nested || child.IsContainer(); });
            }
        },
        v_);
    if (!nested) return;
    try {
        std::vector<Storage> stack;
        stack.push_back(std::move(v_));
        v_ = std::monostate{};
        while (!stack.empty()) {
            Storage top = std::move(stack.back());
            stack.pop_back();
            std::visit(
                [&](auto& ptr) {
                    using P = std::decay_t<decltype(ptr)>;
                    if constexpr (std::is_same_v<P, std::shared_ptr<JsonArray>> ||
                                  std::is_same_v<P, std::shared_ptr<JsonObject>> ||
                                  std::is_same_v<P, std::shared_ptr<JsonMap>>) {
                        if (ptr && ptr.use_count() == 1)
                            ForEachChild(*ptr, [&](JsonValue& child) { StealContainer(child.v_, stack); });
                    }
                },
                top);
            // `top` is freed here; its children hold no uniquely owned containers any more.
        }
    } catch (...) {
        // Out of memory for the stack: what is left is freed by ordinary destruction.
    }
}

const std::shared_ptr<const JsonOpaque>& JsonValue::AsOpaque() const {
    if (auto* p = std::get_if<std::shared_ptr<const JsonOpaque>>(&v_)) return *p;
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
        case Kind::Array: case Kind::Object: case Kind::Map: out = minijson::Json::Serialize(*this); break;
    }
    return out;
}

bool JsonValue::SameKey(const JsonValue& a, const JsonValue& b) noexcept {
    if (a.v_.index() != b.v_.index()) return false;
    return std::visit(
        [&](const auto& x) -> bool {
            using X = std::decay_t<decltype(x)>;
            const auto& y = std::get<X>(b.v_);
            if constexpr (std::is_same_v<X, std::monostate>) return true;
            else return x == y;  // shared_ptr compares by identity
        },
        a.v_);
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    std::vector<std::pair<const JsonValue*, const JsonValue*>> pending{{&a, &b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (x->v_.index() != y->v_.index()) return false;
        switch (x->kind()) {
            case JsonValue::Kind::Array: {
                const auto& xa = x->AsArray();
                const auto& ya = y->AsArray();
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
    if (JsonValue* v = Find(key)) *v = std::move(value);
    else entries_.emplace_back(std::move(key), std::move(value));
}

}  // namespace vantor
