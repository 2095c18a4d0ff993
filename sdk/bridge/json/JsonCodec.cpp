// One reader and one writer serve both codec flavours (vantor::minijson::Json and the bridge-internal
// one); a compile-time flag selects the two points where they differ.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "sdk/bridge/json/Json.h"
#include "sdk/bridge/json/JsonInternal.h"
#include "sdk/bridge/json/detail/JsonText.h"

namespace vantor {

namespace {

using TOKEN = minijson::Json::Parser::TOKEN;
// Reader and writer share this limit in both flavours: 512 nested containers pass and the 513th is
// refused.
constexpr int kMaxDepth = minijson::Json::kMaxDepth;

// Thrown inside the reader when nesting passes kMaxDepth; the document then reads as null.
struct TooDeep {};

// Length of the UTF-8 sequence that starts with byte `c` (1 for stray continuation bytes).
inline size_t SequenceLength(unsigned char c) {
    // Judges by the first byte alone and does not look at the bytes that follow, so the length may
    // reach past the end of the text; SkipCodePoint() cuts it to what is left.
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    return 4;
}

// Puts six bits of the code point into each continuation byte and the rest into the lead byte.
// U+20AC, for example, takes the three-byte branch and becomes E2 82 AC. The caller has already
// replaced lone surrogates, which have no valid UTF-8 form.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

inline int HexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hex digits at p (p + 4 <= end), or -1.
inline int HexUnit(const char* p) {
    // Shifts in one digit at a time: "00e9" runs through 0, 0, 14 and 233. Since a valid result is
    // at most 65535, -1 cannot be mistaken for one.
    int v = 0;
    for (int i = 0; i < 4; ++i) {
        int d = HexDigit(static_cast<unsigned char>(p[i]));
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// Byte classes for the reader's hot loops.
enum : uint8_t { kPlain = 0, kSpace = 1, kBreak = 2, kQuoteOrEscape = 4, kUnicodeLead = 8 };
// Maps each byte to a set of flags, so that a loop can test several classes with one lookup. The
// classes may overlap, hence the |= below: the double quote is both a word break and a string
// delimiter and ends up as 2 | 4 = 6.
struct CharTable {
    uint8_t cls[256]{};
    constexpr CharTable() {
        for (unsigned char c : {'\t', '\n', '\v', '\f', '\r', ' '}) cls[c] |= kSpace;
        for (unsigned char c : {'{', '}', '[', ']', ',', ':', '"'}) cls[c] |= kBreak;
        cls[static_cast<unsigned char>('"')] |= kQuoteOrEscape;
        cls[static_cast<unsigned char>('\\')] |= kQuoteOrEscape;
        // Lead bytes of the non-ASCII white space characters (U+0085, U+00A0, U+1680, U+2000..U+200A,
        // U+2028, U+2029, U+202F, U+205F, U+3000).
        cls[0xC2] |= kUnicodeLead;
        cls[0xE1] |= kUnicodeLead;
        cls[0xE2] |= kUnicodeLead;
        cls[0xE3] |= kUnicodeLead;
    }
};
// Built at compile time, so the table is ready before any static initializer could parse a
// document.
constexpr CharTable kChars;

// Entries a thread's scratch stack keeps between documents (a few megabytes at most).
constexpr size_t kKeptScratch = size_t{1} << 16;

// The stacks on which a document's arrays and objects gather their elements before they close.
struct ReaderScratch {
    std::vector<JsonValue> values;
    std::vector<JsonObject::Member> members;
    std::vector<uint32_t> slots;
};

// Recursive-descent reader over one text. NextToken() looks at the next character and
// ParseByToken() picks the parse function, which calls back into both for nested values. With
// kInternal set, objects become JsonMap, whose keys may be values other than strings; otherwise
// they become JsonObject with string names.
template <bool kInternal>
class Reader {
public:
    Reader(std::string_view text, ReaderScratch& scratch)
        : p_(text.data()), end_(text.data() + text.size()), values_(scratch.values), members_(scratch.members),
          slots_(scratch.slots) {}

    JsonValue ParseValue() { return ParseByToken(NextToken()); }

private:
    using Dictionary = std::conditional_t<kInternal, JsonMap, JsonObject>;

    [[noreturn]] static void Overflow() { throw JsonOverflowError("Value was either too large or too small for a character."); }

    // Bytes of the white space character at p (p < end_), or 0.
    size_t SpaceAt(const char* p) const {
        auto c = static_cast<unsigned char>(*p);
        uint8_t cls = kChars.cls[c];
        if (cls & kSpace) return 1;
        if (!(cls & kUnicodeLead)) return 0;
        size_t left = static_cast<size_t>(end_ - p);
        // Bytes beyond the end count as 0, which matches none of the sequences below, so a
        // character cut off by the end of the text is not taken for white space.
        auto b1 = left > 1 ? static_cast<unsigned char>(p[1]) : 0;
        auto b2 = left > 2 ? static_cast<unsigned char>(p[2]) : 0;
        switch (c) {
            case 0xC2: return (b1 == 0x85 || b1 == 0xA0) ? 2 : 0;
            case 0xE1: return (b1 == 0x9A && b2 == 0x80) ? 3 : 0;
            case 0xE2:
                if (b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) return 3;
                return (b1 == 0x81 && b2 == 0x9F) ? 3 : 0;
            case 0xE3: return (b1 == 0x80 && b2 == 0x80) ? 3 : 0;
            default: return 0;
        }
    }

    // Skips white space. Looking at the next character when the input has already ended fails.
    void EatWhitespace() {
        // Being at the end on entry is an error, but reaching it while skipping is not. So "[1"
        // throws when the array looks for its next token, while "[1 " gets TOKEN::NONE and reads
        // as null.
        if (p_ == end_) Overflow();
        while (size_t n = SpaceAt(p_)) {
            p_ += n;
            if (p_ == end_) break;
        }
    }

    // The caller must have checked that p_ is not at the end, since the byte there is read. The
    // minimum keeps a truncated sequence from moving p_ past end_.
    void SkipCodePoint() { p_ += std::min(SequenceLength(static_cast<unsigned char>(*p_)), static_cast<size_t>(end_ - p_)); }

    // Reads up to white space, a word-break character or the end (the caller knows p_ < end_).
    std::string_view NextWord() {
        const char* start = p_;
        while (p_ != end_) {
            uint8_t cls = kChars.cls[static_cast<unsigned char>(*p_)];
            if (cls & (kSpace | kBreak)) break;
            if ((cls & kUnicodeLead) && SpaceAt(p_)) break;
            ++p_;
        }
        return {start, static_cast<size_t>(p_ - start)};
    }

    // Some tokens are consumed here and others are not. Closing brackets, commas and bare words
    // are already behind p_ on return; opening brackets, quotes, digits and colons are still at
    // p_, and whoever handles the token must step over them. Changing this for one token means
    // changing its handler too.
    TOKEN NextToken() {
        EatWhitespace();
        if (p_ == end_) return TOKEN::NONE;
        switch (*p_) {
            case '{': return TOKEN::CURLY_OPEN;
            case '}': ++p_; return TOKEN::CURLY_CLOSE;
            case '[': return TOKEN::SQUARED_OPEN;
            case ']': ++p_; return TOKEN::SQUARED_CLOSE;
            case ',': ++p_; return TOKEN::COMMA;
            case '"': return TOKEN::STRING;
            case ':': return TOKEN::COLON;
            case '0': case '1': case '2': case '3': case '4':
            case '5': case '6': case '7': case '8': case '9':
            case '-': return TOKEN::NUMBER;
            default: break;
        }
        // The switch has dealt with every word-break character and white space has been skipped,
        // so the word has at least one byte and an unknown word still moves the reader forward.
        std::string_view word = NextWord();
        if (word == "false") return TOKEN::FALSE;
        if (word == "true") return TOKEN::TRUE;
        if (word == "null") return TOKEN::NULL_;
        return TOKEN::NONE;
    }

    // Tokens that cannot start a value give null, as the word null does. In {"a":,"b":1} the comma
    // is consumed as the value of "a", which becomes null, and reading goes on with "b".
    JsonValue ParseByToken(TOKEN token) {
        switch (token) {
            case TOKEN::STRING: return ParseString();
            case TOKEN::NUMBER: return ParseNumber();
            case TOKEN::CURLY_OPEN: return ParseObject();
            case TOKEN::SQUARED_OPEN: return ParseArray();
            case TOKEN::TRUE: return true;
            case TOKEN::FALSE: return false;
            default: return nullptr;
        }
    }

    // Consumes the character at p_ as the opening quote (whatever it is), then reads to the closing
    // quote or the end of the input.
    std::string ParseString() {
        // Steps over a whole code point, because the caller may arrive here with something other
        // than a quote; stepping one byte could split a character and leave its tail in the
        // string.
        if (p_ != end_) SkipCodePoint();
        // Most strings hold no escape: one scan, one construction.
        const char* first = p_;
        while (p_ != end_ && !(kChars.cls[static_cast<unsigned char>(*p_)] & kQuoteOrEscape)) ++p_;
        // The scan stops at a quote, a backslash or the end. Only the quote proves that the string
        // is complete and free of escapes; the other two cases start again from the first
        // character below.
        if (p_ != end_ && *p_ == '"') {
            std::string plain(first, static_cast<size_t>(p_ - first));
            ++p_;
            return plain;
        }
        p_ = first;
        std::string s;
        while (p_ != end_) {
            const char* start = p_;
            while (p_ != end_ && !(kChars.cls[static_cast<unsigned char>(*p_)] & kQuoteOrEscape)) ++p_;
            // Copies the run before the stop in one piece. Quote and backslash are ASCII and never
            // occur inside a multi-byte UTF-8 sequence, so scanning by bytes cannot cut a
            // character.
            s.append(start, p_);
            if (p_ == end_) break;
            // The increment happens for both stops: past a closing quote the string is done, past
            // a backslash p_ is on the character that selects the escape.
            if (*p_++ == '"') break;
            if (p_ == end_) break;  // a backslash at the very end
            char c = *p_;
            switch (c) {
                case '"': case '\\': case '/': s += c; ++p_; break;
                case 'b': s += '\b'; ++p_; break;
                case 'f': s += '\f'; ++p_; break;
                case 'n': s += '\n'; ++p_; break;
                case 'r': s += '\r'; ++p_; break;
                case 't': s += '\t'; ++p_; break;
                case 'u': ++p_; ReadUnicodeEscape(s); break;
                default: SkipCodePoint(); break;  // any other escaped character is dropped
            }
        }
        return s;
    }

    // After "\u": exactly four characters as one UTF-16 code unit. A surrogate pair written as two
    // escapes becomes one code point; a surrogate without its partner becomes U+FFFD.
    void ReadUnicodeEscape(std::string& s) {
        const char* start = p_;
        for (int i = 0; i < 4; ++i) {
            if (p_ == end_) Overflow();
            SkipCodePoint();
        }
        // Four characters take exactly four bytes only if all are single bytes. Otherwise
        // HexUnit() would look at part of a character, so the distance is tested first.
        int unit = p_ - start == 4 ? HexUnit(start) : -1;
        if (unit < 0) throw JsonFormatError("Could not find any recognizable digits.");
        uint32_t cp = static_cast<uint32_t>(unit);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            int low = -1;
            if (end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') low = HexUnit(p_ + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                p_ += 6;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
            } else {
                cp = 0xFFFD;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(s, cp);
    }

    // A word without "." is a 64-bit integer, with one a double; a word that does not parse is 0.
    JsonValue ParseNumber() {
        const char* b = p_;
        bool dot = false;
        while (p_ != end_) {
            char c = *p_;
            uint8_t cls = kChars.cls[static_cast<unsigned char>(c)];
            if (cls & (kSpace | kBreak)) break;
            if ((cls & kUnicodeLead) && SpaceAt(p_)) break;
            dot |= c == '.';
            ++p_;
        }
        // The loop takes the whole word, not just its digits, and the conversions below must use
        // up all of it. Thus "12ab" gives a single 0 instead of 12 followed by a stray word that
        // would spoil the enclosing container.
        const char* e = p_;
        if (!dot) {
            int64_t v = 0;
            auto r = std::from_chars(b, e, v);
            if (r.ec != std::errc{} || r.ptr != e) v = 0;
            return v;
        }
        double d = 0;
        auto r = std::from_chars(b, e, d);
        if (r.ec != std::errc{} || r.ptr != e) d = 0;
        return d;
    }

    struct DepthGuard {
        explicit DepthGuard(int& d) : depth(d) {
            // If this throws, the destructor does not run and depth stays one too high. That does
            // no harm, because TooDeep unwinds to ParseDocument(), which drops the reader.
            if (++depth > kMaxDepth) throw TooDeep{};
        }
        ~DepthGuard() { --depth; }
        int& depth;
    };

    JsonValue ParseObject() {
        ++p_;  // the opening brace
        DepthGuard guard(depth_);
        if constexpr (kInternal) {
            auto table = std::make_shared<JsonMap>();
            while (true) {
                TOKEN token = NextToken();
                switch (token) {
                    case TOKEN::NONE: return nullptr;
                    case TOKEN::COMMA: continue;
                    case TOKEN::CURLY_CLOSE: return JsonValue(std::move(table));
                    default: break;
                }
                // A key may be any value except null: {1:2} has the integer 1 as its key. An
                // unreadable key also comes back as null and makes the whole object null.
                JsonValue name = ParseByToken(token);
                if (name.IsNull()) return nullptr;
                if (NextToken() != TOKEN::COLON) return nullptr;
                ++p_;
                table->Set(std::move(name), ParseValue());
            }
        } else {
            // Members gather on a stack shared by all levels and move into the object once it closes.
            const size_t base = members_.size();
            // Drops this object's members on every way out: closed, malformed or thrown. Without
            // it, leftovers would be taken for members of the enclosing object, or stay on the
            // thread's stack for the next document.
            struct Truncate {
                std::vector<JsonObject::Member>& stack;
                size_t base;
                ~Truncate() { stack.resize(base); }
            } truncate{members_, base};
            while (true) {
                TOKEN token = NextToken();
                switch (token) {
                    case TOKEN::NONE: return nullptr;
                    case TOKEN::COMMA: continue;
                    case TOKEN::CURLY_CLOSE: {
                        // Repeats must be merged before the copy, since members are appended to
                        // the object as they stand. Members of enclosing objects lie below base
                        // and are not touched.
                        MergeRepeatedNames(base);
                        auto table = std::make_shared<JsonObject>();
                        auto& out = table->Members();
                        out.reserve(members_.size() - base);
                        for (size_t i = base; i < members_.size(); ++i) out.push_back(std::move(members_[i]));
                        return JsonValue(std::move(table));
                    }
                    default: break;
                }
                // The token's kind is not checked, so the first character counts as the opening
                // quote even if it is another one: {12":3} yields the name "2".
                std::string name = ParseString();
                if (NextToken() != TOKEN::COLON) return nullptr;
                ++p_;
                // Nested objects push onto the same stack while this value is read, but cut it
                // back to their own base before returning. The member therefore lands directly
                // after its predecessor.
                JsonValue value = ParseValue();
                members_.emplace_back(std::move(name), std::move(value));
            }
        }
    }

    // A repeated name keeps the position of its first occurrence and the value of its last.
    void MergeRepeatedNames(size_t base) {
        const size_t n = members_.size() - base;
        if (n < 2) return;
        auto* m = members_.data() + base;
        // Stays empty until the first repeat is found, so an object with distinct names allocates
        // nothing for it. From {"a":1,"b":2,"a":3}, entry 0 takes the value 3, entry 2 is marked,
        // and "a":3,"b":2 remains.
        std::vector<bool> drop;
        auto markRepeat = [&](size_t first, size_t later) {
            m[first].second = std::move(m[later].second);
            if (drop.empty()) drop.assign(n, false);
            drop[later] = true;
        };
        if (n <= 8) {
            for (size_t i = 1; i < n; ++i)
                for (size_t j = 0; j < i; ++j)
                    if (!(drop.size() && drop[j]) && m[j].first == m[i].first) {
                        markRepeat(j, i);
                        break;
                    }
        } else {
            // Open addressing over the member indices, in a table kept between objects.
            size_t cap = 16;
            while (cap < 2 * n) cap *= 2;
            // The capacity is a power of two and at least twice the number of members; nine
            // members give 32 slots. Hence the mask works as a modulo, and probing always meets a
            // free slot and ends. Sharing the table between levels is fine because nothing is
            // parsed while it is in use.
            slots_.assign(cap, UINT32_MAX);
            for (size_t i = 0; i < n; ++i) {
                size_t h = std::hash<std::string_view>{}(m[i].first) & (cap - 1);
                while (true) {
                    uint32_t& slot = slots_[h];
                    if (slot == UINT32_MAX) {
                        slot = static_cast<uint32_t>(i);
                        break;
                    }
                    // Slots hold indices of first occurrences only, so a third occurrence also
                    // updates the first one, and the last value wins.
                    if (m[slot].first == m[i].first) {
                        markRepeat(slot, i);
                        break;
                    }
                    h = (h + 1) & (cap - 1);
                }
            }
        }
        if (drop.empty()) return;
        size_t out = 0;
        for (size_t i = 0; i < n; ++i)
            if (!drop[i]) {
                // Skipping equal indices avoids moving an element onto itself, which could lose
                // its contents.
                if (out != i) m[out] = std::move(m[i]);
                ++out;
            }
        members_.resize(base + out);
    }

    // Elements gather on the shared stack above base. In [1,[2,3]] the outer array pushes 1 at
    // index 0, the inner one starts at base 1, pushes 2 and 3, moves them out and cuts the stack
    // back to 1; the outer array then pushes the inner one at index 1.
    JsonValue ParseArray() {
        ++p_;  // the opening bracket
        DepthGuard guard(depth_);
        const size_t base = values_.size();
        struct Truncate {
            std::vector<JsonValue>& stack;
            size_t base;
            ~Truncate() { stack.resize(base); }
        } truncate{values_, base};
        while (true) {
            TOKEN token = NextToken();
            switch (token) {
                case TOKEN::SQUARED_CLOSE: {
                    auto array = std::make_shared<JsonArray>();
                    array->reserve(values_.size() - base);
                    for (size_t i = base; i < values_.size(); ++i) array->push_back(std::move(values_[i]));
                    return JsonValue(std::move(array));
                }
                // Reached at the end of the text after white space and at an unknown word. The
                // literal null has its own token and is stored as an element.
                case TOKEN::NONE: return nullptr;
                case TOKEN::COMMA: continue;
                // A colon is never consumed as a value; reading on would loop forever.
                case TOKEN::COLON: return nullptr;
                // A stray closing brace also lands here and counts as a null element, so [1}]
                // reads as [1,null].
                default: {
                    JsonValue v = ParseByToken(token);
                    values_.push_back(std::move(v));
                }
            }
        }
    }

    const char* p_;
    const char* end_;
    int depth_ = 0;
    // Scratch shared by every level of one document (see ParseArray and ParseObject).
    std::vector<JsonValue>& values_;
    std::vector<JsonObject::Member>& members_;
    std::vector<uint32_t>& slots_;
};

// Sets up the scratch stacks, runs one reader and turns excessive nesting into null for the whole
// document, not just for the container that went too deep. Format and overflow errors pass through
// to the caller. Each flavour has its own scratch and busy flag, being a separate instantiation.
template <bool kInternal>
JsonValue ParseDocument(std::string_view text) {
    // One scratch per thread keeps its capacity between documents, so that a small document costs
    // no allocations beyond its own values.
    thread_local ReaderScratch threadScratch;
    thread_local bool busy = false;
    ReaderScratch localScratch;
    // A parse that starts while another of the same flavour runs on this thread gets its own
    // stacks, so it cannot disturb the elements gathered by the outer one.
    ReaderScratch& scratch = busy ? localScratch : threadScratch;
    const bool owner = !busy;
    busy = true;
    // A destructor does the release so that busy is also reset when parsing throws; otherwise
    // later documents on this thread would never use the kept scratch again. Only the call that
    // set the flag may clear it.
    struct Release {
        ReaderScratch& scratch;
        bool owner;
        ~Release() {
            if (!owner) return;
            busy = false;
            // The stacks are empty again; give back what an unusually large document made them hold.
            if (scratch.values.capacity() > kKeptScratch) std::vector<JsonValue>().swap(scratch.values);
            if (scratch.members.capacity() > kKeptScratch) std::vector<JsonObject::Member>().swap(scratch.members);
            if (scratch.slots.capacity() > kKeptScratch) std::vector<uint32_t>().swap(scratch.slots);
        }
    } release{scratch, owner};
    try {
        Reader<kInternal> reader(text, scratch);
        return reader.ParseValue();
    } catch (const TooDeep&) {
        return nullptr;
    }
}

// Appends the text of a value to a string it does not own, recursing through Write(). The flavours
// differ in how opaque values are written. If nesting is too deep it throws, and the text appended
// so far remains in the string.
template <bool kInternal>
class Writer {
public:
    explicit Writer(std::string& out, int depth = 0) : out_(out), depth_(depth) {}

    void Write(const JsonValue& value) {
        using K = JsonValue::Kind;
        switch (value.kind()) {
            case K::Null: out_ += "null"; break;
            case K::Bool: out_ += value.AsBool() ? "true" : "false"; break;
            case K::Int: json_detail::AppendInt(out_, value.AsInt()); break;
            case K::UInt: json_detail::AppendUInt(out_, value.AsUInt()); break;
            case K::Float: json_detail::AppendFloat(out_, value.AsFloat()); break;
            case K::Double: json_detail::AppendDouble(out_, value.AsDouble()); break;
            case K::String: json_detail::AppendQuoted(out_, value.AsString()); break;
            case K::Array: WriteArray(value.AsArray()); break;
            case K::Object: WriteObject(value.AsObject()); break;
            case K::Map: SerializeDictionary(value.AsMap()); break;
            case K::Opaque: WriteOpaque(*value.AsOpaque()); break;
        }
    }

    void WriteArray(const JsonArray& array) {
        Enter();
        out_ += '[';
        bool first = true;
        for (const auto& v : array) {
            if (!first) out_ += ',';
            first = false;
            Write(v);
        }
        out_ += ']';
        --depth_;
    }

    void WriteObject(const JsonObject& object) {
        Enter();
        out_ += '{';
        bool first = true;
        for (const auto& [k, v] : object) {
            if (!first) out_ += ',';
            first = false;
            json_detail::AppendQuoted(out_, k);
            out_ += ':';
            Write(v);
        }
        out_ += '}';
        --depth_;
    }

    // Each member's name is the text of its key.
    void SerializeDictionary(const JsonMap& map) {
        Enter();
        out_ += '{';
        bool first = true;
        for (const auto& [k, v] : map) {
            if (!first) out_ += ',';
            first = false;
            if (k.IsString()) {
                json_detail::AppendQuoted(out_, k.AsString());
            } else if (k.IsContainer()) {
                // JSON names must be strings, so a container used as a key is first written to a
                // text of its own, which is then quoted. The key [1,2] becomes "[1,2]". Passing
                // depth_ on makes nesting inside keys count towards the same limit.
                std::string text;
                Writer(text, depth_).Write(k);
                json_detail::AppendQuoted(out_, text);
            } else {
                json_detail::AppendQuoted(out_, k.Text());
            }
            out_ += ':';
            Write(v);
        }
        out_ += '}';
        --depth_;
    }

    void WriteOpaque(const JsonOpaque& opaque) {
        if constexpr (kInternal) {
            // An opaque value with a bridge identity is written as an object with its id and
            // class; one without falls through to its quoted text.
            if (auto identity = opaque.BridgeIdentity()) {
                out_ += "{\"id\":";
                json_detail::AppendInt(out_, identity->id);
                out_ += ",\"class\":";
                json_detail::AppendQuoted(out_, identity->nativeClass);
                out_ += '}';
                return;
            }
        }
        json_detail::AppendQuoted(out_, opaque.ToString());
    }

private:
    void Enter() {
        if (++depth_ > kMaxDepth) {
            --depth_;
            throw JsonError("Value nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
    }

    std::string& out_;
    int depth_;
};

// Shortest round-trip text of a floating-point value, with "." before any exponent.
template <class F>
void AppendFloating(std::string& out, F v) {
    // JSON has no notation for infinity or NaN, so they are written as null.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[48];
    char* end = std::to_chars(buf, buf + 40, v).ptr;
    char* e = nullptr;
    bool dot = false;
    for (char* c = buf; c != end; ++c) {
        dot |= *c == '.';
        if (*c == 'e') e = c;
    }
    // The reader takes a word for a double only if it has a ".", so "1e+20" would come back as 0.
    // Moving the exponent two places right makes room for ".0" and gives "1.0e+20"; the buffer has
    // 8 bytes beyond the conversion's limit for this.
    if (e && !dot) {
        std::memmove(e + 2, e, static_cast<size_t>(end - e));
        e[0] = '.';
        e[1] = '0';
        end += 2;
    }
    out.append(buf, static_cast<size_t>(end - buf));
}

// Writes into a per-thread buffer that keeps its capacity between calls, then copies out the exact
// text: one allocation per call instead of a chain of growing ones.
template <bool kInternal>
std::string SerializeWithScratch(const JsonValue& value) {
    thread_local std::string scratch;
    thread_local bool busy = false;
    if (busy) {  // an opaque value's ToString() serialising on the same thread
        std::string out;
        Writer<kInternal>(out).Write(value);
        return out;
    }
    busy = true;
    // Runs after the return value has been copied and also when writing throws, so the next call
    // finds an empty buffer and a cleared flag. A buffer that grew beyond 4 MiB is given up
    // instead of being held by the thread.
    struct Reset {
        ~Reset() {
            busy = false;
            if (scratch.capacity() > (4u << 20)) std::string().swap(scratch);
            else scratch.clear();
        }
    } reset;
    Writer<kInternal>(scratch).Write(value);
    return std::string(scratch);
}

}  // namespace

namespace json_detail {

void AppendInt(std::string& out, int64_t v) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion always fits
    // and its error code needs no check.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}
void AppendUInt(std::string& out, uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}
void AppendDouble(std::string& out, double v) { AppendFloating(out, v); }
// Converts as a float, not widened to double: 0.1f gives "0.1", where a double would need the
// extra digits of 0.10000000149011612.
void AppendFloat(std::string& out, float v) { AppendFloating(out, v); }

namespace {
constexpr char kHex[] = "0123456789abcdef";
void AppendUnit(std::string& out, uint32_t unit) {
    char esc[6] = {'\\', 'u', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15], kHex[(unit >> 4) & 15], kHex[unit & 15]};
    out.append(esc, 6);
}
// Decodes one well-formed UTF-8 sequence at p; returns its length, or 0 when it is malformed.
size_t DecodeUtf8(const unsigned char* p, size_t left, uint32_t& cp) {
    unsigned char c = p[0];
    size_t n;
    uint32_t min;
    // C0 and C1 are left out because they could only start overlong forms, and bytes above F4
    // because they would exceed U+10FFFF. For C3 A9, cp starts as 3 and becomes (3 << 6) | 0x29 =
    // 0xE9.
    if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; min = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; min = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    if (left < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // The bit pattern alone still admits overlong forms, values above U+10FFFF and surrogates: E0
    // 80 80 decodes to 0, below its minimum of 0x800, and ED A0 80 to 0xD800. All of them are
    // refused.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}
}  // namespace

void AppendQuoted(std::string& out, std::string_view s) {
    out.reserve(out.size() + s.size() + 2);
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p != end) {
        const auto* start = p;
        while (p != end && *p >= 32 && *p <= 126 && *p != '"' && *p != '\\') ++p;
        // Copies the printable ASCII run in one piece; what stopped the scan is then escaped, so
        // the output is pure ASCII whatever the input holds.
        out.append(reinterpret_cast<const char*>(start), static_cast<size_t>(p - start));
        if (p == end) break;
        unsigned char c = *p;
        switch (c) {
            case '"': out += "\\\""; ++p; continue;
            case '\\': out += "\\\\"; ++p; continue;
            case '\b': out += "\\b"; ++p; continue;
            case '\f': out += "\\f"; ++p; continue;
            case '\n': out += "\\n"; ++p; continue;
            case '\r': out += "\\r"; ++p; continue;
            case '\t': out += "\\t"; ++p; continue;
            default: break;
        }
        if (c < 0x80) {
            AppendUnit(out, c);
            ++p;
            continue;
        }
        uint32_t cp = 0;
        size_t n = DecodeUtf8(p, static_cast<size_t>(end - p), cp);
        if (n == 0) {
            AppendUnit(out, 0xFFFD);
            ++p;
        } else if (cp >= 0x10000) {
            cp -= 0x10000;
            AppendUnit(out, 0xD800 + (cp >> 10));
            AppendUnit(out, 0xDC00 + (cp & 0x3FF));
            p += n;
        } else {
            AppendUnit(out, cp);
            p += n;
        }
    }
    out += '"';
}

// Uses the public flavour, so opaque values inside appear as quoted text, without their bridge
// identity.
void AppendJson(std::string& out, const JsonArray& array) { Writer<false>(out).WriteArray(array); }
void AppendJson(std::string& out, const JsonObject& object) { Writer<false>(out).WriteObject(object); }

}  // namespace json_detail

namespace minijson {
JsonValue Json::Parser::Parse(std::string_view text) { return ParseDocument<false>(text); }
std::string Json::Serializer::Serialize(const JsonValue& value) { return SerializeWithScratch<false>(value); }
// Writes straight into the caller's string. If the value is nested too deeply, the exception
// leaves the partial text behind in it, whereas Serialize() returns nothing.
void Json::Serializer::SerializeTo(const JsonValue& value, std::string& out) { Writer<false>(out).Write(value); }
}  // namespace minijson

namespace bridge::minijson_internal {
JsonValue Json::Parser::Parse(std::string_view text) { return ParseDocument<true>(text); }
std::string Json::Serializer::Serialize(const JsonValue& value) { return SerializeWithScratch<true>(value); }
void Json::Serializer::SerializeTo(const JsonValue& value, std::string& out) { Writer<true>(out).Write(value); }
}  // namespace bridge::minijson_internal

}  // namespace vantor
