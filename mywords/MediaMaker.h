#pragma once
// Makes the voice clip and the picture card of new words on a worker thread, so that neither a
// save nor a level start waits for a synthesiser or a font.
//
// Words are queued with Prepare (a word already made or queued is not queued again) and made one
// after the other by the two makers given, each of which returns the file it made or found in its
// cache (empty: none can be made). The main thread reads the results with Find, which never
// waits: a word whose media are not made yet reads as not ready.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace letterlanes::mywords {

class MediaMaker {
public:
    using Maker = std::function<std::filesystem::path(std::string_view word, const std::filesystem::path& cacheDir)>;
    struct Media {
        bool ready = false;           // both makers have answered
        std::filesystem::path voice;  // empty: no voice
        std::filesystem::path card;   // empty: no card
    };

    // A maker left empty stands for media this build cannot make (its path is always empty).
    MediaMaker(std::filesystem::path cacheDir, Maker voice, Maker card);
    ~MediaMaker();  // finishes the word being made, drops the rest of the queue
    MediaMaker(const MediaMaker&) = delete;
    MediaMaker& operator=(const MediaMaker&) = delete;

    void Prepare(const std::vector<std::string>& words);
    Media Find(const std::string& word) const;
    // Blocks until every queued word is made (tests and tools; the game never waits).
    void WaitIdle() const;
    const std::filesystem::path& cacheDir() const { return cacheDir_; }

private:
    void Run();
    const std::filesystem::path cacheDir_;
    const Maker voice_, card_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::map<std::string, Media> made_;  // queued words are present with ready = false
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;  // last: started once everything above exists
};

}  // namespace letterlanes::mywords
