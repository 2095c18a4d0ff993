#include "mywords/card/EmojiIndex.h"

#include "engine/core/text/Utf8.h"

#include <expat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

namespace letterlanes::mywords {

namespace {

// The plain letters of U+00C0..U+00FF, upper and lower case alike ('_' is a separator).
constexpr std::string_view kLatin1[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e",  "e",  "e", "e", "i", "i", "i", "i", "d",  "n", "o",  "o", "o", "o",
    "o", "_", "o", "u", "u", "u", "u",  "y", "th", "ss", "a", "a", "a", "a", "a", "a", "ae", "c", "e",  "e", "e", "e",
    "i", "i", "i", "i", "d", "n", "o",  "o", "o",  "o",  "o", "_", "o", "u", "u", "u", "u",  "y", "th", "y"};

bool IsSkinTone(char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }
bool IsVariationSelector(char32_t c) { return c == 0xFE0E || c == 0xFE0F; }

std::vector<std::string> SplitWords(const std::string& folded) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < folded.size()) {
        size_t end = folded.find(' ', start);
        if (end == std::string::npos) end = folded.size();
        if (end > start) words.push_back(folded.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Words too common to pick a picture by when they stand inside a longer name.
bool IsStopWord(const std::string& w) {
    static const std::set<std::string> stop = {"a",  "an", "and", "at",   "by", "for", "in", "of",
                                               "on", "or", "the", "with", "to", "up",  "off"};
    return stop.count(w) != 0;
}

struct RawAnnotation {
    std::string cp;
    bool tts = false;
    std::string text;
};

// Collects <annotation> elements under <ldml>; anything else in the file is passed over.
struct Reader {
    std::vector<RawAnnotation> found;
    std::vector<std::string> open;  // element names from the root
    bool inAnnotation = false;
    std::string badRoot;

    static void Start(void* self, const XML_Char* name, const XML_Char** attrs) {
        auto& r = *static_cast<Reader*>(self);
        if (r.open.empty() && std::string_view(name) != "ldml") r.badRoot = name;
        r.open.emplace_back(name);
        if (std::string_view(name) != "annotation") return;
        RawAnnotation a;
        for (int i = 0; attrs[i] && attrs[i + 1]; i += 2) {
            const std::string_view key = attrs[i];
            if (key == "cp") a.cp = attrs[i + 1];
            if (key == "type") a.tts = std::string_view(attrs[i + 1]) == "tts";
        }
        r.found.push_back(std::move(a));
        r.inAnnotation = true;
    }
    static void End(void* self, const XML_Char* /*name*/) {
        auto& r = *static_cast<Reader*>(self);
        r.open.pop_back();
        r.inAnnotation = false;
    }
    static void Text(void* self, const XML_Char* s, int len) {
        auto& r = *static_cast<Reader*>(self);
        if (r.inAnnotation) r.found.back().text.append(s, static_cast<size_t>(len));
    }
};

}  // namespace

std::string EmojiIndex::Fold(std::string_view text) {
    std::string out;
    bool space = true;  // drops leading separators and runs of them
    auto put = [&](std::string_view piece) {
        if (piece == "_") {
            if (!space) out += ' ';
            space = true;
            return;
        }
        out += piece;
        space = false;
    };
    for (size_t i = 0; i < text.size();) {
        const char32_t c = ll::text::NextCodePoint(text, i);
        if (c == '\'' || c == 0x2019) continue;
        if (c >= 'A' && c <= 'Z') {
            put(std::string(1, static_cast<char>(c - 'A' + 'a')));
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            put(std::string(1, static_cast<char>(c)));
        } else if (c >= 0xC0 && c <= 0xFF) {
            put(kLatin1[c - 0xC0]);
        } else {
            put("_");
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<std::string> EmojiIndex::NumberForms(const std::string& w) {
    std::vector<std::string> forms = {w};
    auto add = [&](std::string f) {
        if (f.size() >= 2 && std::find(forms.begin(), forms.end(), f) == forms.end()) forms.push_back(std::move(f));
    };
    static const std::vector<std::pair<std::string, std::string>> irregular = {
        {"mouse", "mice"},  {"child", "children"}, {"foot", "feet"},     {"tooth", "teeth"},   {"goose", "geese"},
        {"man", "men"},     {"woman", "women"},    {"person", "people"}, {"leaf", "leaves"},   {"knife", "knives"},
        {"wolf", "wolves"}, {"loaf", "loaves"},    {"half", "halves"},   {"shelf", "shelves"}, {"die", "dice"},
        {"ox", "oxen"},     {"life", "lives"},     {"wife", "wives"},    {"calf", "calves"}};
    for (const auto& [one, many] : irregular) {
        if (w == one) add(many);
        if (w == many) add(one);
    }
    auto ends = [&](std::string_view tail) { return w.size() > tail.size() && w.ends_with(tail); };
    auto stem = [&](size_t cut) { return w.substr(0, w.size() - cut); };
    // Singular guesses; a wrong guess ("shoes" -> "sho") finds nothing and costs nothing.
    if (ends("ies")) add(stem(3) + "y");
    if (ends("es")) add(stem(2));
    if (ends("s") && !ends("ss")) add(stem(1));
    // Plural guesses.
    if (ends("y") && w.size() >= 3 && std::string_view("aeiou").find(w[w.size() - 2]) == std::string_view::npos)
        add(stem(1) + "ies");
    if (ends("s") || ends("x") || ends("z") || ends("ch") || ends("sh") || ends("o")) add(w + "es");
    add(w + "s");
    return forms;
}

std::vector<std::string> EmojiIndex::VerbForms(const std::string& w) {
    if (w.size() < 6 || !w.ends_with("ing")) return {};
    const std::string verb = w.substr(0, w.size() - 3);
    std::vector<std::string> forms = {verb, verb + "e"};
    if (verb[verb.size() - 1] == verb[verb.size() - 2]) forms.push_back(verb.substr(0, verb.size() - 1));
    return forms;
}

bool EmojiIndex::AddFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": cannot open";
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error) *error = file.string() + ": cannot read";
        return false;
    }
    return AddText(text, file.string(), error);
}

bool EmojiIndex::AddText(std::string_view xml, const std::string& name, std::string* error) {
    constexpr size_t kMaxBytes = 64u << 20;  // the English files are well under 1 MB
    if (xml.size() > kMaxBytes) {
        if (error) *error = name + ": larger than 64 MB, not an annotations file";
        return false;
    }
    Reader reader;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) {
        if (error) *error = name + ": out of memory for the XML reader";
        return false;
    }
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, &Reader::Start, &Reader::End);
    XML_SetCharacterDataHandler(parser, &Reader::Text);
    const bool parsed = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    std::string problem;
    if (!parsed) {
        problem = "not well-formed XML at line " + std::to_string(XML_GetCurrentLineNumber(parser)) + " (" +
                  XML_ErrorString(XML_GetErrorCode(parser)) + ")";
    } else if (!reader.badRoot.empty()) {
        problem = "not a CLDR file (root element <" + reader.badRoot + ">)";
    } else if (reader.found.empty()) {
        problem = "holds no emoji annotations";
    }
    XML_ParserFree(parser);
    if (!problem.empty()) {
        if (error) *error = name + ": " + problem;
        return false;
    }

    for (const auto& a : reader.found) {
        bool skip = a.cp.empty();
        bool ascii = true;
        int count = 0;
        for (size_t i = 0; i < a.cp.size();) {
            const char32_t c = ll::text::NextCodePoint(a.cp, i);
            // Skin-tone variants of the same picture would only crowd the default (yellow) one.
            if (IsSkinTone(c) || c == ll::text::kReplacement) skip = true;
            if (c >= 0x80) ascii = false;
            if (!IsVariationSelector(c)) ++count;
        }
        if (skip || ascii) continue;  // plain punctuation is annotated too, and is no picture
        Entry& e = entries_[static_cast<size_t>(EntryFor(a.cp))];
        e.codepoints = count;
        if (a.tts) {
            e.name = Fold(a.text);
            if (a.text.starts_with("flag: ")) e.flagName = Fold(std::string_view(a.text).substr(6));
        } else {
            size_t start = 0;
            while (start <= a.text.size()) {
                size_t end = a.text.find('|', start);
                if (end == std::string::npos) end = a.text.size();
                std::string k = Fold(std::string_view(a.text).substr(start, end - start));
                if (!k.empty() && std::find(e.keywords.begin(), e.keywords.end(), k) == e.keywords.end())
                    e.keywords.push_back(std::move(k));
                start = end + 1;
            }
        }
    }
    Rebuild();
    return true;
}

int EmojiIndex::EntryFor(const std::string& emoji) {
    auto [it, added] = byEmoji_.try_emplace(emoji, static_cast<int>(entries_.size()));
    if (added) entries_.push_back(Entry{emoji, {}, {}, {}, 0});
    return it->second;
}

void EmojiIndex::IndexWords(int entry, const std::string& phrase, bool isName) {
    const auto words = SplitWords(phrase);
    for (const auto& w : words) byWord_[w].push_back(Posting{entry, isName, static_cast<int>(words.size())});
}

void EmojiIndex::Rebuild() {
    byName_.clear();
    byFlagName_.clear();
    byKeyword_.clear();
    byWord_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const int id = static_cast<int>(i);
        if (!e.name.empty()) {
            byName_[e.name].push_back(id);
            IndexWords(id, e.name, true);
        }
        if (!e.flagName.empty()) byFlagName_[e.flagName].push_back(id);
        for (const auto& k : e.keywords) {
            byKeyword_[k].push_back(id);
            IndexWords(id, k, false);
        }
    }
}

std::vector<std::string> EmojiIndex::Candidates(std::string_view rawWord) const {
    const std::string word = Fold(rawWord);
    constexpr size_t kLongestName = 64;  // CLDR's longest English names are half as long
    if (word.empty() || word.size() > kLongestName) return {};
    auto words = SplitWords(word);
    // Number forms of a phrase change its last word only ("polar bears").
    const std::string head = word.substr(0, word.size() - words.back().size());
    std::vector<std::string> forms;
    for (const auto& f : NumberForms(words.back())) forms.push_back(head + f);

    // (tier, more than one codepoint, how loosely it matches, file order) per entry; the least wins.
    using Score = std::tuple<int, int, int, int>;
    std::unordered_map<int, Score> best;
    auto offer = [&](int entry, int tier, int loose) {
        const Score s{tier, entries_[static_cast<size_t>(entry)].codepoints > 1 ? 1 : 0, loose, entry};
        auto [it, added] = best.try_emplace(entry, s);
        if (!added && s < it->second) it->second = s;
    };
    auto exact = [&](const std::unordered_map<std::string, std::vector<int>>& map, const std::string& key, int tier) {
        if (auto it = map.find(key); it != map.end())
            for (int e : it->second) offer(e, tier, 0);
    };
    // Of the emoji a keyword names, the one with the fewest other keywords is most about it ("car":
    // "automobile | car" before "car | electric | railway | train | tram | trolleybus"). One whose
    // name ends in the keyword counts one fewer ("cloud with rain" before "rainbow"), one whose name
    // has it only in front of another word one more ("water buffalo" is no picture of water).
    auto keyword = [&](const std::string& key, int tier) {
        auto it = byKeyword_.find(key);
        if (it == byKeyword_.end()) return;
        for (int e : it->second) {
            const Entry& entry = entries_[static_cast<size_t>(e)];
            const std::string name = " " + entry.name;
            const bool last = name.ends_with(" " + key);
            const bool inside = !last && (name + " ").find(" " + key + " ") != std::string::npos;
            // CLDR often repeats the name among the keywords; that one says nothing more.
            const auto count = std::count_if(entry.keywords.begin(), entry.keywords.end(),
                                             [&](const std::string& k) { return k != entry.name; });
            offer(e, tier, static_cast<int>(count) - (last ? 1 : 0) + (inside ? 1 : 0));
        }
    };
    exact(byName_, word, 0);
    exact(byFlagName_, word, 1);
    keyword(word, 2);
    for (size_t f = 1; f < forms.size(); ++f) {
        exact(byName_, forms[f], 3);
        exact(byFlagName_, forms[f], 4);
        keyword(forms[f], 5);
    }

    // Phrases: every word of `word` (its last in any number form) among the words of a longer name
    // or keyword, the fewer other words the better.
    std::erase_if(words, [](const std::string& w) { return IsStopWord(w); });
    if (!words.empty()) {
        std::vector<std::vector<std::string>> wanted;
        for (size_t i = 0; i < words.size(); ++i)
            wanted.push_back(i + 1 == words.size() ? NumberForms(words[i]) : std::vector<std::string>{words[i]});
        auto has = [&](const std::vector<std::string>& phraseWords, const std::vector<std::string>& alternatives) {
            for (const auto& a : alternatives)
                if (std::find(phraseWords.begin(), phraseWords.end(), a) != phraseWords.end()) return true;
            return false;
        };
        auto consider = [&](int entry, const std::string& phrase, int tier) {
            const auto phraseWords = SplitWords(phrase);
            for (const auto& alternatives : wanted)
                if (!has(phraseWords, alternatives)) return;
            offer(entry, tier, static_cast<int>(phraseWords.size() - words.size()));
        };
        for (const auto& first : wanted.front()) {
            auto it = byWord_.find(first);
            if (it == byWord_.end()) continue;
            for (const Posting& p : it->second) {
                const Entry& e = entries_[static_cast<size_t>(p.entry)];
                if (p.isName) {
                    consider(p.entry, e.name, 6);
                } else {
                    for (const auto& k : e.keywords) consider(p.entry, k, 7);
                }
            }
        }
    }

    // Last, a verb's -ing form as the verb ("skating" finds a skate); after the phrases, so that
    // "curling" is the curling stone and not a curl.
    if (word.find(' ') == std::string::npos) {
        for (const auto& verb : VerbForms(word)) {
            exact(byName_, verb, 8);
            keyword(verb, 9);
        }
    }

    // Nothing for the whole phrase: its last words alone ("big red dog" shows a dog).
    if (best.empty() && word.find(' ') != std::string::npos) return Candidates(word.substr(word.find(' ') + 1));

    std::vector<std::pair<Score, int>> ranked;
    ranked.reserve(best.size());
    for (const auto& [entry, score] : best) ranked.emplace_back(score, entry);
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> out;
    out.reserve(ranked.size());
    for (const auto& r : ranked) out.push_back(entries_[static_cast<size_t>(r.second)].emoji);
    return out;
}

}  // namespace letterlanes::mywords
