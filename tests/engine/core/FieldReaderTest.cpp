// The field readers behind scene files: each value type accepts its JSON form and refuses the
// others with a message that says what was expected, at the field's path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace {

// The enum is read as its number: "2" gives Right, and "0.5" is refused because it is not an
// integer.
enum class Lane : int { Left, Middle, Right };

// Reads `text` into a T; returns the error message, or "" when the read succeeded.
template <class T>
std::string Read(const char* text, T& out) {
    // The context supplies the file and field that an error message opens with, here "f.json:
    // field 'v': ...".
    ll::FieldContext ctx;
    ctx.file = "f.json";
    ctx.field = "v";
    try {
        // Only an AssetError becomes a return value; another exception leaves the helper and fails
        // the test.
        ll::FieldTraits<T>::Read(nlohmann::json::parse(text), out, ctx);
        return "";
    } catch (const ll::AssetError& e) {
        return e.what();
    }
}

TEST(FieldReaderTest, ValuesOfEveryKindAreRead) {
    int i = 0;
    float f = 0;
    unsigned char byte = 0;
    // Both flags start false, so "true" and "1" each have to change their own.
    bool fromBool = false, fromInt = false;
    Lane lane = Lane::Left;
    std::string s;
    ll::Vec3 v3{};
    ll::Color rgb{}, rgba{};
    ll::Quat q{};
    ll::Rect r{};
    std::vector<int> ints;
    std::vector<bool> bools;
    // An empty message shows that a value was accepted, not that it was read right, so the results
    // are compared one by one further down.
    EXPECT_EQ(Read("-3", i), "");
    EXPECT_EQ(Read("2", f), "");  // an integer is a number
    EXPECT_EQ(Read("200", byte), "");
    EXPECT_EQ(Read("true", fromBool), "");
    EXPECT_EQ(Read("1", fromInt), "");
    EXPECT_EQ(Read("2", lane), "");
    EXPECT_EQ(Read("\"bus\"", s), "");
    EXPECT_EQ(Read("[1, 2.5, 3]", v3), "");
    EXPECT_EQ(Read("[1, 0, 0]", rgb), "");
    EXPECT_EQ(Read("[0, 1, 0, 0.5]", rgba), "");
    EXPECT_EQ(Read("[0, 90, 0]", q), "");
    EXPECT_EQ(Read("[1, 2, 3, 4]", r), "");
    EXPECT_EQ(Read("[4, 5]", ints), "");
    // std::vector<bool> hands out proxies, so a bool reference cannot bind to its elements as an
    // int reference can in a vector of ints. The list mixes true and 0 to cover both accepted
    // forms.
    EXPECT_EQ(Read("[true, 0]", bools), "");

    EXPECT_EQ(i, -3);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(byte, 200);
    EXPECT_TRUE(fromBool);
    EXPECT_TRUE(fromInt);
    EXPECT_EQ(lane, Lane::Right);
    EXPECT_EQ(s, "bus");
    EXPECT_EQ(v3, ll::Vec3(1, 2.5f, 3));
    EXPECT_EQ(rgb, ll::Color(1, 0, 0, 1));  // alpha defaults to opaque
    EXPECT_EQ(rgba, ll::Color(0, 1, 0, 0.5f));
    EXPECT_EQ(q, ll::QuatFromEuler({0, 90, 0}));  // Euler degrees
    EXPECT_EQ(r, (ll::Rect{1, 2, 3, 4}));
    EXPECT_EQ(ints, (std::vector<int>{4, 5}));
    EXPECT_EQ(bools, (std::vector<bool>{true, false}));
}

TEST(FieldReaderTest, WrongValuesSayWhatWasExpectedAndLeaveTheFieldAlone) {
    int i = 7;
    float f = 7;
    bool b = true;
    Lane lane = Lane::Middle;
    std::string s = "kept";
    ll::Vec2 v2{7, 7};
    ll::Color c{7, 7, 7, 7};
    std::vector<int> ints{7};
    // The reads run while this array is being built, in the order written and before the checks
    // below. A failed read that wrote to its target therefore shows up in the final comparisons.
    const struct {
        std::string error;
        const char* mentions;
    } cases[] = {
        {Read("1.5", i), "f.json: field 'v': expected an integer, got number"},
        {Read("\"1\"", f), "expected a number, got string"},
        {Read("\"yes\"", b), "expected true or false, got string"},
        {Read("0.5", lane), "expected an integer, got number"},
        {Read("3", s), "expected a string, got number"},
        {Read("[1, 2, 3]", v2), "expected an array of 2 numbers"},
        {Read("[1, \"2\"]", v2), "expected a number at index 1"},
        {Read("[1, 0]", c), "expected a colour [r, g, b] or [r, g, b, a]"},
        {Read("[1, 0, null]", c), "expected numbers in the colour"},
        {Read("{}", ints), "expected an array, got object"},
        {Read("[1, \"x\"]", ints), "field 'v[1]': expected an integer, got string"},
    };
    // A value accepted by mistake gives "", which contains none of the fragments, so it fails here
    // too.
    for (const auto& k : cases) EXPECT_NE(k.error.find(k.mentions), std::string::npos) << k.error;
    EXPECT_EQ(i, 7);
    EXPECT_EQ(f, 7);
    EXPECT_TRUE(b);
    EXPECT_EQ(lane, Lane::Middle);
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(v2, ll::Vec2(7, 7));
    EXPECT_EQ(c, ll::Color(7, 7, 7, 7));
    // [1, "x"] fails at its second element, after 1 was found good. The old {7} must survive that,
    // so elements may not be put into the target as they are read.
    EXPECT_EQ(ints, (std::vector<int>{7}));
}

// A number outside the field's type is refused when the file is read, not cut or cast later.
TEST(FieldReaderTest, NumbersOutsideTheFieldsTypeAreRefused) {
    int i = 7;
    unsigned u = 7;
    unsigned char byte = 7;
    float f = 7;
    ll::Vec3 v3{7};
    ll::Color c{7, 7, 7, 7};
    // 4294967299 is 2^32 + 3 and would pass as 3 if cut to 32 bits; 256 cut to a byte would be 0.
    // 18446744073709551615 is the largest unsigned 64-bit number and turns into -1 as a signed
    // one, which would seem to fit an int. 1e308 fits a double but not a float, whose limit is
    // about 3.4028e38.
    const struct {
        std::string error;
        const char* mentions;
    } refused[] = {
        {Read("2147483648", i), "field 'v': 2147483648 is out of range"},
        {Read("-2147483649", i), "out of range"},
        {Read("4294967299", u), "out of range"},
        {Read("-1", u), "out of range"},
        {Read("256", byte), "out of range"},
        {Read("18446744073709551615", i), "out of range"},
        {Read("1e308", f), "field 'v': 1e+308 is out of range"},
        {Read("-3.5e38", f), "out of range"},
        {Read("[0, 1e39, 0]", v3), "out of range"},
        {Read("[1, 1, 1, 1e300]", c), "out of range"},
    };
    for (const auto& k : refused) EXPECT_NE(k.error.find(k.mentions), std::string::npos) << k.error;
    EXPECT_EQ(i, 7);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(byte, 7);
    EXPECT_EQ(f, 7);
    // [0, 1e39, 0] fails in the middle, so a vector written component by component would show 0 in
    // x.
    EXPECT_EQ(v3, ll::Vec3(7));
    // The ends of each range are still taken.
    int64_t wide = 0;
    // A double takes the same 1e308 that the float refused: the limit belongs to the field's type,
    // not to the JSON number.
    double d = 0;
    EXPECT_EQ(Read("-2147483648", i), "");
    EXPECT_EQ(Read("4294967295", u), "");
    EXPECT_EQ(Read("255", byte), "");
    EXPECT_EQ(Read("3.4e38", f), "");
    EXPECT_EQ(Read("-9223372036854775808", wide), "");
    EXPECT_EQ(Read("1e308", d), "");
    EXPECT_EQ(i, INT32_MIN);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(wide, INT64_MIN);
}

}  // namespace
