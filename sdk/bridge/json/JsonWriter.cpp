// The codec's writer. One writer serves both flavours (vantor::minijson::Json and the bridge-internal
// one); a compile-time flag selects the point where they differ (how a bridge object is written).
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "engine/core/text/Utf8.h"
#include "sdk/bridge/json/Json.h"
#include "sdk/bridge/json/JsonInternal.h"
#include "sdk/bridge/json/detail/IntegerText.h"
#include "sdk/bridge/json/detail/JsonText.h"
#include "sdk/bridge/json/detail/ShortestDouble.h"

namespace vantor {

namespace {

using json_detail::FormatFloating;
using json_detail::FormatInteger;
using json_detail::kNumberRoom;
constexpr int kMaxDepth = minijson::Json::kMaxDepth;

// The writer's output: a std::string grown ahead of the text (its size is the room in use) and cut
// back to the text written when the sink goes away, so that each piece costs one bounds check and a
// copy instead of the string's own bookkeeping. The room grows with what this sink has written, not
// with what the string held before.
class Sink {
public:
    explicit Sink(std::string& s) : s_(s), start_(s.size()) {
        s_.resize(start_ + kInitialRoom);
        Rebase(start_);
    }
    ~Sink() { s_.resize(static_cast<size_t>(p_ - s_.data())); }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    // Room for `n` more characters at the returned cursor; Commit() the end of what was written there.
    char* Reserve(size_t n) {
        if (static_cast<size_t>(end_ - p_) < n) Grow(n);
        return p_;
    }
    void Commit(char* end) { p_ = end; }

    void push_back(char c) {
        Reserve(1);
        *p_++ = c;
    }
    void append(const char* text, size_t n) {
        Reserve(n);
        std::memcpy(p_, text, n);
        p_ += n;
    }
    template <size_t N>
    void append(const char (&literal)[N]) {
        append(literal, N - 1);
    }

private:
    static constexpr size_t kInitialRoom = 256;
    void Rebase(size_t used) {
        p_ = s_.data() + used;
        end_ = s_.data() + s_.size();
    }
    void Grow(size_t n) {
        const size_t used = static_cast<size_t>(p_ - s_.data());
        s_.resize(used + std::max(n, used - start_ + kInitialRoom));
        Rebase(used);
    }

    std::string& s_;
    const size_t start_;
    char* p_ = nullptr;
    char* end_ = nullptr;
};


constexpr char kHex[] = "0123456789abcdef";
// Writes \uXXXX for the code unit at o; returns the end.
inline char* WriteUnit(char* o, uint32_t unit) {
    o[0] = '\\';
    o[1] = 'u';
    o[2] = kHex[(unit >> 12) & 15];
    o[3] = kHex[(unit >> 8) & 15];
    o[4] = kHex[(unit >> 4) & 15];
    o[5] = kHex[unit & 15];
    return o + 6;
}
// Whether any of the eight bytes of w is written other than as itself: below 32, from 127 on, a
// double quote or a backslash. (Exact as a test of the whole word; the bytes are looked at one by
// one when it is true.)
inline bool AnyEscaped(uint64_t w) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    const uint64_t below32 = (w - kOnes * 32) & ~w;
    const uint64_t quote = ((w ^ (kOnes * '"')) - kOnes) & ~(w ^ (kOnes * '"'));
    const uint64_t backslash = ((w ^ (kOnes * '\\')) - kOnes) & ~(w ^ (kOnes * '\\'));
    const uint64_t del = ((w ^ (kOnes * 127)) - kOnes) & ~(w ^ (kOnes * 127));
    return ((below32 | quote | backslash | del) & kHighs) || (w & kHighs);
}
void AppendQuoted(Sink& out, std::string_view s) {
    // A byte takes at most six characters (a control character's \u00XX; a UTF-8 sequence takes
    // six or twelve for its two to four bytes), so one reservation covers the string and the loop
    // writes without bounds checks.
    char* o = out.Reserve(s.size() * 6 + 2);
    *o++ = '"';
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p != end) {
        // Runs of characters written as themselves, eight at a time.
        while (end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            if (AnyEscaped(w)) break;
            std::memcpy(o, p, 8);
            o += 8;
            p += 8;
        }
        while (p != end && *p >= 32 && *p <= 126 && *p != '"' && *p != '\\') *o++ = static_cast<char>(*p++);
        if (p == end) break;
        const unsigned char c = *p;
        char shortEscape = 0;
        switch (c) {
            case '"': shortEscape = '"'; break;
            case '\\': shortEscape = '\\'; break;
            case '\b': shortEscape = 'b'; break;
            case '\f': shortEscape = 'f'; break;
            case '\n': shortEscape = 'n'; break;
            case '\r': shortEscape = 'r'; break;
            case '\t': shortEscape = 't'; break;
            default: break;
        }
        if (shortEscape) {
            o[0] = '\\';
            o[1] = shortEscape;
            o += 2;
            ++p;
            continue;
        }
        if (c < 0x80) {
            o = WriteUnit(o, c);
            ++p;
            continue;
        }
        char32_t cp = 0;
        const size_t n = ll::text::DecodeUtf8(p, static_cast<size_t>(end - p), cp);
        if (n == 0) {
            o = WriteUnit(o, ll::text::kReplacement);
            ++p;
        } else if (cp >= 0x10000) {
            o = WriteUnit(WriteUnit(o, ll::text::HighSurrogate(cp)), ll::text::LowSurrogate(cp));
            p += n;
        } else {
            o = WriteUnit(o, cp);
            p += n;
        }
    }
    *o++ = '"';
    out.Commit(o);
}

template <bool kInternal>
class Writer {
public:
    explicit Writer(std::string& out, int depth = 0) : out_(out), depth_(depth) {}

    void Write(const JsonValue& value) {
        using K = JsonValue::Kind;
        switch (value.kind()) {
            case K::Null: out_.append("null"); break;
            case K::Bool:
                if (value.AsBool()) out_.append("true");
                else out_.append("false");
                break;
            case K::Int: Number(FormatInteger<int64_t>, value.AsInt()); break;
            case K::UInt: Number(FormatInteger<uint64_t>, value.AsUInt()); break;
            case K::Float: Number(FormatFloating<float>, value.AsFloat()); break;
            case K::Double: Number(FormatFloating<double>, value.AsDouble()); break;
            case K::String: AppendQuoted(out_, value.AsString()); break;
            case K::Array: WriteArray(value.AsArray()); break;
            case K::Object: WriteObject(value.AsObject()); break;
            case K::Map: SerializeDictionary(value.AsMap()); break;
            case K::Opaque: WriteOpaque(*value.AsOpaque()); break;
        }
    }

    void WriteArray(const JsonArray& array) {
        Enter();
        out_.push_back('[');
        bool first = true;
        for (const auto& v : array) {
            if (!first) out_.push_back(',');
            first = false;
            Write(v);
        }
        out_.push_back(']');
        --depth_;
    }

    void WriteObject(const JsonObject& object) {
        Enter();
        out_.push_back('{');
        bool first = true;
        for (const auto& [k, v] : object) {
            if (!first) out_.push_back(',');
            first = false;
            AppendQuoted(out_, k);
            out_.push_back(':');
            Write(v);
        }
        out_.push_back('}');
        --depth_;
    }

    // Each member's name is the text of its key.
    void SerializeDictionary(const JsonMap& map) {
        Enter();
        out_.push_back('{');
        bool first = true;
        for (const auto& [k, v] : map) {
            if (!first) out_.push_back(',');
            first = false;
            if (k.IsString()) {
                AppendQuoted(out_, k.AsString());
            } else if (k.IsContainer()) {
                std::string text;
                Writer(text, depth_).Write(k);
                AppendQuoted(out_, text);
            } else {
                AppendQuoted(out_, k.Text());
            }
            out_.push_back(':');
            Write(v);
        }
        out_.push_back('}');
        --depth_;
    }

    void WriteOpaque(const JsonOpaque& opaque) {
        if constexpr (kInternal) {
            if (auto identity = opaque.BridgeIdentity()) {
                out_.append("{\"id\":");
                Number(FormatInteger<int64_t>, identity->id);
                out_.append(",\"class\":");
                AppendQuoted(out_, identity->nativeClass);
                out_.push_back('}');
                return;
            }
        }
        AppendQuoted(out_, opaque.ToString());
    }

private:
    template <class Format, class T>
    void Number(Format format, T v) {
        out_.Commit(format(out_.Reserve(kNumberRoom), v));
    }

    void Enter() {
        if (++depth_ > kMaxDepth) {
            --depth_;
            throw JsonError("Value nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
    }

    Sink out_;
    int depth_;
};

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

template <class T>
void AppendNumber(std::string& out, char* (*format)(char*, T), T v) {
    char buf[kNumberRoom];
    out.append(buf, format(buf, v));
}

}  // namespace

namespace json_detail {

void AppendInt(std::string& out, int64_t v) { AppendNumber(out, FormatInteger<int64_t>, v); }
void AppendUInt(std::string& out, uint64_t v) { AppendNumber(out, FormatInteger<uint64_t>, v); }
void AppendDouble(std::string& out, double v) { AppendNumber(out, FormatFloating<double>, v); }
void AppendFloat(std::string& out, float v) { AppendNumber(out, FormatFloating<float>, v); }

void AppendQuoted(std::string& out, std::string_view s) {
    Sink sink(out);
    vantor::AppendQuoted(sink, s);
}

void AppendJson(std::string& out, const JsonArray& array) { Writer<false>(out).WriteArray(array); }
void AppendJson(std::string& out, const JsonObject& object) { Writer<false>(out).WriteObject(object); }

}  // namespace json_detail

namespace minijson {
std::string Json::Serializer::Serialize(const JsonValue& value) { return SerializeWithScratch<false>(value); }
void Json::Serializer::SerializeTo(const JsonValue& value, std::string& out) { Writer<false>(out).Write(value); }
}  // namespace minijson

namespace bridge::minijson_internal {
std::string Json::Serializer::Serialize(const JsonValue& value) { return SerializeWithScratch<true>(value); }
void Json::Serializer::SerializeTo(const JsonValue& value, std::string& out) { Writer<true>(out).Write(value); }
}  // namespace bridge::minijson_internal

}  // namespace vantor
