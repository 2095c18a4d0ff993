#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "mywords/store/SqliteWordListStore.h"
#include "tests/engine/prefs/StoreFileTest.h"

namespace letterlanes::mywords {
namespace {

namespace fs = std::filesystem;

class WordListStoreTest : public ll::sqlite::StoreFileTest {};

const WordList kAnimals{{"cat", 0}, {"dog", 1}, {"ice cream", 2}};

TEST_F(WordListStoreTest, SavedListsAreReadBackByTheNextStart) {
    {
        // The enclosing block destroys this store before the file is opened again.
        auto store = SqliteWordListStore::Open(path);
        ASSERT_TRUE(store->persistent());
        EXPECT_FALSE(store->AnyFilled());
        EXPECT_TRUE(store->Save(0, kAnimals));
        EXPECT_TRUE(store->Save(8, {{"sun", 2}}));
        EXPECT_TRUE(store->Save(8, {{"moon", 1}, {"star", 0}}));  // replaces the list whole
        EXPECT_TRUE(store->Save(3, {{"zz", 0}}));
        EXPECT_TRUE(store->Save(3, {}));  // cleared
    }
    auto again = SqliteWordListStore::Open(path);
    EXPECT_EQ(again->List(0), kAnimals);
    EXPECT_EQ(again->List(8), (WordList{{"moon", 1}, {"star", 0}}));
    EXPECT_FALSE(again->IsFilled(3));
    EXPECT_TRUE(again->AnyFilled());
    // List numbers run from 0 to 8; those on either side read as empty instead of failing.
    EXPECT_TRUE(again->List(9).empty());
    EXPECT_TRUE(again->List(-1).empty());
}

TEST_F(WordListStoreTest, ARefusedListLeavesTheStoredOneAlone) {
    auto store = SqliteWordListStore::Open(path);
    ASSERT_TRUE(store->Save(2, kAnimals));
    ll::ScopedLogCapture log;
    EXPECT_FALSE(store->Save(2, {{"cat", 0}, {"cat", 1}}));
    EXPECT_FALSE(store->Save(2, {{"caf\xc3\xa9", 0}}));
    EXPECT_FALSE(store->Save(9, kAnimals));
    EXPECT_EQ(log.Count("not saved"), 2u);
    // Looks first at the store's own copy and then, through a second store, at the file: a refused
    // save must change neither.
    EXPECT_EQ(store->List(2), kAnimals);
    EXPECT_EQ(SqliteWordListStore::Open(path)->List(2), kAnimals);
}

TEST_F(WordListStoreTest, DamagedRowsAreSkippedWithALineEach) {
    SqliteWordListStore::Open(path)->Save(0, kAnimals);
    Raw("INSERT INTO word_lists VALUES (0, 5, 'Bad Word', 0);"               // not as stored
        "INSERT INTO word_lists VALUES (0, 6, 'dog', 0);"                    // twice in list 0
        "INSERT INTO word_lists VALUES (1, 0, 'fox', 7);"                    // no such mode
        "INSERT INTO word_lists VALUES (1, 1, NULL, 0);"                     // no word
        "INSERT INTO word_lists VALUES (1, 2, 'owl', 'x');"                  // mode not a number
        "INSERT INTO word_lists VALUES (12, 0, 'emu', 0);"                   // no such list
        "INSERT INTO word_lists VALUES (1, 40, 'yak', 0);"                   // no such position
        "INSERT INTO word_lists VALUES (9223372036854775807, 0, 'gnu', 0);"  // the largest list number
        "INSERT INTO word_lists VALUES (1, 3, 'bee', 1);");                  // fine
    ll::ScopedLogCapture log;
    auto store = SqliteWordListStore::Open(path);
    EXPECT_EQ(log.Count("skipped a damaged row"), 8u);
    EXPECT_EQ(log.Count("(list 9223372036854775808, position 0): there is no list 9223372036854775808"), 1u);
    EXPECT_EQ(store->List(0), kAnimals);
    EXPECT_EQ(store->List(1), (WordList{{"bee", 1}}));
}

TEST_F(WordListStoreTest, AFileThatCannotBeUsedKeepsTheListsInMemory) {
    // SQLite cannot open a folder as a database, and since no permission bits are involved this
    // holds for root too.
    fs::create_directories(path);  // a folder where the file should be
    ll::ScopedLogCapture log;
    auto store = SqliteWordListStore::Open(path);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(log.Count("kept in memory only"), 1u);
    EXPECT_FALSE(store->Save(0, kAnimals));  // not durable...
    EXPECT_EQ(store->List(0), kAnimals);     // ...but the session keeps it
}

// A save that fails, at its start (another connection holds the file's write lock) or halfway (a
// row is refused), leaves the store usable: the next save is stored, and what failed is kept for
// the session.
TEST_F(WordListStoreTest, AFailedSaveLeavesTheStoreUsable) {
    auto store = SqliteWordListStore::Open(path, 50);
    ASSERT_TRUE(store->Save(0, kAnimals));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    ll::ScopedLogCapture log;
    EXPECT_FALSE(store->Save(1, {{"fox", 0}}));
    EXPECT_EQ(store->List(1), (WordList{{"fox", 0}}));
    EXPECT_EQ(log.Count("could not be saved"), 1u);
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->Save(2, {{"owl", 1}}));

    Raw("CREATE TRIGGER refuse BEFORE INSERT ON word_lists WHEN NEW.word = 'emu' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_FALSE(store->Save(3, {{"yak", 0}, {"emu", 0}}));
    Raw("DROP TRIGGER refuse;");
    EXPECT_TRUE(store->Save(1, {{"fox", 0}}));
    EXPECT_TRUE(store->Save(3, {{"yak", 0}, {"emu", 0}}));
    auto again = SqliteWordListStore::Open(path);
    EXPECT_EQ(again->List(0), kAnimals);
    EXPECT_EQ(again->List(1), (WordList{{"fox", 0}}));
    EXPECT_EQ(again->List(2), (WordList{{"owl", 1}}));
    EXPECT_EQ(again->List(3), (WordList{{"yak", 0}, {"emu", 0}}));
}

// A child process saves list 0 once, then rewrites list 1 over and over until it is killed: list 0
// is intact afterwards, and list 1 is one whole version, never a mix of two.
TEST_F(WordListStoreTest, AKillDuringAnEditLosesNoSavedList) {
    // The two versions share no word and differ in length, three against five, so any mix shows:
    // "red", "green", "blue" followed by "four" and "five" equals neither.
    const WordList a{{"red", 0}, {"green", 1}, {"blue", 2}};
    const WordList b{{"one", 2}, {"two", 1}, {"three", 0}, {"four", 0}, {"five", 1}};
    // The child creates this file once list 0 is saved, and the parent waits for it, so the kill
    // falls among the later edits of list 1.
    const std::string ready = (dir / "ready").string();
    // The waits of 20, 35 and 50 milliseconds place the kill at different points of the writing.
    for (int round = 0; round < 3; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Opened after the fork, because an SQLite connection must not be carried into a child
            // process. The _exit below ends the child without running the parent's exit handlers
            // or flushing its buffers twice.
            auto store = SqliteWordListStore::Open(path);
            if (!store->Save(0, kAnimals)) ::_exit(1);
            ::close(::creat(ready.c_str(), 0644));
            for (long i = 0;; ++i) store->Save(1, i % 2 ? a : b);
        }
        while (!fs::exists(ready)) ::usleep(1000);
        ::usleep(20000 + 15000 * round);
        ::kill(child, SIGKILL);
        // Waiting makes sure the child is gone and its file locks are released before the store is
        // opened again.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Left in place, it would let the next round start its wait before the new child has saved
        // anything.
        fs::remove(ready);
        auto store = SqliteWordListStore::Open(path);
        EXPECT_EQ(store->List(0), kAnimals);
        EXPECT_TRUE(store->List(1) == a || store->List(1) == b) << "round " << round;
    }
}

}  // namespace
}  // namespace letterlanes::mywords
