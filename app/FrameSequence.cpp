/*
 * Saves due frames as pictures and keeps the index that lists them. Open prepares the folder and
 * the index header. Capture then decides frame by frame whether one is due, and appends a row only
 * after its picture was saved, so the index never names a picture whose save failed.
 */
#include "app/FrameSequence.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Engine.h"

namespace letterlanes::app {

FrameSequence::FrameSequence(std::string dir, int every, double from)
    : dir_(std::move(dir)), every_(every), from_(from) {}

std::unique_ptr<FrameSequence> FrameSequence::Open(const std::string& dir, int every, double from, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the folder " + dir + ": " + ec.message();
        return nullptr;
    }
    std::unique_ptr<FrameSequence> frames(new FrameSequence(dir, every, from));
    frames->index_.open(std::filesystem::path(dir) / "frames.tsv");
    if (!frames->index_) {
        error = "cannot write " + (std::filesystem::path(dir) / "frames.tsv").string();
        return nullptr;
    }
    frames->index_ << "file\ttime\n";
    return frames;
}

bool FrameSequence::Capture(ll::Engine& engine, std::string& error) {
    // The small slack accepts a frame whose summed steps land just short of the start:
    // 1.9999999999 counts as 2.
    if (engine.time() + 1e-9 < from_) return true;
    const int64_t n = engine.frameCount();
    if (first_ < 0) first_ = n;
    // Counted from the first frame accepted, not from frame 0: with every_ 3 and first_ 100,
    // frames 100, 103 and 106 are written.
    if ((n - first_) % every_ != 0) return true;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(n));
    if (!engine.video().SaveScreenshot((std::filesystem::path(dir_) / name).string(), error)) return false;
    char time[32];
    std::snprintf(time, sizeof time, "%.6f", engine.time());
    index_ << name << '\t' << time << '\n' << std::flush;
    if (!index_) {
        error = "cannot write " + (std::filesystem::path(dir_) / "frames.tsv").string();
        return false;
    }
    ++written_;
    return true;
}

}  // namespace letterlanes::app
