#pragma once
// A player that plays as a young child does, with no knowledge the picture does not give: it sees a
// letter only once the driving camera shows it (SceneSight: its box in the viewport, clear of the
// overlays, most of it not hidden by the drum, the bus or the scenery), takes `reaction` seconds to
// act on a letter it has just seen, reads the next letter of the word from the word display (and
// remembers a memory word from before it is masked), and steers with the hands a child has: the
// arrow keys, a finger held on one half of the road, or the device's tilt, fed to the engine as the
// platform feeds them. With nothing to go for it drifts back to the middle of the road, from where
// every lane is in reach. It draws no random numbers, so a run is as repeatable as its seed.
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "gameplay/Gameplay.h"

namespace letterlanes {

class GameManagerController;
class GameplayViewController;

class ChildBot : public ll::Component {
public:
    LL_COMPONENT(ChildBot)

    using Hand = ChildPlayer::Hand;
    Hand hand = Hand::Keys;
    float reaction = 0.8f;  // seconds from first sight of a letter to acting on it
    // After this long without having seen the next letter of the word, one log line says so (the
    // benchmark's table reports a letter that can never be seen instead of waiting for ever).
    static constexpr float kUnseenReportSeconds = 30;

    void Start() override;
    // After every Update, on the state the frame is drawn from; the input it decides on reaches the
    // game with the next frame, as a person's does.
    void LateUpdate() override;

    // The next letter to collect as the word display shows it (upper case), 0 when it shows none:
    // the first position not yet in capitals, read from `remembered` where the display masks it.
    static char NextLetter(const std::string& display, const std::string& remembered);

private:
    struct Seen {
        char glyph;
        double since;  // first sight
        int lane;      // from the letter's tilt on the drum
        bool reported = false;
        float x = 0, angle = 0;  // where it is now (world x of its centre, road angle around the bus)
    };
    void Report(Seen& s, double now);
    void Steer(float targetX, float carX);
    void Press(int side);  // -1 left, +1 right, 0 let go

    GameManagerController* director_ = nullptr;
    GameplayViewController* car_ = nullptr;
    std::map<uint64_t, Seen> seen_;  // by object id
    std::string remembered_;         // the word as last shown unmasked, lower case
    char wanted_ = 0;
    double wantedSince_ = 0;
    bool unseenReported_ = false;
    int pressed_ = 0;
};

}  // namespace letterlanes
