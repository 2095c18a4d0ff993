#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sdk/bridge/json/Json.h"
#include "sdk/bridge/json/JsonInternal.h"

namespace {

using vantor::JsonArray;
using vantor::JsonError;
using vantor::JsonFormatError;
using vantor::JsonMap;
using vantor::JsonObject;
using vantor::JsonOpaque;
using vantor::JsonOverflowError;
using vantor::JsonValue;
using vantor::minijson::Json;
namespace internal = vantor::bridge::minijson_internal;

// Reads `text` and writes the result back; "<null>" when it read as null.
std::string RoundTrip(const std::string& text) {
    JsonValue v = Json::Deserialize(text);
    // The marker cannot be mistaken for written output, because the writer puts quotes around
    // strings and writes null as a bare word.
    return v.IsNull() ? "<null>" : Json::Serialize(v);
}

// One input with the text expected after reading it and writing it back. `PrintTo` limits the test
// listing to the name, keeping long inputs out of it.
struct LenientCase {
    const char* name;
    std::string input;
    std::string expected;
    friend void PrintTo(const LenientCase& c, std::ostream* os) { *os << c.name; }
};

class JsonReaderLeniency : public testing::TestWithParam<LenientCase> {};

TEST_P(JsonReaderLeniency, ReadsAsExpected) { EXPECT_EQ(RoundTrip(GetParam().input), GetParam().expected); }

// Three outcomes recur. Tolerated input is repaired, as when [1,,2,] gives [1,2]. A stray word or
// colon turns the whole enclosing container into null. A word that starts like a number but does
// not parse completely reads as 0: in [1.5.2,2.5x,-0.5] the first two become 0 and the third
// survives. Kinds can be lost on the way back, since 1.0 reads as a double but is written as 1. A
// repeated member takes the last value but keeps its first position.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderLeniency,
    testing::Values(
        LenientCase{"RepeatedMemberKeepsLastValueAtFirstPosition", R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        LenientCase{"RepeatedMemberInLargeObject",
                    R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,)"
                    R"("k12":12,"k13":13,"k14":14,"k15":15,"k16":16,"k17":17,"k3":33,"k17":77})",
                    R"({"k0":0,"k1":1,"k2":2,"k3":33,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,)"
                    R"("k12":12,"k13":13,"k14":14,"k15":15,"k16":16,"k17":77})"},
        LenientCase{"DoubledAndTrailingCommas", "[1,,2,]", "[1,2]"},
        LenientCase{"NoCommasBetweenValues", "[1 \"a\" true]", R"([1,"a",true])"},
        LenientCase{"MemberWithoutColonMakesObjectNull", R"({"a" 1})", "<null>"},
        LenientCase{"UnterminatedStringReadsToEnd", "\"abc", "\"abc\""},
        LenientCase{"WhiteSpaceOnlyIsNull", " \t\n ", "<null>"},
        LenientCase{"UnclosedArrayFollowedByBlankIsNull", "[1,2 ", "<null>"},
        LenientCase{"StrayWordMakesArrayNull", "[1,nope]", "<null>"},
        LenientCase{"TextAfterFirstValueIgnored", "[1] garbage [", "[1]"},
        LenientCase{"NumberWithDotIsDouble", "1.0", "1"}, LenientCase{"ExponentWithDotIsDouble", "1.5e3", "1500"},
        LenientCase{"WordThatDoesNotParseIsZero", "[12abc,-]", "[0,0]"},
        LenientCase{"NumberWordsEndOnlyAtBreaks", "[1.5.2,2.5x,-0.5,99999999999999999999.5,7\xc2\xa0]",
                    "[0,0,-0.5,1.0e+20,7]"},
        LenientCase{"NamedAndDroppedEscapes", R"("\"\\\/\b\f\n\r\t\q")", R"("\"\\/\b\f\n\r\t")"},
        LenientCase{"SurrogatePairEscapeIsOneCodePoint", R"("\ud83d\ude00")", R"("\ud83d\ude00")"},
        LenientCase{"LoneSurrogateBecomesReplacement", R"("\ud83dx")", R"("\ufffdx")"},
        LenientCase{"UnicodeWhiteSpaceSeparatesTokens",
                    "[1\xc2\xa0"
                    "2\xe3\x80\x80]",
                    "[1,2]"},
        // A colon is never consumed as a value: reading on would never end.
        LenientCase{"ColonInArrayMakesArrayNull", "[1:2]", "<null>"}),
    [](const auto& p) { return std::string(p.param.name); });

// Running out of text throws, while other damage gives null. The difference can be one character:
// [1,2 without a trailing blank throws here, but with one it reads as null in the cases above.
TEST(JsonReader, FailsAtEndOfInputWhereATokenIsExpected) {
    for (const char* text : {"", "[1,2", R"({"k":)", "{", R"("\u12)"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Json::Deserialize(std::string(text)), JsonOverflowError);
    }
}

// A complete but non-hexadecimal escape has its own error type, distinct from the escape cut short
// by the end of input. It also escapes from inside an array instead of making that array null.
TEST(JsonReader, FailsOnBadFourDigitEscape) {
    EXPECT_THROW(Json::Deserialize(std::string(R"("\uZZZZ")")), JsonFormatError);
    EXPECT_THROW(Json::Deserialize(std::string(R"(["ok","\u00g1"])")), JsonFormatError);
}

// A null pointer reads as null, whereas empty text throws.
TEST(JsonReader, NullTextIsNull) { EXPECT_TRUE(Json::Deserialize(static_cast<const char*>(nullptr)).IsNull()); }

TEST(JsonReader, NumberKindsAndExactIntegers) {
    JsonValue v = Json::Deserialize(
        std::string("[1.0,-7,9007199254740993,-9223372036854775808,9223372036854775807,0.1]"));
    const JsonArray& a = v.AsArray();
    ASSERT_EQ(a.size(), 6u);
    // The dot makes this a double even though it is written back as 1 below.
    EXPECT_TRUE(a[0].IsDouble());
    EXPECT_EQ(a[0].AsDouble(), 1.0);
    EXPECT_EQ(a[1].AsInt(), -7);
    // Ids beyond 2^53 must not pass through a double.
    EXPECT_EQ(a[2].AsInt(), 9007199254740993);
    // The smallest value has no positive counterpart in int64_t, so a reader that parsed the
    // digits first and negated afterwards in signed arithmetic would overflow here.
    EXPECT_EQ(a[3].AsInt(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(a[4].AsInt(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(a[5].AsDouble(), 0.1);
    EXPECT_EQ(Json::Serialize(v), "[1,-7,9007199254740993,-9223372036854775808,9223372036854775807,0.1]");
}

// Every valid number reads as what it writes: an exponent makes a double, an integer past the signed
// range is unsigned while it fits and a double beyond. Words that are not numbers still read as 0.
TEST(JsonReader, NumbersReadAsTheirValue) {
    const double inf = std::numeric_limits<double>::infinity();
    // The long texts check that digits and exponent are weighed together. A 1 with 400 zeros and
    // e-5 is 1e395, still above the double range, so it is infinite. A 1 in the 501st decimal
    // place with e100 is 1e-401, which underflows to 0. Among the bad words, the one with a dot
    // expects a double zero and those without expect an integer zero.
    const struct {
        std::string text;
        JsonValue expected;
    } cases[] = {
        {"1e3", 1000.0},
        {"1E+20", 1e20},
        {"123e65", 123e65},
        {"-2e-3", -0.002},
        {"1.5e3", 1500.0},
        {"9223372036854775808", uint64_t{9223372036854775808u}},
        {"18446744073709551615", std::numeric_limits<uint64_t>::max()},
        {"18446744073709551616", 18446744073709551616.0},
        {"-9223372036854775809", -9223372036854775809.0},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"1e400", inf},
        {"-1.5e400", -inf},
        {"1" + std::string(400, '0') + "e-5", inf},
        {"1e-400", 0.0},
        {"0." + std::string(500, '0') + "1e100", 0.0},
        {"1e", int64_t{0}},
        {"1e5x", int64_t{0}},
        {"1e+", int64_t{0}},
        {"-", int64_t{0}},
        {"-inf", int64_t{0}},
        {"2.5x", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // The same number must end correctly at the end of the text, at a bracket and at a brace.
        for (const std::string& text : {c.text, "[" + c.text + "]", "{\"k\":" + c.text + "}"}) {
            JsonValue v = Json::Deserialize(text);
            const JsonValue& n = v.IsArray() ? v.AsArray().at(0) : v.IsObject() ? v.AsObject().At("k") : v;
            EXPECT_TRUE(n == c.expected) << text.substr(0, 40) << " read as " << Json::Serialize(n);
        }
    }
}

// Decimal texts of every length and exponent read as std::from_chars reads them (correctly rounded).
TEST(JsonReader, DecimalsReadCorrectlyRounded) {
    // A fixed seed makes each run use the same texts, so a failure can be reproduced.
    std::mt19937_64 rng(77);
    // Hand-picked edges: negative zero, the largest double, the smallest subnormal and a value
    // just below the smallest normal one. 9007199254740993.0 lies exactly halfway between two
    // doubles and must round to the even one, 9007199254740992.
    std::vector<std::string> texts = {"0.1",
                                      "-0.0",
                                      "9007199254740993.0",
                                      "9007199254740992.5",
                                      "1.7976931348623157e308",
                                      "4.9e-324",
                                      "2.2250738585072011e-308",
                                      "0.30000000000000004",
                                      "123456789012345.6e7"};
    for (int i = 0; i < 100'000; ++i) {
        // A 53-bit integer scaled by 2^-150 to 2^49, so the magnitude stays below 2^102 and its
        // fixed notation fits the buffer.
        const double d = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 200) - 150);
        char buf[64];
        const int digits = 1 + static_cast<int>(rng() % 19);
        const char* format = i % 3 == 0 ? "%.*e" : "%.*f";
        // Every third text has an exponent and 1 to 19 decimals; the others are in fixed notation
        // with 0 to 7. Even rounds are negative.
        std::snprintf(buf, sizeof buf, format, i % 3 == 0 ? digits : digits % 8, i % 2 ? d : -d);
        texts.push_back(buf);
    }
    // Decimals of 16 to 18 digits next to the points halfway between two doubles, where a reader
    // that rounds twice goes wrong.
    for (int i = 0; i < 100'000; ++i) {
        // A random 52-bit fraction on a leading 1, scaled by 2^-60 to 2^59.
        const double d = std::ldexp(1.0 + static_cast<double>(rng() >> 12) * 0x1p-52, static_cast<int>(rng() % 120) - 60);
        // The midpoint needs one more bit than a double has, hence the wider type.
        const long double half = (static_cast<long double>(d) + std::nextafter(d, 1e300)) / 2;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*Le", 15 + static_cast<int>(rng() % 3), half);
        texts.push_back(buf);
        std::snprintf(buf, sizeof buf, "%.*Lf", static_cast<int>(rng() % 6), half);
        texts.push_back(buf);
    }
    for (const std::string& text : texts) {
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        JsonValue v = Json::Deserialize("[" + text + "]");
        const JsonValue& n = v.AsArray().at(0);
        // Fixed notation with no decimals has no dot, so the reader makes an integer of it and the
        // comparison of doubles does not apply.
        if (text.find_first_of(".eE") == std::string::npos) continue;  // an integer text
        ASSERT_TRUE(n.IsDouble()) << text;
        // Comparing bits tells -0.0 from 0.0, which == treats as equal.
        ASSERT_EQ(std::bit_cast<uint64_t>(n.AsDouble()), std::bit_cast<uint64_t>(expected)) << text;
    }
}

TEST(JsonReader, SkipsAByteOrderMarkBeforeTheFirstValue) {
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(RoundTrip(bom + R"({"a":[1]})"), R"({"a":[1]})");
    EXPECT_EQ(RoundTrip(bom + " 7 "), "7");
    // The internal flavour follows the same rule.
    EXPECT_EQ(internal::Json::Serialize(internal::Json::Deserialize(bom + "[2]")), "[2]");
    // Only in front: inside a string the mark is text.
    EXPECT_EQ(RoundTrip("\"" + bom + "\""), R"("\ufeff")");
    EXPECT_THROW(Json::Deserialize(bom), JsonOverflowError);  // nothing after it, like empty text
}

// White space of every kind and escapes at every place in and around the reader's 16- and 8-byte
// scans: the same values come out.
TEST(JsonReader, WhiteSpaceAndEscapesAnywhereAroundItsScans) {
    const std::string blanks[] = {" ", "\n", "\r\n", "\t", "\v", "\f", "\xc2\xa0", "\xe2\x80\xa8", "\xe3\x80\x80"};
    for (const std::string& blank : blanks) {
        for (size_t before = 0; before <= 33; ++before) {
            SCOPED_TRACE(std::to_string(before) + " blanks then " + std::to_string(blank.size()) + " bytes");
            const std::string gap = std::string(before, ' ') + blank + std::string(before % 7, '\n');
            const std::string name(before, 'n');
            const std::string text = "{" + gap + "\"" + name + "\"" + gap + ":" + gap + "[" + gap + "\"" + name +
                                     "\\\"q\\\\\"" + gap + "," + gap + "1" + gap + "]" + gap + "}";
            EXPECT_EQ(RoundTrip(text), "{\"" + name + "\":[\"" + name + "\\\"q\\\\\",1]}");
        }
    }
}

// "z" comes before "a" in the text, so finding it first rules out sorted storage.
TEST(JsonReader, ObjectKeepsInsertionOrderAndStrings) {
    JsonValue v = Json::Deserialize(std::string(R"({"z":"\u00e9\u20ac","a":{"id":12,"class":"c"},"m":[]})"));
    const JsonObject& o = v.AsObject();
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ(o.begin()->first, "z");
    EXPECT_EQ(o.At("z").AsString(), "\xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(o.At("a").AsObject().At("id").AsInt(), 12);
    EXPECT_THROW(o.At("missing"), vantor::JsonKeyError);
}

struct WriteCase {
    const char* name;
    JsonValue value;
    std::string expected;
};

// An opaque value with two faces. The public writer uses its text, whose quotes need escaping, and
// the internal writer uses its identity, whose id is too large for a double to hold exactly.
class Named final : public JsonOpaque {
public:
    std::string ToString() const override { return "Named\"thing\""; }
    std::optional<Identity> BridgeIdentity() const override { return Identity{9007199254740993, "vantor.android.X"}; }
};

TEST(JsonWriter, EscapesAndNumberForms) {
    JsonMap intKeyed;
    intKeyed.Set(5, "v");
    const WriteCase cases[] = {
        {"TabAccentQuote", JsonValue("a\t\xc3\xa9\""), R"("a\t\u00e9\"")"},
        {"AstralAsSurrogates", JsonValue("\xf0\x9f\x98\x80"), R"("\ud83d\ude00")"},
        {"ControlAndDelete", JsonValue(std::string("\x01\x7f\b\f\n\r/\\", 8)), R"("\u0001\u007f\b\f\n\r/\\")"},
        {"InvalidUtf8", JsonValue("a\xff"), R"("a\ufffd")"},
        {"Char", JsonValue('x'), R"("x")"},
        {"IntegerKeyWrittenAsString", JsonValue(intKeyed), R"({"5":"v"})"},
        {"Double", JsonValue(0.1), "0.1"},
        {"Integer", JsonValue(3), "3"},
        {"ShortestDouble", JsonValue(1.0 / 3), "0.3333333333333333"},
        {"ExponentKeepsDot", JsonValue(1e20), "1.0e+20"},
        {"SmallExponent", JsonValue(1.5e-7), "1.5e-07"},
        {"Float", JsonValue(0.1f), "0.1"},
        {"NotFinite", JsonValue(std::numeric_limits<double>::infinity()), "null"},
        {"UnsignedMax", JsonValue(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {"Int8", JsonValue(static_cast<int8_t>(-8)), "-8"},
        {"NoWhiteSpace", JsonValue(JsonObject{{"a", JsonArray{1, nullptr, true}}, {"b", JsonObject{}}}),
         R"({"a":[1,null,true],"b":{}})"},
        {"OpaqueAsItsText", JsonValue(std::make_shared<const Named>()), R"("Named\"thing\"")"},
    };
    for (const auto& c : cases) EXPECT_EQ(Json::Serialize(c.value), c.expected) << c.name;
}

// Every kind of escaped character, at every place in and around the writer's eight-byte runs.
TEST(JsonWriter, EscapesAnywhereInAString) {
    const std::pair<std::string, std::string> escapes[] = {
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {"\n", "\\n"},
        {"\x01", "\\u0001"},
        {"\x7f", "\\u007f"},
        {"\xc3\xa9", "\\u00e9"},
        {"\xe2\x82\xac", "\\u20ac"},
        {"\xf0\x9f\x9a\x8c", "\\ud83d\\ude8c"},
        {"\xff", "\\ufffd"},
        {"~ /", "~ /"},
    };
    for (const auto& [raw, written] : escapes) {
        for (size_t before = 0; before <= 17; ++before) {
            SCOPED_TRACE(written + " after " + std::to_string(before));
            const std::string head(before, 'a');
            EXPECT_EQ(Json::Serialize(JsonValue(head + raw + "bcdefghij" + raw)),
                      "\"" + head + written + "bcdefghij" + written + "\"");
        }
    }
}

// Integers at every change of length, at the 32-bit boundary and at the ends of both ranges.
TEST(JsonWriter, IntegersInPlainDecimal) {
    std::vector<uint64_t> values = {0, 1, 9, 0xFFFFFFFFu, 0x100000000u, std::numeric_limits<uint64_t>::max()};
    for (uint64_t p = 10; p <= 10000000000000000000u; p *= 10) {
        values.insert(values.end(), {p - 1, p, p + 1});
        if (p > std::numeric_limits<uint64_t>::max() / 10) break;
    }
    for (uint64_t u : values) {
        EXPECT_EQ(Json::Serialize(JsonValue(u)), std::to_string(u));
        const auto i = static_cast<int64_t>(u & 0x7FFFFFFFFFFFFFFFu);
        EXPECT_EQ(Json::Serialize(JsonValue(i)), std::to_string(i));
        EXPECT_EQ(Json::Serialize(JsonValue(-i)), std::to_string(-i));
    }
    EXPECT_EQ(Json::Serialize(JsonValue(std::numeric_limits<int64_t>::min())), "-9223372036854775808");
}

// The kind must survive as well as the value. Written as plain digits, 2^63 would read back as an
// unsigned integer, so large doubles are given an exponent.
TEST(JsonWriter, DoublesReadBackAsTheSameDouble) {
    const double two63 = std::ldexp(1.0, 63);
    for (double d : {1e20, 1.5e-7, 5e-324, 1.7976931348623157e308, -2.5e100, two63, -two63, std::ldexp(1.0, 64),
                     std::nextafter(two63, 0.0) * 1.5, 123456789012345683968.0, 1e19, -1.8446744073709552e19}) {
        const std::string text = Json::Serialize(JsonValue(d));
        JsonValue back = Json::Deserialize(text);
        ASSERT_TRUE(back.IsDouble()) << text;
        EXPECT_EQ(back.AsDouble(), d) << text;
    }
    EXPECT_EQ(Json::Serialize(JsonValue(two63)), "9.223372036854776e+18");
    // The same value as a float needs fewer digits to be unique among floats.
    EXPECT_EQ(Json::Serialize(JsonValue(static_cast<float>(two63))), "9.223372e+18");
    // Below 2^63 an integral double keeps its exact digits and reads back as the integer of its value.
    const double below = std::nextafter(two63, 0.0);
    EXPECT_TRUE(Json::Deserialize(Json::Serialize(JsonValue(below))) == JsonValue(static_cast<int64_t>(below)));
}

// Both values lie above the signed range, the first of them by exactly one.
TEST(JsonWriter, UnsignedIntegersReadBackUnsigned) {
    for (uint64_t u : {uint64_t{9223372036854775808u}, std::numeric_limits<uint64_t>::max()}) {
        JsonValue back = Json::Deserialize(Json::Serialize(JsonValue(u)));
        EXPECT_EQ(back.AsUInt(), u);
    }
}

// Appending must leave the text already in the buffer alone, both when a long list makes the
// string grow far beyond its prefix and when the output is short.
TEST(JsonWriter, SerializeToAppendsAfterExistingText) {
    JsonArray list;
    // Odd items are strings with quotes to escape, even ones multiples of 0.25, so both writing
    // paths alternate.
    for (int i = 0; i < 5'000; ++i)
        list.push_back(i % 2 ? JsonValue("item \"" + std::to_string(i) + "\"") : JsonValue(i * 0.25));
    const JsonValue value(std::move(list));
    const std::string prefix(1'000, 'p');
    std::string out = prefix;
    Json::Serializer::SerializeTo(value, out);
    EXPECT_EQ(out, prefix + Json::Serialize(value));
    out = "x";
    Json::Serializer::SerializeTo(JsonValue(JsonArray{1, "a"}), out);
    EXPECT_EQ(out, R"(x[1,"a"])");
}

// Every double is written as std::to_chars writes it, with ".0" added to a bare exponent mantissa.
TEST(JsonWriter, DoublesMatchShortestRoundTripText) {
    // The scientific format is forced because the plain overload picks the shorter notation, and
    // for 2^63 that is the 19 bare digits.
    auto expected = [](double d) {
        char buf[64];
        // From 2^63 on, integral values are written with an exponent (their digits would not fit an integer).
        std::string text(buf, std::fabs(d) >= 0x1p63
                                  ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific).ptr
                                  : std::to_chars(buf, buf + sizeof buf, d).ptr);
        size_t e = text.find('e');
        // For example, 1e-07 becomes 1.0e-07; a mantissa that already has a dot is left as it is.
        if (e != std::string::npos && text.find('.') == std::string::npos) text.insert(e, ".0");
        return text;
    };
    std::vector<double> values;
    std::mt19937_64 rng(20240611);
    for (int i = 0; i < 200'000; ++i) {
        // Mostly the magnitudes of coordinates and prices, then any bit pattern.
        uint64_t bits = rng();
        // Three rounds in four keep the sign and fraction bits but replace the exponent field with
        // 980 to 1089. With the bias of 1023 that means 2^-43 up to just under 2^67.
        if (i % 4 != 0) bits = (bits & ~(uint64_t{0x7FF} << 52)) | ((uint64_t{980} + bits % 110) << 52);
        double d = std::bit_cast<double>(bits);
        // Arbitrary bit patterns include infinities and NaNs, which the writer does not write as
        // numbers.
        if (std::isfinite(d)) values.push_back(d);
    }
    // The gap between neighbouring doubles changes at each power of two, which makes the shortest
    // digits harder to find there. The two neighbours on either side are included.
    for (int p = -80; p <= 70; ++p)
        for (int ulps = -2; ulps <= 2; ++ulps)
            values.push_back(std::bit_cast<double>(std::bit_cast<uint64_t>(std::ldexp(1.0, p)) + ulps));
    // Short decimals whose nearest double is rarely exact, along with sevenths, which need many
    // digits.
    for (int i = 1; i <= 20'000; ++i) {
        values.push_back(i / 1000.0);
        values.push_back(i * 1e-7);
        values.push_back(-i / 7.0);
        values.push_back(i * 0.1);
    }
    for (double d : {0.001, 0.0001, 0.00001, 1e-7, 123456.7, 4503599627370495.5, 9007199254740991.0, -0.0})
        values.push_back(d);
    // A failing value is printed in hexadecimal notation, which shows its exact bits.
    for (double d : values) ASSERT_EQ(Json::Serialize(JsonValue(d)), expected(d)) << std::hexfloat << d;
}

// A double converts to an integer type when, rounded half to even, it lies in the type's range;
// otherwise the conversion fails like any other out-of-range conversion.
TEST(JsonNumberConversion, DoublesToIntegersAreRangeChecked) {
    const double two63 = 0x1p63;
    // The neighbour below 2^63 is 1024 smaller, so it still fits and converts exactly.
    EXPECT_EQ(JsonValue(std::nextafter(two63, 0.0)).ToNumber<int64_t>(), int64_t{0x7FFFFFFFFFFFFC00});
    EXPECT_EQ(JsonValue(-two63).ToNumber<int64_t>(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(JsonValue(two63).ToNumber<uint64_t>(), uint64_t{1} << 63);
    // Rounding comes before the range check: 2147483647.4 becomes 2147483647 and fits. In the same
    // way -0.4 rounds to zero and is accepted as unsigned.
    EXPECT_EQ(JsonValue(2147483647.4).ToNumber<int32_t>(), 2147483647);
    EXPECT_EQ(JsonValue(-0.4).ToNumber<uint64_t>(), 0u);
    EXPECT_EQ(JsonValue(2.5).ToNumber<int32_t>(), 2);
    // The target type is a template argument, so each row carries its own conversion as a
    // function; the comparison with 0 only turns the result into a bool. 2^63 matters because the
    // largest int64_t rounds up to it as a double, so a check using "not greater than" would let
    // it through. 2147483647.6 rounds to 2147483648, one past the range.
    const struct {
        double value;
        bool (*convert)(const JsonValue&);
    } failing[] = {
        {two63, [](const JsonValue& v) { return v.ToNumber<int64_t>() != 0; }},
        {std::nextafter(-two63, -1e300), [](const JsonValue& v) { return v.ToNumber<int64_t>() != 0; }},
        {0x1p64, [](const JsonValue& v) { return v.ToNumber<uint64_t>() != 0; }},
        {-1.0, [](const JsonValue& v) { return v.ToNumber<uint64_t>() != 0; }},
        {2147483647.6, [](const JsonValue& v) { return v.ToNumber<int32_t>() != 0; }},
        {std::numeric_limits<double>::quiet_NaN(), [](const JsonValue& v) { return v.ToNumber<int64_t>() != 0; }},
        {std::numeric_limits<double>::infinity(), [](const JsonValue& v) { return v.ToNumber<int16_t>() != 0; }},
    };
    for (const auto& f : failing) EXPECT_THROW(f.convert(JsonValue(f.value)), std::overflow_error) << f.value;
    // Unsigned values read from text convert back down where they fit.
    EXPECT_EQ(Json::Deserialize(std::string("18446744073709551615")).ToNumber<uint64_t>(), UINT64_MAX);
    // The text reads without loss as unsigned; only the narrowing to signed fails.
    EXPECT_THROW(Json::Deserialize(std::string("9223372036854775808")).ToNumber<int64_t>(), std::overflow_error);
}

// Keys here may be any of several value kinds, so the result is a map instead of a string-keyed
// object. The second 1 replaces the value of the first, which leaves two entries, and a null key
// makes the whole object null.
TEST(JsonInternalFlavour, ReadsValueKeysAndWritesBridgeObjects) {
    JsonValue v = internal::Json::Deserialize(std::string(R"({1:"a","b":2,1:"c"})"));
    const JsonMap& m = v.AsMap();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m.Find(JsonValue(1))->AsString(), "c");
    EXPECT_EQ(m.Find(JsonValue("b"))->AsInt(), 2);
    EXPECT_EQ(m.Find(JsonValue(1.0)), nullptr);  // the double 1 is another key
    EXPECT_TRUE(internal::Json::Deserialize(std::string(R"({null:1})")).IsNull());

    JsonValue bridged(JsonArray{JsonValue(std::make_shared<const Named>())});
    // One value, two writers: the internal one emits id and class, the public one the object's
    // text.
    EXPECT_EQ(internal::Json::Serialize(bridged), R"([{"id":9007199254740993,"class":"vantor.android.X"}])");
    EXPECT_EQ(Json::Serialize(bridged), R"(["Named\"thing\""])");
}

TEST(JsonContainers, ToStringIsBareTextAndCopiesAreShallow) {
    JsonObject o{{"list", JsonArray{1}}};
    JsonObject copy(o);
    // Both objects hold the same inner array, so the 2 shows up in each. The member added next
    // goes into the copy alone.
    copy.At("list").ArrayPtr()->push_back(2);
    copy["extra"] = true;
    EXPECT_EQ(o.ToString(), R"({"list":[1,2]})");
    EXPECT_EQ(copy.ToString(), R"({"list":[1,2],"extra":true})");
    EXPECT_EQ((JsonArray{"a", "b"}.ToString()), R"(["a","b"])");
}

// A document's containers share one arena; each must stay usable on its own, wherever it goes.
TEST(JsonReaderStorage, ContainersOutliveTheirDocumentAndGrowOnTheHeap) {
    JsonValue inner;
    JsonArray moved;
    JsonObject copied;
    JsonValue text;
    std::string plain;
    {
        // Each part leaves the document differently: `inner` and `text` copy a value, `moved`
        // takes over an array, `copied` copies an object and `plain` is an ordinary string. The
        // document is gone at the closing brace, so everything after it relies on what those parts
        // keep alive.
        JsonValue doc = Json::Deserialize(std::string(
            R"({"list":[1,"two",[3]],"obj":{"k":"v"},"other":[4,5],"text":"longer than the fifteen in place"})"));
        inner = doc.AsObject().At("list");
        moved = std::move(doc.AsObject().At("other").AsArray());
        copied = doc.AsObject().At("obj").AsObject();
        text = doc.AsObject().At("text");
        plain = doc.AsObject().At("text").AsString();
    }
    text.AsString() += ", and grown after reading";
    EXPECT_EQ(text.AsString(), "longer than the fifteen in place, and grown after reading");
    EXPECT_EQ(plain, "longer than the fifteen in place");
    JsonArray& list = inner.AsArray();
    // Growing by 100 items must move the list to new storage without disturbing the nested [3],
    // which is checked right after.
    for (int i = 0; i < 100; ++i) list.push_back("grown " + std::to_string(i));
    EXPECT_EQ(list[2].AsArray()[0].AsInt(), 3);
    EXPECT_EQ(list.back().AsString(), "grown 99");
    moved.push_back(6);
    EXPECT_EQ(Json::Serialize(JsonValue(moved)), "[4,5,6]");
    copied.Set("k2", JsonArray{1});
    EXPECT_EQ(copied.ToString(), R"({"k":"v","k2":[1]})");
}

TEST(JsonReaderStorage, ADocumentMayBeFreedOnAnotherThread) {
    std::vector<JsonValue> parts;
    for (int i = 0; i < 50; ++i) {
        JsonValue doc = Json::Deserialize(
            std::string(R"({"a":[1,2,{"b":"a text past fifteen characters"}],"d":{"e":[]}})"));
        // Keeps a fragment first and then the whole document, so both refer to the same storage
        // when they change threads.
        parts.push_back(doc.AsObject().At(i % 2 ? "a" : "d"));
        parts.push_back(std::move(doc));
    }
    std::string written;
    // The values are moved into the closure and from there into the temporary array, so their last
    // references are dropped on the worker thread. `join` must come before `written` is read.
    std::thread([&written, parts = std::move(parts)]() mutable {
        written = Json::Serialize(JsonValue(JsonArray(std::move(parts))));
        parts.clear();
    }).join();
    std::string expected = "[";
    // Odd rounds contribute the "a" fragment and even rounds the "d" fragment, each followed by
    // its whole document and a comma.
    for (int i = 0; i < 50; ++i)
        expected += std::string(i % 2 ? R"([1,2,{"b":"a text past fifteen characters"}])" : R"({"e":[]})") +
                    R"(,{"a":[1,2,{"b":"a text past fifteen characters"}],"d":{"e":[]}},)";
    // The comma after the last document becomes the closing bracket.
    expected.back() = ']';
    EXPECT_EQ(written, expected);
}

// For example, depth 2 gives [[]].
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The bound itself is still accepted and one level more is refused. A million open brackets would
// run out of input, yet the result is null and not an exception, so the depth check must stop the
// reader before it reaches the end.
TEST(JsonDepth, ReaderRefusesNestingBeyondTheBoundAsNull) {
    EXPECT_EQ(RoundTrip(Nested(Json::kMaxDepth)), Nested(Json::kMaxDepth));
    EXPECT_EQ(RoundTrip(Nested(Json::kMaxDepth + 1)), "<null>");
    EXPECT_EQ(RoundTrip(std::string(1'000'000, '[')), "<null>");
    std::string objects;
    for (int i = 0; i < 100'000; ++i) objects += "{\"a\":";
    EXPECT_EQ(RoundTrip(objects), "<null>");
    // The internal flavour has the same bound; its null is written out here as a word.
    EXPECT_EQ(internal::Json::Serialize(internal::Json::Deserialize(Nested(Json::kMaxDepth + 1))), "null");
}

TEST(JsonDepth, DeepValuesBuiltInCodeFailToWriteAndAreDestroyedSafely) {
    JsonValue deep;
    // Each round moves the chain so far into a new one-element array, so no level is copied.
    for (int i = 0; i < 200'000; ++i) deep = JsonValue(JsonArray{std::move(deep)});
    // The writer reports excessive depth by throwing, whereas the reader returns null.
    EXPECT_THROW(Json::Serialize(deep), JsonError);
    EXPECT_THROW(deep.Text(), JsonError);
    JsonValue copy = deep;      // shallow: shares the chain
    EXPECT_TRUE(copy == deep);  // compared without recursion
    deep = nullptr;             // the chain survives in `copy`
    EXPECT_TRUE(copy.IsArray());
    // Destroying the chain (far deeper than the stack allows for recursion) must not recurse.
}

}  // namespace
