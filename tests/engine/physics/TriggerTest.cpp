/*
 * Moves box colliders about and checks when trigger contacts begin, last and end. A test changes
 * positions or flags, steps the engine, then reads what a probe component recorded. The probe
 * keeps names in order of arrival, so a test can compare the whole history or just its last entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/physics/Collider.h"

namespace {

using ll::Vec3;

// Records the contacts its object receives.
class ContactProbe : public ll::Component {
public:
    LL_COMPONENT(ContactProbe)
    std::vector<std::string> events;
    void OnTriggerEnter(ll::Collider& other) override { events.push_back("enter " + other.gameObject().name()); }
    void OnTriggerStay(ll::Collider&) override { ++stays; }
    void OnTriggerExit(ll::Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
    int stays = 0;
};

// A solid car box at the origin and a trigger letter two units away, so that a test starts without
// contact. In depth the boxes touch only within 0.2 + 0.075 = 0.275 of each other.
class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        car = engine.CreateObject("Car");
        carBox = car->AddComponent<ll::BoxCollider>();
        carBox->size = Vec3(0.2f, 0.3f, 0.4f);
        probe = car->AddComponent<ContactProbe>();
        letter = engine.CreateObject("Letter");
        letterBox = letter->AddComponent<ll::BoxCollider>();
        letterBox->isTrigger = true;
        letterBox->size = Vec3(0.18f, 0.3f, 0.15f);
        letter->transform().localPosition = Vec3(0, 0, -2);
    }
    ll::Engine engine;
    ll::GameObject *car = nullptr, *letter = nullptr;
    ll::BoxCollider *carBox = nullptr, *letterBox = nullptr;
    ContactProbe* probe = nullptr;
};

// Both objects of a contact hear of it, each naming the other.
TEST_F(TriggerTest, EnterIsReportedOncePerEntryThenStayThenExit) {
    ContactProbe* letterProbe = letter->AddComponent<ContactProbe>();
    engine.Step();
    EXPECT_TRUE(probe->events.empty());
    letter->transform().localPosition = Vec3(0.05f, 0, 0.1f);
    engine.RunFrames(5);
    EXPECT_EQ(probe->events, std::vector<std::string>{"enter Letter"});
    // The first of the five frames reports the entry, the other four a stay.
    EXPECT_EQ(probe->stays, 4);
    // The step between the two moves is needed: without it the letter would be out and back before
    // the boxes are compared, and no exit would show.
    letter->transform().localPosition = Vec3(0, 0, 2);
    engine.Step();
    letter->transform().localPosition = Vec3(0, 0, 0);
    engine.Step();
    EXPECT_EQ(probe->events, (std::vector<std::string>{"enter Letter", "exit Letter", "enter Letter"}));
    EXPECT_EQ(letterProbe->events, (std::vector<std::string>{"enter Car", "exit Car", "enter Car"}));
    EXPECT_EQ(letterProbe->stays, 4);
}

TEST_F(TriggerTest, ADisabledColliderOrTwoSolidBoxesMakeNoContact) {
    // The boxes overlap from here on, so the switches alone decide whether there is a contact.
    letter->transform().localPosition = Vec3(0);
    letterBox->SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_TRUE(probe->events.empty());
    letterBox->SetEnabled(true);
    letterBox->isTrigger = false;
    engine.RunFrames(2);
    EXPECT_TRUE(probe->events.empty());
    letterBox->isTrigger = true;
    engine.Step();
    EXPECT_EQ(probe->events, std::vector<std::string>{"enter Letter"});
}

TEST_F(TriggerTest, BoxesAreOrientedAndScaledWithTheirObjects) {
    // A thin box turned 45 degrees: its corners reach a point that its unrotated extent misses.
    letterBox->size = Vec3(1.0f, 0.3f, 0.02f);
    // Unturned, the box keeps to z 0.39 to 0.41 while the car ends at 0.2. Turned, it lies along
    // the diagonal and its near end comes to about 0.4 - 0.5 x 0.707 = 0.046 in x and z, inside
    // the car.
    letter->transform().localPosition = Vec3(0.4f, 0, 0.4f);
    engine.Step();
    EXPECT_TRUE(probe->events.empty());
    letter->transform().SetLocalEulerAngles(Vec3(0, -45, 0));
    engine.Step();
    EXPECT_EQ(probe->events, std::vector<std::string>{"enter Letter"});
    // Offsets and parents: the collider's centre is in the object's own space.
    ll::GameObject* drum = engine.CreateObject("Drum");
    ll::GameObject* hung = engine.CreateObject("Hung");
    auto* box = hung->AddComponent<ll::BoxCollider>();
    box->isTrigger = true;
    // The box hangs 3.35 from the drum's centre, and the car's box is centred at 3.2 + 0.15 = 3.35
    // too. With the drum at 20 degrees they are 3.35 x sin 20 = 1.15 apart in z; at 0 they
    // coincide.
    box->center = Vec3(0, 3.35f, 0);
    box->size = Vec3(0.18f, 0.3f, 0.15f);
    hung->transform().SetParent(&drum->transform(), false);
    car->transform().localPosition = Vec3(0, 3.2f, 0);
    carBox->center = Vec3(0, 0.15f, 0);
    drum->transform().SetLocalEulerAngles(Vec3(-20, 0, 0));
    engine.Step();
    EXPECT_EQ(probe->events.back(), "exit Letter");  // the car moved away; the hung box is 20 degrees off
    drum->transform().SetLocalEulerAngles(Vec3(0, 0, 0));
    engine.Step();
    EXPECT_EQ(probe->events.back(), "enter Hung");
}

}  // namespace
