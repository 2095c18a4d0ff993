/*
 * Makes each queued word's two files on a single worker thread and keeps the answers in a map for
 * other threads to read. Prepare adds words to the queue, Run takes them off one at a time and
 * stores what the makers return, and Find copies an entry out. They share this state under mutex_,
 * and one condition variable announces new words, finished words and shutdown.
 */
#include "mywords/MediaMaker.h"

#include "engine/core/Log.h"

namespace letterlanes::mywords {

MediaMaker::MediaMaker(std::filesystem::path cacheDir, Maker voice, Maker card)
    : cacheDir_(std::move(cacheDir)), voice_(std::move(voice)), card_(std::move(card)), worker_([this] { Run(); }) {}

MediaMaker::~MediaMaker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock: otherwise the worker could test the flag, miss the wake-up and sleep
        // on while join waits for it.
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void MediaMaker::Prepare(const std::vector<std::string>& words) {
    {
        std::lock_guard lock(mutex_);
        // The map entry also records that a word was queued, so a word listed twice is made once
        // and a failed one is not tried again.
        for (const std::string& w : words)
            if (made_.try_emplace(w).second) queue_.push_back(w);
    }
    changed_.notify_all();
}

MediaMaker::Media MediaMaker::Find(const std::string& word) const {
    std::lock_guard lock(mutex_);
    auto it = made_.find(word);
    return it == made_.end() ? Media{} : it->second;
}

void MediaMaker::WaitIdle() const {
    std::unique_lock lock(mutex_);
    // busy_ covers the last word, which has left the queue but is still being made.
    changed_.wait(lock, [&] { return (queue_.empty() && !busy_) || stopping_; });
}

void MediaMaker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const std::string word = queue_.front();
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        // The makers run without the lock: Find stays instant while a word is being made.
        Media media;
        auto make = [&](const Maker& maker, const char* what) {
            try {
                return maker ? maker(word, cacheDir_) : std::filesystem::path{};
            } catch (const std::exception& e) {
                ll::Debug::LogError(std::string("my words: the ") + what + " of \"" + word + "\" failed: " + e.what());
                return std::filesystem::path{};
            }
        };
        media.voice = make(voice_, "voice");
        media.card = make(card_, "card");
        media.ready = true;
        lock.lock();
        made_[word] = std::move(media);
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace letterlanes::mywords
