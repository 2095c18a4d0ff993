#pragma once
// The SDK's generic JSON object model: what the codec reads into and writes from.
//
//   null, bool, 64-bit signed integer, double, string   scalars, held by value
//   JsonArray   list of values
//   JsonObject  dictionary from string to value, in insertion order
//   JsonMap     dictionary from value to value (written with each key's text as the member name)
//   JsonOpaque  any other object; written as the string of its ToString()
//
// Writers also accept unsigned 64-bit integers above the signed range and single-precision floats,
// so that every numeric type can be written in its own shortest form.
//
// Containers are reference types: copying a JsonValue, a JsonObject or a JsonArray copies the
// top level only and shares the nested containers (a shallow copy). Destroying a value never recurses,
// so arbitrarily deep values built in code are torn down safely.
//
// The containers and the longer strings of one document read by the codec share an arena that lives
// until the last of them is freed (detail/ContainerAllocator.h): keeping one small piece keeps the
// whole document's storage.
//
// Strings are UTF-8. Not thread-safe: a value is used by one thread at a time.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "sdk/bridge/json/detail/ContainerAllocator.h"

namespace vantor {

class JsonValue;
class JsonArray;
class JsonObject;
class JsonMap;

// Base of the codec's failures.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A malformed four-digit escape ("\u" not followed by four hexadecimal digits).
class JsonFormatError : public JsonError {
public:
    using JsonError::JsonError;
};
// The reader looked at the next character after the end of the input.
class JsonOverflowError : public JsonError {
public:
    using JsonError::JsonError;
};
// A value was read as a kind it does not hold.
class JsonTypeError : public JsonError {
public:
    using JsonError::JsonError;
};
// A required dictionary member is absent.
class JsonKeyError : public JsonError {
public:
    using JsonError::JsonError;
};

// An object of a type the codec does not know. Bridge objects answer BridgeIdentity() so that the
// bridge-internal writer can write them as {"id":...,"class":...}.
class JsonOpaque {
public:
    virtual ~JsonOpaque() = default;
    virtual std::string ToString() const = 0;
    struct Identity {
        int64_t id = 0;
        std::string nativeClass;
    };
    virtual std::optional<Identity> BridgeIdentity() const { return std::nullopt; }
};

// A string value's characters. It has std::string's interface; past the 15 characters held in place,
// its storage comes from the reading document's arena while the codec reads (one bump of a pointer
// instead of a heap call) and from the heap otherwise, like the containers'. It converts implicitly
// to std::string (a copy) and to std::string_view.
class JsonString : public std::basic_string<char, std::char_traits<char>, json_detail::ContainerAllocator<char>> {
    using Base = std::basic_string<char, std::char_traits<char>, json_detail::ContainerAllocator<char>>;

public:
    using Base::Base;
    JsonString() noexcept = default;
    explicit JsonString(std::string_view s) : Base(s.data(), s.size()) {}
    explicit JsonString(const std::string& s) : Base(s.data(), s.size()) {}

    operator std::string() const { return std::string(data(), size()); }
    std::string_view view() const noexcept { return {data(), size()}; }

    friend bool operator==(const JsonString& a, const JsonString& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const JsonString& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const JsonString& a, const std::string& b) noexcept { return a.view() == b; }
    friend bool operator==(const JsonString& a, const char* b) noexcept { return a.view() == b; }

    // Joined with other text, it gives a std::string.
    friend std::string operator+(std::string a, const JsonString& b) { return a.append(b.data(), b.size()); }
    friend std::string operator+(const char* a, const JsonString& b) { return std::string(a) + b; }
    friend std::string operator+(const JsonString& a, std::string_view b) {
        return std::string(a.data(), a.size()).append(b);
    }
    friend std::string operator+(const JsonString& a, const char* b) { return a + std::string_view(b); }
    friend std::string operator+(const JsonString& a, const std::string& b) { return a + std::string_view(b); }
    friend std::string operator+(const JsonString& a, const JsonString& b) { return a + b.view(); }
};

class JsonValue {
public:
    enum class Kind : uint8_t { Null, Bool, Int, UInt, Float, Double, String, Array, Object, Map, Opaque };

    JsonValue() noexcept {}
    JsonValue(std::nullptr_t) noexcept {}
    JsonValue(bool b) noexcept : kind_(Kind::Bool) { b_ = b; }
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
    JsonValue(I i)
    noexcept {
        if constexpr (std::is_signed_v<I> || sizeof(I) < sizeof(int64_t)) {
            kind_ = Kind::Int;
            i_ = static_cast<int64_t>(i);
        } else if (i <= static_cast<uint64_t>(INT64_MAX)) {
            kind_ = Kind::Int;
            i_ = static_cast<int64_t>(i);
        } else {
            kind_ = Kind::UInt;
            u_ = static_cast<uint64_t>(i);
        }
    }
    JsonValue(float f) noexcept : kind_(Kind::Float) { f_ = f; }
    JsonValue(double d) noexcept : kind_(Kind::Double) { d_ = d; }
    // A single character is a one-character string.
    JsonValue(char c) : JsonValue(JsonString(1, c)) {}
    JsonValue(const char* s) : JsonValue(JsonString(s)) {}
    JsonValue(JsonString s) noexcept : kind_(Kind::String) { new (&s_) JsonString(std::move(s)); }
    JsonValue(const std::string& s) : JsonValue(JsonString(s)) {}
    JsonValue(std::string_view s) : JsonValue(JsonString(s)) {}
    JsonValue(JsonArray a);
    JsonValue(JsonObject o);
    JsonValue(JsonMap m);
    JsonValue(std::shared_ptr<JsonArray> a) noexcept;
    JsonValue(std::shared_ptr<JsonObject> o) noexcept;
    JsonValue(std::shared_ptr<JsonMap> m) noexcept;
    JsonValue(std::shared_ptr<const JsonOpaque> o) noexcept;

    JsonValue(const JsonValue& other);
    // Leaves `other` null.
    JsonValue(JsonValue&& other) noexcept : kind_(other.kind_) {
        if (kind_ < Kind::String) {
            u_ = other.u_;
        } else {
            MoveFrom(other);
        }
        other.kind_ = Kind::Null;
    }
    JsonValue& operator=(const JsonValue& other);
    // A value that holds no string or container takes `other` in line.
    JsonValue& operator=(JsonValue&& other) noexcept {
        if (kind_ >= Kind::String || this == &other) return MoveAssignOwning(other);
        kind_ = other.kind_;
        if (kind_ < Kind::String) u_ = other.u_;
        else MoveFrom(other);
        other.kind_ = Kind::Null;
        return *this;
    }
    // Scalars are destroyed inline; strings and containers out of line.
    ~JsonValue() {
        if (kind_ >= Kind::String) Destroy();
    }

    Kind kind() const noexcept { return kind_; }
    bool IsNull() const noexcept { return kind() == Kind::Null; }
    bool IsBool() const noexcept { return kind() == Kind::Bool; }
    bool IsInt() const noexcept { return kind() == Kind::Int; }
    bool IsDouble() const noexcept { return kind() == Kind::Double; }
    bool IsNumber() const noexcept;
    bool IsString() const noexcept { return kind() == Kind::String; }
    bool IsArray() const noexcept { return kind() == Kind::Array; }
    bool IsObject() const noexcept { return kind() == Kind::Object; }
    bool IsMap() const noexcept { return kind() == Kind::Map; }
    bool IsOpaque() const noexcept { return kind() == Kind::Opaque; }
    bool IsContainer() const noexcept { return IsArray() || IsObject() || IsMap(); }

    // Exact accessors: throw JsonTypeError when the value holds another kind.
    bool AsBool() const;
    int64_t AsInt() const;
    uint64_t AsUInt() const;
    float AsFloat() const;
    double AsDouble() const;
    const JsonString& AsString() const;
    JsonString& AsString();
    const JsonArray& AsArray() const;
    JsonArray& AsArray();
    const JsonObject& AsObject() const;
    JsonObject& AsObject();
    const JsonMap& AsMap() const;
    JsonMap& AsMap();
    const std::shared_ptr<const JsonOpaque>& AsOpaque() const;

    // Shared handles to the containers (same failures as above).
    const std::shared_ptr<JsonArray>& ArrayPtr() const;
    const std::shared_ptr<JsonObject>& ObjectPtr() const;
    const std::shared_ptr<JsonMap>& MapPtr() const;

    // Numeric conversion of any numeric kind (the general conversion: a read integer becomes an int,
    // a double a float, and so on). Throws JsonTypeError for non-numbers and std::overflow_error
    // when an integer target cannot hold the value.
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    T ToNumber()
    const;

    // The text a dictionary key or an "anything else" value is written with: strings as they are,
    // numbers in the writer's form, null as "", containers as their JSON text.
    std::string Text() const;

    // Deep equality: kinds must match (the integer 1 is not the double 1.0); dictionaries compare
    // member by member regardless of order; opaque values compare by identity.
    friend bool operator==(const JsonValue& a, const JsonValue& b);

    // Identity used for the keys of a JsonMap: scalars by kind and value, containers and opaque
    // values by object identity.
    static bool SameKey(const JsonValue& a, const JsonValue& b) noexcept;

private:
    [[noreturn]] static void ThrowKind(const char* wanted);
    // Move assignment when this value holds a string or a container (or `other` is this value).
    JsonValue& MoveAssignOwning(JsonValue& other) noexcept;
    // Move-constructs the string or shared handle of `other` (kind_ already copied) and ends its
    // lifetime there; the caller marks `other` null.
    void MoveFrom(JsonValue& other) noexcept;
    // Ends the string or the shared handle; containers go through ReleaseContainer(). Leaves null.
    void Destroy() noexcept;
    // Frees this value's container: by plain recursion when shallow, without it past a bound.
    void ReleaseContainer() noexcept;
    // ReleaseContainer() inside a batch of frees already open.
    void ReleaseNested() noexcept;
    // Releases this value's container without recursion when this is its last owner.
    void ReleaseDeep() noexcept;
    template <class Fn>
    static void ForEachChild(JsonValue& container, Fn&& fn);

    // A tagged union: scalars by value, strings in place, containers and opaque values by shared handle.
    union {
        bool b_;
        int64_t i_;
        uint64_t u_ = 0;
        float f_;
        double d_;
        JsonString s_;
        std::shared_ptr<JsonArray> a_;
        std::shared_ptr<JsonObject> o_;
        std::shared_ptr<JsonMap> m_;
        std::shared_ptr<const JsonOpaque> x_;
    };
    Kind kind_ = Kind::Null;
};

// A list of values.
class JsonArray : public std::vector<JsonValue, json_detail::ContainerAllocator<JsonValue>> {
    using Base = std::vector<JsonValue, json_detail::ContainerAllocator<JsonValue>>;

public:
    JsonArray() = default;
    JsonArray(std::initializer_list<JsonValue> init) : Base(init) {}
    // Shallow copy of another list: nested containers are shared.
    explicit JsonArray(const std::vector<JsonValue>& list) : Base(list.begin(), list.end()) {}
    explicit JsonArray(std::vector<JsonValue>&& list)
        : Base(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end())) {}
    // The bare JSON text of the list.
    std::string ToString() const;
};

// A dictionary from string to value, enumerated in insertion order. Lookups scan the members,
// which suits the small dictionaries that cross the bridge.
class JsonObject {
public:
    using Member = std::pair<std::string, JsonValue>;
    using Members_ = std::vector<Member, json_detail::ContainerAllocator<Member>>;
    using iterator = Members_::iterator;
    using const_iterator = Members_::const_iterator;

    JsonObject() = default;
    JsonObject(std::initializer_list<Member> init);
    // Shallow copy (the copy constructor does the same): nested containers are shared.
    JsonObject(const JsonObject&) = default;
    JsonObject(JsonObject&&) noexcept = default;
    JsonObject& operator=(const JsonObject&) = default;
    JsonObject& operator=(JsonObject&&) noexcept = default;

    size_t size() const noexcept { return members_.size(); }
    bool empty() const noexcept { return members_.empty(); }
    iterator begin() noexcept { return members_.begin(); }
    iterator end() noexcept { return members_.end(); }
    const_iterator begin() const noexcept { return members_.begin(); }
    const_iterator end() const noexcept { return members_.end(); }
    void reserve(size_t n) { members_.reserve(n); }
    void clear() noexcept { members_.clear(); }

    bool Contains(std::string_view key) const noexcept { return Find(key) != nullptr; }
    const JsonValue* Find(std::string_view key) const noexcept;
    JsonValue* Find(std::string_view key) noexcept;
    // The member's value; throws JsonKeyError naming the key when it is absent.
    const JsonValue& At(std::string_view key) const;
    // The member's value, inserting null at the end when it is absent.
    JsonValue& operator[](std::string_view key);
    // Stores the value, replacing an earlier one in place (its position is kept).
    void Set(std::string_view key, JsonValue value);
    bool Remove(std::string_view key);
    // Appends without looking for an earlier member of the same name (the caller knows there is none).
    void AppendUnchecked(std::string key, JsonValue value) { members_.emplace_back(std::move(key), std::move(value)); }
    Members_& Members() noexcept { return members_; }
    const Members_& Members() const noexcept { return members_; }

    // The bare JSON text of the dictionary.
    std::string ToString() const;

private:
    Members_ members_;
};

// A dictionary whose keys are values (see JsonValue::SameKey), enumerated in insertion order.
class JsonMap {
public:
    using Entry = std::pair<JsonValue, JsonValue>;
    using const_iterator = std::vector<Entry>::const_iterator;
    using iterator = std::vector<Entry>::iterator;

    JsonMap() = default;
    JsonMap(std::initializer_list<Entry> init);

    size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    iterator begin() noexcept { return entries_.begin(); }
    iterator end() noexcept { return entries_.end(); }
    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }

    const JsonValue* Find(const JsonValue& key) const noexcept;
    JsonValue* Find(const JsonValue& key) noexcept;
    void Set(JsonValue key, JsonValue value);
    std::vector<Entry>& Entries() noexcept { return entries_; }
    const std::vector<Entry>& Entries() const noexcept { return entries_; }

private:
    std::vector<Entry> entries_;
};

// ---- inline definitions ----

inline void JsonValue::MoveFrom(JsonValue& other) noexcept {
    auto take = [](auto& to, auto& from) {
        using T = std::remove_reference_t<decltype(from)>;
        new (&to) T(std::move(from));
        from.~T();
    };
    switch (kind_) {
        case Kind::String: take(s_, other.s_); break;
        case Kind::Array: take(a_, other.a_); break;
        case Kind::Object: take(o_, other.o_); break;
        case Kind::Map: take(m_, other.m_); break;
        case Kind::Opaque: take(x_, other.x_); break;
        default: u_ = other.u_; break;
    }
}

inline bool JsonValue::AsBool() const {
    if (kind_ == Kind::Bool) return b_;
    ThrowKind("a bool");
}
inline int64_t JsonValue::AsInt() const {
    if (kind_ == Kind::Int) return i_;
    ThrowKind("a 64-bit integer");
}
inline uint64_t JsonValue::AsUInt() const {
    if (kind_ == Kind::UInt) return u_;
    ThrowKind("an unsigned 64-bit integer");
}
inline float JsonValue::AsFloat() const {
    if (kind_ == Kind::Float) return f_;
    ThrowKind("a float");
}
inline double JsonValue::AsDouble() const {
    if (kind_ == Kind::Double) return d_;
    ThrowKind("a double");
}
inline const JsonString& JsonValue::AsString() const {
    if (kind_ == Kind::String) return s_;
    ThrowKind("a string");
}
inline JsonString& JsonValue::AsString() {
    if (kind_ == Kind::String) return s_;
    ThrowKind("a string");
}
inline const std::shared_ptr<JsonArray>& JsonValue::ArrayPtr() const {
    if (kind_ == Kind::Array) return a_;
    ThrowKind("a list");
}
inline const std::shared_ptr<JsonObject>& JsonValue::ObjectPtr() const {
    if (kind_ == Kind::Object) return o_;
    ThrowKind("a dictionary");
}
inline const std::shared_ptr<JsonMap>& JsonValue::MapPtr() const {
    if (kind_ == Kind::Map) return m_;
    ThrowKind("a value-keyed dictionary");
}
inline const JsonArray& JsonValue::AsArray() const { return *ArrayPtr(); }
inline JsonArray& JsonValue::AsArray() { return *ArrayPtr(); }
inline const JsonObject& JsonValue::AsObject() const { return *ObjectPtr(); }
inline JsonObject& JsonValue::AsObject() { return *ObjectPtr(); }
inline const JsonMap& JsonValue::AsMap() const { return *MapPtr(); }
inline JsonMap& JsonValue::AsMap() { return *MapPtr(); }

inline bool JsonValue::IsNumber() const noexcept {
    switch (kind()) {
        case Kind::Int:
        case Kind::UInt:
        case Kind::Float:
        case Kind::Double: return true;
        default: return false;
    }
}

template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
T JsonValue::ToNumber()
const {
    auto checked = [](auto x) -> T {
        using X = decltype(x);
        if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(x);
        } else if constexpr (std::is_floating_point_v<X>) {
            // Round half to even, as the general conversion does, and check the range against
            // -2^digits (signed) or 0 and 2^digits, which doubles hold exactly (T's maximum itself
            // may round up to 2^digits, out of range). NaN fails both comparisons.
            const double r = std::nearbyint(static_cast<double>(x));
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
            const double low = std::is_signed_v<T> ? -limit : 0.0;
            if (!(r >= low && r < limit))
                throw std::overflow_error("Value was either too large or too small for the target type");
            return static_cast<T>(r);
        } else {
            if (!std::in_range<T>(x))
                throw std::overflow_error("Value was either too large or too small for the target type");
            return static_cast<T>(x);
        }
    };
    switch (kind()) {
        case Kind::Int: return checked(i_);
        case Kind::UInt: return checked(u_);
        case Kind::Float: return checked(f_);
        case Kind::Double: return checked(d_);
        default: throw JsonTypeError("Specified cast is not valid: value is not a number");
    }
}

}  // namespace vantor
