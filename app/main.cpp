/*
 * Parses the flags, then runs the game unless parsing already settled the exit code.
 */
#include "app/Options.h"
#include "app/Program.h"

int main(int argc, char** argv) {
    letterlanes::app::Options options;
    if (auto exitCode = letterlanes::app::ParseOptions(argc, argv, options)) return *exitCode;
    return letterlanes::app::RunProgram(options);
}
