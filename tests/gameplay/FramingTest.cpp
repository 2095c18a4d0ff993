// The driving camera's framing on the real gameplay scene: a letter in any lane is wholly in view
// (its box on screen, clear of the overlays, nothing in front of it) from at most 0.15 s after it is
// made until it is at the bus, with the whole bus on screen, at the slowest and fastest speeds, on
// 4:3 and 21:9 screens, with the bus in the letter's lane or at the far edge holding the steering
// (the camera rolled). bench/sight/run.sh measures every speed, shape and place.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/desktop/Desktop.h"
#include "gameplay/sight/LetterWatch.h"

namespace letterlanes::testing {

TEST(Framing, EveryLaneIsWhollyInViewSoonAfterItsLetterIsMadeUntilItIsAtTheBus) {
    RegisterAll();
    ll::desktop::InstallLoaders();
    for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{2560, 1080}})
        for (float speed : {1.0f, 5.0f})
            for (int lane = 0; lane < 5; ++lane)
                for (LetterWatch::Bus bus :
                     {LetterWatch::Bus::SameLane, lane < 2 ? LetterWatch::Bus::RightEdge : LetterWatch::Bus::LeftEdge}) {
                    SCOPED_TRACE(::testing::Message() << w << "x" << h << " speed " << speed << " lane " << lane
                                                      << " bus " << static_cast<int>(bus));
                    LetterWatch watch;
                    watch.assetDir = LL_TEST_ASSET_DIR;
                    watch.width = w;
                    watch.height = h;
                    watch.speed = speed;
                    watch.lane = lane;
                    watch.bus = bus;
                    const LetterWatch::Outcome o = watch.Run();
                    ASSERT_GT(o.reached, 0) << "the scene did not load";
                    EXPECT_GE(o.seenFrom, 0) << "never wholly in view";
                    EXPECT_LE(o.seenFrom, 0.15);
                    EXPECT_TRUE(o.busInView);
                }
}

}  // namespace letterlanes::testing
