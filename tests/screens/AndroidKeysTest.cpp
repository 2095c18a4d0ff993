// The back and menu keys in every scene, and the title's quit confirmation.
#include <filesystem>

#include "ScreenFixture.h"
#include "screens/TitleViewController.h"
#include "shell/GlobalController.h"

namespace letterlanes::testing {
namespace {

class AndroidKeysTest : public ScreenTest {};

// The level-complete scene answers the back key with its own screen (to the level list), so it
// holds no AndroidButtonsManager of its own.
TEST_F(AndroidKeysTest, BackWalksTheSceneGraphBackwardsFromEveryScene) {
    struct Case {
        Scene from;
        GameMode mode;
        Scene to;
        double delay;
    };
    // Where back leads depends on the mode as well as the scene: LevelSelection goes to
    // ModeSelection in mode Third but to ThemeSelection in Themed, and Gameplay skips the level
    // list in PreSchool. A row whose from and to are equal, as for Privacy, means the key must do
    // nothing there.
    for (const Case& c :
         {Case{Scene::Parent, GameMode::First, Scene::Title, 0}, Case{Scene::Garage, GameMode::First, Scene::Title, 0},
          Case{Scene::ModeSelection, GameMode::First, Scene::Garage, 0},
          Case{Scene::LevelSelection, GameMode::Third, Scene::ModeSelection, 0},
          Case{Scene::LevelSelection, GameMode::Themed, Scene::ThemeSelection, 0.5},
          Case{Scene::Gameplay, GameMode::PreSchool, Scene::ModeSelection, 0},
          Case{Scene::Gameplay, GameMode::Second, Scene::LevelSelection, 0},
          Case{Scene::Privacy, GameMode::First, Scene::Privacy, 0}}) {
        SCOPED_TRACE(std::string(SceneMemberName(c.from)) + " in mode " + std::to_string(ModeNumber(c.mode)));
        Open(c.from, [&](GlobalManager& m) { m.currentGameMode = c.mode; });
        ASSERT_EQ(engine.sceneName(), std::string(*SceneFileName(c.from)));
        const int clicks = PlayedCount("Sfx/button_back");
        // The key goes down, one frame runs, and the release is fed with no further step, so the
        // checks below see the state right after the press.
        engine.input().FeedKey(ll::KeyCode::Escape, true);
        engine.Step();
        engine.input().FeedKey(ll::KeyCode::Escape, false);
        EXPECT_EQ(GlobalManager::Main().currentScene, c.to);
        // The count taken before the press makes this a difference: one more click when the scene
        // changes, none for Privacy.
        EXPECT_EQ(PlayedCount("Sfx/button_back"), clicks + (c.to == c.from ? 0 : 1));
        if (c.to == c.from) continue;
        EXPECT_EQ(GlobalManager::Main().lastScene, c.from);
        const GlobalController& loader = *GlobalManager::Main().managerController();
        // currentScene changes at the key press, while a delayed load waits as a pending
        // LoadNextScene call. Only the Themed row, with its 0.5 s, may have one here; a delay of 0
        // must leave nothing pending.
        EXPECT_EQ(engine.IsInvoking(loader, "LoadNextScene"), c.delay > 0);
        // The extra 0.1 s carries the run past the load: 0.6 s for the Themed row, 0.1 s for the
        // others that get this far.
        RunFor(c.delay + 0.1);
        const std::string file = std::string(*SceneFileName(c.to));
        // The loaded scene is compared only if its file is in the test assets; without it, the
        // currentScene check above is what the row proves.
        if (std::filesystem::exists(std::string(LL_TEST_ASSET_DIR) + "/Scenes/" + file + ".scene.json")) {
            EXPECT_EQ(engine.sceneName(), file);
        }
    }
}

TEST_F(AndroidKeysTest, MenuOpensTheParentAreaFromTheTitleAndReturnsFromItOnly) {
    Open(Scene::Title);
    PressKey(ll::KeyCode::Menu);
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::Parent);
    EXPECT_EQ(PlayedCount("Sfx/button_parents"), 1);
    // GlobalManager already names Parent after the key, but the engine's own scene name is checked
    // one frame later.
    engine.Step();
    ASSERT_EQ(engine.sceneName(), "Parent");
    PressKey(ll::KeyCode::Menu);
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::Title);
    // Garage stands for a scene where the menu key has no meaning: it must leave currentScene
    // alone.
    Open(Scene::Garage);
    PressKey(ll::KeyCode::Menu);
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::Garage);
}

TEST_F(AndroidKeysTest, BackOnTheTitleTogglesTheQuitConfirmationAndItsYesQuits) {
    Open(Scene::Title);
    auto* keys = Screen<AndroidButtonsManager>();
    ASSERT_NE(keys, nullptr);
    ll::GameObject* confirmation = keys->_ShowWhenBack.at(0);
    ll::GameObject* interface = keys->_HideWhenBack.at(0);
    RunFor(0.5);
    ASSERT_FALSE(confirmation->activeSelf());
    ASSERT_TRUE(interface->activeSelf());

    PressKey(ll::KeyCode::Escape);
    EXPECT_EQ(keys->_userState, AndroidButtonsManager::USERSTATE::RETURNCLICKED);
    EXPECT_TRUE(confirmation->activeSelf());
    EXPECT_FALSE(interface->activeSelf());
    // A tap on the panel's empty part reaches neither the title (no honk) nor the keys.
    TapAt({640, 560});
    EXPECT_EQ(PlayedCount("Sfx/horn"), 0);

    PressKey(ll::KeyCode::Escape);
    EXPECT_FALSE(confirmation->activeSelf());
    // The confirmation hides at once, but the interface follows after 0.5 s: still hidden at 0.4
    // s, shown after the further 0.1 s.
    RunFor(0.4);
    EXPECT_FALSE(interface->activeSelf()) << "the title's buttons come back half a second later";
    RunFor(0.1);
    EXPECT_TRUE(interface->activeSelf());

    // The confirmation is opened twice more, once for each button: the first closes it and must
    // not request a quit, the second must.
    PressKey(ll::KeyCode::Escape);
    Tap(keys->_ReturnFromBack);
    EXPECT_EQ(keys->_userState, AndroidButtonsManager::USERSTATE::NORMAL);
    EXPECT_FALSE(engine.quitRequested());
    PressKey(ll::KeyCode::Escape);
    Tap(keys->_ConfirmBack);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(AndroidKeysTest, TheInformationButtonOpensThePrivacyTextUnlessAGateIsOpen) {
    Open(Scene::Title);
    auto* keys = Screen<AndroidButtonsManager>();
    auto* title = Screen<TitleViewController>();
    RunFor(0.5);
    title->parentGate->OpenParentGate([](bool) {});
    Tap(keys->_infoBtn);
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::Title);
    // The callback ignores its result, so it makes no difference whether 000 happens to be the
    // right answer: either way the gate is gone after 1.6 s and the same tap now works.
    Type(*title->parentGate, "000");
    RunFor(1.6);
    Tap(keys->_infoBtn);
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::Privacy);
}

// Back closes an open gate first, without an answer; the quit confirmation is not shown over it.
TEST_F(AndroidKeysTest, BackClosesAnOpenGateBeforeAnythingElse) {
    Open(Scene::Title);
    auto* keys = Screen<AndroidButtonsManager>();
    auto* title = Screen<TitleViewController>();
    RunFor(0.5);
    int answers = 0;
    title->parentGate->OpenParentGate([&](bool) { ++answers; });
    // A digit is typed first, so the gate is closed with an answer half entered.
    Tap(title->parentGate->keys.at(4));
    PressKey(ll::KeyCode::Escape);
    EXPECT_FALSE(title->parentGate->ParentGateGameObject->activeSelf());
    EXPECT_EQ(keys->_userState, AndroidButtonsManager::USERSTATE::NORMAL);
    EXPECT_FALSE(keys->_ShowWhenBack.at(0)->activeSelf());
    EXPECT_EQ(answers, 0);
    // An answer that was merely delayed would arrive within this second and raise the count.
    RunFor(1);
    EXPECT_EQ(answers, 0) << "a dismissed gate never answers";
    EXPECT_FALSE(ParentGate::GateOpened());
    PressKey(ll::KeyCode::Escape);
    EXPECT_EQ(keys->_userState, AndroidButtonsManager::USERSTATE::RETURNCLICKED) << "the next back asks to quit";
}

// A panel shown over another takes the taps: the quit confirmation's buttons over an open gate
// type no digits, and the gate's keys under it take none.
TEST_F(AndroidKeysTest, TheTopmostPanelTakesTheTaps) {
    Open(Scene::Title);
    auto* keys = Screen<AndroidButtonsManager>();
    ParentGate& gate = *Screen<TitleViewController>()->parentGate;
    RunFor(0.5);
    gate.OpenParentGate([](bool) {});
    // Called directly, because the back key would close the open gate instead of showing the
    // confirmation over it.
    keys->ShowBackOptions();
    // Keys under the confirmation's own buttons would press those: the others are tapped.
    for (ll::GameObject* key : gate.keys)
        if (!UIKit::CheckPointInsideButton(Centre(*key), *keys->_ReturnFromBack) &&
            !UIKit::CheckPointInsideButton(Centre(*key), *keys->_ConfirmBack))
            Tap(key);
    EXPECT_EQ(gate.typed(), "");
    EXPECT_EQ(keys->_userState, AndroidButtonsManager::USERSTATE::RETURNCLICKED);
    Tap(keys->_ReturnFromBack);
    EXPECT_EQ(gate.typed(), "");
    EXPECT_EQ(keys->_userState, AndroidButtonsManager::USERSTATE::NORMAL);
    // The index in keys is the digit typed, so key 7 gives "7". The confirmation is closed now,
    // and the same gate is still open with nothing entered.
    Tap(gate.keys.at(7));
    EXPECT_EQ(gate.typed(), "7") << "on top again, the gate takes its keys";
    keys->ShowBackOptions();
    Tap(keys->_ConfirmBack);
    // The tap on the confirming button must quit without also reaching a gate key beneath it, so
    // the entry is still the single 7.
    EXPECT_EQ(gate.typed(), "7");
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace letterlanes::testing
