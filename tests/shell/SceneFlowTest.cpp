#include <gtest/gtest.h>

#include "tests/shell/ShellFixture.h"

namespace letterlanes {
namespace {

using testing::Config;

class SceneFlowTest : public ::testing::Test {
protected:
    ll::Engine engine{Config()};
    GlobalManager& manager() { return GlobalManager::Main(); }
    GlobalController& controller() { return *manager().managerController(); }
    // Steps until the loaded scene changes; the game time of that frame, or -1 by `limit`.
    double StepUntilSceneChanges(double limit) {
        // Changes are detected by name, so a reload of the same scene is missed; MarkerId covers
        // that case. The limit is an absolute game time, not a duration from the call.
        const std::string before = engine.sceneName();
        while (engine.time() < limit) {
            engine.Step();
            if (engine.sceneName() != before) return engine.time();
        }
        return -1;
    }
    // A rebuilt scene gets a new marker object with another id, so an equal id means it was not
    // built again; 0 means the marker is absent.
    uint64_t MarkerId(const std::string& scene) {
        ll::GameObject* marker = engine.Find(scene + "Marker");
        return marker ? marker->id() : 0;
    }
};

TEST_F(SceneFlowTest, StartUpSceneLoadsTitleAndKeepsManagerAndSoundPlayer) {
    ASSERT_TRUE(engine.LoadSceneNow("Startup"));
    engine.Step();

    EXPECT_EQ(engine.sceneName(), "Title");
    EXPECT_EQ(manager().currentScene, Scene::Title);
    EXPECT_EQ(manager().lastScene, Scene::None);
    EXPECT_EQ(ll::Prefs::GetInt("versionChecked", 0), 1);
    ll::GameObject* soundPlayer = engine.Find("SoundPlayer");
    ASSERT_NE(soundPlayer, nullptr);
    EXPECT_TRUE(soundPlayer->isPersistent());
    EXPECT_NE(soundPlayer->GetComponent<ll::AudioSource>(), nullptr);
    // Unlike the sound player, this object belongs to the start-up scene alone and must be gone
    // with it.
    EXPECT_EQ(engine.Find("GameInitialization"), nullptr);

    // The controller's first frame switches its object off for one step; it must come back.
    engine.RunFrames(3);
    ll::GameObject* object = engine.Find("GlobalManager");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object, manager().managerObject());
    EXPECT_TRUE(object->isPersistent());
    EXPECT_NE(object->GetComponent<ll::AudioListener>(), nullptr);
    EXPECT_TRUE(object->GetComponent<ll::AudioSource>()->loop);
    EXPECT_EQ(object->transform().position(), ll::Vec3(0));

    const ll::ScreenState& screen = engine.screen();
    EXPECT_FALSE(screen.autorotateToPortrait);
    EXPECT_FALSE(screen.autorotateToPortraitUpsideDown);
    EXPECT_TRUE(screen.autorotateToLandscapeLeft);
    EXPECT_TRUE(screen.autorotateToLandscapeRight);
}

TEST_F(SceneFlowTest, MainIsOneInstancePerEngine) {
    GlobalManager* first = &GlobalManager::Main();
    EXPECT_EQ(first, &GlobalManager::Main());
    engine.RunFrames(2);
    // The frames give a second controller the chance to appear, which would handle each request
    // twice.
    EXPECT_EQ(engine.FindObjectsOfType<GlobalController>().size(), 1u);
}

TEST_F(SceneFlowTest, DelayedRequestRecordsAtOnceAndLoadsWhenDue) {
    ASSERT_TRUE(engine.LoadSceneNow("LevelSelection"));
    // Set by hand so that lastScene has a known value to take over; loading through the engine
    // directly skips the manager's bookkeeping.
    manager().currentScene = Scene::Gameplay;
    manager().LoadLevel(Scene::LevelComplete, 2);
    EXPECT_EQ(manager().currentScene, Scene::LevelComplete);
    EXPECT_EQ(manager().lastScene, Scene::Gameplay);
    EXPECT_EQ(controller().nextScene, Scene::LevelComplete);

    // No frame has run yet, so the clock starts at 0 and a delay of 2 is due at 2.0, well within
    // the limit of 3.
    EXPECT_NEAR(StepUntilSceneChanges(3.0), 2.0, 1e-4);
    EXPECT_EQ(engine.sceneName(), "LevelComplete");
    EXPECT_EQ(controller().nextScene, Scene::None);
}

TEST_F(SceneFlowTest, EachMemberLoadsItsScene) {
    struct Case {
        Scene scene;
        const char* file;  // "" loads nothing
    };
    // Several members may share a file, as the three garage ones do. None and values outside the
    // enum load nothing, yet are still recorded as the current scene.
    const Case cases[] = {
        {Scene::Title, "Title"},           {Scene::Garage, "Garage"},    {Scene::GarageNewCar, "Garage"},
        {Scene::GarageGameplay, "Garage"}, {Scene::Privacy, "Privacy"},  {Scene::None, ""},
        {static_cast<Scene>(11), ""},      {static_cast<Scene>(42), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scene));
        // Each case starts from a scene that none of them loads, so an unchanged name proves that
        // nothing was loaded.
        ASSERT_TRUE(engine.LoadSceneNow("ModeSelection"));
        manager().LoadLevel(c.scene);
        // Without a delay the target is not left pending, even before the next step.
        EXPECT_EQ(controller().nextScene, Scene::None);
        EXPECT_EQ(manager().currentScene, c.scene);
        engine.Step();
        EXPECT_EQ(engine.sceneName(), *c.file ? c.file : "ModeSelection");
    }
}

// Issues scene requests from inside frames at given times, as screens do.
class Requester : public ll::Component {
public:
    LL_COMPONENT(Requester)
    struct Request {
        double at;
        Scene scene;
        float delay;
        bool sent = false;
    };
    std::vector<Request> requests;
    // Runs in each frame, so the sent flag keeps a request from repeating. The small tolerance
    // accepts a frame whose accumulated time falls just short of the wanted one.
    void Update() override {
        for (Request& r : requests)
            if (!r.sent && ll::Time::timeAsDouble() >= r.at - 1e-6) {
                r.sent = true;
                GlobalManager::Main().LoadLevel(r.scene, r.delay);
            }
    }
};

TEST_F(SceneFlowTest, SecondDelayedRequestReplacesFirstAndLoadsAtFirstDueTime) {
    ASSERT_TRUE(engine.LoadSceneNow("Title"));
    manager().currentScene = Scene::Title;
    ll::GameObject* driver = engine.CreateObject("Driver");
    // The driver must outlive scene loads, or requests still to come would be lost with it.
    ll::DontDestroyOnLoad(driver);
    auto* requester = driver->AddComponent<Requester>();
    const double t0 = 0.25;
    // The first request is made at 0.25 and due at 0.75; the second is made at 0.75 and due at
    // 1.25. In the frame at 0.75 the second replaces the target before the first scheduled call
    // fires, so that call loads LevelSelection half a second early.
    requester->requests = {{t0, Scene::ModeSelection, 0.5f}, {t0 + 0.5, Scene::LevelSelection, 0.5f}};

    EXPECT_NEAR(StepUntilSceneChanges(t0 + 1.5), t0 + 0.5, 1e-4);
    EXPECT_EQ(engine.sceneName(), "LevelSelection");
    EXPECT_EQ(manager().currentScene, Scene::LevelSelection);
    // ModeSelection was never loaded, but it was requested, and that is what the manager records.
    EXPECT_EQ(manager().lastScene, Scene::ModeSelection);
    EXPECT_EQ(controller().nextScene, Scene::None);
    // The second scheduled call found nothing pending: the scene was not built again.
    const uint64_t marker = MarkerId("LevelSelection");
    EXPECT_NE(marker, 0u);
    // Runs past 1.25, when the second scheduled call is due.
    engine.RunFor(1.0);
    EXPECT_EQ(MarkerId("LevelSelection"), marker);
}

TEST_F(SceneFlowTest, InstructionAndNextLevelRules) {
    struct Case {
        GameMode mode;
        int level;
        bool instruction;
    };
    using enum GameMode;
    const Case cases[] = {{PreSchool, 0, true}, {First, 0, true},   {Second, 0, true},
                          {Third, 0, false},    {Fourth, 0, false}, {Christmas, 0, false},
                          {Themed, 0, false},   {First, 1, false},  {PreSchool, 3, false}};
    for (const Case& c : cases) {
        manager().currentGameMode = c.mode;
        manager().currentLevel = c.level;
        EXPECT_EQ(manager().WillShowInstruction(), c.instruction) << c.mode << "/" << c.level;
    }
    for (int number = -1; number <= 5; ++number) {
        const GameMode mode = *GameModeFromNumber(number);
        EXPECT_FALSE(GlobalManager::CanGoToNextLevel(mode, 8));
        EXPECT_TRUE(GlobalManager::CanGoToNextLevel(mode, 7));
        EXPECT_TRUE(GlobalManager::CanGoToNextLevel(mode, 0));
    }
}

// The fixture's gameplay scene carries an InGameScreenStateControl, which turns sleep off while
// the scene lives. The log counts make sure that each switch happens once per visit, not in every
// frame.
TEST_F(SceneFlowTest, LeavingTheGameplaySceneRestoresScreenSleep) {
    ll::ScopedLogCapture log;
    ASSERT_TRUE(engine.LoadSceneNow("Gameplay"));
    engine.Step();
    EXPECT_EQ(engine.screen().sleepTimeout, ll::SleepTimeout::NeverSleep);
    manager().LoadLevel(Scene::LevelComplete);
    engine.Step();
    EXPECT_EQ(engine.sceneName(), "LevelComplete");
    EXPECT_EQ(engine.screen().sleepTimeout, ll::SleepTimeout::SystemSetting);
    EXPECT_EQ(log.Count("DisableScreenSleep"), 1u);
    EXPECT_EQ(log.Count("EnableScreenSleep"), 1u);
}

TEST_F(SceneFlowTest, MarkerComponentKeepsItsObjectAcrossLoads) {
    ll::GameObject* kept = engine.CreateObject("Kept");
    // This is the game's component of that name, not the ll::DontDestroyOnLoad function used for
    // the driver above; attaching it is all a scene object needs to persist.
    kept->AddComponent<DontDestroyOnLoad>();
    engine.CreateObject("Dropped");
    manager().LoadLevel(Scene::Title);
    engine.Step();
    EXPECT_EQ(engine.Find("Kept"), kept);
    EXPECT_EQ(engine.Find("Dropped"), nullptr);
}

TEST(SceneNamesTest, MemberNamesRoundTrip) {
    for (Scene s : {Scene::None, Scene::Title, Scene::GarageNewCar, Scene::Privacy})
        EXPECT_EQ(SceneFromMemberName(SceneMemberName(s)), s);
    // An unknown name gives an empty optional, not Scene::None, which has a name of its own.
    EXPECT_EQ(SceneFromMemberName("Nowhere"), std::nullopt);
    EXPECT_EQ(ThemeName(GlobalManager::Theme::BodyParts), "BodyParts");
    EXPECT_EQ(ThemeFromName("Stationary"), GlobalManager::Theme::Stationary);
}

}  // namespace
}  // namespace letterlanes
