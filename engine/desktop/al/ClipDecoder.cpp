#include "engine/desktop/al/ClipDecoder.h"

#include <algorithm>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace ll::desktop {

namespace {

// The worker yields to the game's threads (start-up and frames come first) except while a first
// play waits for the file in its hands. Linux sets a nice value per thread; elsewhere a no-op.
int CurrentThreadId() {
#ifdef __linux__
    return static_cast<int>(::gettid());
#else
    return 0;
#endif
}

void SetThreadNice(int thread, int nice) {
#ifdef __linux__
    if (thread != 0) ::setpriority(PRIO_PROCESS, static_cast<id_t>(thread), nice);
#else
    (void)thread;
    (void)nice;
#endif
}

constexpr int kBackgroundNice = 19;

}  // namespace

ClipDecoder& ClipDecoder::Shared() {
    static ClipDecoder decoder;
    return decoder;
}

ClipDecoder::~ClipDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
        // The file in hand is finished at normal priority, so closing the program does not wait
        // on a thread that everything else comes before.
        if (!boosted_) SetThreadNice(workerThread_, 0);
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

ClipDecoder::Entry ClipDecoder::Decode(const std::string& file) {
    Entry entry;
    auto data = std::make_shared<ClipData>();
    if (DecodeClipFile(file, *data, &entry.error)) entry.data = std::move(data);
    entry.state = State::Done;
    return entry;
}

void ClipDecoder::Prefetch(const std::string& file) {
    std::lock_guard lock(mutex_);
    if (stopping_ || !entries_.emplace(file, Entry{}).second) return;
    queue_.push_back(file);
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    changed_.notify_all();
}

void ClipDecoder::Work() {
    std::unique_lock lock(mutex_);
    workerThread_ = CurrentThreadId();
    SetThreadNice(workerThread_, kBackgroundNice);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const std::string file = std::move(queue_.front());
        queue_.pop_front();
        auto it = entries_.find(file);
        if (it == entries_.end() || it->second.state != State::Queued) continue;  // taken by Get meanwhile
        it->second.state = State::Decoding;
        lock.unlock();
        Entry done = Decode(file);
        lock.lock();
        entries_[file] = std::move(done);
        if (boosted_) {
            SetThreadNice(workerThread_, kBackgroundNice);
            boosted_ = false;
        }
        changed_.notify_all();
    }
}

std::shared_ptr<const ClipData> ClipDecoder::Get(const std::string& file, std::string* error) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(file);
    if (it == entries_.end() || it->second.state == State::Queued) {
        // Not reached by the worker: decode here rather than wait behind the rest of its queue.
        entries_[file].state = State::Decoding;
        queue_.erase(std::remove(queue_.begin(), queue_.end(), file), queue_.end());
        lock.unlock();
        Entry done = Decode(file);
        lock.lock();
        entries_[file] = std::move(done);
        changed_.notify_all();
    } else if (it->second.state == State::Decoding) {
        // The worker has it: let it run at the caller's priority until this file is done.
        if (!boosted_) {
            SetThreadNice(workerThread_, 0);
            boosted_ = true;
        }
        changed_.wait(lock, [&] { return entries_[file].state == State::Done; });
    }
    const Entry& entry = entries_[file];
    if (!entry.data && error) *error = entry.error;
    return entry.data;
}

size_t ClipDecoder::queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace ll::desktop
