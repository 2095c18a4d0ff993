#pragma once
// Inline callbacks of one callback interface T, by id. Ids start at 1, count separately per
// interface, and skip 0 when they wrap. Entries stay for the life of the process unless removed:
// the registry is never destroyed, so what a callback holds (wrappers of native objects among it)
// is not torn down at exit, and a Java thread answering late still finds its callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "sdk/bridge/base/ProcessLifetime.h"

namespace vantor::bridge {

// A boxed int used as the registry's key: equality and hash are the int's.
struct Integer {
    int32_t value = 0;
    constexpr Integer() = default;
    constexpr Integer(int32_t v) : value(v) {}
    constexpr operator int32_t() const { return value; }
    // Wrapping arithmetic: an id past INT32_MAX continues at INT32_MIN, as a boxed int would.
    friend constexpr Integer operator+(Integer a, Integer b) {
        return Integer(static_cast<int32_t>(static_cast<uint32_t>(a.value) + static_cast<uint32_t>(b.value)));
    }
    friend constexpr Integer operator-(Integer a, Integer b) {
        return Integer(static_cast<int32_t>(static_cast<uint32_t>(a.value) - static_cast<uint32_t>(b.value)));
    }
    friend constexpr bool operator==(Integer a, Integer b) { return a.value == b.value; }
};

struct IntegerHash {
    size_t operator()(Integer i) const noexcept { return std::hash<int32_t>{}(i.value); }
};

template <typename T>
class InlineCallbackRegistry {
public:
    static int32_t Add(std::shared_ptr<T> item) {
        State& s = ProcessLifetime<State>();
        std::lock_guard lock(s.sLock);
        Integer id = s.sId;
        s.sItems[id] = std::move(item);
        s.sId = s.sId + Integer(1);
        if (s.sId == Integer(0)) s.sId = Integer(1);
        return id;
    }
    static std::shared_ptr<T> Get(int32_t id) {
        State& s = ProcessLifetime<State>();
        std::lock_guard lock(s.sLock);
        auto it = s.sItems.find(Integer(id));
        return it == s.sItems.end() ? nullptr : it->second;
    }
    static std::shared_ptr<T> Remove(int32_t id) {
        State& s = ProcessLifetime<State>();
        std::lock_guard lock(s.sLock);
        auto it = s.sItems.find(Integer(id));
        if (it == s.sItems.end()) return nullptr;
        auto item = std::move(it->second);
        s.sItems.erase(it);
        return item;
    }
    // The id the next Add hands out (tests start a fresh count through it).
    static void SetNextIdForTesting(int32_t id) {
        State& s = ProcessLifetime<State>();
        std::lock_guard lock(s.sLock);
        s.sId = id;
    }

private:
    struct State {
        std::mutex sLock;
        std::unordered_map<Integer, std::shared_ptr<T>, IntegerHash> sItems;
        Integer sId{1};
    };
};

}  // namespace vantor::bridge
