// The program end to end: a parent types a list of five words on the editor's keys (taps at the
// rectangles its --state-out gives), saves it, and the autoplay bot plays it from the title to the
// level-complete screen; the grade lands under the list's key. A process killed while lists are
// being edited and saved loses no saved list.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ProgramRunner.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

class MyWordsProgramTest : public ProgramTest {
protected:
    std::string Base() const { return "--headless --prefs " + Path("prefs.sqlite") + " --state-out " + Path("s.json"); }
    // The editor's buttons, read from a short run.
    nlohmann::json Buttons() {
        const RunResult r = RunProgram(Base() + " --start-scene MyWords --seconds 0.3");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return State()["screen"]["buttons"];
    }
    // "TIME tap X Y" at the centre of a button's top-left rectangle.
    static std::string Tap(const nlohmann::json& buttons, const std::string& name, double time) {
        const auto r = buttons.at(name).at("rect");
        std::ostringstream line;
        line << time << " tap " << (r[0].get<double>() + r[2].get<double>() / 2) / kWidth << ' '
             << 1 - (r[1].get<double>() + r[3].get<double>() / 2) / kHeight << '\n';
        return line.str();
    }
    // Taps that type `words` into the slots from the first one on, then save; returns the end time.
    static double TypeList(const nlohmann::json& b, const std::vector<std::string>& words, double t, std::string& out) {
        for (size_t i = 0; i < words.size(); ++i) {
            out += Tap(b, "slotButton[" + std::to_string(i) + "]", t += 0.1);
            for (char c : words[i]) out += Tap(b, std::string("key_") + c, t += 0.1);
        }
        out += Tap(b, "saveButton", t += 0.1);
        return t;
    }
    void Write(const char* name, const std::string& text) { std::ofstream(Path(name)) << text; }
    std::vector<std::string> StoredList(int list) {
        std::vector<std::string> out;
        const nlohmann::json state = State();
        for (const auto& w : state["screen"]["myWords"]["lists"][list]) out.push_back(w["text"]);
        return out;
    }
};

const std::vector<std::string> kList{"cat", "dog", "sun", "fish", "bus"};

TEST_F(MyWordsProgramTest, AListTypedInTheEditorIsPlayedToLevelComplete) {
    const nlohmann::json buttons = Buttons();
    std::string script;
    TypeList(buttons, kList, 1.0, script);
    Write("type.txt", script);
    RunResult r = RunProgram(Base() + " --start-scene MyWords --input " + Path("type.txt") + " --seconds 5");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(StoredList(0), kList);
    EXPECT_EQ(State()["screen"]["myWords"]["message"], "List 1 saved: 5 words");

    // A new process: title, garage, the themed mode, the My words button, list 1, level complete.
    r = RunProgram(Base() + " --autoplay --mode 5 --theme MyWords --seconds 120 --log " + Path("log.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json state = State();
    ASSERT_TRUE(state["prefs"].contains("SCORE_KEY_THEME8_LEVEL0")) << state["prefs"].dump();
    const int grade = state["prefs"]["SCORE_KEY_THEME8_LEVEL0"];
    EXPECT_GE(grade, 1);
    EXPECT_LE(grade, 3);
    std::ifstream in(Path("log.txt"));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("asset name: my words list 1"), std::string::npos);
    EXPECT_NE(log.find("LoadInterstitialAdAtFinishStage"), std::string::npos) << "never reached level complete";
}

// The editor saves list 2 over and over (a letter typed, saved, deleted, saved) until the process
// is killed; list 1, saved before, is whole, and list 2 is one of its two saved versions.
TEST_F(MyWordsProgramTest, AKillDuringAnEditLosesNoSavedList) {
    const nlohmann::json b = Buttons();
    std::string script;
    double t = TypeList(b, kList, 1.0, script);
    script += Tap(b, "listButton[1]", t += 0.1);
    t = TypeList(b, {"ox"}, t, script);
    for (int i = 0; i < 3000; ++i) {
        script += Tap(b, "key_x", t += 0.1);
        script += Tap(b, "saveButton", t += 0.1);
        script += Tap(b, "key_delete", t += 0.1);
        script += Tap(b, "saveButton", t += 0.1);
    }
    Write("edit.txt", script);
    // Killed a second and a half in: some hundred saves have run, and more would follow.
    const std::string command = "timeout -s KILL 1.5 " + std::string(LETTERLANES_BINARY) + " " + Base() +
                                " --start-scene MyWords --input " + Path("edit.txt") + " --seconds " +
                                std::to_string(t + 1) + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 137) << "the run was not killed mid-edit: " << status;
    const RunResult after = RunProgram(Base() + " --start-scene MyWords --seconds 0.2");
    ASSERT_EQ(after.exitCode, 0) << after.output;
    EXPECT_EQ(StoredList(0), kList);
    const std::vector<std::string> two = StoredList(1);
    EXPECT_TRUE(two == std::vector<std::string>{"ox"} || two == std::vector<std::string>{"oxx"}) << two.size();
}

}  // namespace
