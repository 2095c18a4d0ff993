/*
 * Checks that level text with one "mode,word" line per word parses into matching lists of words
 * and modes, that bad text is refused with a line number and a reason, and that mode, level and
 * theme give the right resource path.
 */
#include <gtest/gtest.h>

#include "gameplay/LevelData.h"

namespace letterlanes {
namespace {

TEST(LevelData, ParsesWordsAndModesWithTrimmedFieldsAndAnyLineEnd) {
    // All three texts must give the same result: blanks around a field are dropped, a third field
    // is ignored, and one line break may end the text.
    for (const char* text : {"0,Cat\n1,Dog\n2,Sun", "0,Cat\r\n1,Dog\r\n2,Sun", " 0 , Cat \n1,Dog,extra\n2,Sun\n"}) {
        LevelParseError error;
        auto level = ParseLevel(text, error);
        ASSERT_TRUE(level) << text << ": line " << error.line << " " << error.what;
        EXPECT_EQ(level->words, (std::vector<std::string>{"Cat", "Dog", "Sun"}));
        EXPECT_EQ(level->wordMode,
                  (std::vector<WordMode>{WordMode::SingleLetters, WordMode::RowOfThree, WordMode::Memory}));
    }
    LevelParseError error;
    auto spaced = ParseLevel("2,Ice Cream", error);
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->words[0], "Ice Cream");
    // The space is not counted towards the length: 8 + 8 = 16 letters pass here, while 17 are
    // refused in the next test.
    auto longest = ParseLevel("0,Abcdefgh Ijklmnop", error);  // 16 letters and a space
    ASSERT_TRUE(longest) << error.what;
}

TEST(LevelData, RefusesABadLineNamingItsNumber) {
    struct Case {
        const char* text;
        int line;
        const char* what;
    };
    for (const Case& c :
         {Case{"", 1, "empty line"}, Case{"0,Cat\n\n1,Dog", 2, "empty line"}, Case{"0,Cat\n1,Dog\n\n", 3, "empty line"},
          Case{"0,Cat\nDog", 2, "no comma"}, Case{"x,Cat", 1, "is not a number"}, Case{"1.5,Cat", 1, "is not a number"},
          Case{",Cat", 1, "is not a number"}, Case{"0,Cat\n3,Dog", 2, "is not 0, 1 or 2"},
          Case{"0,Cat\n1,  \r", 2, "empty word"}, Case{"0,Cat\n0,C4t", 2, "not a letter"},
          Case{"0,Caf\xc3\xa9", 1, "not a letter"}, Case{"0,Cat\t Dog", 1, "not a letter"},
          Case{"1,Abcdefghijklmnopq", 1, "17 letters"}}) {
        LevelParseError error;
        EXPECT_FALSE(ParseLevel(c.text, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.what.find(c.what), std::string::npos) << c.text << ": " << error.what;
    }
}

TEST(LevelData, PathsFollowTheModeThemeAndLevel) {
    // Levels count from 0 in code and from 1 in file names; the theme, 3 here, changes the path
    // only in Themed mode.
    EXPECT_EQ(LevelPath(GameMode::PreSchool, 0, 3), "Level/Mode0_Level1");
    EXPECT_EQ(LevelPath(GameMode::First, 1, 0), "Level/Mode1_Level2");
    EXPECT_EQ(LevelPath(GameMode::Christmas, 8, 0), "Level/Mode5_Level9");
    EXPECT_EQ(LevelPath(GameMode::Themed, 2, 6), "Level/Theme6_Level3");
}

}  // namespace
}  // namespace letterlanes
