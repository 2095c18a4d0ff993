#pragma once
// The preferences as the game sees them while one child plays: the keys of a child's progress
// (grades, the chosen bus) are the current child's, every other key is shared. The first child
// (slot 0, or the only player when no child is named) reads and writes the shared store itself,
// exactly as before there were children; the others' progress is in the ChildStore.
// The current child is remembered in the shared key "currentChild".
#include <memory>
#include <optional>
#include <string>

#include "children/ChildStore.h"
#include "children/LearningRecord.h"
#include "engine/core/Prefs.h"

namespace ll {
class Engine;
}

namespace letterlanes::children {

class ChildPrefsStore final : public ll::PrefsStore {
public:
    static constexpr const char* kCurrentChildKey = "currentChild";

    ChildPrefsStore(std::unique_ptr<ll::PrefsStore> shared, std::shared_ptr<ChildStore> children);

    std::optional<ll::PrefValue> Get(std::string_view key) const override;
    void Set(std::string_view key, const ll::PrefValue& value) override;
    void Delete(std::string_view key) override;
    // Every shared key and the current child's progress.
    void DeleteAll() override;
    std::map<std::string, ll::PrefValue> All() const override;
    void Flush() override { shared_->Flush(); }

    ll::PrefsStore& shared() { return *shared_; }
    ChildStore& children() { return *children_; }
    const ChildStore& children() const { return *children_; }

    int currentSlot() const { return slot_; }
    // The current child, or none while no child is named.
    const Child* current() const { return children_->InSlot(slot_); }
    // Plays as the child in `slot`; false (nothing changes) when there is none.
    bool Select(int slot);
    // Plays as the child of that name, adding them (with the first free picture) when missing.
    ChildChange SelectOrAdd(std::string_view name);
    // Removes a child and all they kept; the current child, when removed, gives way to the first
    // one left (or to the unnamed first player).
    bool Remove(int slot);

    // The learning record this session writes into; none when it is not kept.
    void UseRecord(std::unique_ptr<LearningRecord> record) { record_ = std::move(record); }
    LearningRecord* record() { return record_.get(); }

private:
    bool Own(std::string_view key) const { return slot_ != 0 && ChildStore::IsProgressKey(key); }

    std::unique_ptr<ll::PrefsStore> shared_;
    std::shared_ptr<ChildStore> children_;
    int slot_ = 0;
    std::unique_ptr<LearningRecord> record_;
};

// The engine's store when it keeps children; null otherwise (a test's plain store).
ChildPrefsStore* ChildrenOf(ll::Engine& engine);

// Gameplay's letter events, for the current child at the record's present time; nothing when the
// engine keeps no record.
void RecordLetter(ll::Engine& engine, LetterEvent event);
// The end of a word (played for `seconds`): its events go to the file.
void EndRecordedWord(ll::Engine& engine, double seconds);
// A level finished (mode, pack, level and stars given), for the current child now.
void EndRecordedLevel(ll::Engine& engine, LevelResult level);
// The current child's words due for review today (by the record's clock), the longest waiting
// first, after the words already played have been written; none when the engine keeps no record or
// the file cannot be read (said in the log).
std::vector<ReviewWord> DueForReview(ll::Engine& engine);

}  // namespace letterlanes::children
