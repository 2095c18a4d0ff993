/*
 * Tests the rules for a child's name through tables of typed strings. CheckChildName must return
 * an accepted name with the spaces at its ends trimmed, and must give an error and an empty name
 * for a refused one; SameName decides whether two names count as one.
 */
#include <gtest/gtest.h>

#include "children/ChildName.h"

namespace letterlanes::children {
namespace {

TEST(ChildNameTest, AcceptsNamesAndTrimsTheirEnds) {
    // The limit counts characters, not bytes: twenty ä take 40 bytes and pass, while twenty-one
    // are refused in the next test.
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"Ann", "Ann"},
                 {"  Mia Rose ", "Mia Rose"},
                 {"Zoë", "Zoë"},
                 {"ääääääääääääääääääää", "ääääääääääääääääääää"},  // 20 characters, 40 bytes
                 {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"}};
    for (const Case& c : cases) {
        const NameCheck check = CheckChildName(c.typed);
        EXPECT_TRUE(check.ok()) << c.typed << ": " << check.error;
        EXPECT_EQ(check.name, c.stored);
    }
}

TEST(ChildNameTest, RefusesEmptyLongControlAndBrokenNames) {
    // The last B of the overlong case is written \x42 because a hex escape swallows every hex
    // digit after it: \xafB would be read as one number.
    const char* refused[] = {"",
                             "   ",
                             "abcdefghijklmnopqrstu",  // 21
                             "äääääääääääääääääääää",  // 21 characters
                             "Ann\tB",
                             "Ann\nB",
                             "A\x7f",
                             "A\xc2\x85",  // U+0085, a C1 control
                             "A\xe2\x80\xa8",
                             "\xc3",           // cut short
                             "A\xc0\xaf\x42",  // overlong slash, then B
                             "\xed\xa0\x80"};  // a surrogate
    for (const char* name : refused) {
        const NameCheck check = CheckChildName(name);
        EXPECT_FALSE(check.ok()) << '"' << name << '"';
        EXPECT_TRUE(check.name.empty());
    }
    // An empty and an overlong name must give different messages.
    EXPECT_NE(CheckChildName("").error, CheckChildName("abcdefghijklmnopqrstu").error);
}

TEST(ChildNameTest, NamesDifferingInCaseAreOne) {
    EXPECT_TRUE(SameName("Ann", "aNN"));
    EXPECT_FALSE(SameName("Ann", "Anne"));
    EXPECT_FALSE(SameName("Ann", "Ana"));
}

}  // namespace
}  // namespace letterlanes::children
