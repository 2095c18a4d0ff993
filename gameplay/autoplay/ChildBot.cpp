#include "gameplay/autoplay/ChildBot.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "gameplay/GameManagerController.h"
#include "gameplay/GameplayViewController.h"
#include "gameplay/LetterController.h"
#include "gameplay/autoplay/AutoplayBot.h"
#include "gameplay/sight/SceneSight.h"

namespace letterlanes {

namespace {

// A letter is at the bus once its road angle passes this (degrees): the bus's front.
constexpr float kAtTheBus = -4;
// Lanes lie this far apart across the road (world units, 3.25 x sin 4.5 degrees).
constexpr float kLaneSpacing = 0.254f;
// Keys and fingers: a press starts when the bus is this far off its line and lasts until it is
// within the smaller distance (about a frame's travel at full input and the default speed).
constexpr float kStartOff = 0.05f;
constexpr float kStopOff = 0.02f;
constexpr int kFinger = 8;

float SignedAngle(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// A letter that is fading out (collected, hit, swept away) is no longer one to go for: its model's
// material has turned see-through.
bool Fading(const ll::GameObject& letter) {
    for (const ll::Transform* child : letter.transform().children())
        if (const auto* r = child->gameObject().GetComponent<ll::MeshRenderer>())
            if (const ll::Material* m = r->sharedMaterial(); m && m->transparent()) return true;
    return false;
}

}  // namespace

char ChildBot::NextLetter(const std::string& display, const std::string& remembered) {
    for (size_t i = 0; i < display.size(); ++i) {
        const char c = display[i];
        if (c == ' ' || std::isupper(static_cast<unsigned char>(c))) continue;
        const char letter = c == '_' ? (i < remembered.size() ? remembered[i] : 0) : c;
        return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    return 0;
}

void ChildBot::Start() {
    director_ = GetComponent<GameManagerController>();
    car_ = GetComponent<GameplayViewController>();
}

void ChildBot::Report(Seen& s, double now) {
    s.reported = true;
    char line[96];
    std::snprintf(line, sizeof line, "child player: letter %c in lane %d in view %.2f s before the bus", s.glyph, s.lane,
                  now - s.since);
    ll::Debug::Log(line);
}

void ChildBot::LateUpdate() {
    if (!director_ || !car_ || !car_->moveObject) return;
    const double now = ll::Time::timeAsDouble();
    ll::Camera* camera = director_->carCamera;
    const bool driving = camera && camera->enabled() && !car_->pause;

    // The word as the display shows it; a memory word is remembered from before its mask.
    const std::string display = director_->wordGUIText ? director_->wordGUIText->text : std::string();
    if (!display.empty() && display.find('_') == std::string::npos) {
        remembered_ = display;
        for (char& c : remembered_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const char next = NextLetter(display, remembered_);
    if (next != wanted_) {
        wanted_ = next;
        wantedSince_ = now;
        unseenReported_ = false;
    }

    std::vector<AutoplayBot::RoadLetter> noticed;
    std::set<uint64_t> onRoad;
    bool wantedInSight = false;
    if (driving && director_->letterParent) {
        const SceneSight sight(engine(), *camera);
        for (ll::Transform* child : director_->letterParent->transform().children()) {
            ll::GameObject& obj = child->gameObject();
            const auto* shown = obj.GetComponent<LetterController>();
            if (obj.isDestroyed() || !shown || shown->letter.empty() || Fading(obj)) continue;
            ll::Vec3 lo, hi;
            if (!SceneSight::WorldBounds(obj, lo, hi)) continue;
            auto it = seen_.find(obj.id());
            if (it == seen_.end()) {
                if (!sight.Look(obj).Recognisable()) continue;
                const float x = 0.5f * (lo.x + hi.x) - car_->_fDefaultPosX;
                const int lane = std::clamp(static_cast<int>(std::lround(x / kLaneSpacing)) + 2, 0, 4);
                it = seen_.emplace(obj.id(), Seen{static_cast<char>(std::toupper(shown->letter[0])), now, lane}).first;
            }
            onRoad.insert(obj.id());
            Seen& s = it->second;
            s.x = 0.5f * (lo.x + hi.x);
            s.angle = SignedAngle(GameManagerController::RoadAngle(obj));
            if (!s.reported && s.angle >= kAtTheBus) Report(s, now);
            wantedInSight = wantedInSight || s.glyph == wanted_;
            if (now - s.since >= reaction) noticed.push_back({s.x, s.angle, s.glyph == wanted_});
        }
    }
    // Letters gone from the road (collected, faded, passed) are forgotten.
    for (auto it = seen_.begin(); it != seen_.end();) {
        if (onRoad.count(it->first)) {
            ++it;
            continue;
        }
        if (!it->second.reported) Report(it->second, now);
        it = seen_.erase(it);
    }
    if (wantedInSight) wantedSince_ = now;
    if (wanted_ && !unseenReported_ && now - wantedSince_ > kUnseenReportSeconds) {
        ll::Debug::Log(std::string("child player: has not seen the letter ") + wanted_ + " for " +
                       std::to_string(static_cast<int>(kUnseenReportSeconds)) + " s");
        unseenReported_ = true;
    }

    if (!driving || !car_->bCanControl) {
        Press(0);
        if (hand == Hand::Tilt) engine().input().FeedAcceleration(ll::Vec3(0, -1, 0));
        return;
    }
    const float carX = car_->moveObject->transform().position().x;
    const float middle = car_->_fDefaultPosX, reach = car_->maxHorizontalMoveDistance;
    Steer(AutoplayBot::ChooseTarget(carX, noticed, middle - reach, middle + reach, middle), carX);
}

void ChildBot::Steer(float targetX, float carX) {
    // Input moves the bus along its own right axis (world -x: it faces down -z).
    const float rightX = car_->moveObject->transform().right().x;
    const float off = (targetX - carX) * (rightX < 0 ? -1.0f : 1.0f);  // in the direction input pushes
    if (hand == Hand::Tilt) {
        // A hand tilts the device as far as the distance asks: what covers it in a tenth of a second.
        const float perInput = car_->horizontalMoveSpeed * car_->generalSpeed * 0.1f;
        const float tilt = std::fabs(off) < kStopOff || perInput <= 0 ? 0 : std::clamp(off / perInput, -1.0f, 1.0f);
        engine().input().FeedAcceleration(ll::Vec3(tilt, -1, 0));
        return;
    }
    const int side = off > 0 ? 1 : -1;
    if (pressed_ == 0) Press(std::fabs(off) > kStartOff ? side : 0);
    else if (pressed_ != side || std::fabs(off) < kStopOff) Press(0);
}

void ChildBot::Press(int side) {
    if (side == pressed_) return;
    ll::InputState& in = engine().input();
    const ll::Vec2 at{static_cast<float>(ll::Screen::width()) * (pressed_ < 0 ? 0.25f : 0.75f),
                      static_cast<float>(ll::Screen::height()) * 0.4f};
    if (pressed_ != 0) {
        if (hand == Hand::Keys) in.FeedKey(pressed_ < 0 ? ll::KeyCode::LeftArrow : ll::KeyCode::RightArrow, false);
        else if (hand == Hand::Touch) in.FeedTouch(kFinger, ll::TouchPhase::Ended, at);
    }
    pressed_ = side;
    if (side == 0) return;
    const ll::Vec2 to{static_cast<float>(ll::Screen::width()) * (side < 0 ? 0.25f : 0.75f), at.y};
    if (hand == Hand::Keys) in.FeedKey(side < 0 ? ll::KeyCode::LeftArrow : ll::KeyCode::RightArrow, true);
    else if (hand == Hand::Touch) in.FeedTouch(kFinger, ll::TouchPhase::Began, to);
}

}  // namespace letterlanes
