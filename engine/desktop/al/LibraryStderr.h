#pragma once
// Keeps a library's diagnostics out of the user's terminal. The sound libraries print a screen of
// lines on standard error when a machine has no sound card (the game says so itself in one line):
// while `call` runs, standard error goes to a scratch file, and each line written there is handed
// to the debug log as a detail line (kept in a log file, left out of the terminal).
#include <functional>

namespace ll::desktop {

void WithLibraryStderrLogged(const std::function<void()>& call);

}  // namespace ll::desktop
