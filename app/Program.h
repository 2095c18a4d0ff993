#pragma once
#include "app/Options.h"

namespace letterlanes::app {

// Runs the game as the options say; returns the process exit code.
int RunProgram(const Options& options);

}  // namespace letterlanes::app
