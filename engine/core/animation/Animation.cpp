/*
 * Parses clip files into keyed curves and plays them as named states that are faded, queued and
 * blended onto the transforms of an object and its descendants. Awake turns the clip paths into
 * states and registers the component with AnimationService, which calls Advance in the engine's
 * Animation phase. The play and fade methods only set time, weight and flags on states; Advance
 * moves these on, stops finished states, starts queued ones and last has ApplyPose write the
 * transforms. A change made between frames therefore shows at the next Advance.
 */
#include "engine/core/animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/tween/CoreSystems.h"

namespace ll {

namespace {

WrapMode WrapFromName(const std::string& name, const std::string& file) {
    if (name == "Default") return WrapMode::Default;
    if (name == "Once") return WrapMode::Once;
    if (name == "Loop") return WrapMode::Loop;
    if (name == "PingPong") return WrapMode::PingPong;
    if (name == "ClampForever") return WrapMode::ClampForever;
    throw AssetError(file, "wrapMode", "unknown wrap mode '" + name + "'");
}

// Default ends like Once, so a state stops at its length when neither clip nor component names a
// mode. ClampForever stays enabled and holds its last pose.
bool StopsAtEnd(WrapMode m) { return m == WrapMode::Default || m == WrapMode::Once; }

// Registers the clip loader once per process, however many components wake; it has to run before
// the first Load of a clip.
void EnsureClipLoader() {
    static std::once_flag once;
    std::call_once(once, [] {
        Resources::SetLoader<AnimationClip>(ResourceLoader{
            {".anim.json"}, [](const std::string& file, const std::string&, Engine&) -> std::unique_ptr<Resource> {
                return AnimationClip::Parse(ReadFileText(file), file);
            }});
    });
}

}  // namespace

Vec3 AnimationCurve3::Sample(float t) const {
    if (keys.empty()) return Vec3(0);
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    // Here t lies strictly between the first and last key, so hi is neither begin nor end and lo
    // is valid. With keys at 0 and 0.25, t = 0.1 gives f = 0.4. Among keys sharing a time, lo is
    // the last, so the value jumps there.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const auto& k) { return v < k.first; });
    auto lo = hi - 1;
    const float span = hi->first - lo->first;
    const float f = span > 0 ? (t - lo->first) / span : 1.0f;
    return glm::mix(lo->second, hi->second, f);
}

std::unique_ptr<AnimationClip> AnimationClip::Parse(const std::string& text, const std::string& file) {
    const Json j = ParseAssetJson(text, file);
    if (!j.is_object()) throw AssetError(file, "", "expected an object");
    auto clip = std::make_unique<AnimationClip>();
    FieldContext ctx;
    ctx.file = file;
    if (j.contains("length")) {
        ctx.field = "length";
        // The type test comes first, so ReadFloatValue sees only a number; the condition also
        // stores the value in the clip. Without this field the length stays 1.
        if (!j["length"].is_number() || (clip->length = ReadFloatValue(j["length"], ctx)) <= 0)
            throw AssetError(file, "length", "expected a positive number");
    }
    if (j.contains("wrapMode")) {
        if (!j["wrapMode"].is_string()) throw AssetError(file, "wrapMode", "expected a string");
        clip->wrapMode = WrapFromName(j["wrapMode"].get<std::string>(), file);
    }
    if (j.contains("curves")) {
        if (!j["curves"].is_array()) throw AssetError(file, "curves", "expected an array");
        for (size_t i = 0; i < j["curves"].size(); ++i) {
            const Json& c = j["curves"][i];
            const std::string field = "curves[" + std::to_string(i) + "]";
            if (!c.is_object()) throw AssetError(file, field, "expected an object");
            AnimationCurve3 curve;
            curve.path = c.value("path", "");
            const std::string prop = c.value("property", "");
            if (prop == "localPosition") curve.property = AnimationCurve3::Property::LocalPosition;
            else if (prop == "localEulerAngles") curve.property = AnimationCurve3::Property::LocalEulerAngles;
            else if (prop == "localScale") curve.property = AnimationCurve3::Property::LocalScale;
            else throw AssetError(file, field + ".property", "unknown property '" + prop + "'");
            if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
                throw AssetError(file, field + ".keys", "expected a non-empty array of [time, x, y, z]");
            for (const Json& k : c["keys"]) {
                if (!k.is_array() || k.size() != 4 ||
                    !std::all_of(k.begin(), k.end(), [](const Json& v) { return v.is_number(); }))
                    throw AssetError(file, field + ".keys", "expected [time, x, y, z] numbers");
                ctx.field = field + ".keys";
                curve.keys.emplace_back(
                    ReadFloatValue(k[0], ctx),
                    Vec3(ReadFloatValue(k[1], ctx), ReadFloatValue(k[2], ctx), ReadFloatValue(k[3], ctx)));
            }
            // Sample searches by time and needs sorted keys, while a file may list them in any
            // order. Keys of equal time keep their file order, which decides the value on each
            // side of a jump.
            std::stable_sort(curve.keys.begin(), curve.keys.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            clip->curves.push_back(std::move(curve));
        }
    }
    return clip;
}

// A looping state's time runs on unwrapped and is folded into the clip only here. The early return
// keeps fmod from a zero divisor, since a clip-less state may be given length 0.
float AnimationState::SampleTime() const {
    if (length <= 0) return 0;
    switch (wrapMode) {
        case WrapMode::Loop: return std::fmod(std::max(time, 0.0f), length);
        case WrapMode::PingPong: {
            // A round trip takes 2 * length: with length 2, time 3 gives t = 3 and samples 4 - 3 =
            // 1, on the way back.
            const float t = std::fmod(std::max(time, 0.0f), 2 * length);
            return t <= length ? t : 2 * length - t;
        }
        default: return std::clamp(time, 0.0f, length);
    }
}

void Animation::Describe(Describer<Animation>& d) {
    d.Field("clips", &Animation::clips);
    d.Field("playAutomatically", &Animation::playAutomatically);
    d.Field("defaultClip", &Animation::defaultClip);
    d.Field("wrapMode", &Animation::wrapMode);
}

// Names are unique: a second clip of the same name is ignored and the existing state returned, so
// "a/idle" and "b/idle" share the state of the first. States are held by unique_ptr, so the
// returned reference stays valid when states_ grows.
AnimationState& Animation::AddClip(const AnimationClip* clip, const std::string& name, float length) {
    if (AnimationState* existing = State(name)) return *existing;
    auto s = std::make_unique<AnimationState>();
    s->name = name;
    s->clip = clip;
    s->length = clip ? clip->length : length;
    // The clip's own mode wins unless it is Default. The component's mode is copied now, so
    // changing it later does not reach existing states.
    s->wrapMode = clip && clip->wrapMode != WrapMode::Default ? clip->wrapMode : wrapMode;
    states_.push_back(std::move(s));
    return *states_.back();
}

void Animation::Awake() {
    InstallCoreSystems(engine());
    engine().Service<AnimationService>().Register(*this);
    EnsureClipLoader();
    for (const std::string& path : clips) {
        const auto slash = path.find_last_of('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const AnimationClip* clip = nullptr;
        try {
            clip = Resources::Load<AnimationClip>(path);
        } catch (const std::exception& e) {
            // After a failed load clip stays null, and AddClip makes a state that keeps time but
            // moves nothing.
            Debug::LogWarning(std::string("animation clip ") + path + ": " + e.what());
        }
        AddClip(clip, name);
    }
}

void Animation::Start() {
    if (!playAutomatically || states_.empty()) return;
    // defaultClip is matched against state names, so it holds the last path component, not the
    // asset path.
    Play(defaultClip.empty() ? states_.front()->name : defaultClip);
}

AnimationState* Animation::State(const std::string& name) {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

// Leaves queued alone, so a waiting state survives Play of another one; both Stop methods clear
// the flag themselves.
void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.weight = 0;
    s.targetWeight = 0;
    s.fadeRate = 0;
    s.stopAtZero = false;
    s.time = 0;
}

bool Animation::Play(const std::string& name, PlayMode mode) {
    AnimationState* s = State(name);
    if (!s) {
        Debug::LogWarning("animation '" + name + "' not found on " + gameObject().name());
        return false;
    }
    for (auto& other : states_)
        if (other.get() != s && (mode == PlayMode::StopAll || other->layer == s->layer)) StopState(*other);
    // A state that is already running is not rewound; it goes on from its current time at full
    // weight.
    if (!s->enabled) s->time = 0;
    s->enabled = true;
    s->queued = false;
    s->weight = s->targetWeight = 1;
    s->fadeRate = 0;
    s->stopAtZero = false;
    return true;
}

// Needs fadeLength above 0, as it divides by it. The others stay enabled and keep blending until
// Advance brings their weight to 0.
void Animation::FadeOthers(const AnimationState& keep, float fadeLength, PlayMode mode) {
    for (auto& other : states_) {
        if (other.get() == &keep || !other->enabled) continue;
        if (mode != PlayMode::StopAll && other->layer != keep.layer) continue;
        other->targetWeight = 0;
        other->fadeRate = 1.0f / fadeLength;
        other->stopAtZero = true;
    }
}

void Animation::CrossFade(const std::string& name, float fadeLength, PlayMode mode) {
    if (fadeLength <= 0) {
        Play(name, mode);
        return;
    }
    AnimationState* s = State(name);
    if (!s) {
        Debug::LogWarning("animation '" + name + "' not found on " + gameObject().name());
        return;
    }
    // A running state keeps its time and weight, so one caught halfway through fading out rises
    // again from there without a jump.
    if (!s->enabled) {
        s->time = 0;
        s->weight = 0;
    }
    s->enabled = true;
    s->queued = false;
    s->targetWeight = 1;
    s->fadeRate = 1.0f / fadeLength;
    s->stopAtZero = false;
    FadeOthers(*s, fadeLength, mode);
}

AnimationState* Animation::CrossFadeQueued(const std::string& name, float fadeLength, QueueMode queue, PlayMode mode) {
    AnimationState* s = State(name);
    if (!s) {
        Debug::LogWarning("animation '" + name + "' not found on " + gameObject().name());
        return nullptr;
    }
    if (queue == QueueMode::PlayNow) {
        CrossFade(name, fadeLength, mode);
        return s;
    }
    // Queueing only sets a flag that Advance checks. Queueing the same state again just replaces
    // its fade length.
    s->queued = true;
    s->queuedFade = fadeLength;
    return s;
}

void Animation::Stop() {
    for (auto& s : states_) {
        StopState(*s);
        s->queued = false;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = State(name)) {
        StopState(*s);
        s->queued = false;
    }
}

// A state fading out still counts as playing; one that only waits in the queue does not.
bool Animation::IsPlaying(const std::string& name) const {
    for (const auto& s : states_)
        if (s->name == name) return s->enabled;
    return false;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::Advance(float dt) {
    for (auto& s : states_) {
        if (!s->enabled) continue;
        s->time += dt * s->speed;
        if (s->fadeRate > 0) {
            const float step = s->fadeRate * dt;
            // The min and max land exactly on the target, so the equality test below is reliable.
            // A fade of 0.5 s gives rate 2, and a frame of 0.1 s moves the weight by 0.2.
            s->weight = s->weight < s->targetWeight ? std::min(s->targetWeight, s->weight + step)
                                                    : std::max(s->targetWeight, s->weight - step);
            if (s->weight == s->targetWeight) s->fadeRate = 0;
        }
        if (s->stopAtZero && s->weight <= 0) {
            StopState(*s);
            continue;
        }
        if (StopsAtEnd(s->wrapMode) && s->time >= s->length) StopState(*s);
    }
    // Queued states start once every other state of their layer is done, or ends within the
    // follow-up's fade.
    for (auto& q : states_) {
        if (!q->queued) continue;
        bool othersDone = true;
        for (const auto& other : states_) {
            if (other.get() == q.get() || other->layer != q->layer || !other->enabled || other->stopAtZero) continue;
            // With length 0.5 and a fade of 0.3, the follow-up starts once the other reaches about
            // 0.2, so both finish together. A state that loops or clamps never ends soon and holds
            // the queue until it is stopped or faded out.
            const bool endsSoon = StopsAtEnd(other->wrapMode) && other->time + q->queuedFade >= other->length - 1e-5f;
            if (!endsSoon) othersDone = false;
        }
        // CrossFade clears queued and enables the state at once, so later queued states of the
        // same layer already see it as running in this pass.
        if (othersDone) CrossFade(q->name, q->queuedFade);
    }
    ApplyPose();
}

// Blends over all layers alike. Properties that no active curve drives are not written and keep
// their last value.
void Animation::ApplyPose() {
    struct Accum {
        Transform* target;
        AnimationCurve3::Property property;
        Vec3 sum{0};
        float weight = 0;
    };
    std::vector<Accum> accum;
    for (const auto& s : states_) {
        if (!s->enabled || s->weight <= 0 || !s->clip) continue;
        const float t = s->SampleTime();
        for (const AnimationCurve3& c : s->clip->curves) {
            Transform* target = c.path.empty() ? &transform() : transform().Find(c.path);
            if (!target) continue;
            auto it = std::find_if(accum.begin(), accum.end(),
                                   [&](const Accum& a) { return a.target == target && a.property == c.property; });
            if (it == accum.end()) {
                accum.push_back({target, c.property});
                it = accum.end() - 1;
            }
            it->sum += c.Sample(t) * s->weight;
            it->weight += s->weight;
        }
    }
    for (const Accum& a : accum) {
        // Dividing by the summed weight makes this an average: 4 at weight 0.25 and 0 at weight
        // 0.75 give 1, and a lone state at weight 0.2 still applies its full value. The sum is
        // above 0 because weightless states were skipped.
        const Vec3 v = a.sum / a.weight;
        switch (a.property) {
            case AnimationCurve3::Property::LocalPosition: a.target->localPosition = v; break;
            case AnimationCurve3::Property::LocalEulerAngles: a.target->SetLocalEulerAngles(v); break;
            case AnimationCurve3::Property::LocalScale: a.target->localScale = v; break;
        }
    }
}

AnimationService::AnimationService(Engine& engine) {
    // The callback captures this, so the service must stay at its address for as long as the
    // engine runs the system.
    engine.AddSystem(SystemPhase::Animation, [this](Engine& e, float dt) {
        std::erase_if(ids_, [&](uint64_t id) { return e.ResolveComponent(id) == nullptr; });
        // Iterating over a copy keeps the loop valid if Register grows ids_ meanwhile. Each id is
        // resolved again just before use, and disabled components are passed over but stay
        // registered.
        const std::vector<uint64_t> snapshot = ids_;
        for (uint64_t id : snapshot)
            if (auto* a = dynamic_cast<Animation*>(e.ResolveComponent(id)); a && a->isActiveAndEnabled()) a->Advance(dt);
    });
}

void AnimationService::Register(const Animation& animation) {
    if (std::find(ids_.begin(), ids_.end(), animation.id()) == ids_.end()) ids_.push_back(animation.id());
}

}  // namespace ll
