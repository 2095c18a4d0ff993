/*
 * Checks that a word becomes a card image, with an emoji where one is named and the word in dark
 * letters otherwise, and that the PNG is cached under a name derived from the word. Pixel helpers
 * reduce a decoded card to counts or to a distance from another card, so tests can tell picture
 * cards from text cards without exact images. File tests work in the fixture's `dir`, with cards
 * landing in `dir/cards`. Damaged-source tests alter a CardSources before building a CardMaker
 * from it, then check both the card and the captured log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "engine/core/Log.h"
#include "mywords/card/WordCard.h"
#include "tests/mywords/card/CardTestSupport.h"

namespace letterlanes::mywords {
namespace {

using test::CacheFolder;
using test::Decode;
using test::Pixels;
namespace fs = std::filesystem;

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body,
// ahead of anything that reads the sources. The caller's semicolon ends the `if`.
#define SKIP_WITHOUT_INSTALLED_SOURCES()  \
    if (!test::InstalledSourcesPresent()) \
    GTEST_SKIP() << "the CLDR annotations or the emoji font are not installed (tools/bootstrap)"

// Where the picture area has strong colour that the background lacks: an emoji's colours, never the
// text card's dark letters and their shadow.
std::vector<bool> ColourfulMask(const Pixels& card) {
    // The background sample lies midway across, below the white frame and above the picture area,
    // which starts at row 40.
    const unsigned char* bg = card.at(128, 16);
    std::vector<bool> mask;
    for (int y = 40; y < 216; ++y) {
        for (int x = 40; x < 216; ++x) {
            const unsigned char* p = card.at(x, y);
            const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
            const int off = std::max({std::abs(p[0] - bg[0]), std::abs(p[1] - bg[1]), std::abs(p[2] - bg[2])});
            // Both conditions matter. A dark grey of 40, 40, 40 has a spread of 0 and is rejected
            // however far it is from the background; a strongly coloured background passes the
            // spread test but has an `off` of 0. A red of 220, 40, 40 on a background of 250, 220,
            // 120 has a spread of 180 and an `off` of 180, so it counts.
            mask.push_back(hi - lo > 110 && off > 60);
        }
    }
    return mask;
}

int ColourfulPixels(const Pixels& card) {
    const auto mask = ColourfulMask(card);
    return static_cast<int>(std::count(mask.begin(), mask.end(), true));
}

// Counts pixels whose three channels average under 110, over the same 176 by 176 area as
// ColourfulMask. Alpha is ignored. For example, 100, 100, 100 sums to 300 and counts, while 120,
// 120, 120 sums to 360 and does not.
int DarkPixels(const Pixels& card) {
    int n = 0;
    for (int y = 40; y < 216; ++y)
        for (int x = 40; x < 216; ++x)
            if (card.at(x, y)[0] + card.at(x, y)[1] + card.at(x, y)[2] < 330) ++n;
    return n;
}

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WordCardChoice, PicksTheCldrEmojiAWordNames) {
    SKIP_WITHOUT_INSTALLED_SOURCES();
    CardMaker maker(CardSources::Installed());
    // Plurals must reach the singular's emoji, and emoji of several code points, such as the flag,
    // must come back whole. An empty string means that no emoji is chosen.
    const struct {
        const char* word;
        const char* emoji;
    } cases[] = {
        {"cat", "🐈"},
        {"bus", "🚌"},
        {"apple", "🍎"},
        {"brain", "🧠"},
        {"school", "🏫"},
        {"ghost", "👻"},
        {"pencil", "✏"},
        {"rain", "🌧"},
        {"apples", "🍎"},
        {"mice", "🐁"},
        {"France", "🇫🇷"},
        {"ice cream", "🍨"},
        {"polar bears", "🐻‍❄"},
        {"mum", ""},
        {"xylophone", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(maker.ChosenEmoji(c.word), c.emoji) << c.word;
}

class WordCardTest : public CacheFolder {};

// How far two cards are apart: the mean difference of a channel (0..255, colour weighted by alpha)
// and the share of pixels where some channel differs by more than 48.
struct Difference {
    double mean = 0, farShare = 0;
};

// Walks a's size and reads b at the same coordinates, so callers must first check that the sizes
// match.
Difference Compare(const Pixels& a, const Pixels& b) {
    Difference d;
    int far = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            int worst = std::abs(p[3] - q[3]);
            // Weighting by alpha makes the hidden colour of fully transparent pixels irrelevant.
            // For a channel of 200 at alpha 255 against 200 at alpha 128, the colour differs by 99
            // but the alpha by 127, so `worst` is 127 and the pixel counts as far.
            for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(p[ch] * p[3] - q[ch] * q[3]) / 255);
            d.mean += worst;
            far += worst > 48;
        }
    }
    // Until here `mean` holds the sum of each pixel's worst channel difference.
    d.mean /= a.width * a.height;
    d.farShare = static_cast<double>(far) / (a.width * a.height);
    return d;
}

// A word the game ships gets the shipped card's look: the same frame, colour, emoji, size, place
// and shadow (the shipped ones were drawn larger and reduced, so edges differ a little).
TEST_F(WordCardTest, LooksLikeTheShippedCardOfTheSameWord) {
    SKIP_WITHOUT_INSTALLED_SOURCES();
    CardMaker maker(CardSources::Installed());
    for (const char* word : {"apple", "bus", "ghost", "pencil"}) {
        const Pixels ours = test::ToPixels(maker.Draw(word));
        const Pixels shipped = Decode(fs::path(LL_TEST_ASSET_DIR) / "Images/Cards" / (std::string(word) + ".png"));
        ASSERT_EQ(ours.width, shipped.width) << word;
        ASSERT_EQ(ours.height, shipped.height) << word;
        const Difference d = Compare(ours, shipped);
        EXPECT_LT(d.mean, 1.5) << word;
        // On a 256 by 256 card this allows at most 262 far pixels.
        EXPECT_LT(d.farShare, 0.004) << word;
    }
}

TEST_F(WordCardTest, TextCardShowsTheWordInDarkLettersWithoutAPicture) {
    SKIP_WITHOUT_INSTALLED_SOURCES();
    CardMaker maker(CardSources::Installed());
    const Pixels text = test::ToPixels(maker.Draw("mum"));
    const Pixels frame = test::ToPixels(maker.Draw("apple"));
    ASSERT_EQ(text.width, 256);
    ASSERT_EQ(text.height, 256);
    EXPECT_EQ(text.at(0, 0)[3], 0);      // the rounded corner
    EXPECT_EQ(text.at(128, 3)[0], 255);  // the white frame
    EXPECT_LT(ColourfulPixels(text), 20);
    EXPECT_GT(DarkPixels(text), 1500);  // the letters
    // The apple card is the control: it shows that the colour count does react to an emoji, so the
    // low count for "mum" means something.
    EXPECT_GT(ColourfulPixels(frame), 4000);
}

TEST_F(WordCardTest, IsMadeOnceAndThenReused) {
    SKIP_WITHOUT_INSTALLED_SOURCES();
    CardMaker maker(CardSources::Installed());
    const fs::path file = maker.CardFile("Apple", dir);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file, dir / "cards" / "apple.png");
    const Pixels written = Decode(file);
    ASSERT_EQ(written.width, 256);
    EXPECT_EQ(written.rgba, test::ToPixels(maker.Draw("apple")).rgba);

    // Backdating by a day makes a rewrite visible, since writing the file again would set a
    // current time.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(file, old);
    EXPECT_EQ(maker.CardFile(" apple ", dir), file);
    EXPECT_EQ(fs::last_write_time(file), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "cards"), fs::directory_iterator()), 1)
        << "no temporary file is left beside the card";

    // A file that is no PNG (cut short by something outside the game) is drawn again.
    std::ofstream(file, std::ios::trunc) << "not a picture";
    // The same maker has already returned this path twice, so it must look at the file again and
    // not rely on having made it.
    EXPECT_EQ(maker.CardFile("apple", dir), file);
    EXPECT_EQ(Decode(file).width, 256);
}

// A page pasted where a word goes: many words, 10,000 characters, and still one card, soon.
std::string Pasted() {
    // The phrase has 23 characters, so the loop ends after 435 copies, at 10,005 characters.
    std::string text;
    while (text.size() < 10000) text += "the cat sat on the mat ";
    return text;
}

TEST_F(WordCardTest, FileNamesNeverLeaveTheCacheFolderAndAnyTextGetsACard) {
    CardSources textOnly = CardSources::Installed();
    // Without an emoji font every card is a text card, so only the text fonts are needed here and
    // the test has no skip.
    textOnly.emojiFont = dir / "none.ttf";
    ll::ScopedLogCapture log;
    CardMaker maker(textOnly);
    // Allows no slash, and no dot outside the fixed endings, so a matching name cannot climb out
    // of the folder.
    const std::regex safe("[a-z0-9_-]{1,64}(\\.text)?\\.png");
    std::set<fs::path> seen;
    // Several words differ only where a simple clean-up would merge them: "a/b", "a b", "a_b" and
    // "a-b" if odd characters were all replaced alike, and the two 300-character words if names
    // were just cut short. The explicit length 5 keeps the byte after the embedded nul, where a
    // plain literal would end at "nul".
    const std::vector<std::string> words = {"../../etc/passwd",
                                            "a/b",
                                            ".",
                                            "..",
                                            "a b",
                                            "a_b",
                                            "a-b",
                                            std::string("nul\0x", 5),
                                            "\xc3\xa9t\xc3\xa9",
                                            "\xff",
                                            std::string(300, 'z'),
                                            std::string(299, 'z') + "y",
                                            Pasted()};
    for (const auto& word : words) {
        const fs::path file = maker.CardFile(word, dir);
        ASSERT_FALSE(file.empty()) << word;
        EXPECT_EQ(file.parent_path(), dir / "cards") << word;
        EXPECT_TRUE(std::regex_match(file.filename().string(), safe)) << file;
        EXPECT_TRUE(seen.insert(file).second) << word << " shares " << file;
        EXPECT_EQ(Decode(file).width, 256) << word;
    }
}

// Sources with one part missing or damaged, against what the log line must name.
struct Breakage {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture and must get everything
    // through their arguments.
    void (*apply)(CardSources&, const fs::path& dir);
    const char* named;  // in the log line
};

// Replaces any existing file. The stream is a temporary, closed at the end of the statement, so
// the text is written out before a CardMaker opens the file.
void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The font without colour is a real text font, so it fails for a different reason than the garbage
// file and needs its own message.
const Breakage kBreakages[] = {
    {"emoji font missing", [](CardSources& s, const fs::path& d) { s.emojiFont = d / "NoEmoji.ttf"; }, "NoEmoji.ttf"},
    {"emoji font not a font",
     [](CardSources& s, const fs::path& d) {
         WriteFile(d / "Bad.ttf", "garbage");
         s.emojiFont = d / "Bad.ttf";
     },
     "Bad.ttf"},
    {"emoji font without colour", [](CardSources& s, const fs::path&) { s.emojiFont = s.textFonts.back(); },
     "not a colour bitmap emoji font"},
    {"annotations missing", [](CardSources& s, const fs::path& d) { s.annotations = d / "none.xml"; }, "none.xml"},
    {"annotations cut short",
     [](CardSources& s, const fs::path& d) {
         // A third of the file leaves its outer elements unclosed, which is what makes it
         // malformed.
         const std::string whole = Slurp(s.annotations);
         WriteFile(d / "cut.xml", whole.substr(0, whole.size() / 3));
         s.annotations = d / "cut.xml";
     },
     "cut.xml: not well-formed XML at line"},
};

TEST_F(WordCardTest, MissingOrDamagedSourcesGiveTheTextCardAndOneLogLine) {
    SKIP_WITHOUT_INSTALLED_SOURCES();
    for (const auto& b : kBreakages) {
        SCOPED_TRACE(b.what);
        CardSources sources = CardSources::Installed();
        b.apply(sources, dir);
        // A new capture each round starts the counts at zero. `dir` is shared by the rounds, so
        // later ones may find the text card already cached and must still log their line.
        ll::ScopedLogCapture log;
        CardMaker maker(sources);
        const fs::path first = maker.CardFile("apple", dir);
        EXPECT_EQ(maker.CardFile("apple", dir), first);
        EXPECT_EQ(maker.ChosenEmoji("apple"), "");
        // The separate ending keeps a card made from broken sources from being taken for the
        // picture card, apple.png.
        EXPECT_EQ(first.filename(), "apple.text.png");
        const Pixels card = Decode(first);
        EXPECT_LT(ColourfulPixels(card), 20);
        EXPECT_GT(DarkPixels(card), 1500);
        // Must be an ASSERT, because the next line's failure message takes the first matching
        // entry.
        ASSERT_EQ(log.Count("word cards:"), 1u);
        EXPECT_EQ(log.Count(b.named), 1u) << log.sink().Matching("word cards:")[0];
        EXPECT_EQ(log.Count("cards show the word in Andika"), 1u);
    }
}

TEST_F(WordCardTest, DamagedDerivedAnnotationsAreSkippedAndPicturesStay) {
    SKIP_WITHOUT_INSTALLED_SOURCES();
    CardSources sources = CardSources::Installed();
    WriteFile(dir / "derived.xml", "<ldml><annotations><annotation cp=\"x\">");
    // Only the derived annotations are replaced; the main ones stay intact and still supply the
    // emoji.
    sources.derived = {dir / "derived.xml"};
    ll::ScopedLogCapture log;
    CardMaker maker(sources);
    EXPECT_EQ(maker.CardFile("apple", dir).filename(), "apple.png");
    EXPECT_EQ(maker.ChosenEmoji("apple"), "🍎");
    EXPECT_EQ(log.Count("derived.xml: not well-formed XML"), 1u);
}

TEST_F(WordCardTest, WithNoFontAtAllThereIsNoCardAndTheLogSaysWhy) {
    CardSources none;
    none.annotations = dir / "a.xml";
    none.emojiFont = dir / "e.ttf";
    // All three sources are missing, yet the single log line must name the text font, as that is
    // what rules out even a text card.
    none.textFonts = {dir / "t.ttf"};
    ll::ScopedLogCapture log;
    CardMaker maker(none);
    EXPECT_TRUE(maker.CardFile("apple", dir).empty());
    EXPECT_TRUE(maker.CardFile("apple", dir).empty());
    EXPECT_EQ(log.Count("word cards:"), 1u);
    EXPECT_EQ(log.Count("t.ttf: no such font file"), 1u);
    EXPECT_EQ(log.Count("no cards are made"), 1u);
}

TEST_F(WordCardTest, AnUnwritableCacheOrAnEmptyWordGivesAnEmptyPath) {
    SKIP_WITHOUT_INSTALLED_SOURCES();
    // A regular file at this path means no cards folder can be created beneath it.
    WriteFile(dir / "file", "a file where the folder should be");
    ll::ScopedLogCapture log;
    CardMaker maker(CardSources::Installed());
    EXPECT_TRUE(maker.CardFile("apple", dir / "file").empty());
    // A second word hits the same obstacle, and the log must still hold one line, not one per
    // word.
    EXPECT_TRUE(maker.CardFile("pear", dir / "file").empty());
    EXPECT_EQ(log.Count("word cards: cannot write a card"), 1u);
    // Spaces around a word are dropped, so this one becomes empty. The folder is usable here,
    // which leaves the word as the only cause.
    EXPECT_TRUE(maker.CardFile("  ", dir).empty());
    EXPECT_EQ(log.Count("word cards: no card for an empty word"), 1u);
}

TEST_F(WordCardTest, TheProcessWideMakerDrawsFromTheInstalledFiles) {
    SKIP_WITHOUT_INSTALLED_SOURCES();
    const fs::path file = WordCardFile("ghost", dir);
    EXPECT_EQ(file, dir / "cards" / "ghost.png");
    // Text cards stay under 20 colourful pixels, so this limit shows that an emoji was drawn.
    EXPECT_GT(ColourfulPixels(Decode(file)), 1000);
    EXPECT_EQ(WordCardFile("ghost", dir), file);
}

}  // namespace
}  // namespace letterlanes::mywords
