#pragma once
// Tweens of objects: move, scale, rotate and fade over time, after an optional delay, with an easing.
// Start values are read when the delay has passed, so a tween continues from wherever the object is
// by then. Tweens are owned by the engine (one list per engine, advanced in the Tweens phase of the
// frame) and refer to their object by id: a destroyed object's tweens end quietly.
#include "engine/core/Math.h"
#include "engine/core/tween/Easing.h"
#include "engine/core/tween/TweenList.h"

namespace ll {
class Engine;
class GameObject;
}  // namespace ll

namespace ll::tween {

struct Options {
    float delay = 0;
    Ease ease = Ease::Default;
};

// Local position to `target`.
TweenId MoveLocal(GameObject& object, Vec3 target, float duration, Options options = {});
// Local y only; x and z are left to whatever else moves them.
TweenId MoveLocalY(GameObject& object, float y, float duration, Options options = {});
// World position to `target`.
TweenId Move(GameObject& object, Vec3 target, float duration, Options options = {});
TweenId ScaleLocal(GameObject& object, Vec3 target, float duration, Options options = {});
// Turns the object by `degrees` about `axis` (in its own space), spread over the tween.
TweenId RotateBy(GameObject& object, Vec3 axis, float degrees, float duration, Options options = {});
// Alpha of the object's colours and those of its descendants: mesh materials (the renderer's own
// copy), overlay texture tints and overlay texts.
TweenId Alpha(GameObject& object, float alpha, float duration, Options options = {});

// Sets the alpha of everything Alpha() fades, now.
void SetAlpha(GameObject& object, float alpha);
// Alpha of the first colour Alpha() would fade; 1 when the object has none.
float GetAlpha(GameObject& object);

void Cancel(Engine& engine, TweenId id);
void CancelAll(GameObject& object);
bool IsTweening(GameObject& object);
// Number of running tweens of the engine.
size_t Count(Engine& engine);

// The per-engine list; its pass is registered with the engine on first use.
class TweenService {
public:
    explicit TweenService(Engine& engine);
    TweenList& list() { return list_; }

private:
    TweenList list_;
};

}  // namespace ll::tween
