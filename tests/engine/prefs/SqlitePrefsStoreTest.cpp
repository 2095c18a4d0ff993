#include "engine/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// Reads until end of file, which comes only when every process has closed its copy of the write
// end; a caller must therefore close its own copy first or wait for ever.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    return text;
}

// Opened as binary so that contents can be compared byte for byte.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs SQL on the file through a connection of its own, as another program would.
void Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Runs `body` in a child process; returns what it wrote to the descriptor it is given.
std::string InChild(const std::function<void(int out)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The child must leave through _exit, not by returning: otherwise it would run on through
        // the test as a second copy and its TearDown would delete the folder the parent still
        // uses.
        body(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    // Read before waiting: a child with more to say than the pipe holds blocks until someone
    // reads, so waiting first could hang both.
    std::string text = ReadAll(fds[0]);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return text;
}

// For use in a child: an incomplete write ends the whole process, so the parent sees a report cut
// short, not a wrong one.
void Say(int fd, const std::string& text) {
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(1);
}

// Another process holding the store's file locked (exclusive locking, an open write transaction)
// until Release.
class LockHolder {
public:
    // `exclusive`: no other connection may even read; otherwise only writes wait (a write
    // transaction held open), which also works on a file others have open.
    explicit LockHolder(const std::string& path, bool exclusive = true) {
        if (::pipe(ready_) != 0 || ::pipe(release_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            const bool ok = sqlite3_exec(db,
                                         exclusive ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                                                     "INSERT OR REPLACE INTO prefs VALUES ('holder', 1, NULL);"
                                                   : "BEGIN IMMEDIATE;",
                                         nullptr, nullptr, nullptr) == SQLITE_OK;
            char c = ok ? 'y' : 'n';
            if (::write(ready_[1], &c, 1) != 1 || ::read(release_[0], &c, 1) < 0) ::_exit(1);
            sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(0);
        }
        char c = 0;
        locked_ = ::read(ready_[0], &c, 1) == 1 && c == 'y';
    }
    ~LockHolder() { Release(); }
    bool locked() const { return locked_; }
    void Release() {
        if (pid_ <= 0) return;
        if (::write(release_[1], "x", 1) != 1) ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) ::close(fd);
    }

private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool locked_ = false;
};

// Gives each test an empty folder and a store path in it, and offers a large store with known
// contents: key number i holds the value i, so any loss or mix-up shows.
class SqlitePrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes that run at the same time out of
        // each other's folders.
        dir_ = fs::temp_directory_path() / ("ll-prefs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that ended early may have left under the same name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "prefs.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A store with many keys, closed again: a child's progress over a long time.
    static constexpr int kKeys = 400;
    void Populate() {
        // The log and its index go with the database; a log left behind does not belong to the new
        // file.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_ + suffix);
        std::string sql =
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);"
            "BEGIN;";
        // All rows go into one transaction, so the file is committed once and not 400 times.
        for (int i = 0; i < kKeys; ++i)
            sql += "INSERT INTO prefs VALUES ('SCORE_KEY_MODE" + std::to_string(i) + "', " + std::to_string(i) +
                   ", NULL);";
        Sql(path_, (sql + "COMMIT;").c_str());
        ll::SqlitePrefsStore::Open(path_);  // as the game leaves it: journalled ahead
    }
    void ExpectPopulated() {
        auto store = ll::SqlitePrefsStore::Open(path_);
        ASSERT_TRUE(store->persistent());
        for (int i = 0; i < kKeys; ++i) {
            auto v = store->Get("SCORE_KEY_MODE" + std::to_string(i));
            ASSERT_TRUE(v.has_value()) << i;
            ASSERT_EQ(std::get<int64_t>(*v), i);
        }
    }
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            // A log moved aside along with its database carries -wal in its name and is not
            // counted as a further copy.
            if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos)
                found.push_back(entry.path());
        }
        return found;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(SqlitePrefsStoreTest, ValuesSurviveReopening) {
    {
        auto store = ll::SqlitePrefsStore::Open(path_);
        ASSERT_TRUE(store->persistent());
        store->Set("CAR_SKIN_KEY", int64_t{4});
        // Quotes and semicolons would break a statement put together by pasting the value in.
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

TEST_F(SqlitePrefsStoreTest, DeletingEverythingSurvivesReopening) {
    Populate();
    {
        auto store = ll::SqlitePrefsStore::Open(path_);
        // The one write after the clearing shows both that the 400 old keys stay gone and that the
        // store is still usable.
        store->DeleteAll();
        store->Set("CAR_SKIN_KEY", int64_t{2});
    }
    auto store = ll::SqlitePrefsStore::Open(path_);
    ASSERT_EQ(store->All().size(), 1u);
    EXPECT_EQ(std::get<int64_t>(*store->Get("CAR_SKIN_KEY")), 2);
}

TEST_F(SqlitePrefsStoreTest, CommitsAreJournalledAheadAndSyncedInFull) {
    auto store = ll::SqlitePrefsStore::Open(path_);
    EXPECT_EQ(store->Setting("journal_mode"), "wal");
    // This setting belongs to a connection, not to the file, so it has to be asked of the store
    // itself.
    EXPECT_EQ(store->Setting("synchronous"), "2");  // FULL
    store->Set("k", int64_t{1});
    // The journal mode is a property of the file: another connection sees it too.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA journal_mode;", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // Compared before the statement is finalized, since the text belongs to the statement.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(other);
}

// Two damaged files in a row (well within one second): each is kept under its own name, whole.
TEST_F(SqlitePrefsStoreTest, DamagedFilesAreMovedAsideWithoutOverwritingEarlierCopies) {
    Populate();
    std::string damagedPage = FileText(path_);
    ASSERT_GT(damagedPage.size(), 3 * 4096u);
    damagedPage.replace(2 * 4096 + 10, 200, std::string(200, '\x5a'));
    const std::string notADatabase = "this is not a database, just some bytes that happen to be here";
    for (const std::string& content : {notADatabase, damagedPage}) {
        fs::remove(path_ + "-wal");
        fs::remove(path_ + "-shm");
        {
            std::ofstream out(path_, std::ios::binary | std::ios::trunc);
            out << content;
        }
        ll::ScopedLogCapture log;
        auto store = ll::SqlitePrefsStore::Open(path_);
        EXPECT_TRUE(store->persistent());
        // What could still be read is kept, as it was.
        for (const auto& [key, value] : store->All())
            EXPECT_EQ(key, "SCORE_KEY_MODE" + std::to_string(std::get<int64_t>(value)));
        // The damaged page is part of the key index: every row still reads.
        EXPECT_EQ(store->All().size(), content == notADatabase ? 0u : static_cast<size_t>(kKeys));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("moved to"), std::string::npos) << log.Lines()[0];
        store->Set("versionChecked", int64_t{1});
    }
    std::multiset<std::string> kept;
    for (const auto& aside : AsideFiles()) kept.insert(FileText(aside));
    EXPECT_EQ(kept, (std::multiset<std::string>{notADatabase, damagedPage}));
    auto store = ll::SqlitePrefsStore::Open(path_);
    EXPECT_EQ(std::get<int64_t>(*store->Get("versionChecked")), 1);
    EXPECT_EQ(std::get<int64_t>(*store->Get("SCORE_KEY_MODE7")), 7);  // rewritten from the damaged copy
}

// Rows without a key (possible in a table made without NOT NULL) or without a value are skipped,
// once in the log; the rest of the store is read and stays in use.
TEST_F(SqlitePrefsStoreTest, DamagedRowsAreSkippedWithOneLogLine) {
    // SQLite lets a text primary key be NULL, even in several rows, unless NOT NULL is given. Two
    // rows without a key and one without a value make the three skipped.
    Sql(path_,
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT);"
        "INSERT INTO prefs VALUES (NULL, 1, NULL), ('CAR_SKIN_KEY', 4, NULL), ('empty', NULL, NULL),"
        " ('name', NULL, 'Ann'), (NULL, NULL, 'x');");
    ll::ScopedLogCapture log;
    auto store = ll::SqlitePrefsStore::Open(path_);
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(store->All(), (std::map<std::string, ll::PrefValue>{{"CAR_SKIN_KEY", int64_t{4}}, {"name", "Ann"}}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("skipped 3"), std::string::npos) << log.Lines()[0];
    EXPECT_TRUE(AsideFiles().empty());
}

// Rows of a table as text, one "a|b|c" a row, through a connection of its own.
std::vector<std::string> Rows(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                std::string row;
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row += (c ? "|" : "") + std::string(text ? text : "NULL");
                }
                rows.push_back(row);
            }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

// Damage the quick check does not see (a changed byte in an index, a file cut short) is damage all
// the same: the file is moved aside, and what could still be read from it (the preferences and the
// rows of the file's other tables) is written into the new one.
TEST_F(SqlitePrefsStoreTest, DamageTheQuickCheckMissesIsMovedAsideAndWhatReadsIsKept) {
    auto make = [&] {
        Populate();
        std::string sql =
            "CREATE TABLE word_lists (list INTEGER NOT NULL, position INTEGER NOT NULL, word TEXT, mode INTEGER, "
            "PRIMARY KEY (list, position)); BEGIN;";
        for (int i = 0; i < 90; ++i)
            sql += "INSERT INTO word_lists VALUES (" + std::to_string(i / 10) + ", " + std::to_string(i % 10) +
                   ", 'word" + std::string(1, static_cast<char>('a' + i % 26)) + "', 0);";
        Sql(path_, (sql + "COMMIT;").c_str());
        ll::SqlitePrefsStore::Open(path_);  // closed again: everything in the main file
        ASSERT_FALSE(fs::exists(path_ + "-wal"));
    };
    const auto indexPage = [&] {
        const auto rows = Rows(path_, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_word_lists_1';");
        return rows.empty() ? 0 : std::stoi(rows[0]);
    };
    const std::vector<std::string> words = [&] {
        make();
        return Rows(path_, "SELECT * FROM word_lists ORDER BY list, position;");
    }();
    ASSERT_EQ(words.size(), 90u);
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"a byte of the word lists' index",
         [&] {
             const int page = indexPage();
             ASSERT_GT(page, 1);
             std::string bytes = FileText(path_);
             bytes[static_cast<size_t>(page) * 4096 - 3] ^= 0x01;  // the last cell's key
             std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
         }},
        {"the file cut by one byte", [&] { fs::resize_file(path_, fs::file_size(path_) - 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make();
        c.damage();
        ll::ScopedLogCapture log;
        auto store = ll::SqlitePrefsStore::Open(path_);
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(log.Count("is damaged"), 1u) << testing::PrintToString(log.Lines());
        EXPECT_EQ(AsideFiles().size(), 1u);
        store.reset();
        EXPECT_EQ(Rows(path_, "PRAGMA integrity_check;"), std::vector<std::string>{"ok"});
        ExpectPopulated();
        const auto kept = Rows(path_, "SELECT * FROM word_lists ORDER BY list, position;");
        EXPECT_GE(kept.size(), 80u);
        for (const auto& row : kept) EXPECT_NE(std::find(words.begin(), words.end(), row), words.end()) << row;
        for (const auto& aside : AsideFiles()) fs::remove(aside);
    }
}

// A prefs table made without its primary key cannot take a write: it is rewritten at open with the
// rows it held (the last of each key), and later writes are kept.
TEST_F(SqlitePrefsStoreTest, APrefsTableWithoutItsPrimaryKeyIsRewritten) {
    Sql(path_,
        "CREATE TABLE prefs (key TEXT, int_value INTEGER, text_value TEXT);"
        "INSERT INTO prefs VALUES ('CAR_SKIN_KEY', 4, NULL), ('name', NULL, 'Ann'), ('CAR_SKIN_KEY', 5, NULL);");
    {
        ll::ScopedLogCapture log;
        auto store = ll::SqlitePrefsStore::Open(path_);
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(log.Count("had no primary key"), 1u) << testing::PrintToString(log.Lines());
        store->Set("rated", int64_t{1});
        EXPECT_EQ(store->failedWrites(), 0);
    }
    auto store = ll::SqlitePrefsStore::Open(path_);
    EXPECT_EQ(store->All(), (std::map<std::string, ll::PrefValue>{
                                {"CAR_SKIN_KEY", int64_t{5}}, {"name", "Ann"}, {"rated", int64_t{1}}}));
}

// Another program takes the file after the store opened: one write waits for it, briefly, and is
// logged; every later one returns at once. The background writer saves them all once the file is
// free, and direct writes resume; a second spell of trouble is not logged again.
TEST_F(SqlitePrefsStoreTest, WritesToALockedStoreWaitOnceAndAreSavedInTheBackground) {
    auto store = ll::SqlitePrefsStore::Open(path_);
    ASSERT_TRUE(store->persistent());
    store->Set("before", int64_t{1});
    ll::ScopedLogCapture log;
    auto waitForBacklog = [&] {
        for (int i = 0; i < 1000 && store->pendingWrites() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return store->pendingWrites() == 0;
    };
    for (int spell = 0; spell < 2; ++spell) {
        SCOPED_TRACE(spell);
        LockHolder holder(path_, false);
        ASSERT_TRUE(holder.locked());
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 30; ++i) store->Set("k" + std::to_string(spell) + "_" + std::to_string(i), int64_t{i});
        store->Delete("before");
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // One wait of kWriteWaitMs, not one for every write (31 of them, 31 s).
        EXPECT_LT(waited, 3 * ll::SqlitePrefsStore::kWriteWaitMs / 1000.0);
        EXPECT_EQ(store->pendingWrites(), 31);
        EXPECT_EQ(std::get<int64_t>(*store->Get("k0_29")), 29);  // reads see the session's writes
        holder.Release();
        ASSERT_TRUE(waitForBacklog());
    }
    EXPECT_EQ(log.Count("cannot be saved now"), 1u) << testing::PrintToString(log.Lines());
    store->Set("after", int64_t{2});
    EXPECT_EQ(store->pendingWrites(), 0);
    store.reset();
    auto again = ll::SqlitePrefsStore::Open(path_);
    EXPECT_EQ(again->All().size(), 61u);
    EXPECT_FALSE(again->Get("before").has_value());
    EXPECT_EQ(std::get<int64_t>(*again->Get("k1_7")), 7);
}

// A backlog the background writer could not write is written when the store closes.
TEST_F(SqlitePrefsStoreTest, TheBacklogIsWrittenWhenTheStoreCloses) {
    auto store = ll::SqlitePrefsStore::Open(path_);
    {
        LockHolder holder(path_, false);
        ASSERT_TRUE(holder.locked());
        store->DeleteAll();
        store->Set("kept", int64_t{3});
        holder.Release();
        store.reset();  // at once: before the background writer's next try
    }
    EXPECT_EQ(ll::SqlitePrefsStore::Open(path_)->All(), (std::map<std::string, ll::PrefValue>{{"kept", int64_t{3}}}));
}

// A damaged file is moved aside only by a start that holds the store's lock, and its write-ahead
// log goes with it, as it was: a start that cannot get the lock (another one is deciding) leaves
// both alone.
TEST_F(SqlitePrefsStoreTest, ADamagedFileIsMovedAsideOnlyUnderTheLockWithItsLog) {
    Populate();
    // A write still in the log, as after a kill.
    InChild([&](int) {
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; INSERT INTO prefs VALUES ('late', 1, NULL);", nullptr, nullptr,
                     nullptr);
        ::_exit(0);
    });
    std::string damaged = FileText(path_);
    damaged.replace(2 * 4096 + 10, 200, std::string(200, '\x5a'));
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << damaged;
    const std::string log = FileText(path_ + "-wal");
    ASSERT_GT(log.size(), 0u);
    {
        const int fd = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        ll::ScopedLogCapture capture;
        auto store = ll::SqlitePrefsStore::Open(path_, 50);
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(capture.Count("another start holds the store"), 1u) << testing::PrintToString(capture.Lines());
        store.reset();
        ::close(fd);
        EXPECT_TRUE(AsideFiles().empty());
        EXPECT_EQ(FileText(path_), damaged);
        EXPECT_EQ(FileText(path_ + "-wal"), log);
    }
    auto store = ll::SqlitePrefsStore::Open(path_);
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->Get("late").has_value());
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(FileText(aside[0]), damaged);
    EXPECT_EQ(FileText(aside[0].string() + "-wal"), log);
}

// Another program holds the file: the store waits its time-out, then plays on in memory with what
// it could read, says so once and leaves the file alone.
TEST_F(SqlitePrefsStoreTest, ALockedStoreIsReadAndLeftAlone) {
    Populate();
    LockHolder holder(path_);
    ASSERT_TRUE(holder.locked());
    {
        ll::ScopedLogCapture log;
        auto store = ll::SqlitePrefsStore::Open(path_, 100);
        EXPECT_FALSE(store->persistent());
        // Exactly 400: the holder's own row is not committed and must not be seen.
        EXPECT_EQ(store->All().size(), static_cast<size_t>(kKeys));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("locked"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("cannot be saved"), std::string::npos) << log.Lines()[0];
        // Goes to memory only; ExpectPopulated below fails if key 0 holds anything but 0.
        store->Set("SCORE_KEY_MODE0", int64_t{-5});
    }
    // The lock has to go first, because ExpectPopulated demands a persistent store.
    holder.Release();
    EXPECT_TRUE(AsideFiles().empty());
    ExpectPopulated();
}

// The child's files cannot grow past a limit, as on a full disk. Whether the open or a later write
// hits the limit, the file keeps all it had and every write that reported no failure.
TEST_F(SqlitePrefsStoreTest, AFullDiskKeepsTheFileAndEveryConfirmedWrite) {
    Populate();
    // The first limit is smaller than one 4096-byte page. Even the largest leaves the log room for
    // at most 29 one-page commits (122880 / 4120), so 200 writes are sure to hit it.
    for (const rlim_t limit : {rlim_t{1024}, rlim_t{40 * 1024}, rlim_t{120 * 1024}}) {
        SCOPED_TRACE(limit);
        const std::string report = InChild([&](int out) {
            ::signal(SIGXFSZ, SIG_IGN);
            // Set in the child because a lowered hard limit cannot normally be raised again. With
            // the signal ignored, a write past the limit fails with an error and does not kill the
            // process; pipes are not limited, so the reports still get out.
            const rlimit r{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &r);
            ll::ScopedLogCapture log;
            auto store = ll::SqlitePrefsStore::Open(path_);
            Say(out, "read " + std::to_string(store->All().size()) + "\n");
            for (int i = 0; i < 200; ++i) {
                const int failedBefore = store->failedWrites();
                store->Set("new" + std::to_string(i), std::string(300, 'x'));
                // Both conditions are needed: a store that has fallen back to memory accepts a
                // value without its being in the file.
                if (store->persistent() && store->failedWrites() == failedBefore)
                    Say(out, "saved new" + std::to_string(i) + "\n");
            }
            Say(out, "log " + std::to_string(log.Lines().size()) + "\n");
            for (const auto& line : log.Lines()) Say(out, "line " + line + "\n");
        });
        std::istringstream lines(report);
        std::vector<std::string> saved;
        std::string word, rest;
        int read = -1, logged = -1;
        while (lines >> word) {
            // The rest of a line keeps the blank after the first word: stoi skips it, and a saved
            // key has it cut off.
            std::getline(lines, rest);
            if (word == "read") read = std::stoi(rest);
            if (word == "saved") saved.push_back(rest.substr(1));
            if (word == "log") logged = std::stoi(rest);
            if (word == "line") {
                EXPECT_NE(rest.find("cannot be saved"), std::string::npos) << rest;
            }
        }
        EXPECT_EQ(read, kKeys) << report;
        EXPECT_LT(saved.size(), 200u) << "the limit was never reached";
        EXPECT_EQ(logged, 1) << report;
        EXPECT_TRUE(AsideFiles().empty());
        ExpectPopulated();
        auto store = ll::SqlitePrefsStore::Open(path_);
        for (const auto& key : saved) EXPECT_TRUE(store->Get(key).has_value()) << key << " was confirmed";
        // The store has to be closed before Populate deletes its files; the fresh ones give the
        // next limit the same start.
        store.reset();
        Populate();
    }
}

// Instances started together on a store that does not exist yet: every write any of them saw
// succeed is in the file afterwards, every other one is once they have closed (a write that waited
// too long for the others was written in the background or at the close), and nothing was taken
// for damage.
TEST_F(SqlitePrefsStoreTest, InstancesStartedTogetherKeepEveryConfirmedWrite) {
    constexpr int kInstances = 16, kWrites = 8;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        int go[2], out[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(out), 0);
        std::vector<pid_t> children;
        for (int c = 0; c < kInstances; ++c) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(go[1]);
                ::close(out[0]);
                char c0;
                if (::read(go[0], &c0, 1) != 0) ::_exit(1);  // all start when the pipe closes
                auto store = ll::SqlitePrefsStore::Open(path_);
                store->Set("versionChecked", int64_t{1});
                for (int w = 0; w < kWrites; ++w) {
                    const int failedBefore = store->failedWrites();
                    const std::string key = "i" + std::to_string(c) + "_" + std::to_string(w);
                    store->Set(key, int64_t{w});
                    if (store->persistent() && store->failedWrites() == failedBefore) Say(out[1], key + "\n");
                }
                store.reset();
                ::_exit(0);
            }
            children.push_back(child);
        }
        ::close(go[0]);
        ::close(out[1]);
        ::close(go[1]);
        const std::string report = ReadAll(out[0]);
        ::close(out[0]);
        for (pid_t child : children) ::waitpid(child, nullptr, 0);

        std::istringstream lines(report);
        int confirmed = 0;
        auto store = ll::SqlitePrefsStore::Open(path_);
        for (std::string key; lines >> key; ++confirmed) EXPECT_TRUE(store->Get(key).has_value()) << key;
        EXPECT_GT(confirmed, 0);
        for (int c = 0; c < kInstances; ++c)
            for (int w = 0; w < kWrites; ++w) {
                const std::string key = "i" + std::to_string(c) + "_" + std::to_string(w);
                EXPECT_TRUE(store->Get(key).has_value()) << key;
            }
        EXPECT_EQ(store->All().size(), static_cast<size_t>(kInstances * kWrites + 1));
        EXPECT_TRUE(AsideFiles().empty());
    }
}

TEST_F(SqlitePrefsStoreTest, UnwritableFolderFallsBackToMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    // Without the write permission no file can be made in the folder.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    ll::ScopedLogCapture log;
    auto store = ll::SqlitePrefsStore::Open(path_);
    // Given back before anything is checked, so that TearDown can empty the folder even if a check
    // fails.
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_FALSE(store->persistent());
    store->Set("k", int64_t{1});
    EXPECT_EQ(std::get<int64_t>(*store->Get("k")), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A child process writes keys as fast as it can and reports each write after Set returns; it is
// killed at a random moment. Every reported write must be in the file afterwards.
TEST_F(SqlitePrefsStoreTest, NoReportedWriteIsLostWhenTheProcessIsKilled) {
    // A fixed seed repeats the number of reports awaited before the kill; how far the child is
    // ahead by then still varies.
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
                // Values run 1, 2, 3, 1 and so on; number 4 gets 4 % 3 + 1 = 2, which the parent
                // works out again from the index alone.
                store->Set("SCORE_KEY_MODE0_LEVEL" + std::to_string(i), int64_t{i % 3 + 1});
                if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        }
        ::close(pipeFds[1]);
        const int killAfter = std::uniform_int_distribution<int>(20, 200)(rng);
        int last = -1;
        for (int got = 0; got < killAfter; ++got) {
            int i = 0;
            // A complete number must arrive each time; anything less means the child stopped by
            // itself.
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
        // Reports come in the order of the writes, so the last one vouches for all before it. A
        // later write may have reached the file unreported and is not checked.
        for (int i = 0; i <= last; ++i) {
            auto v = store->Get("SCORE_KEY_MODE0_LEVEL" + std::to_string(i));
            ASSERT_TRUE(v.has_value()) << "write " << i << " of " << last << " lost in round " << round;
            EXPECT_EQ(std::get<int64_t>(*v), i % 3 + 1);
        }
    }
}

}  // namespace
