#pragma once
// A windowed run's frames written to files: every Nth frame from a given time on, as
// DIR/frame-NNNNNN.png (NNNNNN: the frame's number in the run), with DIR/frames.tsv listing each
// file and its game time. The run's clock then steps by the fixed step, so the frames are evenly
// spaced in game time however long each takes to draw.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace ll {
class Engine;
}

namespace letterlanes::app {

class FrameSequence {
public:
    // Creates the folder when it is missing; none, with `error` set, when it cannot be written.
    static std::unique_ptr<FrameSequence> Open(const std::string& dir, int every, double from, std::string& error);

    // After each frame: writes it when it is due. False, with `error` set, when writing failed.
    bool Capture(ll::Engine& engine, std::string& error);
    int64_t written() const { return written_; }

private:
    FrameSequence(std::string dir, int every, double from);
    std::string dir_;
    int every_;
    double from_;
    std::ofstream index_;
    int64_t first_ = -1;  // number of the first frame written
    int64_t written_ = 0;
};

}  // namespace letterlanes::app
