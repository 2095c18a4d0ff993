#pragma once
// Inline callbacks of one callback interface T, by id. Ids start at 1, count separately per
// interface, and skip 0 when they wrap. Entries stay for the life of the process unless removed.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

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
        std::lock_guard lock(sLock);
        Integer id = sId;
        sItems[id] = std::move(item);
        sId = sId + Integer(1);
        if (sId == Integer(0)) sId = Integer(1);
        return id;
    }
    static std::shared_ptr<T> Get(int32_t id) {
        std::lock_guard lock(sLock);
        auto it = sItems.find(Integer(id));
        return it == sItems.end() ? nullptr : it->second;
    }
    static std::shared_ptr<T> Remove(int32_t id) {
        std::lock_guard lock(sLock);
        auto it = sItems.find(Integer(id));
        if (it == sItems.end()) return nullptr;
        auto item = std::move(it->second);
        sItems.erase(it);
        return item;
    }
    // The id the next Add hands out (tests start a fresh count through it).
    static void SetNextIdForTesting(int32_t id) {
        std::lock_guard lock(sLock);
        sId = id;
    }

private:
    static inline std::mutex sLock;
    static inline std::unordered_map<Integer, std::shared_ptr<T>, IntegerHash> sItems;
    static inline Integer sId{1};
};

}  // namespace vantor::bridge
