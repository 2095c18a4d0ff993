/*
 * Passes each message to every registered sink, in the order they were added, under one
 * process-wide mutex. Sinks are shared pointers, so a caller may keep reading one after it is
 * removed from the list.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ll {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
};
// Never destroyed: threads of the Java machine and destructors of other statics log until the
// process ends. Sinks flush each line, so nothing waits for a destructor.
LogState& State() {
    // Created on first use, so code running during static initialisation can log as well.
    static LogState* state = new LogState();
    return *state;
}

void WriteToStderr(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

// Owns the FILE it is given and closes it on destruction, so the pointer must not be null.
class FileSink final : public LogSink {
public:
    explicit FileSink(FILE* file) : file_(file) {}
    ~FileSink() override { std::fclose(file_); }
    void Write(LogLevel, std::string_view line) override {
        if (failed_) return;
        // The flush is part of the test because a buffered write can succeed and the disk error
        // show only when the data is pushed out. After one failure, Write returns early for good.
        if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF ||
            std::fflush(file_) != 0)
            failed_ = true;
    }
    bool ok() const override { return !failed_; }

private:
    FILE* file_;
    bool failed_ = false;
};

class StderrSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override {
        if (level != LogLevel::Detail) WriteToStderr(line);
    }
};
}  // namespace

// Has its own mutex because readers call Lines or Matching without holding the log's lock, while
// other threads may be writing.
void CaptureSink::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(level, std::string(line));
}

std::vector<std::string> CaptureSink::Lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& [level, line] : lines_) out.push_back(line);
    return out;
}

// Returns copies, so the result stays valid after Clear. An empty needle matches every line.
std::vector<std::string> CaptureSink::Matching(std::string_view needle) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [level, line] : lines_)
        if (line.find(needle) != std::string::npos) out.push_back(line);
    return out;
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

std::shared_ptr<LogSink> MakeFileSink(const std::string& path, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        // Read errno before any other call can change it.
        if (error) *error = std::strerror(errno);
        return nullptr;
    }
    return std::make_shared<FileSink>(file);
}
std::shared_ptr<LogSink> MakeStderrSink() { return std::make_shared<StderrSink>(); }

void Debug::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    // Held for the whole loop, so all sinks see lines from different threads in the same order,
    // and RemoveSink returns only after a running write is over.
    std::lock_guard lock(state.mutex);
    for (auto& sink : state.sinks) sink->Write(level, message);
}
void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::AddSink(std::shared_ptr<LogSink> sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(std::move(sink));
}
void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Compares by pointer: removes every entry for this very sink, and does nothing if it was not
    // added.
    std::erase(state.sinks, sink);
}
void Debug::ClearSinks() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.clear();
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) { Debug::AddSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Debug::RemoveSink(sink_); }

}  // namespace ll
