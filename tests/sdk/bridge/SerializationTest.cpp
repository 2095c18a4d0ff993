/*
 * Pins the JSON text that carries values between C++ and Java, in both directions. Serialize puts
 * a plain value under the key value0 and Deserialize takes it out again, while JsonObject and
 * JsonArray stand for the whole text and pass without that wrapper. The remaining tests cover
 * enumerations, round trips of containers, and the wording of the exceptions a caller sees when a
 * text or a value cannot be converted.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sdk/bridge/serialization/JsonHelper.h"
#include "tests/sdk/bridge/BridgeFixture.h"

namespace {

using vantor::DateTime;
using vantor::JsonArray;
using vantor::JsonObject;
using vantor::Uri;
using vantor::bridge::JsonHelper;
using vantor::bridge::SerializationHelper;

// The explicit numbers are what travels: Dismiss is written as 2, so renumbering would break the
// expected texts.
enum class Stage { Start = 0, Load = 1, Dismiss = 2, End = 3 };

// A bridge object answering from fixed values (no Java behind it).
class FixedObject final : public vantor::bridge::IBridgeObject {
public:
    FixedObject(int64_t id, std::optional<std::string> cls) : id_(id), cls_(std::move(cls)) {}
    int64_t GetObjectId() const override { return id_; }
    std::optional<std::string> GetNativeClassName() const override { return cls_; }
    std::string ToString() const override { return "fixed"; }
    // Equality is identity, so two objects with the same id still differ.
    bool Equals(const IBridgeObject* obj) const override { return obj == this; }
    int32_t GetHashCode() const override { return 0; }

private:
    int64_t id_;
    std::optional<std::string> cls_;
};

class SerializationTest : public bridge_test::BridgeFixture {};

TEST_F(SerializationTest, ArgumentTextWrapsEverythingButJsonContainers) {
    EXPECT_EQ(JsonHelper::Serialize(std::vector<std::string>{"a", "b"}), R"({"value0":["a","b"]})");
    // A map travels as a list of key/value pairs. JSON member names must be strings, so this form
    // also leaves room for the int keys used further down.
    EXPECT_EQ(JsonHelper::Serialize(std::map<std::string, std::string>{{"k", "v"}}),
              R"({"value0":[{"key":"k","value":"v"}]})");
    EXPECT_EQ(JsonHelper::Serialize(JsonObject{{"a", 1}}), R"({"a":1})");
    EXPECT_EQ(JsonHelper::Serialize(JsonArray{1, "x"}), R"([1,"x"])");
    // The largest int64 must come out digit for digit; a detour through double would round it up
    // to 9223372036854775808.
    EXPECT_EQ(JsonHelper::Serialize(FixedObject(std::numeric_limits<int64_t>::max(), "vantor.android.CallbackContext")),
              R"({"value0":{"id":9223372036854775807,"class":"vantor.android.CallbackContext"}})");
    EXPECT_EQ(JsonHelper::Serialize(FixedObject(3, std::nullopt)), R"({"value0":{"id":3,"class":null}})");
    // An empty optional yields no text at all, unlike the missing class name above, which is
    // written as null.
    EXPECT_EQ(JsonHelper::Serialize(std::optional<std::string>()), std::nullopt);
    EXPECT_EQ(JsonHelper::Serialize(Stage::Dismiss), R"({"value0":2})");
    EXPECT_EQ(JsonHelper::Serialize(DateTime{638412345678901234}), R"({"value0":638412345678901234})");
    EXPECT_EQ(JsonHelper::Serialize(Uri{"https://a.invalid/x?y=1"}), R"({"value0":"https://a.invalid/x?y=1"})");
    EXPECT_EQ(JsonHelper::Serialize(vantor::VantorException("boom")), R"({"value0":"Vantor.VantorException: boom"})");
}

TEST_F(SerializationTest, ResultTextDefaultsAndUnwrapping) {
    // An object without value0 and an absent text both give the type's default, 0 for an int.
    EXPECT_EQ(JsonHelper::Deserialize<int32_t>(std::string("{}")), 0);
    EXPECT_EQ(JsonHelper::Deserialize<int32_t>(std::nullopt), 0);
    EXPECT_EQ(JsonHelper::Deserialize<std::optional<std::string>>(std::string(R"({"value0":null})")), std::nullopt);
    EXPECT_EQ(JsonHelper::Deserialize<std::string>(std::string(R"({"value0":"t"})")), "t");
    // No unwrapping for the JSON container types.
    EXPECT_EQ(JsonHelper::Deserialize<JsonObject>(std::string(R"({"value0":1})")).ToString(), R"({"value0":1})");
    EXPECT_EQ(JsonHelper::Deserialize<JsonArray>(std::string("[1,2]")).size(), 2u);
    // The magnitude, 2^63, exceeds the largest int64, so a reader that parsed the digits first and
    // negated afterwards would overflow.
    EXPECT_EQ(JsonHelper::Deserialize<int64_t>(std::string(R"({"value0":-9223372036854775808})")),
              std::numeric_limits<int64_t>::min());
}

TEST_F(SerializationTest, EnumerationsReadByNumberOrNumericText) {
    EXPECT_EQ(JsonHelper::Deserialize<Stage>(std::string(R"({"value0":3})")), Stage::End);
    EXPECT_EQ(JsonHelper::Deserialize<Stage>(std::string(R"({"value0":"1"})")), Stage::Load);
    // The number is not checked against the enumerators. A Stage can hold 42 because the
    // underlying type of a scoped enum is int unless stated otherwise.
    EXPECT_EQ(static_cast<int>(JsonHelper::Deserialize<Stage>(std::string(R"({"value0":42})"))), 42);
}

TEST_F(SerializationTest, ContainersRoundTrip) {
    std::map<std::string, std::string> dict{{"b", "2"}, {"a", "1"}, {"é", "€"}};
    // Serialize returns an optional text and Deserialize accepts one, so the result goes straight
    // back in.
    EXPECT_EQ(JsonHelper::Deserialize<decltype(dict)>(JsonHelper::Serialize(dict)), dict);
    // Int keys and an empty inner list must survive too. 0.5 and 2 are exact in binary, so the
    // doubles can be compared with ==.
    std::map<int32_t, std::vector<double>> nested{{1, {0.5, 2}}, {7, {}}};
    EXPECT_EQ(JsonHelper::Deserialize<decltype(nested)>(JsonHelper::Serialize(nested)), nested);
    // A later pair with an equal key replaces the earlier one.
    auto repeated = JsonHelper::Deserialize<std::map<std::string, int32_t>>(
        std::string(R"({"value0":[{"key":"k","value":1},{"key":"k","value":2}]})"));
    EXPECT_EQ(repeated, (std::map<std::string, int32_t>{{"k", 2}}));
    // Sets read from lists.
    EXPECT_EQ(JsonHelper::Deserialize<std::set<std::string>>(std::string(R"({"value0":["x","y","x"]})")),
              (std::set<std::string>{"x", "y"}));
}

TEST_F(SerializationTest, ConversionFailuresNameTheText) {
    const char* bad[] = {
        R"({"value0":"text"})",         // a string where an int is declared
        R"({"value0":null})",           // null into a value type
        R"({"value0":4294967296})",     // does not fit an int
        R"({"value0":[{"key":"k"}]})",  // a pair without its value
        R"({"value0":"\uZZZZ"})",       // the reader's format error
        R"([1,2)",                      // the reader's end-of-input error
    };
    // An iteration ends at the first of the two conversions that throws; ADD_FAILURE is reached
    // only when both accept the text.
    for (const char* json : bad) {
        try {
            JsonHelper::Deserialize<std::map<std::string, int32_t>>(std::string(json));
            JsonHelper::Deserialize<int32_t>(std::string(json));
            ADD_FAILURE() << "accepted " << json;
        } catch (const std::runtime_error& e) {
            // Searching with rfind from position 0 can match only at the start, which makes this a
            // prefix test. The message must quote the whole input before the separator, with the
            // cause after it.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("Failed to deserialize json: ") + json + " : ", 0), 0u)
                << e.what();
        }
    }
    EXPECT_THROW(JsonHelper::Deserialize<DateTime>(std::string(R"({"value0":-1})")), std::runtime_error);
    EXPECT_EQ(JsonHelper::Deserialize<Uri>(std::string(R"({"value0":""})")), Uri{});
}

TEST_F(SerializationTest, WritingTooDeepAValueFailsWithItsText) {
    vantor::JsonValue deep;
    // Each pass wraps the previous value in a one-element array, so the default value ends up
    // inside 600 nested arrays.
    for (int i = 0; i < 600; ++i) deep = vantor::JsonValue(JsonArray{std::move(deep)});
    try {
        JsonHelper::Serialize(deep);
        FAIL() << "too deep a value written";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Failed to Serialize object: ", 0), 0u) << e.what();
    }
}

TEST_F(SerializationTest, EnumHelperRefusesNonEnumerations) {
    EXPECT_EQ(SerializationHelper::SerializeEnum(Stage::Load), 1);
    // An int argument compiles, so the refusal comes at run time as an exception.
    EXPECT_THROW(SerializationHelper::SerializeEnum(5), std::runtime_error);
}

}  // namespace
