#include "engine/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

class SqlitePrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ll-prefs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "prefs.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string path_;
};

TEST_F(SqlitePrefsStoreTest, ValuesSurviveReopening) {
    {
        auto store = ll::SqlitePrefsStore::Open(path_);
        ASSERT_TRUE(store->persistent());
        store->Set("CAR_SKIN_KEY", int64_t{4});
        store->Set("name", std::string("it's; DROP TABLE prefs;--"));
        store->Set("gone", int64_t{1});
        store->Delete("gone");
    }
    auto store = ll::SqlitePrefsStore::Open(path_);
    EXPECT_EQ(std::get<int64_t>(*store->Get("CAR_SKIN_KEY")), 4);
    EXPECT_EQ(std::get<std::string>(*store->Get("name")), "it's; DROP TABLE prefs;--");
    EXPECT_FALSE(store->Get("gone").has_value());
    EXPECT_EQ(store->All().size(), 2u);
}

TEST_F(SqlitePrefsStoreTest, CorruptFileIsMovedAsideWithOneLogLine) {
    {
        std::ofstream out(path_, std::ios::binary);
        out << "this is not a database, just some bytes that happen to be here";
    }
    ll::ScopedLogCapture log;
    auto store = ll::SqlitePrefsStore::Open(path_);
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->All().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("moved to"), std::string::npos);
    int asideFiles = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().find("prefs.sqlite.corrupt-") == 0) ++asideFiles;
    EXPECT_EQ(asideFiles, 1);
    store->Set("versionChecked", int64_t{1});
    EXPECT_EQ(std::get<int64_t>(*ll::SqlitePrefsStore::Open(path_ + "")->Get("versionChecked")), 1);
}

TEST_F(SqlitePrefsStoreTest, UnwritableFolderFallsBackToMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    ll::ScopedLogCapture log;
    auto store = ll::SqlitePrefsStore::Open(path_);
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_FALSE(store->persistent());
    store->Set("k", int64_t{1});
    EXPECT_EQ(std::get<int64_t>(*store->Get("k")), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A child process writes keys as fast as it can and reports each write after Set returns; it is
// killed at a random moment. Every reported write must be in the file afterwards.
TEST_F(SqlitePrefsStoreTest, NoReportedWriteIsLostWhenTheProcessIsKilled) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 3; ++round) {
        fs::remove(path_);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            auto store = ll::SqlitePrefsStore::Open(path_);
            for (int i = 0;; ++i) {
                store->Set("SCORE_KEY_MODE0_LEVEL" + std::to_string(i), int64_t{i % 3 + 1});
                if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        }
        ::close(pipeFds[1]);
        const int killAfter = std::uniform_int_distribution<int>(20, 200)(rng);
        int last = -1;
        for (int got = 0; got < killAfter; ++got) {
            int i = 0;
            ASSERT_EQ(::read(pipeFds[0], &i, sizeof i), static_cast<ssize_t>(sizeof i));
            last = i;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Writes reported after our last read are durable too; drain them.
        for (int i = 0; ::read(pipeFds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i);) last = i;
        ::close(pipeFds[0]);
        auto store = ll::SqlitePrefsStore::Open(path_);
        for (int i = 0; i <= last; ++i) {
            auto v = store->Get("SCORE_KEY_MODE0_LEVEL" + std::to_string(i));
            ASSERT_TRUE(v.has_value()) << "write " << i << " of " << last << " lost in round " << round;
            EXPECT_EQ(std::get<int64_t>(*v), i % 3 + 1);
        }
    }
}

}  // namespace
