#pragma once
#include <memory>
#include <optional>

#include "app/Options.h"

namespace ll {
class Engine;
}

namespace letterlanes::app {

// One run of the game, in three steps, for platforms that drive the frames themselves (the
// browser calls a frame from its own loop): Start builds the engine and the first scene as the
// options say, AfterFrame does what the flags ask after each engine step (screenshots, frame files,
// recorded input), Finish writes the state and returns the exit code.
class Program {
public:
    explicit Program(const Options& options);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Nothing when the game can run; else the exit code, the reason printed.
    std::optional<int> Start();
    void AfterFrame();
    int Finish();
    ll::Engine& engine();  // after a successful Start

private:
    struct State;
    std::unique_ptr<State> s_;
};

// Runs the game as the options say; returns the process exit code.
int RunProgram(const Options& options);

}  // namespace letterlanes::app
