// The user's folders, by the XDG base directory rules.
#include "engine/core/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets (or, with nullopt, unsets) an environment variable for the length of a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserFoldersTest, EachKindTakesItsVariableElseItsPlaceInHome) {
    struct Case {
        ll::UserFolder kind;
        const char* variable;
        std::optional<std::string> value;
        std::optional<std::string> home;
        std::string want;
    };
    const Case cases[] = {
        {ll::UserFolder::Data, "XDG_DATA_HOME", "/x/data", "/h", "/x/data/letterlanes"},
        {ll::UserFolder::Data, "XDG_DATA_HOME", std::nullopt, "/h", "/h/.local/share/letterlanes"},
        {ll::UserFolder::Cache, "XDG_CACHE_HOME", "/x/cache", "/h", "/x/cache/letterlanes"},
        {ll::UserFolder::Cache, "XDG_CACHE_HOME", "", "/h", "/h/.cache/letterlanes"},
        {ll::UserFolder::State, "XDG_STATE_HOME", "/x/state", "/h", "/x/state/letterlanes"},
        {ll::UserFolder::State, "XDG_STATE_HOME", std::nullopt, "/h", "/h/.local/state/letterlanes"},
        // A relative folder would move with the working folder: passed over, like an unset one.
        {ll::UserFolder::Data, "XDG_DATA_HOME", "rel/data", "/h", "/h/.local/share/letterlanes"},
        {ll::UserFolder::Cache, "XDG_CACHE_HOME", "rel", "/h", "/h/.cache/letterlanes"},
        // Neither: no folder, and the caller decides.
        {ll::UserFolder::State, "XDG_STATE_HOME", std::nullopt, std::nullopt, ""},
        {ll::UserFolder::Data, "XDG_DATA_HOME", "rel", "", ""},
    };
    for (const Case& c : cases) {
        const ScopedEnv data("XDG_DATA_HOME", std::nullopt), cache("XDG_CACHE_HOME", std::nullopt),
            state("XDG_STATE_HOME", std::nullopt);
        const ScopedEnv variable(c.variable, c.value), home("HOME", c.home);
        EXPECT_EQ(ll::UserFolderPath(c.kind).string(), c.want)
            << c.variable << "=" << c.value.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    }
}

}  // namespace
