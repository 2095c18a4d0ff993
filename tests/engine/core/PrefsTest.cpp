// The preference facade over the engine's store.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"

namespace {

// A key holds one type; read as the other type it gives the caller's default, and stays as it was.
TEST(PrefsTest, AKeyReadAsTheOtherTypeGivesTheDefault) {
    ll::Engine engine;
    ll::Prefs::SetInt("CAR_SKIN_KEY", 7);
    ll::Prefs::SetString("name", "Ann");
    EXPECT_EQ(ll::Prefs::GetString("CAR_SKIN_KEY", "none"), "none");
    EXPECT_EQ(ll::Prefs::GetInt("name", -1), -1);
    EXPECT_EQ(ll::Prefs::GetInt("CAR_SKIN_KEY", -1), 7);
    EXPECT_EQ(ll::Prefs::GetString("name"), "Ann");
    EXPECT_EQ(ll::Prefs::GetInt("absent", -1), -1);
    EXPECT_TRUE(ll::Prefs::HasKey("name"));
    ll::Prefs::DeleteAll();
    EXPECT_FALSE(ll::Prefs::HasKey("name"));
    EXPECT_EQ(ll::Prefs::GetInt("CAR_SKIN_KEY", 0), 0);
}

// A stored number outside an int reads as the default, with one log line for the key: cut to 32
// bits, a grade of 4294967299 read as 3 (three stars).
TEST(PrefsTest, AStoredNumberOutsideAnIntReadsAsTheDefaultAndIsLoggedOnce) {
    ll::Engine engine;
    ll::ScopedLogCapture log;
    engine.prefs().Set("SCORE_KEY_MODE0_LEVEL0", int64_t{4294967299});
    engine.prefs().Set("low", int64_t{-2147483649});
    engine.prefs().Set("edge", int64_t{-2147483648});
    EXPECT_EQ(ll::Prefs::GetInt("SCORE_KEY_MODE0_LEVEL0", -1), -1);
    EXPECT_EQ(ll::Prefs::GetInt("SCORE_KEY_MODE0_LEVEL0", -1), -1);
    EXPECT_EQ(ll::Prefs::GetInt("low", 5), 5);
    EXPECT_EQ(ll::Prefs::GetInt("edge", 5), INT32_MIN);
    EXPECT_EQ(log.Count("SCORE_KEY_MODE0_LEVEL0 holds 4294967299"), 1u);
    EXPECT_EQ(log.Count("not a 32-bit number"), 2u);
}

}  // namespace
