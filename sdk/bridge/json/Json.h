#pragma once
// The SDK's small, lenient JSON reader and writer (the MiniJSON codec).
//
// Reading follows the bridge's tolerant grammar rather than strict JSON: commas are optional, a
// repeated member keeps its last value, an unterminated string reads to the end of the input, text
// after the first value is ignored and a UTF-8 byte-order mark before it is skipped. A number with
// "." or an exponent is a double (infinite or zero past the double range); one without is a 64-bit
// integer, an unsigned one past the signed range, a double past that; a word that does not parse
// gives 0. Malformed objects and arrays read as null. Two inputs throw instead:
//   JsonFormatError    "\u" not followed by four hexadecimal digits
//   JsonOverflowError  the reader looked for a token right at the end of the input (empty text,
//                      an array or object that ends without white space and without its close)
// Nesting deeper than kMaxDepth reads as null, like other malformed input.
//
// Writing puts no white space anywhere, escapes every UTF-16 code unit outside 32..126 as \uXXXX,
// writes numbers in their shortest round-trip form (a double never so that it reads back as another
// value: from 2^63 on, integral doubles take the exponent form), and throws JsonError for values
// nested deeper than kMaxDepth.
#include <string>
#include <string_view>

#include "sdk/bridge/json/JsonValue.h"

namespace vantor::minijson {

class Json {
public:
    // Containers nested deeper than this are refused by the reader and the writer.
    static constexpr int kMaxDepth = 512;

    class Parser {
    public:
        enum class TOKEN {
            NONE = 0,
            CURLY_OPEN = 1,
            CURLY_CLOSE = 2,
            SQUARED_OPEN = 3,
            SQUARED_CLOSE = 4,
            COLON = 5,
            COMMA = 6,
            STRING = 7,
            NUMBER = 8,
            TRUE = 9,
            FALSE = 10,
            NULL_ = 11,
        };
        // The characters that end a bare word, besides white space.
        static constexpr std::string_view WORD_BREAK = "{}[],:\"";

        // The first value in `text`.
        static JsonValue Parse(std::string_view text);
    };

    class Serializer {
    public:
        static std::string Serialize(const JsonValue& value);
        // Appends the text of `value` to `out` (reuse one buffer across calls to avoid allocations).
        static void SerializeTo(const JsonValue& value, std::string& out);
    };

    // Null text gives null; otherwise the first value in the text.
    static JsonValue Deserialize(const char* text) { return text ? Parser::Parse(text) : JsonValue(); }
    static JsonValue Deserialize(std::string_view text) { return Parser::Parse(text); }
    static JsonValue Deserialize(const std::string& text) { return Parser::Parse(text); }
    // The JSON text of `value` (a null value gives "null").
    static std::string Serialize(const JsonValue& value) { return Serializer::Serialize(value); }
};

}  // namespace vantor::minijson
