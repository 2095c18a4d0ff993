/*
 * Typed access to preferences on top of the current engine's PrefsStore, plus a store that keeps
 * its values in memory. Stored numbers are int64_t and are narrowed to int only after a range
 * check. A missing key or a value of another type reads as the caller's default.
 */
#include "engine/core/Prefs.h"

#include <limits>
#include <mutex>
#include <set>

#include "engine/core/Engine.h"

namespace ll {

std::optional<PrefValue> MemoryPrefsStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryPrefsStore::Set(std::string_view key, const PrefValue& value) {
    values_.insert_or_assign(std::string(key), value);
}

void MemoryPrefsStore::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

namespace {
PrefsStore& Store() { return Engine::Current().prefs(); }

// Says once a process for each key that its stored number does not fit an int.
void LogOutOfRange(std::string_view key, int64_t stored, int defaultValue) {
    static std::mutex mutex;
    // The transparent comparator allows lookups by string_view.
    static std::set<std::string, std::less<>> logged;
    {
        // The inner scope releases the mutex before the warning is logged, so sinks never run
        // while it is held.
        std::lock_guard lock(mutex);
        if (!logged.insert(std::string(key)).second) return;
    }
    Debug::LogWarning("preference " + std::string(key) + " holds " + std::to_string(stored) +
                      ", which is not a 32-bit number; it reads as " + std::to_string(defaultValue));
}
}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    auto v = Store().Get(key);
    // No conversion between types: a stored string "5" gives the default here.
    if (!v || !std::holds_alternative<int64_t>(*v)) return defaultValue;
    const int64_t stored = std::get<int64_t>(*v);
    // A damaged or foreign value is not cut to 32 bits: 4294967299 would read as 3.
    if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max()) {
        LogOutOfRange(key, stored, defaultValue);
        return defaultValue;
    }
    return static_cast<int>(stored);
}
// Widened to int64_t because that is the alternative GetInt looks for.
void Prefs::SetInt(std::string_view key, int value) { Store().Set(key, static_cast<int64_t>(value)); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = Store().Get(key);
    if (!v || !std::holds_alternative<std::string>(*v)) return std::string(defaultValue);
    return std::get<std::string>(*v);
}
void Prefs::SetString(std::string_view key, std::string_view value) { Store().Set(key, std::string(value)); }
// True for a value of any type, so GetInt may still return its default for a key that exists.
bool Prefs::HasKey(std::string_view key) { return Store().Get(key).has_value(); }
void Prefs::DeleteKey(std::string_view key) { Store().Delete(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
void Prefs::Save() { Store().Flush(); }

}  // namespace ll
