/*
 * Runs the children's store on a SQLite file and checks both what the calls return and which rows
 * the file holds. ChildPrefsStore joins the shared preferences with a ChildStore: the current
 * child decides whose grades and bus a key reads or writes, while a key such as rated is common to
 * all. The child in slot 0 has their progress under the plain keys of the prefs table, the others
 * in child_progress, so the tests count rows in both. Braced blocks close the stores before the
 * file is opened again or changed by raw SQL.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "children/ChildPrefs.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/engine/prefs/StoreFileTest.h"

namespace letterlanes::children {
namespace {

namespace fs = std::filesystem;
using ll::PrefValue;

class ChildStoreTest : public ll::sqlite::StoreFileTest {
protected:
    // The game's start: the preference store first, then the children in the same file.
    std::unique_ptr<ChildPrefsStore> Start() {
        return std::make_unique<ChildPrefsStore>(ll::SqlitePrefsStore::Open(path), ChildStore::Open(path));
    }
    // Gives -1 for a missing key, which no test stores, so it can't be mistaken for a value. A
    // value of another type would make std::get throw.
    static int64_t Int(const ll::PrefsStore& store, const char* key) {
        const auto v = store.Get(key);
        return v ? std::get<int64_t>(*v) : -1;
    }
};

TEST_F(ChildStoreTest, TwoChildrenKeepTheirOwnGradesAndBusAcrossARestart) {
    {
        // A store from before there were children: its progress becomes the first child's.
        auto before = ll::SqlitePrefsStore::Open(path);
        before->Set("SCORE_KEY_MODE0_LEVEL0", int64_t{2});
        before->Set("CAR_SKIN_KEY", int64_t{3});
    }
    {
        auto prefs = Start();
        EXPECT_EQ(prefs->current(), nullptr);  // nobody named yet: the one player so far
        EXPECT_EQ(Int(*prefs, "SCORE_KEY_MODE0_LEVEL0"), 2);
        // The first child added gets slot 0 and with it the progress already under the plain keys,
        // so the bus reads 3 below.
        ASSERT_EQ(prefs->SelectOrAdd("Ann").slot, 0);
        EXPECT_EQ(Int(*prefs, "CAR_SKIN_KEY"), 3);
        ASSERT_EQ(prefs->SelectOrAdd("Ben").slot, 1);
        // Adding Ben also made him current, so Ann's values are out of sight rather than used as
        // defaults.
        EXPECT_EQ(Int(*prefs, "SCORE_KEY_MODE0_LEVEL0"), -1);
        EXPECT_EQ(Int(*prefs, "CAR_SKIN_KEY"), -1);
        prefs->Set("SCORE_KEY_THEME8_LEVEL2", int64_t{1});
        prefs->Set("CAR_SKIN_KEY", int64_t{5});
        prefs->Set("rated", int64_t{1});  // the family's, not Ben's
        // All() must show the same view as Get: the shared keys with the current child's progress,
        // so the bus is Ben's 5, not the 3 stored under the plain key.
        const auto all = prefs->All();
        EXPECT_EQ(all.count("SCORE_KEY_MODE0_LEVEL0"), 0u);
        EXPECT_EQ(all.at("CAR_SKIN_KEY"), PrefValue{int64_t{5}});
        EXPECT_EQ(all.at("rated"), PrefValue{int64_t{1}});
    }
    auto prefs = Start();  // a kill here would lose nothing: every change was committed
    ASSERT_NE(prefs->current(), nullptr);
    // The current child is kept in the file too: Ben was selected last before the stores closed.
    EXPECT_EQ(prefs->current()->name, "Ben");
    EXPECT_EQ(Int(*prefs, "SCORE_KEY_THEME8_LEVEL2"), 1);
    EXPECT_EQ(Int(*prefs, "CAR_SKIN_KEY"), 5);
    ASSERT_TRUE(prefs->Select(0));
    EXPECT_EQ(Int(*prefs, "SCORE_KEY_MODE0_LEVEL0"), 2);
    EXPECT_EQ(Int(*prefs, "SCORE_KEY_THEME8_LEVEL2"), -1);
    EXPECT_EQ(Int(*prefs, "CAR_SKIN_KEY"), 3);
    EXPECT_EQ(Int(*prefs, "rated"), 1);
    // The first child's progress is under the plain keys, the other's nowhere in the prefs table.
    EXPECT_EQ(Count("SELECT int_value FROM prefs WHERE key = 'CAR_SKIN_KEY'"), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM prefs WHERE key = 'SCORE_KEY_THEME8_LEVEL2'"), 0);
    // Ben's two rows are his grade and his bus; rated went to the shared store although he was
    // current when it was set.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM child_progress WHERE child = 1"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM child_progress WHERE child = 0"), 0);
    const auto* store = dynamic_cast<ll::SqlitePrefsStore*>(&prefs->shared());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Setting("journal_mode"), "wal");
}

TEST_F(ChildStoreTest, RemovingAChildTakesAllTheirRowsAndNothingElse) {
    {
        auto prefs = Start();
        prefs->SelectOrAdd("Ann");
        prefs->Set("SCORE_KEY_MODE1_LEVEL4", int64_t{3});
        prefs->Set("rated", int64_t{1});
        prefs->SelectOrAdd("Ben");
        prefs->Set("SCORE_KEY_MODE2_LEVEL0", int64_t{2});
        prefs->Set("CAR_SKIN_KEY", int64_t{4});
        prefs->SelectOrAdd("Cleo");
        prefs->Set("SCORE_KEY_MODE0_LEVEL0", int64_t{1});
        // Slot 1 is Ben's while Cleo in slot 2 is current, so this removal must not change who
        // plays.
        ASSERT_TRUE(prefs->Remove(1));
        EXPECT_EQ(prefs->current()->name, "Cleo");  // not the one removed
        ASSERT_TRUE(prefs->Select(0));
        // Here the removed child is the current one, and the choice falls to the only child left.
        ASSERT_TRUE(prefs->Remove(0));
        EXPECT_EQ(prefs->current()->name, "Cleo");
        EXPECT_FALSE(prefs->Remove(0));
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM children"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM child_progress WHERE child <> 2"), 0);
    // Ann's progress was under the plain keys, so her removal must clear them. GLOB takes the
    // underscores literally, where LIKE would let each match any character.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM prefs WHERE key GLOB 'SCORE_KEY_*' OR key = 'CAR_SKIN_KEY'"), 0);
    EXPECT_EQ(Count("SELECT int_value FROM prefs WHERE key = 'rated'"), 1);
    auto prefs = Start();
    EXPECT_EQ(Int(*prefs, "SCORE_KEY_MODE0_LEVEL0"), 1);
    // A child added into a freed slot starts afresh.
    ASSERT_EQ(prefs->SelectOrAdd("Dan").slot, 0);
    // Dan is current now, so a grade left over from Ann, who had slot 0 before, would show up
    // here.
    EXPECT_EQ(Int(*prefs, "SCORE_KEY_MODE1_LEVEL4"), -1);
    ASSERT_EQ(prefs->SelectOrAdd("Eve").slot, 1);
    EXPECT_EQ(Int(*prefs, "SCORE_KEY_MODE2_LEVEL0"), -1);
}

TEST_F(ChildStoreTest, RemovingTheFirstChildTakesTheirProgressOutOfThePrefsTableInTheSameTransaction) {
    // Opened and closed at once just to create the prefs table that the raw insert needs.
    ll::SqlitePrefsStore::Open(path).reset();
    Raw("INSERT INTO prefs (key, int_value) VALUES ('SCORE_KEY_THEME3_LEVEL1', 2), ('CAR_SKIN_KEY', 4), "
        "('rated', 1), ('SCORE_KEY', 9);");
    // Only ChildStore is open here, so the prefs rows must be deleted by its own Remove, with no
    // help from ChildPrefsStore.
    auto store = ChildStore::Open(path);
    ASSERT_EQ(store->Add("Ann", 0).slot, 0);
    ASSERT_TRUE(store->Remove(0));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM prefs WHERE key GLOB 'SCORE_KEY_*' OR key = 'CAR_SKIN_KEY'"), 0);
    // Two of the four rows go. SCORE_KEY stays because it lacks the underscore that the grade keys
    // have after it.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM prefs"), 2);  // rated, and a key that only looks like a grade
}

TEST_F(ChildStoreTest, RefusesANameTwiceASeventhChildAndABadPicture) {
    auto store = ChildStore::Open(path);
    // Six names fill slots 0 to 5, so the next Add fails for want of room.
    for (const char* name : {"Ann", "Ben", "Cleo", "Dan", "Eve", "Finn"}) EXPECT_TRUE(store->Add(name, 1).ok());
    EXPECT_FALSE(store->Add("Gus", 1).ok());
    // Frees a slot, so that the refusals below come from the name or the picture and not from a
    // full store.
    ASSERT_TRUE(store->Remove(3));
    EXPECT_FALSE(store->Add("ann", 1).ok());
    EXPECT_FALSE(store->Add("Gus", 13).ok());
    // A newline at the end is refused, not trimmed as the spaces around Annie are.
    EXPECT_FALSE(store->Add("Gus\n", 1).ok());
    EXPECT_FALSE(store->Rename(0, "BEN").ok());
    EXPECT_FALSE(store->Rename(3, "Gus").ok());  // no one there
    EXPECT_TRUE(store->Rename(0, " Annie ").ok());
    EXPECT_FALSE(store->SetPicture(0, -1));
    // 12 is the highest picture: 13 was refused above.
    EXPECT_TRUE(store->SetPicture(0, 12));
    EXPECT_EQ(store->Add("Gus", 2).slot, 3);
    // A second store on the same file, opened while the first is still in use, must read the same
    // children, so each change was already written.
    auto again = ChildStore::Open(path);
    EXPECT_EQ(again->Children(), store->Children());
    EXPECT_EQ(*again->InSlot(0), (Child{0, "Annie", 12}));
}

TEST_F(ChildStoreTest, DamagedRowsAreSkippedWithALineEach) {
    {
        auto store = ChildStore::Open(path);
        store->Add("Ann", 0);
        store->Add("Ben", 1);
        store->Set(1, "CAR_SKIN_KEY", int64_t{2});
    }
    // Written past the store's own checks. Ben is in slot 1, so ben in slot 3 is a duplicate
    // despite its case.
    Raw("INSERT INTO children VALUES (9, 'Kim', 0);"                       // no such slot
        "INSERT INTO children VALUES (2, 'A\tB', 0);"                      // a control character
        "INSERT INTO children VALUES (3, 'ben', 0);"                       // the name is taken
        "INSERT INTO children VALUES (4, 'Lou', 40);"                      // no such picture
        "INSERT INTO child_progress VALUES (5, 'CAR_SKIN_KEY', 1, NULL);"  // nobody in slot 5
        "INSERT INTO child_progress VALUES (1, 'rated', 1, NULL);"         // not progress
        "INSERT INTO child_progress VALUES (1, 'SCORE_KEY_MODE0_LEVEL0', NULL, NULL);"
        "INSERT INTO child_progress VALUES (1, 'SCORE_KEY_MODE0_LEVEL1', 3, NULL);");
    ll::ScopedLogCapture log;
    auto store = ChildStore::Open(path);
    EXPECT_EQ(log.Count("skipped a damaged child"), 4u);
    // The three are the row for the empty slot 5, the key that isn't progress, and the grade with
    // no value; the grade of 3 beside them is good and must load.
    EXPECT_EQ(log.Count("skipped a damaged progress row"), 3u);
    ASSERT_EQ(store->Children().size(), 2u);
    EXPECT_EQ(store->Progress(1),
              (std::map<std::string, PrefValue>{{"CAR_SKIN_KEY", int64_t{2}}, {"SCORE_KEY_MODE0_LEVEL1", int64_t{3}}}));
}

TEST_F(ChildStoreTest, AFileThatCannotBeUsedKeepsTheChildrenInMemory) {
    // SQLite can't open a folder as a database, so Open has to fall back to memory and still
    // return a store that works.
    fs::create_directories(path);  // a folder where the file should be
    ll::ScopedLogCapture log;
    auto store = ChildStore::Open(path);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(log.Count("kept in memory only"), 1u);
    EXPECT_EQ(store->Add("Ann", 0).slot, 0);
    EXPECT_EQ(store->Add("Ben", 0).slot, 1);
    store->Set(1, "CAR_SKIN_KEY", int64_t{6});
    EXPECT_EQ(store->Get(1, "CAR_SKIN_KEY"), PrefValue{int64_t{6}});
    // Nor is a learning record kept there, said once.
    EXPECT_EQ(LearningRecord::Open(path), nullptr);
    EXPECT_EQ(log.Count("are not recorded"), 1u);
}

}  // namespace
}  // namespace letterlanes::children
