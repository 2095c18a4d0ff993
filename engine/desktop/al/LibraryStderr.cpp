/*
 * Points file descriptor 2 at a temporary file while a callback runs, then restores it and replays
 * the captured text to the debug log line by line.
 */
#include "engine/desktop/al/LibraryStderr.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace ll::desktop {

void WithLibraryStderrLogged(const std::function<void()>& call) {
    // Text already buffered belongs to the real standard error, so it leaves before the switch.
    std::fflush(stderr);
    // A file, not a pipe: a library that writes more than a pipe holds would block on it.
    FILE* scratch = std::tmpfile();
    const int saved = scratch ? ::dup(STDERR_FILENO) : -1;
    // If redirection cannot be set up, the call still runs, with its output unredirected.
    if (saved < 0 || ::dup2(::fileno(scratch), STDERR_FILENO) < 0) {
        if (saved >= 0) ::close(saved);
        if (scratch) std::fclose(scratch);
        call();
        return;
    }
    call();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::rewind(scratch);
    std::string line;
    for (int c; (c = std::fgetc(scratch)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (!line.empty()) Debug::LogDetail("sound library: " + line);
        line.clear();
    }
    // The last line may lack a newline.
    if (!line.empty()) Debug::LogDetail("sound library: " + line);
    std::fclose(scratch);
}

}  // namespace ll::desktop
