// The messaging bindings through the JVM and the emulator's message service: a find of one
// member's 100 chat messages among 10,000 stored, and 1,000 received messages delivered to a
// registered global callback on the main thread. Counters give the time per message.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/jni/BenchVm.h"
#include "sdk/bridge/callback/Callbacks.h"
#include "sdk/bridge/dispatch/TaskDispatcher.h"
#include "sdk/bridge/jni/JniHelper.h"
#include "sdk/messaging/Messaging.h"

namespace {

using vantor::bridge::BridgeArg;
using vantor::bridge::JniHelper;
using namespace vantor::messaging;

constexpr int kStored = 10000, kFound = 100, kDelivered = 1000;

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

void FindOneMembersMessages(benchmark::State& state) {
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
    state.counters["per_found_message"] = benchmark::Counter(
        kFound, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FindOneMembersMessages)->Name("messaging/find/100_of_10000")->Unit(benchmark::kMillisecond);

void DeliverReceivedMessages(benchmark::State& state) {
    if (!Ready()) return state.SkipWithError("no JVM or the store was refused");
    int received = 0;
    auto cb = std::make_shared<IReceiveChatMessageCallbackDelegates>(
        [&](auto message) { received += message != nullptr; });
    vantor::Callbacks::add({cb});
    for (auto _ : state) {
        received = 0;
        JniHelper::CallStatic<bool>("vantor.emulator.MessageService", "replay",
                                    {BridgeArg("m0"), BridgeArg(int32_t{kDelivered})});
        Settle();
        if (received != kDelivered) return state.SkipWithError("not every message reached the callback");
    }
    vantor::Callbacks::remove({cb});
    state.counters["per_message"] = benchmark::Counter(
        kDelivered, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(DeliverReceivedMessages)->Name("messaging/receive/1000")->Unit(benchmark::kMillisecond);

}  // namespace
