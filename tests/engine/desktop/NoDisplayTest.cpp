// Started where no display exists, the desktop front end says so in one line and how to run
// without one, and opening the window fails cleanly instead of crashing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/desktop/Desktop.h"

namespace {

TEST(NoDisplay, IsReportedInOneClearLineAndTheWindowFailsCleanly) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    std::string message;
    ASSERT_FALSE(ll::desktop::DisplayAvailable(&message));
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_NE(message.find("no display"), std::string::npos) << message;
    EXPECT_NE(message.find("--headless"), std::string::npos) << message;
    EXPECT_NE(message.find("xvfb-run"), std::string::npos) << message;

    ll::desktop::DesktopOptions options;
    options.audio = false;
    auto backends = ll::desktop::CreateBackends(options);
    EXPECT_FALSE(backends.ok());
    EXPECT_NE(backends.error.find("no display"), std::string::npos) << backends.error;
    EXPECT_EQ(backends.platform, nullptr);
}

}  // namespace
