/*
 * Turns a word into a PNG card on disk and returns its path, reusing an earlier file when there is
 * one. The word is normalised first, and that form picks the emoji, the background and the file
 * name, so spellings differing in ASCII case or spacing share a card. Annotations and fonts are
 * read once, on first use, and decide between a picture, the written word or no card. A new card
 * is drawn in memory, encoded, written under a temporary name and renamed. Failures are logged and
 * come back as an empty path.
 */
#include "mywords/card/CardMaker.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/InstallLayout.h"
#include "engine/core/Log.h"
#include "mywords/card/CardFonts.h"
#include "mywords/card/WordCard.h"

namespace letterlanes::mywords {

namespace {

constexpr Rgb kTextColour = {44, 52, 96};
constexpr int kTextWidth = 208, kTextHeight = 150, kTextLargest = 120;
// Both limits count bytes of UTF-8, not characters.
constexpr size_t kStemLimit = 64;
constexpr size_t kShownLimit = 48;

// FNV-1a gives the same value in every run and build, which std::hash does not promise, so long
// file names stay valid between runs.
uint64_t Fnv1a64(std::string_view s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Tests the eight signature bytes only, without decoding the picture. A file shorter than that
// fails the read and counts as no PNG.
bool LooksLikePng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[8] = {};
    return in.read(head, sizeof head) && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0;
}

// Writes `bytes` to a name of this process and thread beside `target`, then renames it into place,
// so no reader ever sees half a card under the final name.
bool WriteAtomically(const std::filesystem::path& target, const std::string& bytes, std::string* error) {
    // Separates repeated writes by one thread. For cat.png, process 41, thread value 7 and count 0
    // the name is ".cat.png.41.7.0.tmp". It lies in the target's own folder because rename cannot
    // cross file systems.
    static std::atomic<unsigned> counter{0};
    std::string name = ".";
    for (const std::string& part :
         {target.filename().string(), std::to_string(::getpid()),
          std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()) % 1000000), std::to_string(counter++)})
        name.append(part).append(".");
    const auto tmp = target.parent_path() / name.append("tmp");
    FILE* file = std::fopen(tmp.c_str(), "wb");
    if (!file) {
        *error = tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int err = errno;
    // Buffered bytes may reach the disk only at fclose, so a full disk can show up here. The first
    // failure's errno is kept, before later calls can change it.
    if (std::fclose(file) != 0 && ok) ok = false, err = errno;
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        std::remove(tmp.c_str());
        *error = target.string() + ": " + std::strerror(err);
    }
    return ok;
}

}  // namespace

CardSources CardSources::Installed() {
    CardSources s;
    s.annotations = "/usr/share/unicode/cldr/common/annotations/en.xml";
    s.derived = {"/usr/share/unicode/cldr/common/annotationsDerived/en.xml"};
    s.emojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    s.textFonts = {std::filesystem::path(ll::DefaultAssetDir()) / "Fonts" / "Andika-Bold.ttf",
                   "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"};
    return s;
}

CardMaker::CardMaker(CardSources sources) : sources_(std::move(sources)) {}
CardMaker::~CardMaker() = default;

void CardMaker::Load() {
    // Callers arriving during the first load wait for it to finish. The members set here are not
    // changed afterwards, so they are read without a lock.
    std::call_once(loaded_, [this] {
        std::vector<std::string> problems;
        std::string error;
        const bool annotations = index_.AddFile(sources_.annotations, &error);
        if (!annotations) problems.push_back("emoji annotations unusable (" + error + ")");
        if (annotations) {
            // A derived file that fails costs only its own entries; pictures stay enabled.
            for (const auto& more : sources_.derived)
                if (!index_.AddFile(more, &error)) problems.push_back("derived annotations skipped (" + error + ")");
        }
        emoji_ = EmojiFont::Open(sources_.emojiFont, &error);
        if (!emoji_) problems.push_back("emoji font unusable (" + error + ")");
        std::string textErrors;
        for (const auto& f : sources_.textFonts) {
            text_ = TextFont::Open(f, &error);
            if (text_) break;
            textErrors += (textErrors.empty() ? "" : ", ") + error;
        }
        if (!text_) problems.push_back("no text font (" + (textErrors.empty() ? "none given" : textErrors) + ")");
        // Pictures need both parts. With either missing, all cards fall back to text.
        pictures_ = annotations && emoji_;
        if (problems.empty()) return;
        std::string line = "word cards: ";
        for (size_t i = 0; i < problems.size(); ++i) line += (i ? "; " : "") + problems[i];
        line += pictures_ ? "" : text_ ? "; cards show the word in Andika instead of a picture" : "; no cards are made";
        ll::Debug::LogWarning(line);
    });
}

// Only ASCII letters are lowered; other bytes pass unchanged, so UTF-8 stays intact. "  Big\tDog "
// becomes "big dog". Normalising twice changes nothing, which lets CardFile hand its result to
// Draw.
std::string CardMaker::Normalise(std::string_view word) {
    std::string out;
    for (char c : word) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string CardMaker::CacheStem(std::string_view word) {
    static const char* hex = "0123456789abcdef";
    std::string stem;
    for (unsigned char c : word) {
        if (c >= 'a' && c <= 'z') {
            stem += static_cast<char>(c);
        } else if (c == ' ') {
            stem += '_';
        } else {  // anything else spelled out, so two words never share a name
            // Digits, hyphens and underscores are spelled out as well: "7up" becomes "-37up", and
            // a hyphen "-2d".
            stem += '-';
            stem += hex[c >> 4];
            stem += hex[c & 15];
        }
    }
    if (stem.size() > kStemLimit) {  // cut, with a hash of the whole word in place of the rest
        const uint64_t h = Fnv1a64(word);
        // 46 characters, two hyphens and 16 hex digits make 64 again. An uncut stem never contains
        // "--", since a hyphen there is followed by a hex digit, so cut and uncut names cannot
        // meet.
        stem.resize(kStemLimit - 18);
        stem += "--";
        for (int shift = 60; shift >= 0; shift -= 4) stem += hex[(h >> shift) & 15];
    }
    return stem.empty() ? std::string(1, '-') : stem;
}

// Returns the first candidate the font can draw, in the index's order. `picture` may be null and
// is written only on success, so an empty one tells Draw to write the word instead.
std::string CardMaker::Pick(const std::string& word, Image* picture) {
    Load();
    if (!pictures_) return {};
    for (const auto& emoji : index_.Candidates(word)) {
        Image drawn = emoji_->Draw(emoji);
        if (drawn.empty()) continue;  // annotated, but the font has no one glyph for it
        if (picture) *picture = std::move(drawn);
        return emoji;
    }
    return {};
}

std::string CardMaker::ChosenEmoji(std::string_view word) { return Pick(Normalise(word), nullptr); }

Image CardMaker::Draw(std::string_view rawWord) {
    const std::string word = Normalise(rawWord);
    Image picture;
    // Also runs Load, which has to come before `text_` is read below.
    Pick(word, &picture);
    int longerSide = kPictureSize;
    if (picture.empty()) {
        if (!text_ || word.empty()) return {};
        // A card has room for a few words at most; what a paste brings beyond that is left off.
        size_t shown = std::min(word.size(), kShownLimit);
        while (shown < word.size() && (static_cast<unsigned char>(word[shown]) & 0xC0) == 0x80) --shown;
        // `shown` has been moved back to a character boundary: if a three-byte character fills
        // bytes 46 to 48, the cut goes from 48 to 46 and drops it whole.
        picture = text_->Draw(std::string_view(word).substr(0, shown), kTextWidth, kTextHeight, kTextLargest,
                              kTextColour);
        longerSide = 0;  // drawn at its size already
    }
    Image card = CardBackground(word);
    PlacePicture(card, std::move(picture), longerSide);
    return card;
}

std::filesystem::path CardMaker::CardFile(std::string_view rawWord, const std::filesystem::path& cacheDir) {
    const std::string word = Normalise(rawWord);
    if (word.empty()) {
        ll::Debug::LogWarning("word cards: no card for an empty word");
        return {};
    }
    Load();
    // A text card made for want of the emoji font or annotations has its own name, so the picture
    // is drawn once they are installed.
    const auto dir = cacheDir / "cards";
    const auto file = dir / (CacheStem(word) + (pictures_ ? ".png" : ".text.png"));
    std::error_code ec;
    // A damaged file without the PNG signature is drawn again and replaced.
    if (std::filesystem::is_regular_file(file, ec) && LooksLikePng(file)) return file;
    const Image card = Draw(word);
    if (card.empty()) return {};
    const std::string png = EncodePng(card);
    std::string error = "cannot encode the picture";
    // The result in `ec` is not examined, because a missing folder makes the write below fail with
    // its own message.
    std::filesystem::create_directories(dir, ec);
    if (!png.empty() && WriteAtomically(file, png, &error)) return file;
    // Only this maker's first failure is logged, so a full or read-only disk does not fill the log
    // with one line per word.
    if (!writeFailureLogged_.exchange(true)) ll::Debug::LogWarning("word cards: cannot write a card (" + error + ")");
    return {};
}

std::filesystem::path WordCardFile(std::string_view word, const std::filesystem::path& cacheDir) {
    // Lives for the process: a worker thread may still be drawing while statics are destroyed.
    static CardMaker* maker = new CardMaker(CardSources::Installed());
    return maker->CardFile(word, cacheDir);
}

}  // namespace letterlanes::mywords
