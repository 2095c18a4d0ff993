#include "engine/java/JniNames.h"

#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace ll::java {

namespace {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using NameMap = std::unordered_map<std::string, NameId, NameHash, std::equal_to<>>;

// The process's table; never destroyed, since Java threads may call in until the very end.
struct NameTable {
    std::shared_mutex mutex;
    NameMap ids;
};
NameTable& Table() {
    static NameTable* table = new NameTable();
    return *table;
}

}  // namespace

NameId InternName(std::string_view name) {
    // In front of the map, a few names by where their text lies: a call site passes the same
    // literal every time, and this finds it by one compare of the text, with no hash of it. The
    // text is compared, not only its address, so another name at a reused address is never taken
    // for it; an equal name held elsewhere falls through to the map.
    struct Recent {
        const char* at = nullptr;
        std::string_view text;  // the map's own copy, stable while the thread lives
        NameId id = 0;
    };
    thread_local Recent recent[64];
    Recent& slot = recent[((reinterpret_cast<uintptr_t>(name.data()) >> 3) ^ name.size()) & 63];
    if (slot.at == name.data() && slot.text == name) return slot.id;
    // Each thread keeps the names it has seen, so a repeated name takes no lock.
    thread_local NameMap seen;
    auto it = seen.find(name);
    if (it == seen.end()) {
        NameTable& table = Table();
        NameId id = 0;
        {
            std::shared_lock lock(table.mutex);
            if (auto found = table.ids.find(name); found != table.ids.end()) id = found->second;
        }
        if (id == 0) {
            std::unique_lock lock(table.mutex);
            id = table.ids.try_emplace(std::string(name), static_cast<NameId>(table.ids.size() + 1)).first->second;
        }
        it = seen.emplace(std::string(name), id).first;
    }
    slot = {name.data(), it->first, it->second};
    return it->second;
}

}  // namespace ll::java
