#pragma once
// The engine's debug log: one line a message, fanned out to sinks.
// Thread-safe: the SDK bridge logs from Java threads. Sinks are called under the log's lock, so a
// sink must not log itself.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ll {

// Detail: a library's own diagnostics, kept in a log file but left out of the terminal.
enum class LogLevel { Detail, Info, Warning, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
    // False once a line could not be written whole.
    virtual bool ok() const { return true; }
};

// Keeps every line in memory; tests read it back.
class CaptureSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
    std::vector<std::string> Lines() const;
    // Lines that contain `needle` anywhere.
    std::vector<std::string> Matching(std::string_view needle) const;
    size_t Count(std::string_view needle) const { return Matching(needle).size(); }
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

// Writes a file, started afresh, flushing each line so a crash keeps what was logged. Null, with
// `error` set, when the file cannot be opened for writing. Once a line does not go in whole (a
// full disk) the sink is no longer ok() and writes nothing more: the owner says so and shows the
// lines elsewhere.
std::shared_ptr<LogSink> MakeFileSink(const std::string& path, std::string* error = nullptr);
// Writes to standard error, every level but Detail.
std::shared_ptr<LogSink> MakeStderrSink();

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogDetail(std::string_view message) { Write(LogLevel::Detail, message); }
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
};

// Installs a CaptureSink for the lifetime of the scope (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureSink& sink() { return *sink_; }
    std::vector<std::string> Lines() const { return sink_->Lines(); }
    size_t Count(std::string_view needle) const { return sink_->Count(needle); }

private:
    std::shared_ptr<CaptureSink> sink_;
};

}  // namespace ll
