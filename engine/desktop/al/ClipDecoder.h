#pragma once
// Decodes sound files into 16-bit PCM away from scene loads. Loading a clip reads only its header
// (length, rate, channels) and queues the file here; a worker thread decodes queued files in the
// order they came, at the lowest priority so that start-up and frames go first. The first play asks
// for the samples with Get: a file the worker has not reached yet is decoded on the spot, one it is
// decoding is waited for (the worker running at normal priority meanwhile), so a sound never starts late or
// with a gap; it only costs its own decoding, once. Decoded clips stay cached by file for the life
// of the process, as the resource cache keeps the clips themselves.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/desktop/al/AlAudio.h"

namespace ll::desktop {

class ClipDecoder {
public:
    ClipDecoder() = default;
    ~ClipDecoder();  // finishes the file in hand, drops the rest of the queue
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    // The process's decoder, which the clip loader and the sound backend share.
    static ClipDecoder& Shared();

    // Queues `file` for the worker unless it is queued, decoding or done already.
    void Prefetch(const std::string& file);
    // The decoded clip; null with `error` set when the file cannot be decoded.
    std::shared_ptr<const ClipData> Get(const std::string& file, std::string* error = nullptr);
    // How many files wait for the worker (for tests).
    size_t queued() const;

private:
    enum class State { Queued, Decoding, Done };
    struct Entry {
        State state = State::Queued;
        std::shared_ptr<const ClipData> data;
        std::string error;
    };
    static Entry Decode(const std::string& file);
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<std::string, Entry> entries_;
    std::deque<std::string> queue_;
    std::thread worker_;
    int workerThread_ = 0;  // the worker's thread id, for its priority
    bool boosted_ = false;  // running at normal priority for a waiting first play
    bool stopping_ = false;
};

}  // namespace ll::desktop
