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

}  // namespace
