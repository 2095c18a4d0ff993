#pragma once
// Text pieces shared by the JSON writers and JsonValue::Text(): number forms and quoted strings.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {
class JsonArray;
class JsonObject;
}  // namespace vantor

namespace vantor::json_detail {

void AppendInt(std::string& out, int64_t v);
void AppendUInt(std::string& out, uint64_t v);
// Shortest text that reads back to the same value; always carries a "." when it carries an exponent,
// so that the lenient reader (which reads a number without "." as an integer) gets the value back.
// Infinities and NaN have no JSON form and are written as null.
void AppendDouble(std::string& out, double v);
void AppendFloat(std::string& out, float v);
// `s` (UTF-8) quoted and escaped: " \ \b \f \n \r \t by name, code units 32..126 as themselves,
// every other UTF-16 code unit as \uXXXX (lower-case hex). Invalid UTF-8 bytes become \ufffd.
void AppendQuoted(std::string& out, std::string_view s);

void AppendJson(std::string& out, const JsonArray& array);
void AppendJson(std::string& out, const JsonObject& object);

}  // namespace vantor::json_detail
