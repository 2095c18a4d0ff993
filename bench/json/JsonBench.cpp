// The bridge's JSON codec beside nlohmann::json, RapidJSON and simdjson (DOM), reading and writing
// the three standard documents and a typical 1 KB bridge reply. Each reading iteration builds a
// fresh document and destroys it, as a bridge call does; simdjson reuses its parser, as it is meant
// to be used. RapidJSON runs with its default flags (its fast, not fully exact, number reader; ours
// is exact).
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench/Compare.h"
#include "sdk/bridge/json/Json.h"

namespace {

using vantor::minijson::Json;

// A takeover reply as it crosses the bridge: the envelope, an object id, texts with escapes and
// non-ASCII characters, a few numbers and a list.
const char kBridgeReply[] =
    R"({"value0":{"id":4611686018427387913,"class":"vantor.android.takeover.TakeoverResponse",)"
    R"("event":"stageselect","placement":"interstitial_after_level","requestId":"7f3c2a9e-1d4b-4c8e-9a2f-0b6d5e4c3a21",)"
    R"("availableCount":3,"precise":true,"rate":0.35,"timeoutSeconds":12.5,"createdAt":638412345678901234,)"
    R"("title":"Nouveau d\u00e9fi \u2013 \u00e9t\u00e9 2024","subtitle":"Spell \"bus\" and win a new car!\n",)"
    R"("cargo":{"StageSelectRate":"3","theme":"summer","locale":"fr-FR","segments":["kids","new_user","eu"],)"
    R"("flags":{"showBuiltInView":true,"muteMusic":false,"retry":2}},)"
    R"("views":[{"id":101,"class":"vantor.android.impl.ui.Dimension","width":1280,"height":720,"scale":1.5},)"
    R"({"id":102,"class":"vantor.android.impl.ui.Dimension","width":640,"height":360,"scale":0.75}],)"
    R"("context":{"id":9007199254740993,"class":"vantor.android.CallbackContext"},)"
    R"("links":["https://example.invalid/a?b=1&c=2","https://example.invalid/privacy"],)"
    R"("stages":["start","load","show","dismiss","end"],"retries":[0,1,2,3,5,8,13,21],)"
    R"("notes":"Emoji \ud83d\ude8c and tabs\tinside","exception":null}})";

// Returns the whole text of a named document. "bridge_reply" is the literal above and needs no
// disk access. Another name is a file under the data directory, so "twitter" with
// LL_BENCH_DATA_DIR=/data reads /data/json/twitter.json. A file that cannot be opened throws.
std::string ReadDocument(const std::string& name) {
    if (name == "bridge_reply") return kBridgeReply;
    const char* dir = std::getenv("LL_BENCH_DATA_DIR");
    // An environment variable that is set but empty counts as unset, so the compiled-in directory
    // is used.
    std::string path = std::string(dir && *dir ? dir : LL_BENCH_DATA_DIR) + "/json/" + name + ".json";
    // Binary mode keeps the bytes as stored, so text.size() is the true input length used for
    // throughput.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loads each document once and shares it between the benchmarks. The returned reference stays
// valid as later documents are added, because std::map does not move its nodes. The cache has no
// lock, which relies on these benchmarks being registered without extra threads.
const std::string& Document(const std::string& name) {
    static std::map<std::string, std::string> cache;
    auto it = cache.find(name);
    // ReadDocument runs before the insertion, so a throw leaves no empty entry behind.
    if (it == cache.end()) it = cache.emplace(name, ReadDocument(name)).first;
    return it->second;
}

// Takes the bytes of one iteration and multiplies by the iteration count: 1,000 iterations of
// 2,000 bytes report 2,000,000 processed.
void SetBytes(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// ---- reading ----

void ReadOurs(benchmark::State& state, const std::string& name) {
    const std::string& text = Document(name);
    for (auto _ : state) {
        vantor::JsonValue v = Json::Deserialize(text);
        // Nothing else uses the value, so this keeps the compiler from dropping the parse.
        benchmark::DoNotOptimize(v);
    }
    SetBytes(state, text.size());
}
void ReadNlohmann(benchmark::State& state, const std::string& name) {
    const std::string& text = Document(name);
    for (auto _ : state) {
        nlohmann::json v = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(v);
    }
    SetBytes(state, text.size());
}
void ReadRapid(benchmark::State& state, const std::string& name) {
    const std::string& text = Document(name);
    for (auto _ : state) {
        rapidjson::Document d;
        // This overload copies strings into the document and leaves the input unchanged, so the
        // same text serves every iteration.
        d.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(d);
    }
    SetBytes(state, text.size());
}
void ReadSimd(benchmark::State& state, const std::string& name) {
    const std::string& text = Document(name);
    // simdjson may read past the end of its input and needs spare bytes there. The padded copy is
    // made outside the loop and is not timed.
    simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        // The element is only a view into the parser's memory and is valid until that parser's
        // next parse.
        simdjson::dom::element doc;
        if (parser.parse(padded).get(doc) != simdjson::SUCCESS) state.SkipWithError("simdjson parse failed");
        benchmark::DoNotOptimize(doc);
    }
    SetBytes(state, text.size());
}

// ---- writing (each from its own DOM of the same document) ----

void WriteOurs(benchmark::State& state, const std::string& name) {
    vantor::JsonValue v = Json::Deserialize(Document(name));
    // Holds the size of the latest output. The source value never changes, so any iteration's size
    // stands for all. Each writer counts its own output, while the closing summary compares time
    // per iteration, not bytes.
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = Json::Serialize(v);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    SetBytes(state, bytes);
}
void WriteNlohmann(benchmark::State& state, const std::string& name) {
    nlohmann::json v = nlohmann::json::parse(Document(name));
    size_t bytes = 0;
    for (auto _ : state) {
        // dump() without an indent writes compact text, as the RapidJSON Writer does.
        std::string out = v.dump();
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    SetBytes(state, bytes);
}
void WriteRapid(benchmark::State& state, const std::string& name) {
    rapidjson::Document d;
    d.Parse(Document(name).c_str());
    size_t bytes = 0;
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        // The writer keeps a reference to its buffer and tracks one finished document, so both are
        // made anew for each output.
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        d.Accept(writer);
        // Copies the text out so that this writer, like the others, ends with an owned
        // std::string; the copy is part of the measured time.
        std::string out(buffer.GetString(), buffer.GetSize());
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    SetBytes(state, bytes);
}
void WriteSimd(benchmark::State& state, const std::string& name) {
    simdjson::padded_string padded(Document(name));
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    // Without a parsed document there is nothing to write, so the run ends before the loop. The
    // reporter in main.cpp does not record failed runs, and the summary then leaves out the pair.
    if (parser.parse(padded).get(doc) != simdjson::SUCCESS) {
        state.SkipWithError("simdjson parse failed");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = simdjson::to_string(doc);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    SetBytes(state, bytes);
}

// Aims: reading and writing every document at least as fast as RapidJSON's DOM (and reading 2x,
// writing 1.5x nlohmann). simdjson is the reference for what the machine can do.
bool RegisterAll() {
    // One library's row: the last part of its benchmark names and its two functions. The name
    // "ours" must match the strings given to Compare below.
    struct Impl {
        const char* name;
        void (*read)(benchmark::State&, const std::string&);
        void (*write)(benchmark::State&, const std::string&);
    };
    const Impl impls[] = {{"ours", ReadOurs, WriteOurs},
                          {"nlohmann", ReadNlohmann, WriteNlohmann},
                          {"rapidjson", ReadRapid, WriteRapid},
                          {"simdjson", ReadSimd, WriteSimd}};
    // Four documents, four libraries and two directions make 32 benchmarks. Registering them reads
    // no document; that waits until a benchmark runs.
    for (const char* doc : {"canada", "citm_catalog", "twitter", "bridge_reply"}) {
        std::string d = doc;
        for (const Impl& impl : impls) {
            benchmark::RegisterBenchmark(("json/read/" + d + "/" + impl.name).c_str(), impl.read, d);
            benchmark::RegisterBenchmark(("json/write/" + d + "/" + impl.name).c_str(), impl.write, d);
        }
        // Names must match the registered ones exactly, since the summary silently skips a pair it
        // cannot find. The speedup is the peer's time over ours: 12 ms against 5 ms gives 2.40x
        // and meets 2.0, while 9 ms gives 1.80x and misses.
        ll::bench::Compare("json/read/" + d + "/ours", "json/read/" + d + "/nlohmann", 2.0);
        ll::bench::Compare("json/read/" + d + "/ours", "json/read/" + d + "/rapidjson", 1.0);
        ll::bench::Compare("json/read/" + d + "/ours", "json/read/" + d + "/simdjson");
        ll::bench::Compare("json/write/" + d + "/ours", "json/write/" + d + "/nlohmann", 1.5);
        ll::bench::Compare("json/write/" + d + "/ours", "json/write/" + d + "/rapidjson", 1.0);
        ll::bench::Compare("json/write/" + d + "/ours", "json/write/" + d + "/simdjson");
    }
    return true;
}
// Initialising this constant runs the registration before main starts the benchmarks; RegisterAll
// returns a value only to allow this.
const bool kRegistered = RegisterAll();

}  // namespace
