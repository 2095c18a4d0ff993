/*
 * Checks the rules for a single typed word and for a whole list, with no store or file involved.
 * CheckWord gives either the stored spelling or a message, and CheckList gives an empty string for
 * a list it accepts and the reason for one it refuses. The table tests read an empty refused field
 * as "accepted".
 */
#include <gtest/gtest.h>

#include "mywords/store/WordRules.h"

namespace letterlanes::mywords {
namespace {

TEST(WordRulesTest, TypedTextIsFoldedOnlyWhereThatIsExact) {
    struct Case {
        std::string typed;
        std::string word;     // accepted as this
        std::string refused;  // or refused with a message holding this
    };
    // The lengths count letters only, so 8 + 8 with a space between is 16 and passes, while 17
    // letters do not. Full-width capitals begin at U+FF21, so U+FF20 catches a bound that is off
    // by one. The literal with \x9f is split because the "e" after it would be read as another hex
    // digit.
    const Case cases[] = {
        {"cat", "cat", ""},
        {"  Ice   Cream\t", "ice cream", ""},
        {"SUN", "sun", ""},
        {"\xef\xbc\xa3\xef\xbd\x81t", "cat", ""},  // full-width C and a
        {"\xef\xbc\xa0x", "", "letters a to z"},   // U+FF20, just before them
        {"ab", "ab", ""},
        {"abcdefghijklmnop", "abcdefghijklmnop", ""},    // 16 letters
        {"abcdefgh ijklmnop", "abcdefgh ijklmnop", ""},  // spaces do not count
        {"a", "", "too short"},
        {"a  ", "", "too short"},
        {"abcdefghijklmnopq", "", "too long"},
        {"", "", "Type a word"},
        {"   ", "", "Type a word"},
        {"caf\xc3\xa9", "", "\"\xc3\xa9\" is not one"},  // é is not folded to e
        {"stra\xc3\x9f"
         "e",
         "", "\"\xc3\x9f\" is not one"},
        {"r2d2", "", "\"2\" is not one"},
        {"don't", "", "\"'\" is not one"},
        {"cat\ndog", "", "letters a to z"},    // a control character
        {"ca\xff", "", "letters a to z"},      // not UTF-8
        {"ca\xe2\x82", "", "letters a to z"},  // a cut-off sequence
    };
    for (const Case& c : cases) {
        const WordCheck check = CheckWord(c.typed);
        if (c.refused.empty()) {
            EXPECT_TRUE(check.ok()) << c.typed << ": " << check.error;
            EXPECT_EQ(check.word, c.word) << c.typed;
        } else {
            EXPECT_FALSE(check.ok()) << c.typed;
            // A refused text hands over no word, so a caller cannot store a half-folded one.
            EXPECT_TRUE(check.word.empty()) << c.typed;
            EXPECT_NE(check.error.find(c.refused), std::string::npos) << c.typed << ": " << check.error;
        }
    }
}

TEST(WordRulesTest, AHugePasteIsRefusedWithAShortMessage) {
    const WordCheck check = CheckWord(std::string(10000, 'a'));
    EXPECT_FALSE(check.ok());
    // The message must not quote the 10,000 letters back.
    EXPECT_LT(check.error.size(), 80u);
}

// A list is checked but not folded: "Cat" is refused here, although CheckWord would turn it into
// "cat".
TEST(WordRulesTest, OnlyListsAsStoredWordsArePassed) {
    struct Case {
        WordList list;
        std::string refused;  // empty: accepted
    };
    // Modes run from 0 to 2, and 3 and -1 are the nearest values outside. The eleven entries are
    // all "cat", so they break the rule against repeats too, but the length has to be the reason
    // given.
    const Case cases[] = {
        {{}, ""},
        {{{"cat", 0}, {"ice cream", 2}}, ""},
        {{{"cat", 0}, {"dog", 1}, {"cat", 2}}, "twice"},
        {{{"Cat", 0}}, "not written as a stored word"},
        {{{"cat", 3}}, "word mode 3"},
        {{{"cat", -1}}, "word mode -1"},
        {{{"x", 0}}, "too short"},
        {WordList(11, {"cat", 0}), "at most 10"},
    };
    for (const Case& c : cases) {
        const std::string why = CheckList(c.list);
        if (c.refused.empty()) EXPECT_EQ(why, "");
        else EXPECT_NE(why.find(c.refused), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace letterlanes::mywords
