// The messaging bindings through the JVM and the emulator's message service, each beside a peer
// doing the same work without the bridge:
//   find:    one member's 100 chat messages among 10,000 stored, newest first, through the
//            bindings (command, setters, execute, the service thread, the callback's JSON read
//            into 100 message handles on the main thread) / the same select run inside the
//            emulator in Java
//   receive: 1,000 received chat messages delivered to a registered global callback on the main
//            thread (a Java upcall per message through the receive proxy, decoded on the Java
//            thread, queued) / the same 1,000 JSON texts decoded by RapidJSON on a thread of its
//            own and queued to the same dispatcher
// Counters give the time per message; bench/main.cpp prints each pair with its aim.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>
#include <thread>

#include "bench/Compare.h"
#include "bench/jni/BenchVm.h"
#include "sdk/bridge/callback/Callbacks.h"
#include "sdk/bridge/dispatch/TaskDispatcher.h"
#include "sdk/bridge/jni/JniHelper.h"
#include "sdk/bridge/serialization/JsonHelper.h"
#include "sdk/messaging/Messaging.h"

namespace {

using vantor::bridge::BridgeArg;
using vantor::bridge::JniHelper;
using namespace vantor::messaging;

constexpr int kStored = 10000, kFound = 100, kDelivered = 1000;
constexpr const char* kService = "vantor.emulator.MessageService";

// 10,000 chat messages to Ada, every 100th from Bob and the rest from Cy.
std::string Store() {
    std::string json = R"({"membership": {"members": [{"memberId": "ada", "profile": {"name": "Ada"}},
        {"memberId": "bob", "profile": {"name": "Bob"}}, {"memberId": "cy", "profile": {"name": "Cy"}}], "current": "ada"},
        "messaging": {"messages": [)";
    for (int i = 0; i < kStored; ++i) {
        json += (i ? "," : "") + std::string(R"({"messageId": "m)") + std::to_string(i) +
                R"(", "kind": "chat", "source": {"type": "Member", "id": ")" +
                (i % (kStored / kFound) == 0 ? "bob" : "cy") +
                R"("}, "target": {"type": "Member", "id": "ada"}, "created": )" + std::to_string(1000 * i) +
                R"(, "text": "hello"})";
    }
    return json + "]}}";
}

bool Ready() {
    static bool loaded = ll::bench::BenchVm() &&
                         JniHelper::CallStatic<std::string>("vantor.emulator.Emulator", "loadConfigText",
                                                            {BridgeArg("bench"), BridgeArg(Store())}) == "";
    return loaded;
}

// Waits for the emulator's callbacks and runs them on this (the main) thread.
void Settle() {
    JniHelper::CallStatic<bool>("vantor.emulator.Emulator", "awaitIdle", {BridgeArg(int64_t{60000})});
    vantor::bridge::TaskDispatcher::Drain();
}

void PerMessage(benchmark::State& state, const char* name, int messages) {
    state.counters[name] = benchmark::Counter(
        messages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void FindThroughBindings(benchmark::State& state) {
    if (!Ready()) return state.SkipWithError("no JVM or the store was refused");
    size_t found = 0;
    auto cb = std::make_shared<IFindChatMessagesCallbackDelegates>([&](auto list, auto, auto) { found = list.size(); });
    for (auto _ : state) {
        ChatMessages::find()
            ->addSourceIds(AddressType::Member, {"bob"})
            ->setSortBy(
                std::make_shared<SortDescriptor>(SortDescriptor::Field::CreationDate, SortDescriptor::Order::Descending))
            ->setCallback(cb)
            ->execute();
        Settle();
        if (found != kFound) return state.SkipWithError("the find did not answer 100 messages");
    }
    PerMessage(state, "per_found_message", kFound);
}
BENCHMARK(FindThroughBindings)->Name("messaging/find/100_of_10000/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void FindInsideTheService(benchmark::State& state) {
    if (!Ready()) return state.SkipWithError("no JVM or the store was refused");
    for (auto _ : state) {
        int found = JniHelper::CallStatic<int32_t>(kService, "findChatFromMember", {BridgeArg("bob")});
        if (found != kFound) return state.SkipWithError("the find did not select 100 messages");
    }
    PerMessage(state, "per_found_message", kFound);
}
BENCHMARK(FindInsideTheService)
    ->Name("messaging/find/100_of_10000/java_in_service")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void DeliverThroughBindings(benchmark::State& state) {
    if (!Ready()) return state.SkipWithError("no JVM or the store was refused");
    int received = 0;
    auto cb = std::make_shared<IReceiveChatMessageCallbackDelegates>(
        [&](auto message) { received += message != nullptr; });
    vantor::Callbacks::add({cb});
    for (auto _ : state) {
        received = 0;
        JniHelper::CallStatic<bool>(kService, "replay", {BridgeArg("m0"), BridgeArg(int32_t{kDelivered})});
        Settle();
        if (received != kDelivered) return state.SkipWithError("not every message reached the callback");
    }
    vantor::Callbacks::remove({cb});
    PerMessage(state, "per_message", kDelivered);
}
BENCHMARK(DeliverThroughBindings)->Name("messaging/receive/1000/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

// What the peer reads of a message: its handle's id and native class.
struct Received {
    int64_t id = 0;
    std::string nativeClass;
};

void DeliverDecodedByRapidJson(benchmark::State& state) {
    if (!Ready()) return state.SkipWithError("no JVM or the store was refused");
    // The text the service sends for the message; the handle made of it releases the export.
    const std::string text = JniHelper::CallStatic<std::string>(kService, "messageJson", {BridgeArg("m0")});
    const auto handle = vantor::bridge::JsonHelper::Deserialize<std::shared_ptr<ChatMessage>>(text);
    int received = 0;
    for (auto _ : state) {
        received = 0;
        std::thread service([&] {
            for (int i = 0; i < kDelivered; ++i) {
                rapidjson::Document d;
                d.Parse(text.data(), text.size());
                if (!d.IsObject() || !d.HasMember("value0") || !d["value0"].IsObject()) continue;
                const auto& v = d["value0"];
                Received message{v["id"].GetInt64(), v["class"].GetString()};
                vantor::bridge::TaskDispatcher::RunOnMainThread(
                    [&received, message = std::move(message)] { received += message.id != 0; });
            }
        });
        service.join();
        vantor::bridge::TaskDispatcher::Drain();
        if (received != kDelivered) return state.SkipWithError("not every message was decoded");
    }
    PerMessage(state, "per_message", kDelivered);
}
BENCHMARK(DeliverDecodedByRapidJson)
    ->Name("messaging/receive/1000/rapidjson")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Aims (release build, two cores): the bridge's find costs at most twice the store's own select,
// and 100 found messages arrive within 2 ms; a received message is delivered within 10 us, at most
// 3 times what decoding and queuing it with RapidJSON without the JVM costs (a speedup of at least
// 1/3). Counters are wall time per message.
// Google Benchmark names a wall-clock run with "/real_time" after the name given.
std::string Wall(const char* name) { return std::string(name) + "/real_time"; }
const bool kAims = ll::bench::Compare(Wall("messaging/find/100_of_10000/ours"),
                                      Wall("messaging/find/100_of_10000/java_in_service"), 0.5) &&
                   ll::bench::AtMost(Wall("messaging/find/100_of_10000/ours"), 2e6) &&
                   ll::bench::Compare(Wall("messaging/receive/1000/ours"), Wall("messaging/receive/1000/rapidjson"),
                                      1.0 / 3.0) &&
                   ll::bench::AtMost(Wall("messaging/receive/1000/ours"), 10e6);

}  // namespace
