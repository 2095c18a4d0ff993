// Runs the letterlanes program as a user would and reads what it leaves behind.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <fstream>

#include "ProgramRunner.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace {

TEST_F(ProgramTest, OneHeadlessSecondEndsOnTheTitle) {
    const RunResult r = RunProgram("--headless --seconds 1 --state-out " + Path("s.json") + " --prefs " +
                                   Path("p.sqlite"));
    // An assertion, not an expectation: State would throw on a missing s.json if the run had
    // failed.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto s = State();
    EXPECT_EQ(s["scene"], "Title");
    EXPECT_EQ(s["currentScene"], "Title");
    EXPECT_EQ(s["lastScene"], "None");
    EXPECT_EQ(s["prefs"]["versionChecked"], 1);
    // One second gives 60 frames, so the headless clock steps by a sixtieth when no --fps is
    // given.
    EXPECT_EQ(s["frames"], 60);
}

TEST_F(ProgramTest, PreferencesPersistBetweenRuns) {
    const std::string prefs = " --prefs " + Path("p.sqlite");
    ASSERT_EQ(RunProgram("--headless --frames 2" + prefs).exitCode, 0);
    const RunResult r = RunProgram("--headless --frames 2 --state-out " + Path("s.json") + prefs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(State()["prefs"]["versionChecked"], 1);
    EXPECT_TRUE(std::filesystem::exists(Path("p.sqlite")));
}

// Each is refused at once, also the values that would make a run endless.
TEST_F(ProgramTest, BadArgumentsAndFilesAreRefusedWithAClearMessage) {
    const auto script = [&](const char* name, const char* text) {
        std::ofstream(Path(name)) << text;
        return Path(name);
    };
    const std::string badEvent = script("input.txt", "0.5 tap 0.5 0.5\n1.0 wiggle\n");
    const std::string nanTime = script("nan-time.txt", "nan tap 0.5 0.5\n");
    const std::string infTilt = script("inf-tilt.txt", "0.5 tilt 0.2\n1.0 tilt inf 0 0\n");
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    struct Case {
        std::string args;
        const char* mentions;
    };
    for (const Case& c :
         {Case{"--size 12by7", "--size"}, Case{"--mode 9", "--mode"}, Case{"--input " + badEvent, "input.txt:2"},
          Case{"--level 3", "--start-scene"}, Case{"--theme City", "--autoplay"}, Case{"--seconds nan", "--seconds"},
          Case{"--seconds 1e308", "--seconds"}, Case{"--seconds -inf", "--seconds"}, Case{"--fps nan", "--fps"},
          Case{"--dpi nan", "--dpi"}, Case{"--input " + nanTime, "nan-time.txt:1"},
          Case{"--input " + infTilt, "inf-tilt.txt:2"}, Case{"--sdk-config " + Path("fifo"), "not a regular file"},
          Case{"--start-scene Nowhere", "no scene named 'Nowhere'"},
          Case{"--start-scene LevelSelection --mode 5 --theme Moon", "unknown theme 'Moon'"},
          Case{"--autoplay --theme 10", "unknown theme '10'"}}) {
        // A few frames at most: a value let through ends the run quickly instead of never.
        const RunResult r = RunProgram("--headless --frames 5 --prefs " + Path("p.sqlite") + " " + c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
}

// Values that would make a run endless or block it, or that lie outside what the flag says, are
// refused at once with status 2. Each run is cut to a tenth of a second, so that a value let through
// ends the run instead of never; a FIFO let through blocks it until the runner's time-out.
TEST_F(ProgramTest, FlagsThatWouldHangOrLieOutsideTheirRangeAreRefused) {
    ASSERT_EQ(::mkfifo(Path("frames.tsv").c_str(), 0600), 0);  // the index of --frames-out's folder
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    const std::string fifo = Path("fifo");
    struct Case {
        std::string args;
        const char* mentions;
    };
    for (const Case& c :
         {Case{"--frames 99999999999999999999", "--frames"}, Case{"--frames -1", "--frames"},
          Case{"--frames 1e3", "--frames"}, Case{"--seed -1", "--seed"}, Case{"--seed 18446744073709551616", "--seed"},
          Case{"--seed ''", "--seed"}, Case{"--seed 12x", "--seed"}, Case{"--dpi 1e-30", "--dpi"},
          Case{"--dpi 0", "--dpi"}, Case{"--dpi 10001", "--dpi"}, Case{"--prefs " + fifo, "--prefs"},
          Case{"--prefs " + dir_.string(), "--prefs"}, Case{"--state-out " + fifo, "--state-out"},
          Case{"--log " + fifo, "--log"}, Case{"--wav " + fifo, "--wav"},
          Case{"--record-input " + fifo, "--record-input"},
          Case{"--frames-out " + dir_.string(), "frames.tsv is not a regular file"}}) {
        const std::string prefs = c.args.starts_with("--prefs") ? "" : " --prefs " + Path("p.sqlite");
        const RunResult r = RunProgram("--headless --seconds 0.1" + prefs + " " + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
    // The ends of the ranges still run.
    for (const char* args : {"--frames 3", "--seed 18446744073709551615", "--seed 0", "--dpi 1", "--dpi 10000"}) {
        const RunResult r = RunProgram("--headless --seconds 0.1 --prefs " + Path("p.sqlite") + " " + args +
                                       " --state-out " + Path("s.json"));
        EXPECT_EQ(r.exitCode, 0) << args << "\n" << r.output;
    }
    EXPECT_EQ(State()["frames"], 6);  // --seconds 0.1 at 60 a second: the earlier limit ends the run
}

// A preference whose key or text is not valid UTF-8 (one damaged byte) is written escaped; the
// state file is written whole or not at all.
TEST_F(ProgramTest, TheStateFileShowsDamagedTextEscapedAndIsNeverLeftPartial) {
    const std::string prefs = Path("p.sqlite");
    {
        auto store = ll::SqlitePrefsStore::Open(prefs);
        store->Set("SC\xFFKEY", int64_t{3});
        store->Set("note", std::string("ca\xC3"
                                       "f\xC3\xA9"));
    }
    const RunResult r = RunProgram("--headless --frames 2 --prefs " + prefs + " --state-out " + Path("s.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto s = State();
    EXPECT_EQ(s["prefs"]["SC\\xFFKEY"], 3);
    EXPECT_EQ(s["prefs"]["note"], "ca\\xC3f\xc3\xa9");  // the valid é stays as it is

    // A state file that cannot be written whole (files cannot grow past 1 KB) leaves the old one.
    std::ofstream(Path("old.json")) << "{\"old\": true}\n";
    const RunResult cut = RunProgram("--headless --frames 2 --prefs " + prefs + " --state-out " + Path("old.json"),
                                     "trap '' XFSZ; ulimit -f 1");
    EXPECT_EQ(cut.exitCode, 1) << cut.output;
    EXPECT_NE(cut.output.find("cannot write the state"), std::string::npos) << cut.output;
    std::ifstream in(Path("old.json"));
    EXPECT_EQ(nlohmann::json::parse(in), nlohmann::json({{"old", true}}));
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << entry.path();
}

// A store another program holds for the whole run: the start waits for it once (the preference
// store's time-out), not once more for the word lists in the same file, and the run plays on.
TEST_F(ProgramTest, AStoreHeldByAnotherProgramIsWaitedForOnceAtTheStart) {
    const std::string prefs = Path("p.sqlite");
    ASSERT_EQ(RunProgram("--headless --frames 2 --prefs " + prefs).exitCode, 0);
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(prefs.c_str(), &db);
        char c = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM prefs;", nullptr, nullptr,
                              nullptr) == SQLITE_OK
                     ? 'y'
                     : 'n';
        if (::write(ready[1], &c, 1) != 1 || ::read(release[0], &c, 1) < 0) ::_exit(1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = RunProgram("--headless --frames 2 --prefs " + prefs + " --state-out " + Path("s.json"));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (::write(release[1], "x", 1) != 1) ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("cannot be saved"), std::string::npos) << r.output;
    EXPECT_EQ(State()["prefs"]["versionChecked"], 1);  // read from the file, as it lies on disk
    // One wait of five seconds; two would be ten.
    EXPECT_LT(took, 8.0) << r.output;
}

// What could not be written is said, and the run fails; what it could not write to the log file
// reaches standard error instead.
TEST_F(ProgramTest, OutputThatCannotBeWrittenWholeFailsTheRun) {
    std::ofstream(Path("p.sqlite")) << "not a database";  // the store warns that it moved this aside
    // The folder "missing" is never created, so the log cannot even be opened; the store's warning
    // must then show up in the captured output.
    const RunResult noLog = RunProgram("--headless --frames 2 --log " + Path("missing/log.txt") + " --prefs " +
                                       Path("p.sqlite"));
    EXPECT_NE(noLog.exitCode, 0);
    EXPECT_NE(noLog.output.find("cannot write the log"), std::string::npos) << noLog.output;
    EXPECT_NE(noLog.output.find("moved to"), std::string::npos) << noLog.output;

    // /dev/full opens normally but fails each write for lack of space, so this failure appears
    // only once log text is written out. The prefix creates the broken database just before the
    // program starts.
    const RunResult fullLog = RunProgram("--headless --frames 2 --log /dev/full --prefs " + Path("q.sqlite"),
                                         "printf 'not a database' > " + Path("q.sqlite"));
    EXPECT_NE(fullLog.exitCode, 0);
    EXPECT_NE(fullLog.output.find("moved to"), std::string::npos) << fullLog.output;
    EXPECT_NE(fullLog.output.find("could not be written whole"), std::string::npos) << fullLog.output;

    // Three seconds of sound (about 530 KB) where files cannot grow past 200 KB, as on a full disk.
    const RunResult shortWav = RunProgram(
        "--headless --seconds 3 --wav " + Path("mix.wav") + " --prefs " + Path("p.sqlite"),
        "trap '' XFSZ; ulimit -f 200");
    // An ignored signal stays ignored across exec, so passing the limit makes the write fail with
    // an error the program can report; otherwise XFSZ would kill it. Bash counts this limit in
    // units of 1024 bytes.
    EXPECT_NE(shortWav.exitCode, 0);
    EXPECT_NE(shortWav.output.find("could not be written whole"), std::string::npos) << shortWav.output;
    // The same command without the limit succeeds, which ties the failure above to the file size
    // and not to the arguments.
    const RunResult wav = RunProgram("--headless --seconds 3 --wav " + Path("mix.wav") + " --prefs " + Path("p.sqlite"));
    EXPECT_EQ(wav.exitCode, 0) << wav.output;
}

TEST_F(ProgramTest, StartSceneSetsTheManagersChoice) {
    const RunResult r = RunProgram(
        "--headless --frames 3 --start-scene LevelSelection --mode 5 --level 4 --theme Sports"
        " --state-out " +
        Path("s.json") + " --prefs " + Path("p.sqlite"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto s = State();
    EXPECT_EQ(s["currentScene"], "LevelSelection");
    EXPECT_EQ(s["currentGameMode"], 5);
    // The option counts levels from 1 and the manager from 0, so --level 4 is stored as 3; the
    // mode is passed through unchanged.
    EXPECT_EQ(s["currentLevel"], 3);
    EXPECT_EQ(s["currentTheme"], "Sports");
}

// Works in two runs: the first reports where the start button lies, the second taps its centre.
// Both need the same --size, or the rectangle would not fit the second screen.
TEST_F(ProgramTest, TheScreenSectionGivesRectanglesThatScriptedTapsHit) {
    const std::string common = " --headless --size 1280x800 --prefs " + Path("p.sqlite") + " --state-out " +
                               Path("s.json");
    ASSERT_EQ(RunProgram("--seconds 1" + common).exitCode, 0);
    const auto first = State();
    ASSERT_EQ(first["screen"]["controller"], "TitleViewController");
    const auto rect = first["screen"]["buttons"]["startButton"]["rect"];
    // Rectangles are pixels from the top-left corner; script positions are fractions from the bottom-left.
    const double x = (rect[0].get<double>() + rect[2].get<double>() / 2) / 1280;
    // The rectangle is x, y, width, height. With 540, 600, 200, 80 the centre is pixel 640, 640,
    // giving x = 640 / 1280 = 0.5 and y = 1 - 640 / 800 = 0.2.
    const double y = 1 - (rect[1].get<double>() + rect[3].get<double>() / 2) / 800;
    {
        // The enclosing block closes the stream, so the script is complete before the run reads
        // it.
        std::ofstream script(Path("input.txt"));
        script << "1.0 tap " << x << " " << y << "\n";
    }
    // The tap comes at 1.0 s, which leaves 0.2 s for it to take effect before the state is
    // written.
    const RunResult r = RunProgram("--seconds 1.2 --input " + Path("input.txt") + common);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto s = State();
    EXPECT_EQ(s["currentScene"], "Garage");
    EXPECT_EQ(s["lastScene"], "Title");
    EXPECT_EQ(s["screen"]["gate"]["open"], false);
    EXPECT_EQ(s["screen"]["gate"]["keys"].size(), 10u);
}

TEST_F(ProgramTest, QuittingFromTheTitlesConfirmationEndsWithStatusZeroAndWritesTheState) {
    const std::string common = " --headless --size 1280x800 --prefs " + Path("p.sqlite") + " --state-out " +
                               Path("s.json");
    ASSERT_EQ(RunProgram("--frames 2" + common).exitCode, 0);
    // No key is pressed in this first run, so the button's rectangle is reported even while the
    // confirmation is closed.
    const auto rect = State()["screen"]["buttons"]["_ConfirmBack"]["rect"];
    const double x = (rect[0].get<double>() + rect[2].get<double>() / 2) / 1280;
    const double y = 1 - (rect[1].get<double>() + rect[3].get<double>() / 2) / 800;
    {
        std::ofstream script(Path("input.txt"));
        // Escape opens the confirmation and is released before the tap, which lands on the
        // confirming button 0.4 s later.
        script << "1.0 key down escape\n1.1 key up escape\n1.5 tap " << x << " " << y << "\n";
    }
    const RunResult r = RunProgram("--seconds 10 --input " + Path("input.txt") + common);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto s = State();
    // The run was given 10 s, so a time below 2 shows that the tap at 1.5 s ended it, not the time
    // limit.
    EXPECT_LT(s["time"].get<double>(), 2.0);
    EXPECT_EQ(s["screen"]["quitConfirmation"], true);
}

}  // namespace
