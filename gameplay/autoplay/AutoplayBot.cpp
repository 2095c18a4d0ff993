#include "gameplay/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/physics/Collider.h"
#include "gameplay/GameManagerController.h"
#include "gameplay/GameplayViewController.h"
#include "gameplay/LetterController.h"

namespace letterlanes {

namespace {

// Sideways distance below which the car's box meets a letter's box (car 0.1 + letter 0.09), with a
// margin; half the spacing of a row's lanes (0.52) leaves room between two decoys.
constexpr float kHitHalfWidth = 0.22f;
// Road angles, around the car at 0, within which a letter can touch the car.
constexpr float kContactBefore = -9;
constexpr float kContactAfter = 8;

float SignedAngle(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

bool Blocks(const AutoplayBot::RoadLetter& l, float x) { return !l.correct && std::fabs(l.x - x) < kHitHalfWidth; }

}  // namespace

float AutoplayBot::ChooseTarget(float carX, const std::vector<RoadLetter>& letters, float minX, float maxX,
                                std::optional<float> restX) {
    const RoadLetter* correct = nullptr;
    for (const RoadLetter& l : letters)
        if (l.correct && l.angle <= kContactAfter && (!correct || l.angle > correct->angle)) correct = &l;

    // Decoys that reach the car before the correct letter does (all of them when there is none),
    // and among them those that can touch the car right now.
    std::vector<RoadLetter> soon, beside;
    for (const RoadLetter& l : letters) {
        if (l.correct || l.angle > kContactAfter) continue;
        if (correct && l.angle <= correct->angle) continue;
        soon.push_back(l);
        if (l.angle >= kContactBefore) beside.push_back(l);
    }
    auto clear = [&](float x, const std::vector<RoadLetter>& set) {
        return std::none_of(set.begin(), set.end(), [&](const RoadLetter& l) { return Blocks(l, x); });
    };
    // No decoy beside the car lies between the car and x.
    auto pathClear = [&](float x) {
        const float lo = std::min(carX, x), hi = std::max(carX, x);
        return std::none_of(beside.begin(), beside.end(),
                            [&](const RoadLetter& l) { return l.x + kHitHalfWidth > lo && l.x - kHitHalfWidth < hi; });
    };

    float want = std::clamp(correct ? correct->x : restX.value_or(carX), minX, maxX);
    if (!clear(want, soon)) {
        // The line to take is blocked for now: the nearest reachable line that is clear.
        float best = want, bestCost = 1e9f;
        for (int i = 0; i <= 40; ++i) {
            const float x = minX + (maxX - minX) * static_cast<float>(i) / 40.0f;
            if (!clear(x, soon)) continue;
            const float cost = std::fabs(x - carX);
            if (cost < bestCost) best = x, bestCost = cost;
        }
        want = best;
    }
    if (!clear(carX, beside)) return want;  // already in a decoy's way: move at once
    return pathClear(want) ? want : carX;   // otherwise wait until the way is clear
}

void AutoplayBot::Start() {
    director_ = GetComponent<GameManagerController>();
    car_ = GetComponent<GameplayViewController>();
}

void AutoplayBot::Update() {
    if (!director_ || !car_ || !car_->moveObject) return;
    const float carX = car_->moveObject->transform().position().x;
    std::vector<RoadLetter> letters;
    if (director_->letterParent)
        for (ll::Transform* child : director_->letterParent->transform().children()) {
            ll::GameObject& obj = child->gameObject();
            auto* box = obj.GetComponent<ll::BoxCollider>();
            if (!box || !box->enabled() || !obj.GetComponent<LetterController>()) continue;
            letters.push_back({box->WorldBox().center.x, SignedAngle(GameManagerController::RoadAngle(obj)),
                               director_->_currentLetterObject.get() == &obj});
        }
    const float reach = car_->maxHorizontalMoveDistance;
    targetX = ChooseTarget(carX, letters, car_->_fDefaultPosX - reach, car_->_fDefaultPosX + reach);

    // Input moves the car along its own right axis; steer proportionally and settle without
    // overshoot: the input that covers the distance in about a tenth of a second.
    const float rightX = car_->moveObject->transform().right().x;
    const float perInput = car_->horizontalMoveSpeed * car_->generalSpeed * 0.1f;
    float input = perInput > 0 && std::fabs(rightX) > 1e-3f ? (targetX - carX) / (perInput * rightX) : 0;
    input = std::clamp(input, -1.0f, 1.0f);
    if (std::fabs(targetX - carX) < 0.005f) input = 0;
    if (!steerByTouch) {
        car_->tiltOverride = input;
        return;
    }
    // A finger gives a fixed push to one side: hold it until the car is close enough, then lift.
    car_->tiltOverride = 0.0f;
    const float step = car_->touchSteerInput * perInput * 10 * ll::Time::deltaTime();
    HoldTouch(std::fabs(targetX - carX) <= std::max(0.01f, step) ? 0 : (input < 0 ? -1 : 1));
}

void AutoplayBot::HoldTouch(int side) {
    ll::InputState& in = ll::Engine::Current().input();
    const ll::Vec2 at{static_cast<float>(ll::Screen::width()) * (side < 0 ? 0.25f : 0.75f),
                      static_cast<float>(ll::Screen::height()) * 0.4f};
    if (side == heldSide_) return;
    if (heldSide_ != 0) in.FeedTouch(kFinger, ll::TouchPhase::Ended, at);
    if (side != 0) in.FeedTouch(kFinger, ll::TouchPhase::Began, at);
    heldSide_ = side;
}

}  // namespace letterlanes
