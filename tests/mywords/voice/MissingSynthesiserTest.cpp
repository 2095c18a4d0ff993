// A build without a synthesiser (no flite1-dev on the build machine): no clip and no file, and one
// log line for the whole process saying what is missing.
#include <gtest/gtest.h>

#include "VoiceFixture.h"
#include "engine/core/Log.h"
#include "mywords/voice/WordVoice.h"

namespace {

using MissingSynthesiser = voice_test::CacheFolder;

TEST_F(MissingSynthesiser, GivesNoPathWritesNothingAndSaysSoOnce) {
    ll::ScopedLogCapture log;
    EXPECT_TRUE(letterlanes::mywords::WordVoiceFile("apple", dir()).empty());
    EXPECT_TRUE(letterlanes::mywords::WordVoiceFile("ice cream", dir()).empty());
    EXPECT_TRUE(letterlanes::mywords::WordVoiceFile("apple", dir()).empty());
    EXPECT_EQ(log.Count("no speech synthesiser"), 1u);
    EXPECT_EQ(log.Count("flite1-dev"), 1u);
    EXPECT_TRUE(Files().empty());
}

}  // namespace
