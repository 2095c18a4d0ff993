#pragma once
// The children who play on this device and the progress of all but the first, kept in tables of
// the preference database:
//   "children" (slot, name, picture): up to six children, each in a slot 0 to 5;
//   "child_progress" (child, key, int_value, text_value): the progress of the children in slots
//   1 to 5, under the same keys as the preferences.
// The child in slot 0 keeps their progress in the preferences themselves, under the keys the game
// has always used, so a store from before there were children is the first child's.
//
// Durability is the preferences': WAL with synchronous=FULL, every change one transaction, committed
// before the call returns; removing a child takes their row and all their progress out in one
// transaction. At open every row is read; a damaged one is skipped with one log line. A file that
// cannot be opened or written leaves it as it is: the store plays on in memory, said once in the log.
// A damaged database file is the preference store's to move aside; open that store first.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Prefs.h"

struct sqlite3;

namespace letterlanes::children {

inline constexpr int kMaxChildren = 6;
inline constexpr int kPictureCount = 13;  // a child's picture is one of the bus skins, 0 to 12

struct Child {
    int slot = 0;
    std::string name;
    int picture = 0;
    bool operator==(const Child&) const = default;
};

// The outcome of adding or renaming: the slot, or a message for the parent.
struct ChildChange {
    int slot = -1;
    std::string error;
    bool ok() const { return error.empty(); }
};

class ChildStore {
public:
    static constexpr int kBusyTimeoutMs = 5000;  // waited once, at open
    static constexpr int kWriteWaitMs = 1000;
    // An empty path keeps everything in memory.
    static std::shared_ptr<ChildStore> Open(const std::string& path, int busyTimeoutMs = kBusyTimeoutMs);
    ~ChildStore();
    ChildStore(const ChildStore&) = delete;
    ChildStore& operator=(const ChildStore&) = delete;

    bool persistent() const { return db_ != nullptr; }

    // In slot order.
    std::vector<Child> Children() const;
    const Child* Find(std::string_view name) const;
    const Child* InSlot(int slot) const;

    // A new child in the lowest free slot, with a checked name that no other child has.
    ChildChange Add(std::string_view name, int picture);
    ChildChange Rename(int slot, std::string_view name);
    bool SetPicture(int slot, int picture);
    // Takes the child and all of their progress out in one transaction; for slot 0 that is the
    // progress keys of the preference table, which the caller then drops from its own copy.
    bool Remove(int slot);

    // Progress of slots 1 to 5 (slot 0's is the preferences').
    std::optional<ll::PrefValue> Get(int slot, std::string_view key) const;
    void Set(int slot, std::string_view key, const ll::PrefValue& value);
    void Delete(int slot, std::string_view key);
    void Clear(int slot);
    std::map<std::string, ll::PrefValue> Progress(int slot) const;

    // The keys that belong to one child: grades of every mode and pack, and the chosen bus.
    static bool IsProgressKey(std::string_view key);

private:
    explicit ChildStore(std::string path) : path_(std::move(path)) {}
    void ReadRows();
    // Runs `sql` statements bound by `bind` in one transaction; logs the first failure of a streak.
    bool Write(const std::string& what, const std::vector<std::string>& sql,
               const std::vector<std::vector<ll::PrefValue>>& params);

    std::string path_;
    sqlite3* db_ = nullptr;
    bool failing_ = false;
    std::map<int, Child> children_;
    std::map<int, std::map<std::string, ll::PrefValue, std::less<>>> progress_;
};

}  // namespace letterlanes::children
