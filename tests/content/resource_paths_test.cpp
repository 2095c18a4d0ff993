// Every resource path that the game builds from a formula (level lists, voices, card pictures,
// letter models, car skins, music, effects, fonts) must resolve to a real file under the asset
// folder. The formulas are restated here on purpose: this test must not lean on the game's code,
// so a renamed file or a changed formula shows up as a failure here.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each value is the row index of the table in Info, so the order here and the order of the rows
// there must stay the same, and a new kind needs a new row and a larger array size.
enum class Kind { Text, Audio, Texture, Material, Model, Font };

// The two lists run in parallel: Resolve checks a file found with extensions[i] against magic[i],
// so they must have equal length.
struct KindInfo {
    std::vector<std::string> extensions;  // lookup order of the resource loader
    std::vector<std::string> magic;       // accepted leading bytes, one per extension
};

// Returns a reference into a static table built on the first call, so callers may keep it for the
// whole run.
const KindInfo& Info(Kind k) {
    // Text has an empty magic string, which matches any start; for that kind Resolve rejects only
    // an empty file. The first font entry is given an explicit length of 4 because its bytes
    // include zeros, and a plain literal would end at the first one.
    static const std::array<KindInfo, 6> table{{
        {{".txt"}, {""}},
        {{".ogg", ".wav"}, {"OggS", "RIFF"}},
        {{".png", ".jpg"}, {"\x89PNG", "\xFF\xD8\xFF"}},
        {{".material.json"}, {"{"}},
        {{".glb", ".gltf"}, {"glTF", "{"}},
        {{".ttf", ".otf"}, {std::string("\0\1\0\0", 4), "OTTO"}},
    }};
    return table[static_cast<size_t>(k)];
}

// Reads in binary mode because the format checks rely on exact offsets and on the exact file size.
// A file that cannot be opened gives an empty string, which Resolve then rejects.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Little-endian read for the Ogg, WAV and glTF fields; the caller must have checked that at + 3
// lies inside the string. Each byte passes through unsigned char first, since a signed char of
// 0x80 or more would spread ones over the upper bits. The bytes 44 AC 00 00 (hex) give 0xAC44,
// which is 44100.
uint32_t Le32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The same read with the highest byte first, as PNG stores its numbers: 00 00 05 00 (hex) gives
// 1280. It has the same bounds precondition as Le32.
uint32_t Be32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// What is wrong with the bytes of a file of the given extension, as far as the asset formats the
// game reads go (audio mono or stereo at 22.05 or 44.1 kHz, 16-bit PCM for WAV; 8-bit RGB or RGBA
// PNG; binary glTF 2.0); empty when they are sound. Other extensions only need their magic bytes.
std::string FormatError(const std::string& ext, const std::string& b) {
    // Shared by the Ogg and WAV branches, so both formats accept the same two sample rates.
    auto rateOk = [](uint32_t r) { return r == 22050 || r == 44100; };
    if (ext == ".ogg") {
        // first page: 27-byte header, segment table, then the identification packet
        if (b.size() < 28 || b.compare(0, 4, "OggS") != 0) return "not an Ogg stream";
        // Byte 26 holds the number of segment table entries, one byte each, so the packet starts
        // right after them. With one entry body is 28, the channel count is at 39 and the rate at
        // 40 to 43, so the file needs at least body + 16 = 44 bytes.
        size_t body = 27 + static_cast<unsigned char>(b[26]);
        if (b.size() < body + 16 || b.compare(body, 7, "\x01vorbis") != 0) return "not Ogg Vorbis";
        unsigned channels = static_cast<unsigned char>(b[body + 11]);
        uint32_t rate = Le32(b, body + 12);
        if (channels < 1 || channels > 2) return "channels " + std::to_string(channels);
        if (!rateOk(rate)) return "sample rate " + std::to_string(rate);
        return {};
    }
    if (ext == ".wav") {
        // The minimum of 36 bytes covers every fixed offset read below, the last being the bit
        // depth at 34.
        if (b.size() < 36 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return "not WAVE";
        // The offsets below hold only when the fmt chunk directly follows the 12-byte RIFF header,
        // so a file with another chunk in front is refused, not searched.
        if (b.compare(12, 4, "fmt ") != 0) return "no fmt chunk first";
        unsigned format = static_cast<unsigned char>(b[20]) | static_cast<unsigned char>(b[21]) << 8;
        unsigned channels = static_cast<unsigned char>(b[22]);
        unsigned bits = static_cast<unsigned char>(b[34]);
        // Format 1 is plain PCM; a compressed or floating-point WAV carries another code and fails
        // here even if its bit depth reads 16.
        if (format != 1 || bits != 16) return "not 16-bit PCM";
        if (channels < 1 || channels > 2) return "channels " + std::to_string(channels);
        if (!rateOk(Le32(b, 24))) return "sample rate " + std::to_string(Le32(b, 24));
        return {};
    }
    if (ext == ".png") {
        // 33 bytes are the 8-byte signature plus a whole IHDR chunk: 4 of length, 4 of type, 13 of
        // data and 4 of checksum. The reads at 16, 20, 24 and 25 all fall inside it.
        if (b.size() < 33 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return "not PNG";
        unsigned depth = static_cast<unsigned char>(b[24]);
        unsigned colour = static_cast<unsigned char>(b[25]);
        // Colour type 2 is RGB and 6 is RGBA; greyscale and palette images are refused even at 8
        // bits.
        if (depth != 8 || (colour != 2 && colour != 6)) return "not 8-bit RGB or RGBA";
        if (Be32(b, 16) == 0 || Be32(b, 20) == 0) return "empty image";
        return {};
    }
    if (ext == ".glb") {
        if (b.size() < 20 || b.compare(0, 4, "glTF") != 0) return "not binary glTF";
        if (Le32(b, 4) != 2) return "not glTF 2.0";
        // The header's length counts the whole file, header included, so a truncated file or one
        // with bytes added at the end fails here.
        if (Le32(b, 8) != b.size()) return "length field does not match the file";
        uint32_t jsonLength = Le32(b, 12);
        // The JSON text starts at 20, after the 12-byte file header and the 8-byte chunk header.
        // The sum is made in size_t so that, on a 64-bit build, a huge length field cannot wrap
        // around and pass the test.
        if (b.compare(16, 4, "JSON") != 0 || 20 + static_cast<size_t>(jsonLength) > b.size()) return "no JSON chunk";
        // The last argument turns parse exceptions off; broken JSON comes back as a discarded
        // value, which the next check turns into an error text.
        nlohmann::json doc = nlohmann::json::parse(b.substr(20, jsonLength), nullptr, false);
        if (doc.is_discarded() || doc.value("/asset/version"_json_pointer, std::string()) != "2.0")
            return "bad JSON chunk";
        if (!doc.contains("meshes") || doc["meshes"].empty()) return "no mesh";
        return {};
    }
    return {};
}

// The file a resource path resolves to, or nothing; a file whose bytes are not of its format does
// not count (an empty or mislabelled file would load as nothing in the game).
std::optional<fs::path> Resolve(Kind kind, const std::string& path, std::string* why = nullptr) {
    const KindInfo& info = Info(kind);
    // The first extension that exists decides the result. A broken .ogg is reported even when a
    // good .wav of the same name lies beside it, because the loop goes on only past files that are
    // absent.
    for (size_t i = 0; i < info.extensions.size(); ++i) {
        fs::path p = fs::path(LL_TEST_ASSET_DIR) / (path + info.extensions[i]);
        if (!fs::is_regular_file(p)) continue;
        std::string bytes = ReadAll(p);
        // The magic bytes are compared before FormatError runs. The empty test is needed for text
        // files, whose empty magic string would match an empty file.
        std::string err = bytes.compare(0, info.magic[i].size(), info.magic[i]) != 0 || bytes.empty()
                              ? "wrong magic bytes"
                              : FormatError(info.extensions[i], bytes);
        if (!err.empty()) {
            if (why) *why = p.string() + ": " + err;
            return std::nullopt;
        }
        return p;
    }
    if (why) *why = "missing: " + path;
    return std::nullopt;
}

// A macro, not a function, so that a failure is reported at the line of the test that used it. The
// do/while wrapper makes it a single statement that takes a semicolon, and the EXPECT inside lets
// a loop go on to list further missing files.
#define EXPECT_RESOURCE(kind, path)                                  \
    do {                                                             \
        std::string why_;                                            \
        EXPECT_TRUE(Resolve(kind, path, &why_).has_value()) << why_; \
    } while (0)

// The cast to unsigned char matters because tolower is undefined for negative values other than
// EOF. Spaces stay as they are, so "Ice Cream" becomes "ice cream" and the file names must contain
// the space.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Strips the carriage return as well, so lists with Windows line ends parse the same. For " Dog
// \r" b is 1 and e is 3, which keeps 3 characters; text of blanks alone has no first character to
// find and gives an empty string.
std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    size_t e = s.find_last_not_of(" \t\r");
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

// One line of a level list. This mode belongs to the word and runs from 0 to 2; it is not the game
// mode held in Level. The word keeps the case it has in the file.
struct Entry {
    int mode;
    std::string word;
};

// Parses a level list the way the game reads it and holds it to the stricter shape the lists
// are written in: one "mode,Word" a line, modes 0 to 2, letters and single inner spaces only,
// no empty line (also none at the end). Returns the error, or empty when the text is sound.
std::string ParseLevel(const std::string& text, std::vector<Entry>& out) {
    // On an error, out keeps the entries read before the bad line, so a caller must look at the
    // returned text before it relies on the list.
    out.clear();
    if (text.empty()) return "empty file";
    size_t start = 0;
    int line = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++line;
        std::string raw = Trim(std::string_view(text).substr(start, end - start));
        std::string where = "line " + std::to_string(line) + ": ";
        if (raw.empty()) return where + "empty line";
        // Only the first comma splits the line; a second one stays in the word and is refused by
        // the letter check.
        size_t comma = raw.find(',');
        if (comma == std::string::npos) return where + "no comma";
        std::string mode = Trim(raw.substr(0, comma));
        std::string word = Trim(raw.substr(comma + 1));
        if (mode != "0" && mode != "1" && mode != "2") return where + "word mode must be 0, 1 or 2";
        if (word.empty() || word.front() == ' ' || word.back() == ' ' || word.find("  ") != std::string::npos)
            return where + "word must be letters with single spaces between them";
        for (char c : word)
            if (c != ' ' && !std::isalpha(static_cast<unsigned char>(c)))
                return where + "word may hold only letters a to z and spaces";
        // The mode was checked to be exactly one digit from 0 to 2, so subtracting '0' is enough
        // to convert it.
        out.push_back({mode[0] - '0', word});
        if (end == text.size()) break;
        start = end + 1;
    }
    return {};
}

// Game modes as the manager numbers them: -1 pre-school, 0 to 3 regular, 4 Christmas, 5 themed.
constexpr int kThemedMode = 5;
// Theme numbers start at 0 in the file names too, so these are Theme0 to Theme7.
constexpr int kThemes = 8;
// Levels count from 0 in the code but from 1 in the file names.
constexpr int kLevels = 9;

// One level list to check. The level field is zero-based while path holds the finished name: mode
// 0, level 0 is "Level/Mode1_Level1".
struct Level {
    int mode;
    int theme;  // only in the themed mode
    int level;
    std::string path;
};

// Builds 118 entries: 1 pre-school level, 5 modes of 9 levels and 8 themes of 9 levels. The tests
// below walk this list, so a level left out here is not checked by them.
std::vector<Level> AllLevels() {
    std::vector<Level> all;
    all.push_back({-1, 0, 0, "Level/Mode0_Level1"});  // the one pre-school level
    for (int m = 0; m <= 4; ++m)
        for (int l = 0; l < kLevels; ++l)
            all.push_back({m, 0, l, "Level/Mode" + std::to_string(m + 1) + "_Level" + std::to_string(l + 1)});
    for (int t = 0; t < kThemes; ++t)
        for (int l = 0; l < kLevels; ++l)
            all.push_back({kThemedMode, t, l, "Level/Theme" + std::to_string(t) + "_Level" + std::to_string(l + 1)});
    return all;
}

// "Mouse" in the themed mode gives "Images/Cards/mouse2"; in the other modes it gives
// "Images/Cards/mouse". The comparison uses the word as spelled in the list, before it is lowered.
std::string CardPath(int mode, const std::string& word) {
    std::string path = "Images/Cards/" + Lower(word);
    if (mode == kThemedMode && word == "Mouse") path += "2";
    return path;
}

// Failures are recorded without stopping the test, so the caller goes on with the remaining
// levels. An unresolved file yields no entries, and a malformed one yields those before its bad
// line.
std::vector<Entry> LoadLevel(const Level& lv) {
    std::vector<Entry> entries;
    auto file = Resolve(Kind::Text, lv.path);
    if (!file) {
        ADD_FAILURE() << "missing level list: " << lv.path;
        return entries;
    }
    std::string err = ParseLevel(ReadAll(*file), entries);
    if (!err.empty()) ADD_FAILURE() << lv.path << ": " << err;
    return entries;
}

TEST(LevelListParse, RejectsMalformedTextAndKeepsSoundText) {
    struct Case {
        const char* text;
        const char* error;  // empty when the text is sound
    };
    // The second case shows what is tolerated: carriage returns and blanks around the comma or at
    // the line end. Most of the others break one rule each and pin the exact message, line number
    // included.
    const Case cases[] = {
        {"0,Cat\n1,Dog\n2,Ice Cream", ""},
        {"0,Cat\r\n1 , Dog \r\n2,Sun", ""},
        {"", "empty file"},
        {"0,Cat\n\n1,Dog", "line 2: empty line"},
        {"0,Cat\n1,Dog\n", "line 3: empty line"},
        {"0 Cat", "line 1: no comma"},
        {"3,Cat", "line 1: word mode must be 0, 1 or 2"},
        {"1,Ice  Cream", "line 1: word must be letters with single spaces between them"},
        {"1,Cat's", "line 1: word may hold only letters a to z and spaces"},
        {"2,", "line 1: word must be letters with single spaces between them"},
    };
    for (const Case& c : cases) {
        std::vector<Entry> out;
        EXPECT_EQ(ParseLevel(c.text, out), c.error) << "text: " << c.text;
    }
    std::vector<Entry> out;
    ASSERT_EQ(ParseLevel("0,Cat\r\n1 , Dog \r\n2,Ice Cream", out), "");
    // Stops the test here if the count is wrong, because the checks below index into out.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].mode, 1);
    EXPECT_EQ(out[1].word, "Dog");
    EXPECT_EQ(out[2].word, "Ice Cream");
}

TEST(ContentPaths, EveryLevelListOfEveryModeThemeAndLevelIsSound) {
    std::vector<Level> levels = AllLevels();
    // Guards the list itself: 1 + 45 + 72 = 118. Without it, a loop that lost some levels would
    // leave the tests below passing on fewer files.
    ASSERT_EQ(levels.size(), 1u + 5u * kLevels + kThemes * kLevels);
    for (const Level& lv : levels) {
        std::vector<Entry> entries = LoadLevel(lv);
        EXPECT_GE(entries.size(), 3u) << lv.path << " is too short to be a level";
    }
}

TEST(ContentPaths, EveryWordHasItsVoiceAndCardPicture) {
    for (const Level& lv : AllLevels())
        for (const Entry& e : LoadLevel(lv)) {
            // Adds the level path and word to each failure, since the macro's own message names
            // only the resource.
            SCOPED_TRACE(lv.path + ": " + e.word);
            EXPECT_RESOURCE(Kind::Audio, "Voice/" + Lower(e.word));
            EXPECT_RESOURCE(Kind::Texture, CardPath(lv.mode, e.word));
        }
}

TEST(ContentPaths, TheComputerMouseOfTheThemedPacksHasItsOwnCard) {
    // Records which kinds of level use the word: the themed mode sets the first flag, every other
    // mode the second.
    bool themedMouse = false;
    bool animalMouse = false;
    for (const Level& lv : AllLevels())
        for (const Entry& e : LoadLevel(lv))
            if (e.word == "Mouse") (lv.mode == kThemedMode ? themedMouse : animalMouse) = true;
    EXPECT_TRUE(themedMouse) << "no themed pack holds the computer mouse";
    EXPECT_RESOURCE(Kind::Texture, "Images/Cards/mouse2");
    // The plain card is demanded only while some list outside the themed mode still uses the word.
    if (animalMouse) {
        EXPECT_RESOURCE(Kind::Texture, "Images/Cards/mouse");
    }
    auto a = Resolve(Kind::Texture, "Images/Cards/mouse");
    auto b = Resolve(Kind::Texture, "Images/Cards/mouse2");
    // Compares file bytes only when both cards resolve. It catches one file copied over the other,
    // but the same picture encoded differently would still pass.
    if (a && b) {
        EXPECT_NE(ReadAll(*a), ReadAll(*b)) << "the two mouse cards show the same picture";
    }
}

TEST(ContentPaths, EveryLetterHasItsVoiceAndModel) {
    for (char c = 'a'; c <= 'z'; ++c) {
        // Made a string first, because adding a char to a literal would move the pointer instead
        // of appending the letter.
        std::string letter(1, c);
        EXPECT_RESOURCE(Kind::Audio, "Voice/" + letter);
        EXPECT_RESOURCE(Kind::Model, "FBXs/Letter/letter01_" + letter);
    }
    // The letters the levels collect are exactly those above (a space is skipped in play).
    for (const Level& lv : AllLevels())
        for (const Entry& e : LoadLevel(lv))
            for (char c : Lower(e.word)) EXPECT_TRUE(c == ' ' || (c >= 'a' && c <= 'z')) << lv.path << ": " << e.word;
}

TEST(ContentPaths, EveryCarSkinHasBodyChristmasAndGarageImages) {
    // File numbers run from 1 to 13, and each skin needs all three images under the same number.
    for (int i = 0; i < 13; ++i) {
        std::string n = std::to_string(i + 1);
        EXPECT_RESOURCE(Kind::Texture, "Texture/bus_a_facial_" + n);
        EXPECT_RESOURCE(Kind::Texture, "Texture_Xmas/bus_a_facial_" + n);
        EXPECT_RESOURCE(Kind::Texture, "Images/Interfaces/Garage/color_" + n);
    }
    EXPECT_RESOURCE(Kind::Texture, "Images/Interfaces/Common/icon_lock");
    auto material = Resolve(Kind::Material, "Materials/bus_a_body-bus_a");
    // Must stop the test on failure, as the next line dereferences the optional.
    ASSERT_TRUE(material.has_value()) << "missing the car body material";
    nlohmann::json m = nlohmann::json::parse(ReadAll(*material));
    ASSERT_TRUE(m.contains("shader"));
    // The texture entry is optional in a material; only a named texture has to resolve.
    if (m.contains("mainTexture")) {
        EXPECT_RESOURCE(Kind::Texture, m["mainTexture"].get<std::string>());
    }
}

TEST(ContentPaths, EveryMusicTrackEffectAndPromptExists) {
    std::vector<std::string> paths = {"Bgm/Zimbalo_TitleScreen",
                                      "Bgm/Zimbalo_Xmas",
                                      "Sfx/sfx_get",
                                      "Sfx/sfx_win",
                                      "Sfx/summary",
                                      "Sfx/horn",
                                      "Sfx/time_to_learn",
                                      "Sfx/excellent",
                                      "Sfx/good",
                                      "Sfx/not_bad",
                                      "Sfx/congratulations",
                                      "Sfx/waytogo",
                                      "Sfx/you_have_a_new_car",
                                      "Sfx/try_new_car",
                                      "Sfx/which_car",
                                      "Sfx/select_stage",
                                      "Sfx/button_back",
                                      "Sfx/button_mode",
                                      "Sfx/button_level",
                                      "Sfx/button_parents",
                                      "Sfx/button_play",
                                      "Sfx/button_selectbus"};
    // A run of files that share a stem and are numbered from 1: {"Sfx/bus_skid", 2} adds
    // "Sfx/bus_skid1" and "Sfx/bus_skid2".
    struct Numbered {
        const char* stem;
        int count;
    };
    // The first element names its type so that the compiler can deduce the list's element type;
    // the bare braces after it rely on that.
    for (Numbered n : {Numbered{"Bgm/Zimbalo_Gameplay", 4},
                       {"Sfx/wrong_letter", 3},
                       {"Sfx/startover", 4},
                       {"Sfx/instruction", 4},
                       {"Sfx/bus_skid", 2},
                       {"Sfx/bus_select", 4},
                       {"Sfx/difficulty", 3},
                       {"Sfx/goodluck", 2}})
        for (int i = 1; i <= n.count; ++i) paths.push_back(n.stem + std::to_string(i));
    for (const std::string& p : paths) EXPECT_RESOURCE(Kind::Audio, p);
}

TEST(ContentPaths, EveryMaterialFileNamesAShaderAndATextureThatExists) {
    const fs::path root = fs::path(LL_TEST_ASSET_DIR) / "Materials";
    size_t seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        // Tests the full ending because the path's extension alone would be just ".json".
        if (!entry.is_regular_file() || !name.ends_with(".material.json")) continue;
        ++seen;
        SCOPED_TRACE(entry.path().string());
        nlohmann::json m = nlohmann::json::parse(ReadAll(entry.path()), nullptr, false);
        ASSERT_FALSE(m.is_discarded()) << "not JSON";
        EXPECT_TRUE(m.contains("shader") && m["shader"].is_string());
        if (m.contains("color")) {
            // Stops before the size and element checks, which make sense only for an array. Each
            // of the four components must be a number from 0 to 1.
            ASSERT_TRUE(m["color"].is_array());
            EXPECT_EQ(m["color"].size(), 4u);
            for (const auto& c : m["color"]) EXPECT_TRUE(c.is_number() && c.get<double>() >= 0 && c.get<double>() <= 1);
        }
        if (m.contains("mainTexture")) {
            EXPECT_RESOURCE(Kind::Texture, m["mainTexture"].get<std::string>());
        }
    }
    // Keeps the test from passing when the walk finds no material files at all.
    EXPECT_GT(seen, 0u);
}

// Either a .ttf or an .otf file will do; for fonts only the leading bytes are checked, as
// FormatError has no branch for them.
TEST(ContentPaths, CardFontExists) { EXPECT_RESOURCE(Kind::Font, "Fonts/CardFont_72"); }

}  // namespace
