#include "app/RunLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/UserFolders.h"
#include "sdk/bridge/base/DebugUtil.h"
#include "sdk/bridge/base/JniHelper.h"

namespace letterlanes::app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPlayerLog = "letterlanes.log";
#ifdef __EMSCRIPTEN__
constexpr bool kConsoleIsTheLog = true;
#else
constexpr bool kConsoleIsTheLog = false;
#endif

// Warnings and errors; for a --log file that fails (or where the console is the log), every line
// but the libraries' own details from then on, so nothing asked for is lost. With the services
// off, never the calls that failed for want of a Java machine: one line said so.
class TerminalSink final : public ll::LogSink {
public:
    TerminalSink(std::shared_ptr<ll::LogSink> file, bool servicesOff, bool everythingWithoutFile)
        : file_(std::move(file)), servicesOff_(servicesOff), everythingWithoutFile_(everythingWithoutFile) {}
    void Write(ll::LogLevel level, std::string_view line) override {
        const bool everything = everythingWithoutFile_ && !(file_ && file_->ok());
        if (level == ll::LogLevel::Detail || (level == ll::LogLevel::Info && !everything)) return;
        if (servicesOff_ && IsCallWithoutJava(line)) return;
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }

private:
    static bool IsCallWithoutJava(std::string_view line) {
        return line.starts_with(vantor::bridge::DebugUtil::BRIDGE_TAG) &&
               line.ends_with(vantor::bridge::JniHelper::kNoJavaMachine);
    }
    std::shared_ptr<ll::LogSink> file_;
    bool servicesOff_;
    bool everythingWithoutFile_;
};

// Holds an advisory lock on a folder while it lives.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

fs::path Numbered(const fs::path& folder, int n) {
    return n == 0 ? folder / kPlayerLog : folder / (std::string(kPlayerLog) + "." + std::to_string(n));
}

}  // namespace

fs::path DefaultLogFolder() { return ll::UserFolderPath(ll::UserFolder::State); }

std::shared_ptr<ll::LogSink> StartPlayerLog(const fs::path& folder, int keep, std::string& path, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return nullptr;
    }
    const FolderLock lock(folder);
    fs::remove(Numbered(folder, keep - 1), ec);
    for (int n = keep - 2; n >= 0; --n) {
        if (fs::exists(Numbered(folder, n), ec)) fs::rename(Numbered(folder, n), Numbered(folder, n + 1), ec);
        if (ec) {
            error = Numbered(folder, n).string() + ": " + ec.message();
            return nullptr;
        }
    }
    path = Numbered(folder, 0).string();
    auto sink = ll::MakeFileSink(path, &error);
    if (!sink) error = path + ": " + error;
    return sink;
}

RunLog::RunLog(const std::string& path, bool servicesOff) : explicitPath_(!path.empty()) {
    std::string error;
    if (explicitPath_) {
        path_ = path;
        file_ = ll::MakeFileSink(path_, &error);
    } else if (kConsoleIsTheLog) {
        // The browser's console keeps every line; a file would live only in the page's memory.
    } else if (const fs::path folder = DefaultLogFolder(); folder.empty()) {
        error = "no home folder to keep it in (HOME is not set)";
    } else {
        file_ = StartPlayerLog(folder, kPlayerLogsKept, path_, error);
    }
    if (!file_ && !kConsoleIsTheLog) {
        if (explicitPath_)
            std::fprintf(stderr, "letterlanes: cannot write the log to %s (%s); logging to standard error\n",
                         path_.c_str(), error.c_str());
        else
            std::fprintf(stderr, "letterlanes: cannot keep a log (%s); only warnings and errors are shown\n",
                         error.c_str());
    }
    terminal_ = std::make_shared<TerminalSink>(file_, servicesOff, explicitPath_ || kConsoleIsTheLog);
    // The file first: the terminal sees whether the file took each line.
    if (file_) ll::Debug::AddSink(file_);
    ll::Debug::AddSink(terminal_);
}

RunLog::~RunLog() {
    ll::Debug::RemoveSink(terminal_);
    if (file_) ll::Debug::RemoveSink(file_);
}

bool RunLog::Complete() const {
    if (!explicitPath_) return true;
    if (!file_) return false;
    if (file_->ok()) return true;
    std::fprintf(stderr, "letterlanes: the log could not be written whole to %s; the rest went to standard error\n",
                 path_.c_str());
    return false;
}

}  // namespace letterlanes::app
