#pragma once
// Persistent key/value preferences (integers and strings).
// A store says when a write is durable: SqlitePrefsStore (engine/prefs) commits every Set before it
// returns; MemoryPrefsStore keeps nothing past the process.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ll {

using PrefValue = std::variant<int64_t, std::string>;

class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual std::optional<PrefValue> Get(std::string_view key) const = 0;
    virtual void Set(std::string_view key, const PrefValue& value) = 0;
    virtual void Delete(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Every stored key and its value, sorted by key.
    virtual std::map<std::string, PrefValue> All() const = 0;
    // Makes every earlier write durable (a no-op for stores that commit on each write).
    virtual void Flush() {}
};

class MemoryPrefsStore final : public PrefsStore {
public:
    std::optional<PrefValue> Get(std::string_view key) const override;
    void Set(std::string_view key, const PrefValue& value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override { values_.clear(); }
    std::map<std::string, PrefValue> All() const override { return {values_.begin(), values_.end()}; }

private:
    std::map<std::string, PrefValue, std::less<>> values_;
};

// Facade over the current engine's store. A key of the other type reads as the default.
class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
};

}  // namespace ll
