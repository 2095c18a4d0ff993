#pragma once
// Text-level conversion for bridge calls: arguments as JSON text, results and the result envelope.
//
//   argument text   a JsonObject or JsonArray bare; any other value as {"value0": <value>}
//   result text     {"value0": <value>} or a bare value; empty text or {} reads as T's default
//   wrapped result  {"value0": ...} on success, {"exception": {"class": ..., "msg": ...}} on failure
//
// Conversion failures throw std::runtime_error with "Failed to Serialize object: " or
// "Failed to deserialize json: " followed by the text and the cause.
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "sdk/bridge/exceptions/Exceptions.h"
#include "sdk/bridge/json/Json.h"
#include "sdk/bridge/serialization/BridgeResult.h"
#include "sdk/bridge/serialization/SerializationHelper.h"

namespace vantor::bridge {

class JsonHelper {
public:
    static constexpr std::string_view VALUE_KEY = "value0";
    static constexpr std::string_view EXCEPTION_KEY = "exception";
    static constexpr std::string_view EXCEPTION_MSG_KEY = "msg";
    static constexpr std::string_view EXCEPTION_CLASS_KEY = "class";

    // JSON text of the value, or none when it converts to null.
    template <class T>
    static std::optional<std::string> Serialize(const T& value);

    template <class T>
    static T Deserialize(const std::optional<std::string>& json);

    template <class T>
    static BridgeResult<T> DeserializeBridgeResult(const std::optional<std::string>& json);

    // The exception an envelope's "exception" member stands for.
    static std::shared_ptr<BridgeException> ExceptionFromEnvelope(const JsonValue& member);

private:
    template <class T>
    static std::string Describe(const T& value);
    [[noreturn]] static void FailDeserialize(const std::string& json, const std::exception& cause);
};

template <class T>
std::string JsonHelper::Describe(const T& value) {
    using namespace serialization_detail;
    try {
        if constexpr (kIsString<T>) {
            if constexpr (std::is_pointer_v<T>) {
                if (!value) return "null";
            }
            return std::string(value);
        } else if constexpr (std::is_arithmetic_v<T>) {
            return JsonValue(value).Text();
        } else if constexpr (HasToString<T>) {
            return std::string(value.ToString());
        } else if constexpr (IsSharedPtr<T>::value) {
            if (!value) return "null";
            if constexpr (HasToString<typename T::element_type>) return std::string(value->ToString());
        }
    } catch (...) {
    }
    return typeid(T).name();
}

template <class T>
std::optional<std::string> JsonHelper::Serialize(const T& value) {
    try {
        JsonValue converted = SerializationHelper::Serialize(value);
        if (converted.IsNull()) return std::nullopt;
        if constexpr (std::is_same_v<T, JsonObject> || std::is_same_v<T, JsonArray>) {
            return minijson::Json::Serialize(converted);
        } else {
            JsonObject envelope;
            envelope.AppendUnchecked(std::string(VALUE_KEY), std::move(converted));
            return minijson::Json::Serialize(JsonValue(std::move(envelope)));
        }
    } catch (const std::exception& e) {
        throw std::runtime_error("Failed to Serialize object: " + Describe(value) + " : " + e.what());
    }
}

template <class T>
T JsonHelper::Deserialize(const std::optional<std::string>& json) {
    if (!json || json->empty()) return T{};
    try {
        JsonValue parsed = minijson::Json::Deserialize(*json);
        if constexpr (!std::is_same_v<T, JsonObject> && !std::is_same_v<T, JsonArray>) {
            if (parsed.IsObject()) {
                const JsonObject& dict = parsed.AsObject();
                if (dict.empty()) return T{};
                if (const JsonValue* v = dict.Find(VALUE_KEY)) return SerializationHelper::Deserialize<T>(*v);
            }
        }
        return SerializationHelper::Deserialize<T>(parsed);
    } catch (const std::exception& e) {
        FailDeserialize(*json, e);
    }
}

template <class T>
BridgeResult<T> JsonHelper::DeserializeBridgeResult(const std::optional<std::string>& json) {
    auto none = [] {
        if constexpr (std::is_void_v<T>) return BridgeResult<void>(nullptr);
        else return BridgeResult<T>(T{}, nullptr);
    };
    if (!json || json->empty()) return none();
    try {
        JsonValue parsed = minijson::Json::Deserialize(*json);
        const JsonObject& dict = parsed.AsObject();
        if (const JsonValue* exception = dict.Find(EXCEPTION_KEY)) {
            if constexpr (std::is_void_v<T>) return BridgeResult<void>(ExceptionFromEnvelope(*exception));
            else return BridgeResult<T>(T{}, ExceptionFromEnvelope(*exception));
        }
        const JsonValue& value = dict.At(VALUE_KEY);
        if constexpr (std::is_void_v<T>) {
            (void)value;
            return BridgeResult<void>(nullptr);
        } else {
            return BridgeResult<T>(SerializationHelper::Deserialize<T>(value), nullptr);
        }
    } catch (const std::exception& e) {
        FailDeserialize(*json, e);
    }
}

}  // namespace vantor::bridge
