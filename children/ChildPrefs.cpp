/*
 * Presents one preference store to the game while keeping each child's progress apart. Every read
 * or write of a single key goes either to the shared store or to the rows of the child in slot_,
 * as Own() decides. Slot 0 is special: its progress lives in the shared store itself. The free
 * functions at the end reach this store through the engine's prefs and pass letters, words and
 * levels to the learning record, stamped with the current child where the entry carries one.
 */
#include "children/ChildPrefs.h"

#include "children/Days.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace letterlanes::children {

ChildPrefsStore::ChildPrefsStore(std::unique_ptr<ll::PrefsStore> shared, std::shared_ptr<ChildStore> children)
    : shared_(std::move(shared)), children_(std::move(children)) {
    const auto stored = shared_->Get(kCurrentChildKey);
    const int64_t* slot = stored ? std::get_if<int64_t>(&*stored) : nullptr;
    // The range is tested on the 64-bit value, before the cast to int could cut it down. A slot
    // that is out of range or holds no child falls back to the first child listed.
    if (slot && *slot >= 0 && *slot < kMaxChildren && children_->InSlot(static_cast<int>(*slot)))
        slot_ = static_cast<int>(*slot);
    else if (const auto all = children_->Children(); !all.empty()) slot_ = all.front().slot;
}

std::optional<ll::PrefValue> ChildPrefsStore::Get(std::string_view key) const {
    return Own(key) ? children_->Get(slot_, key) : shared_->Get(key);
}

void ChildPrefsStore::Set(std::string_view key, const ll::PrefValue& value) {
    if (Own(key)) children_->Set(slot_, key, value);
    else shared_->Set(key, value);
}

void ChildPrefsStore::Delete(std::string_view key) {
    if (Own(key)) children_->Delete(slot_, key);
    else shared_->Delete(key);
}

void ChildPrefsStore::DeleteAll() {
    shared_->DeleteAll();
    // The wipe above also took the current-child key, so it is written back for any slot but 0.
    // With slot 0 the key stays absent, and the next start picks the first child listed.
    if (slot_ != 0) {
        children_->Clear(slot_);
        shared_->Set(kCurrentChildKey, int64_t{slot_});
    }
}

std::map<std::string, ll::PrefValue> ChildPrefsStore::All() const {
    auto all = shared_->All();
    if (slot_ == 0) return all;
    // The shared rows hold slot 0's progress, which must go first: merge keeps an entry whose key
    // is already there, so the first child's values would otherwise hide this child's.
    std::erase_if(all, [](const auto& entry) { return ChildStore::IsProgressKey(entry.first); });
    all.merge(children_->Progress(slot_));
    return all;
}

bool ChildPrefsStore::Select(int slot) {
    if (!children_->InSlot(slot)) return false;
    slot_ = slot;
    shared_->Set(kCurrentChildKey, int64_t{slot});
    return true;
}

ChildChange ChildPrefsStore::SelectOrAdd(std::string_view name) {
    if (const Child* child = children_->Find(name)) {
        Select(child->slot);
        return {child->slot, {}};
    }
    // A new child gets a picture no other child has, where one is left.
    int picture = 0;
    // Tries pictures from 0 up: with 0 and 1 taken it settles on 2. The bound stops it at the last
    // picture, which is then shared when all are taken.
    for (bool taken = true; taken && picture < kPictureCount - 1;) {
        taken = false;
        for (const Child& c : children_->Children())
            if (c.picture == picture) taken = true;
        if (taken) ++picture;
    }
    ChildChange added = children_->Add(name, picture);
    // A refused name leaves the current child selected, and the caller gets the error.
    if (added.ok()) Select(added.slot);
    return added;
}

bool ChildPrefsStore::Remove(int slot) {
    // Letters still on their way to the file would outlive the removal.
    if (record_) record_->Drain();
    if (!children_->Remove(slot)) return false;
    // The first child's progress is in the shared store's rows, which the removal took out of the
    // file; its copy in memory goes too.
    if (slot == 0)
        for (const auto& [key, value] : shared_->All())
            if (ChildStore::IsProgressKey(key)) shared_->Delete(key);
    // Removing the current child moves play to the first one left, or to slot 0 when none is.
    if (slot == slot_) {
        const auto left = children_->Children();
        slot_ = left.empty() ? 0 : left.front().slot;
        shared_->Set(kCurrentChildKey, int64_t{slot_});
    }
    return true;
}

// Null when the engine runs on another kind of store; the functions below then do nothing.
ChildPrefsStore* ChildrenOf(ll::Engine& engine) { return dynamic_cast<ChildPrefsStore*>(&engine.prefs()); }

// The child and time set by the caller are overwritten here.
void RecordLetter(ll::Engine& engine, LetterEvent event) {
    ChildPrefsStore* children = ChildrenOf(engine);
    if (!children || !children->record()) return;
    event.child = children->currentSlot();
    // The record's clock (wall time), not the game's: a parent reads the record by the calendar.
    event.timeMs = children->record()->Now();
    children->record()->Add(std::move(event));
}

void EndRecordedWord(ll::Engine& engine, double seconds) {
    if (ChildPrefsStore* children = ChildrenOf(engine); children && children->record())
        children->record()->EndWord(seconds);
}

void EndRecordedLevel(ll::Engine& engine, LevelResult level) {
    ChildPrefsStore* children = ChildrenOf(engine);
    if (!children || !children->record()) return;
    level.child = children->currentSlot();
    level.timeMs = children->record()->Now();
    children->record()->EndLevel(std::move(level));
}

std::vector<ReviewWord> DueForReview(ll::Engine& engine) {
    ChildPrefsStore* children = ChildrenOf(engine);
    if (!children || !children->record()) return {};
    LearningRecord& record = *children->record();
    // The last level's words move their boxes on the writer thread; wait for them.
    record.Drain();
    std::vector<ReviewWord> words;
    std::string error;
    // A failed read costs only the review: it is logged and the game goes on with no words due.
    if (!LearningRecord::ReadReview(record.path(), children->currentSlot(), words, error)) {
        ll::Debug::LogWarning("review: " + error + "; no words are due");
        return {};
    }
    return DueWords(std::move(words), LocalDay(record.Now()));
}

}  // namespace letterlanes::children
