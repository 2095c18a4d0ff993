/*
 * Checks the rotation and parenting rules that scene poses rest on. Euler angles go to a
 * quaternion and back and have to return within 0 to 360, and turns are applied in a fixed axis
 * order. Reparenting is tested both ways: keeping the world pose, and keeping the local values.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

struct EulerCase {
    ll::Vec3 in;
    ll::Vec3 expected;
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, ReadsBackInZeroTo360) {
    const ll::Vec3 out = ll::EulerFromQuat(ll::QuatFromEuler(GetParam().in));
    for (int i = 0; i < 3; ++i) {
        // 360 and 0 are the same angle.
        float diff = std::fmod(std::abs(out[i] - GetParam().expected[i]), 360.0f);
        // Takes the shorter way round, so 359.999 against 0 counts as 0.001 and not as almost a
        // full turn.
        EXPECT_LT(std::min(diff, 360 - diff), 1e-2f) << "axis " << i << " got " << out[i];
        EXPECT_GE(out[i], 0.0f);
        EXPECT_LT(out[i], 360.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerTest,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{0, -30, 0}, {0, 330, 0}},
                                           EulerCase{{10, 20, 30}, {10, 20, 30}}, EulerCase{{-45, 0, -9}, {315, 0, 351}},
                                           EulerCase{{0, 0, 725}, {0, 0, 5}}));

TEST(TransformTest, AppliesZThenXThenY) {
    // Z 90 then Y 90: +X goes to +Y (Z), and stays +Y under the Y turn.
    const ll::Vec3 v = ll::QuatFromEuler({0, 90, 90}) * ll::Vec3(1, 0, 0);
    EXPECT_NEAR(v.y, 1, 1e-5);
    // X 90 then Y 90: +Y goes to +Z (X), then to +X (Y).
    const ll::Vec3 w = ll::QuatFromEuler({90, 90, 0}) * ll::Vec3(0, 1, 0);
    EXPECT_NEAR(w.x, 1, 1e-5);
}

TEST(TransformTest, ReparentingKeepsTheWorldPose) {
    ll::Engine engine;
    ll::GameObject* parent = engine.CreateObject("parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 2};
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    ll::GameObject* child = engine.CreateObject("child");
    child->transform().localPosition = {1, 1, 1};
    // The world position (1, 1, 1) stays, so the local one has to become (-0.5, 0.5, -4.5):
    // doubled, turned 90 degrees about Y and moved by 10 along X, it gives (1, 1, 1) again.
    child->transform().SetParent(&parent->transform());
    const ll::Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    EXPECT_NEAR(p.z, 1, 1e-4);
    // The parent doubles sizes, so the child's local scale has to drop to 0.5.
    EXPECT_NEAR(child->transform().lossyScale().x, 1, 1e-5);
    EXPECT_EQ(engine.Find("parent/child"), child);
    EXPECT_EQ(engine.Find("/parent"), parent);
    EXPECT_EQ(engine.Find("/child"), nullptr);  // not a root
    // With false the local values stay as they are, and without a parent they are the world pose.
    child->transform().SetParent(nullptr, false);
    EXPECT_EQ(child->transform().position(), child->transform().localPosition);
}

}  // namespace
