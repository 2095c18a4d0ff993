#pragma once
// Value-level conversion between typed C++ values and the JSON object model, by the declared type:
//
//   bridge object (IBridgeObject)   {"id": <id>, "class": <native class name or null>}
//   map (std::map, unordered_map)   list of {"key": ..., "value": ...} in the map's order
//   list (vector, list, set)        list of the converted elements
//   JsonObject / JsonArray          itself (a shallow copy), elements not converted
//   Uri                             its text (empty text reads back as no URI)
//   DateTime                        its tick count
//   enumeration                     its integer value
//   bridge exception                the string of its ToString()
//   string, bool, numbers, null     themselves
//
// Reading a null into a value type (bool, numbers, enumerations, DateTime) fails; into a string,
// container or pointer it gives the empty value; std::optional<T> keeps null apart. Failures throw
// vantor::JsonError and its kinds (wrong kind, missing key) or std::out_of_range / std::overflow_error.
#include <charconv>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/StdCompat.h"
#include "sdk/bridge/base/IBridgeObject.h"
#include "sdk/bridge/exceptions/BridgeException.h"
#include "sdk/bridge/json/JsonValue.h"
#include "sdk/bridge/serialization/BridgeFactory.h"
#include "sdk/bridge/serialization/BridgeValues.h"

namespace vantor::bridge {

// The members of a generated enumeration, by name, so that a value may also be read by its
// member's name. Enumerations without a specialisation read by number only.
struct EnumMember {
    std::string_view name;
    int64_t value;
};
template <class E>
struct EnumMembers;

namespace serialization_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};
template <class T, class A>
struct IsList<std::list<T, A>> : std::true_type {};
template <class T>
struct IsSet : std::false_type {};
template <class T, class C, class A>
struct IsSet<std::set<T, C, A>> : std::true_type {};
template <class T, class H, class E, class A>
struct IsSet<std::unordered_set<T, H, E, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class E>
concept HasEnumMembers = requires {
    EnumMembers<E>::kMembers;
};

template <class T>
concept HasToString = requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
constexpr bool kIsString = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                           std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

[[noreturn]] inline void NullIntoValueType() {
    throw JsonTypeError("Object reference not set to an instance of an object");
}

JsonValue BridgeObjectForm(const IBridgeObject& object);

// Numbers from any numeric kind, from numeric text and from bools (the general conversion).
template <class T>
T ConvertNumber(const JsonValue& value) {
    if (value.IsNumber()) return value.ToNumber<T>();
    if (value.IsBool()) return static_cast<T>(value.AsBool() ? 1 : 0);
    if (value.IsString()) {
        const JsonString& s = value.AsString();
        T out{};
        auto r = ll::compat::FromChars(s.data(), s.data() + s.size(), out);
        if (r.ec == std::errc::result_out_of_range)
            throw std::overflow_error("Value was either too large or too small for the target type");
        if (r.ec != std::errc{} || r.ptr != s.data() + s.size())
            throw JsonTypeError("Input string was not in a correct format: " + s);
        return out;
    }
    if (value.IsNull()) NullIntoValueType();
    throw JsonTypeError("Specified cast is not valid: value is not a number");
}

}  // namespace serialization_detail

class SerializationHelper {
public:
    // The JSON-model form of `value` (see the table above).
    template <class T>
    static JsonValue Serialize(const T& value);

    static int64_t Serialize(const DateTime& date) { return date.ticks; }
    static std::string Serialize(const Uri& uri) { return uri.text; }
    template <class E>
    static int32_t SerializeEnum(E value) {
        if constexpr (!std::is_enum_v<E>) {
            throw std::runtime_error("Serialization error. Was expecting an enum type");
        } else {
            return static_cast<int32_t>(value);
        }
    }

    // `value` read as T (see the table above).
    template <class T>
    static T Deserialize(const JsonValue& value);

    // Whether T is one of the numeric types (integers of 8 to 64 bits, float and double).
    template <class T>
    static constexpr bool isNumericType() {
        return std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>;
    }
};

// ---- definitions ----

template <class T>
JsonValue SerializationHelper::Serialize(const T& value) {
    using namespace serialization_detail;
    if constexpr (std::is_same_v<T, JsonValue> || std::is_same_v<T, JsonObject> || std::is_same_v<T, JsonArray>) {
        return JsonValue(value);
    } else if constexpr (kIsString<T>) {
        if constexpr (std::is_pointer_v<T>) {
            if (!value) return nullptr;
        }
        return JsonValue(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return JsonValue(value);
    } else if constexpr (std::is_enum_v<T>) {
        return JsonValue(static_cast<int64_t>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return JsonValue(value);
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return nullptr;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return JsonValue(value.ticks);
    } else if constexpr (std::is_same_v<T, Uri>) {
        return JsonValue(value.text);
    } else if constexpr (IsOptional<T>::value) {
        return value ? Serialize(*value) : JsonValue();
    } else if constexpr (IsSharedPtr<T>::value) {
        if (!value) return nullptr;
        return Serialize(*value);
    } else if constexpr (std::is_base_of_v<BridgeException, T>) {
        return JsonValue(value.ToString());
    } else if constexpr (std::is_base_of_v<IBridgeObject, T>) {
        return BridgeObjectForm(value);
    } else if constexpr (IsInterfaceType<T>()) {
        // An interface value is the bridge object that implements it.
        const auto* object = dynamic_cast<const IBridgeObject*>(&value);
        if (!object) throw std::runtime_error("Serialization error. The interface value is not a bridge object");
        return BridgeObjectForm(*object);
    } else if constexpr (IsMap<T>::value) {
        JsonArray pairs;
        pairs.reserve(value.size());
        for (const auto& [k, v] : value) {
            JsonObject entry;
            entry.AppendUnchecked("key", Serialize(k));
            entry.AppendUnchecked("value", Serialize(v));
            pairs.emplace_back(std::move(entry));
        }
        return JsonValue(std::move(pairs));
    } else if constexpr (IsList<T>::value || IsSet<T>::value) {
        JsonArray list;
        list.reserve(value.size());
        for (const auto& element : value) list.push_back(Serialize(element));
        return JsonValue(std::move(list));
    } else if constexpr (HasToString<T>) {
        return JsonValue(std::string(value.ToString()));
    } else {
        static_assert(sizeof(T) == 0, "no JSON form for this type");
    }
}

template <class T>
T SerializationHelper::Deserialize(const JsonValue& value) {
    using namespace serialization_detail;
    if constexpr (std::is_same_v<T, JsonValue>) {
        return value;
    } else if constexpr (IsOptional<T>::value) {
        if (value.IsNull()) return std::nullopt;
        return Deserialize<typename T::value_type>(value);
    } else if constexpr (std::is_same_v<T, JsonArray>) {
        if (value.IsNull()) return JsonArray();
        return JsonArray(value.AsArray());
    } else if constexpr (std::is_same_v<T, JsonObject>) {
        if (value.IsNull()) return JsonObject();
        return JsonObject(value.AsObject());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.IsNull()) return std::string();
        return value.AsString();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (value.IsNull()) NullIntoValueType();
        return value.AsBool();
    } else if constexpr (std::is_enum_v<T>) {
        // By member name, or by numeric value (numbers and numeric text); a value with no member is
        // still cast.
        if constexpr (HasEnumMembers<T>) {
            if (value.IsString())
                for (const EnumMember& m : EnumMembers<T>::kMembers)
                    if (m.name == value.AsString()) return static_cast<T>(m.value);
        }
        return static_cast<T>(ConvertNumber<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return ConvertNumber<T>(value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        if (value.IsNull()) NullIntoValueType();
        int64_t ticks = value.AsInt();
        if (ticks < DateTime::kMinTicks || ticks > DateTime::kMaxTicks)
            throw std::out_of_range("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks");
        return DateTime{ticks};
    } else if constexpr (std::is_same_v<T, Uri>) {
        if (value.IsNull()) return Uri{};
        return Uri{value.AsString()};
    } else if constexpr (IsSharedPtr<T>::value) {
        using W = typename T::element_type;
        static_assert(std::is_base_of_v<IBridgeObject, W> || IsInterfaceType<W>(),
                      "only bridge objects and interfaces are read through pointers");
        if (value.IsNull()) return nullptr;
        const JsonObject& dict = value.AsObject();
        const JsonValue* cls = dict.Find("class");
        std::string_view nativeClass = cls && cls->IsString() ? std::string_view(cls->AsString()) : std::string_view();
        return BridgeFactory::Create<W>(nativeClass, ObjectId(dict.At("id").AsInt()));
    } else if constexpr (IsMap<T>::value) {
        T out;
        if (value.IsNull()) return out;
        for (const JsonValue& element : value.AsArray()) {
            const JsonObject& entry = element.AsObject();
            out.insert_or_assign(Deserialize<typename T::key_type>(entry.At("key")),
                                 Deserialize<typename T::mapped_type>(entry.At("value")));
        }
        return out;
    } else if constexpr (IsList<T>::value) {
        T out;
        if (value.IsNull()) return out;
        for (const JsonValue& element : value.AsArray()) out.push_back(Deserialize<typename T::value_type>(element));
        return out;
    } else if constexpr (IsSet<T>::value) {
        T out;
        if (value.IsNull()) return out;
        for (const JsonValue& element : value.AsArray()) out.insert(Deserialize<typename T::value_type>(element));
        return out;
    } else {
        static_assert(sizeof(T) == 0, "no JSON reading for this type");
    }
}

}  // namespace vantor::bridge
