// The privacy notice against what the program really leaves on disk: a run with a home folder of
// its own, a parent's word list in the store, and every file it wrote afterwards. A folder the
// notice does not name, a file in a named folder that it does not name, or a table of the store
// it does not name fails, so the notice cannot fall behind the game.
#include <sqlite3.h>

#include <fstream>
#include <set>

#include "ProgramRunner.h"
#include "mywords/store/SqliteWordListStore.h"

namespace {

namespace fs = std::filesystem;

std::string Notice() {
    const fs::path dir = fs::path(LL_TEST_ASSET_DIR) / "Text" / "Privacy";
    return ReadFile(dir / "page1.txt") + "\n" + ReadFile(dir / "page2.txt");
}

std::vector<std::string> TablesOf(const fs::path& database) {
    std::vector<std::string> tables;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return tables;
}

// What the notice must say about what a run left under `home`; empty when it says it all.
std::vector<std::string> Untold(const fs::path& home, const std::string& notice) {
    const auto named = [&](const std::string& text) { return notice.find(text) != std::string::npos; };
    std::vector<std::string> untold;
    std::set<std::string> folders;
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), home);
        // The nearest folder the notice names, as "~/..." (the file's own or one above it).
        fs::path folder = relative.parent_path();
        while (!folder.empty() && !named("~/" + folder.string())) folder = folder.parent_path();
        if (folder.empty()) {
            untold.push_back("the folder of ~/" + relative.string());
            continue;
        }
        // Straight in a named folder, a file is named too, or begins with a name the notice gives
        // (prefs.sqlite-wal, prefs.sqlite.lock beside prefs.sqlite); in a cache the folder is enough.
        if (folder == relative.parent_path() && *relative.begin() != ".cache") {
            std::string name = relative.filename().string();
            while (!name.empty() && !named("\"" + name + "\"")) name.pop_back();
            if (name.size() < 4) untold.push_back("the file ~/" + relative.string());
        }
        if (relative.extension() == ".sqlite")
            for (const std::string& table : TablesOf(entry.path()))
                if (!named("\"" + table + "\"")) untold.push_back("the table " + table + " of ~/" + relative.string());
    }
    return untold;
}

class PrivacyNoticeTest : public ProgramTest {
protected:
    // The program with `home` for its home and no XDG folders set, so its defaults apply.
    RunResult RunAtHome(const std::string& args) {
        return RunProgram(args, "export HOME=" + (dir_ / "home").string() +
                                    "; unset XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_CONFIG_HOME");
    }
};

TEST_F(PrivacyNoticeTest, NamesEveryFolderFileAndTableTheGameKeeps) {
    const fs::path home = dir_ / "home";
    fs::create_directories(home);
    ASSERT_EQ(RunAtHome("--headless --frames 2").exitCode, 0);
    const fs::path store = home / ".local/share/letterlanes/prefs.sqlite";
    ASSERT_TRUE(fs::exists(store)) << "the store is not where the notice says";
    letterlanes::mywords::SqliteWordListStore::Open(store.string())->Save(0, {{"cat", 0}, {"sun", 2}});
    // The next start makes the list's voices and cards in the cache.
    const RunResult r = RunAtHome("--headless --seconds 2");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(fs::exists(home / ".cache/letterlanes/mywords")) << "no cache was made: nothing to check it by";

    const std::string notice = Notice();
    for (const std::string& what : Untold(home, notice)) ADD_FAILURE() << "the privacy notice does not name " << what;
}

// The check itself: a table, a file and a folder the notice does not name are each found.
TEST_F(PrivacyNoticeTest, TheCheckFindsWhatTheNoticeLeavesOut) {
    const fs::path home = dir_ / "home";
    const fs::path share = home / ".local/share/letterlanes";
    fs::create_directories(share);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((share / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE prefs (k); CREATE TABLE word_lists (k); CREATE TABLE scores (k);", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    std::ofstream(share / "prefs.sqlite-wal") << "x";
    std::ofstream(share / "players.json") << "{}";
    fs::create_directories(home / ".config/letterlanes");
    std::ofstream(home / ".config/letterlanes/settings.ini") << "x";

    const std::vector<std::string> untold = Untold(home, Notice());
    const std::vector<std::string> expected = {"the file ~/.local/share/letterlanes/players.json",
                                               "the table scores of ~/.local/share/letterlanes/prefs.sqlite",
                                               "the folder of ~/.config/letterlanes/settings.ini"};
    EXPECT_EQ(std::set(untold.begin(), untold.end()), std::set(expected.begin(), expected.end()));
}

}  // namespace
