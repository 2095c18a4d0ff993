#include "engine/java/JniNames.h"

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
    // Each thread keeps the names it has seen, so a repeated name takes no lock.
    thread_local NameMap seen;
    if (auto it = seen.find(name); it != seen.end()) return it->second;
    NameTable& table = Table();
    NameId id = 0;
    {
        std::shared_lock lock(table.mutex);
        if (auto it = table.ids.find(name); it != table.ids.end()) id = it->second;
    }
    if (id == 0) {
        std::unique_lock lock(table.mutex);
        id = table.ids.try_emplace(std::string(name), static_cast<NameId>(table.ids.size() + 1)).first->second;
    }
    seen.emplace(std::string(name), id);
    return id;
}

}  // namespace ll::java
