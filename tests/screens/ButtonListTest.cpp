// Every button a menu scene holds is listed by its screen, once, under one name: what --state-out
// shows, what the finger fit grows and what the tests tap by name all come from that list.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "screens/MenuViewController.h"
#include "screens/ParentViewController.h"
#include "tests/screens/ScreenFixture.h"
#include "touchkit/UIButton.h"

namespace letterlanes {
namespace {

class ButtonListTest : public testing::ScreenTest {};

TEST_F(ButtonListTest, EveryButtonOfEveryMenuSceneIsListedOnceByName) {
    for (Scene scene : {Scene::Title, Scene::Parent, Scene::Garage, Scene::ModeSelection, Scene::ThemeSelection,
                        Scene::LevelSelection, Scene::LevelComplete, Scene::Privacy, Scene::MyWords}) {
        SCOPED_TRACE(SceneMemberName(scene));
        Open(scene, [](GlobalManager& gm) { gm.nGrade = 2; });
        const auto* screen = engine.FindObjectOfType<MenuViewController>();
        ASSERT_NE(screen, nullptr);
        ScreenButtons list;
        screen->ListPressable(list);
        std::map<const ll::GameObject*, std::string> listed;
        std::set<std::string> names;
        for (const ScreenButtons::Entry& e : list.buttons()) {
            EXPECT_TRUE(names.insert(e.name).second) << e.name << " is listed twice";
            if (e.object) {
                EXPECT_TRUE(listed.emplace(e.object, e.name).second) << e.name << " lists an object again";
            }
        }
        // The gate's keys are fitted and shown with the gate, not as the screen's buttons; the
        // parent page's remove and pin buttons are templates its panels copy.
        std::set<const ll::GameObject*> notListed;
        for (const ParentGate* gate : engine.FindObjectsOfType<ParentGate>())
            for (const ll::GameObject* key : gate->keys) notListed.insert(key);
        if (const auto* parent = dynamic_cast<const ParentViewController*>(screen)) {
            notListed.insert(parent->removeTemplate);
            notListed.insert(parent->pinTemplate);
        }
        size_t buttons = 0;
        for (const ll::GameObject* o : engine.Objects()) {
            if (!o->GetComponent<UIButton>() || notListed.count(o)) continue;
            ++buttons;
            EXPECT_TRUE(listed.count(o)) << "the button \"" << o->name() << "\" is not listed";
        }
        EXPECT_GT(buttons, 0u);
    }
}

}  // namespace
}  // namespace letterlanes
