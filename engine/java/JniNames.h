#pragma once
// Names of classes and methods interned to small ids: equal names get one id whichever string holds
// them, so the bridge's per-thread caches are keyed by that id, never by the text's address.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ll::java {

using NameId = uint32_t;

// The id of `name`: the same for every equal name in the process, never 0. Thread-safe; a name the
// calling thread interned before costs one compare of its text when it lies where it lay last time
// (the same literal), else one hash of it, and takes no lock.
NameId InternName(std::string_view name);

// A small direct-mapped cache of values by owner, name id and shape (what else tells two entries of
// one name apart, such as a method's argument types). Meant to be thread_local: no locks. A new
// entry may push out an older one whose key maps to the same slot; the caller then looks it up again.
template <typename V, size_t N>
class NameCache {
    static_assert((N & (N - 1)) == 0, "N is a power of two");

public:
    const V* Find(const void* owner, NameId name, uint64_t shape) const {
        const Slot& slot = slots_[Index(owner, name, shape)];
        return slot.owner == owner && slot.name == name && slot.shape == shape ? &slot.value : nullptr;
    }
    void Put(const void* owner, NameId name, uint64_t shape, V value) {
        Slot& slot = slots_[Index(owner, name, shape)];
        slot.owner = owner;
        slot.name = name;
        slot.shape = shape;
        slot.value = std::move(value);
    }

private:
    struct Slot {
        const void* owner = nullptr;
        NameId name = 0;
        uint64_t shape = 0;
        V value{};
    };
    static size_t Index(const void* owner, NameId name, uint64_t shape) {
        uint64_t h = uint64_t{name} * 0x9E3779B97F4A7C15ull ^ shape * 0xC2B2AE3D27D4EB4Full ^
                     (reinterpret_cast<uintptr_t>(owner) >> 4);
        return static_cast<size_t>(h ^ (h >> 29)) & (N - 1);
    }
    Slot slots_[N];
};

}  // namespace ll::java
