#pragma once
// Where a run's debug log goes. Every line goes to a file: the one --log names, started afresh, or
// else the player log in the user's state folder, "letterlanes.log" in $XDG_STATE_HOME/letterlanes
// (~/.local/state/letterlanes), with the runs before it kept beside it as "letterlanes.log.1" (the
// last) to ".4". The terminal (standard error) gets only the warnings and errors, and every line
// once a --log file cannot be written (in the browser the console is the log, and gets every
// line). With the services off (no Java machine in the process), the bridge's calls that fail for
// want of one are left to the file: one line at the start says why.
#include <filesystem>
#include <memory>
#include <string>

namespace ll {
class LogSink;
}

namespace letterlanes::app {

// $XDG_STATE_HOME/letterlanes, else ~/.local/state/letterlanes; empty when neither is known.
std::filesystem::path DefaultLogFolder();

// Starts a new player log in `folder` (created if need be): each kept log moves up one number, the
// one past `keep` runs is deleted, and "letterlanes.log" is made afresh. Runs starting at the same
// moment take turns (a lock on the folder), and each opens its file before the next one moves it,
// so no two share a file. The sink, with `path` set; null with `error` set when it cannot.
std::shared_ptr<ll::LogSink> StartPlayerLog(const std::filesystem::path& folder, int keep, std::string& path,
                                            std::string& error);

// The log's sinks for the length of the run.
class RunLog {
public:
    static constexpr int kPlayerLogsKept = 5;

    // `path`: the --log file, or empty for the player log. `servicesOff`: no Java machine will run.
    RunLog(const std::string& path, bool servicesOff);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // False when a --log file could not be written whole (it says so); the player log is kept
    // where it can be and never fails a run.
    bool Complete() const;

private:
    std::string path_;
    bool explicitPath_;
    std::shared_ptr<ll::LogSink> file_;
    std::shared_ptr<ll::LogSink> terminal_;
};

}  // namespace letterlanes::app
