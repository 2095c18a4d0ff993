#pragma once
// The bridge's internal flavour of the JSON codec. It shares the reader and writer of
// vantor::minijson::Json and differs in two points:
//   - an object's member names are read as full values, so objects read as JsonMap (value to value);
//     a member name that reads as null makes the object null;
//   - the writer writes a bridge object (a JsonOpaque that answers BridgeIdentity()) as
//     {"id":<id>,"class":"<native class>"} instead of as the string of its text.
// No bridge traffic goes through this flavour; it serves code that needs non-string keys.
#include <string>
#include <string_view>

#include "sdk/bridge/json/Json.h"

namespace vantor::bridge::minijson_internal {

class Json {
public:
    static constexpr int kMaxDepth = vantor::minijson::Json::kMaxDepth;
    using TOKEN = vantor::minijson::Json::Parser::TOKEN;

    class Parser {
    public:
        static JsonValue Parse(std::string_view text);
    };

    class Serializer {
    public:
        static std::string Serialize(const JsonValue& value);
        static void SerializeTo(const JsonValue& value, std::string& out);
    };

    static JsonValue Deserialize(const char* text) { return text ? Parser::Parse(text) : JsonValue(); }
    static JsonValue Deserialize(std::string_view text) { return Parser::Parse(text); }
    static JsonValue Deserialize(const std::string& text) { return Parser::Parse(text); }
    static std::string Serialize(const JsonValue& value) { return Serializer::Serialize(value); }
};

}  // namespace vantor::bridge::minijson_internal
