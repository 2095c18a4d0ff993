#pragma once
// Animation clips played by name, with cross-fades, wrap modes and queued follow-ups.
//
// A clip is an asset "<path>.anim.json":
//   {"length": 0.5, "wrapMode": "Once",
//    "curves": [{"path": "Body", "property": "localPosition", "keys": [[0, 0,0,0], [0.25, 0,0.2,0]]}]}
// `path` names a descendant of the animated object ("" for the object itself); `property` is
// "localPosition", "localEulerAngles" or "localScale"; keys are [time, x, y, z], linearly
// interpolated. Each frame the enabled states are sampled and blended by weight into the transforms.
// A missing clip file still gives a state (length 1 s, no curves), so play logic works without art.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace ll {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
enum class PlayMode { StopSameLayer = 0, StopAll = 4 };
enum class QueueMode { CompleteOthers = 0, PlayNow = 2 };

struct AnimationCurve3 {
    std::string path;
    enum class Property { LocalPosition, LocalEulerAngles, LocalScale } property = Property::LocalPosition;
    std::vector<std::pair<float, Vec3>> keys;  // sorted by time
    Vec3 Sample(float t) const;
};

class AnimationClip : public Resource {
public:
    float length = 1;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationCurve3> curves;
    // Reads the JSON form above; throws AssetError naming `file` and the field.
    static std::unique_ptr<AnimationClip> Parse(const std::string& text, const std::string& file);
};

struct AnimationState {
    std::string name;
    const AnimationClip* clip = nullptr;  // none when the asset is missing
    float length = 1;
    WrapMode wrapMode = WrapMode::Default;
    float time = 0;
    float speed = 1;
    float weight = 0;
    int layer = 0;
    bool enabled = false;
    // Fade towards targetWeight at fadeRate weight per second; stops the state when it reaches 0.
    float targetWeight = 0;
    float fadeRate = 0;
    bool stopAtZero = false;
    // Queued: waits for the others of its layer to finish, then cross-fades in over queuedFade.
    bool queued = false;
    float queuedFade = 0;
    // Clip time after wrapping, where the curves are sampled.
    float SampleTime() const;
};

class Animation : public Component {
public:
    LL_COMPONENT(Animation)

    std::vector<std::string> clips;  // asset paths; a clip's name is the last path component
    bool playAutomatically = true;
    std::string defaultClip;  // played on Start when playAutomatically; first clip when empty
    WrapMode wrapMode = WrapMode::Default;

    // nullptr when no clip has that name.
    AnimationState* State(const std::string& name);
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }
    // Adds a state for a clip (or a clip-less one of `length` seconds when clip is null).
    AnimationState& AddClip(const AnimationClip* clip, const std::string& name, float length = 1);

    bool Play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
    void CrossFade(const std::string& name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // Plays `name` once the other states of its layer have finished (CompleteOthers) or now.
    AnimationState* CrossFadeQueued(const std::string& name, float fadeLength = 0.3f,
                                    QueueMode queue = QueueMode::CompleteOthers, PlayMode mode = PlayMode::StopSameLayer);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;

    // Advances every state by dt and writes the blended pose.
    void Advance(float dt);

    void Awake() override;
    void Start() override;
    static void Describe(Describer<Animation>& d);

private:
    void StopState(AnimationState& s);
    void FadeOthers(const AnimationState& keep, float fadeLength, PlayMode mode);
    void ApplyPose();

    std::vector<std::unique_ptr<AnimationState>> states_;
};

// Advances every live Animation of an engine in the Animation phase of the frame.
class AnimationService {
public:
    explicit AnimationService(Engine& engine);
    void Register(const Animation& animation);

private:
    std::vector<uint64_t> ids_;
};

}  // namespace ll
