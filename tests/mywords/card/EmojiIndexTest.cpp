/*
 * Loads a small annotation document into an EmojiIndex and checks which emoji comes first for a
 * word, what a damaged document does to a filled index, how a second document adds to the first,
 * and how text is folded for matching. The fixture fills a new index before each of its tests, so
 * a document added by one test is not seen by the next. The entries of the sample are chosen
 * against each other: changing the keywords, the name or the place of one can make a ranking case
 * pass for the wrong reason.
 */
#include <gtest/gtest.h>

#include "mywords/card/EmojiIndex.h"

namespace letterlanes::mywords {
namespace {

// Each line puts one ranking rule to the test: the entry the rule prefers comes later in the file
// than the one it beats, so file order alone would choose wrongly.
constexpr std::string_view kAnnotations = R"(<?xml version="1.0" encoding="UTF-8" ?>
<!DOCTYPE ldml SYSTEM "../../common/dtd/ldml.dtd">
<ldml><annotations>
  <!-- a comment, and punctuation, which is no picture -->
  <annotation cp="{">brace | bracket</annotation>
  <annotation cp="🐱">cat | face | pet</annotation>
  <annotation cp="🐱" type="tts">cat face</annotation>
  <annotation cp="🐈">cat | pet</annotation>
  <annotation cp="🐈" type="tts">cat</annotation>
  <annotation cp="🥔">peru | potato</annotation>
  <annotation cp="🇵🇪">flag</annotation>
  <annotation cp="🇵🇪" type="tts">flag: Peru</annotation>
  <annotation cp="🚃">car | electric | railway | train</annotation>
  <annotation cp="🚃" type="tts">railway car</annotation>
  <annotation cp="🚗">automobile | car</annotation>
  <annotation cp="🚗" type="tts">automobile</annotation>
  <annotation cp="🌈">colour | rain | rainbow</annotation>
  <annotation cp="🌈" type="tts">rainbow</annotation>
  <annotation cp="🌧">cloud | rain</annotation>
  <annotation cp="🌧" type="tts">cloud with rain</annotation>
  <annotation cp="🐃">buffalo | water</annotation>
  <annotation cp="🐃" type="tts">water buffalo</annotation>
  <annotation cp="🚰">drinking | potable | water</annotation>
  <annotation cp="🚰" type="tts">potable water</annotation>
  <annotation cp="🍎">apple | fruit</annotation>
  <annotation cp="🍎" type="tts">red apple</annotation>
  <annotation cp="🐁">mouse | rodent</annotation>
  <annotation cp="🐁" type="tts">mouse</annotation>
  <annotation cp="🍒">berry | fruit</annotation>
  <annotation cp="🍒" type="tts">cherries</annotation>
  <annotation cp="🐻‍❄">arctic | bear | white</annotation>
  <annotation cp="🐻‍❄" type="tts">polar bear</annotation>
  <annotation cp="🐻">bear | face | grizzly | teddy</annotation>
  <annotation cp="🐻" type="tts">bear face</annotation>
  <annotation cp="🏒">game | hockey | stick</annotation>
  <annotation cp="🏒" type="tts">ice hockey stick</annotation>
  <annotation cp="🍨">cream | dessert</annotation>
  <annotation cp="🍨" type="tts">ice cream</annotation>
  <annotation cp="🥌">game | rock</annotation>
  <annotation cp="🥌" type="tts">curling stone</annotation>
  <annotation cp="📃">curl | document | page</annotation>
  <annotation cp="📃" type="tts">page with curl</annotation>
  <annotation cp="⛸">skate | winter</annotation>
  <annotation cp="⛸" type="tts">ice skate</annotation>
  <annotation cp="🏊">swim | swimmer</annotation>
  <annotation cp="🏊" type="tts">person swimming</annotation>
  <annotation cp="🪅">party | celebration</annotation>
  <annotation cp="🪅" type="tts">Piñata</annotation>
  <annotation cp="👋🏻">hand | wave | light skin tone</annotation>
  <annotation cp="👋">hand | wave | waving</annotation>
  <annotation cp="👋" type="tts">waving hand</annotation>
  <annotation cp="&#x1F9F8;">plaything &amp; toy</annotation>
</annotations></ldml>
)";

class EmojiIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here keeps the test body from running on an empty index.
        ASSERT_TRUE(index.AddText(kAnnotations, "fixture.xml", &error)) << error;
    }
    // The first candidate is the best one. No candidates give an empty string, which the cases use
    // to say that a word has no picture.
    std::string Best(std::string_view word) const {
        const auto c = index.Candidates(word);
        return c.empty() ? std::string() : c.front();
    }
    EmojiIndex index;
};

TEST_F(EmojiIndexTest, ChoosesByTheDocumentedRule) {
    // For "water", the buffalo has two keywords and the tap three. The word stands in front of
    // another in "water buffalo", which makes 3, and ends "potable water", which makes 2, so the
    // tap wins. For "bear", the polar bear has fewer keywords than the bear face but is a
    // sequence, so the single codepoint rule must weigh more than the count. For "ice", "ice
    // cream" leaves one other word and "ice hockey stick" two.
    const struct {
        const char* word;
        const char* emoji;
        const char* why;
    } cases[] = {
        {"cat", "🐈", "the exact tts name before an exact keyword"},
        {"peru", "🇵🇪", "a flag's country before an exact keyword"},
        {"car", "🚗", "of the keyword matches, the emoji with the fewest keywords"},
        {"rain", "🌧", "a keyword that is also a word of the name counts one fewer"},
        {"water", "🚰", "a keyword only in front of another word of the name counts one more"},
        {"apples", "🍎", "a plural finds the singular keyword"},
        {"mice", "🐁", "an irregular plural finds the name"},
        {"cherry", "🍒", "a singular finds the plural name"},
        {"berries", "🍒", "-ies plural to -y"},
        {"bear", "🐻", "one codepoint before a sequence"},
        {"polar bears", "🐻‍❄", "a phrase in the plural finds a sequence's name"},
        {"ice", "🍨", "a word of a name, the fewer other words the better"},
        {"hockey stick", "🏒", "every word of a phrase inside a longer name"},
        {"big red cat", "🐈", "a phrase that finds nothing falls back to its last words"},
        {"skating", "⛸", "an -ing word finds its verb"},
        {"swimming", "🏊", "a name holding the -ing word itself comes first"},
        {"curling", "🥌", "so does a longer name holding it, before the verb's keyword"},
        {"pinata", "🪅", "accents are folded away"},
        {"  Waving   HAND ", "👋", "case and spaces do not matter"},
        {"hand", "👋", "skin-tone variants are left out"},
        {"toy", "🧸", "character references in the XML are decoded"},
        {"with", "", "a stop word alone picks nothing"},
        {"brace", "", "plain punctuation is no picture"},
        {"xylophone", "", "no match"},
        {"", "", "an empty word"},
    };
    // EXPECT rather than ASSERT, so one wrong ranking does not hide the others; the reason is
    // printed with the word.
    for (const auto& c : cases) EXPECT_EQ(Best(c.word), c.emoji) << c.word << ": " << c.why;
}

TEST_F(EmojiIndexTest, RefusesDamagedFilesAndKeepsWhatItHad) {
    const std::string whole(kAnnotations);
    // A document can be well-formed and still be refused, for a foreign root element or for
    // holding no annotations. The last text needs its explicit length of 14, since a plain literal
    // would end at the zero byte and test only "<ldml>".
    const struct {
        std::string text;
        const char* problem;
    } cases[] = {
        {whole.substr(0, whole.size() / 2), "not well-formed XML"},
        {"<ldml><annotations><annotation cp=\"🐶\">dog</annotations></ldml>", "not well-formed XML"},
        {"<svg><annotation cp=\"🐶\">dog</annotation></svg>", "root element <svg>"},
        {"<ldml><annotations/></ldml>", "holds no emoji annotations"},
        {"", "not well-formed XML"},
        {std::string("<ldml>\0</ldml>", 14), "not well-formed XML"},
    };
    // Taken once before the loop, so a few entries slipping in from any of the documents would
    // show in that case and in all later ones.
    const size_t before = index.size();
    for (const auto& c : cases) {
        // A new string for each case, so a message left from the case before cannot satisfy the
        // searches below.
        std::string error;
        EXPECT_FALSE(index.AddText(c.text, "broken.xml", &error));
        EXPECT_NE(error.find("broken.xml: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_EQ(index.size(), before);
    }
    // Two of the refused documents hold a readable dog entry ahead of their fault or under the
    // wrong root. It must not be found, so a document is taken whole or not at all.
    EXPECT_EQ(Best("dog"), "");
    EXPECT_EQ(Best("cat"), "🐈");
}

TEST_F(EmojiIndexTest, LaterFilesAddKeywordsToKnownEmoji) {
    std::string error;
    ASSERT_TRUE(
        index.AddText("<ldml><annotations><annotation cp=\"🐈\">kitten</annotation>"
                      "<annotation cp=\"🦊\" type=\"tts\">fox</annotation></annotations></ldml>",
                      "more.xml", &error))
        << error;
    // The second document gives this emoji a keyword but no name. The name "cat" from the first
    // must survive the merge, which the last check shows.
    EXPECT_EQ(Best("kitten"), "🐈");
    // An entry with a name and no keywords can be found too.
    EXPECT_EQ(Best("fox"), "🦊");
    EXPECT_EQ(Best("cat"), "🐈");
}

TEST(EmojiIndexFold, FoldsTextAsTheAnnotationsAre) {
    // The accent goes, the colon leaves no second space, and the curly apostrophe is dropped
    // without splitting the word.
    EXPECT_EQ(EmojiIndex::Fold("Flag: Côte d’Ivoire"), "flag cote divoire");
    // A hyphen counts as a space, runs of spaces become one, and the ends are trimmed.
    EXPECT_EQ(EmojiIndex::Fold("  high-speed   train "), "high speed train");
    // Bytes that are not valid UTF-8 fold to nothing.
    EXPECT_EQ(EmojiIndex::Fold("\xff\xfe"), "");
}

}  // namespace
}  // namespace letterlanes::mywords
