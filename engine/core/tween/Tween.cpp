/*
 * Builds tweens as Tracks of small closures and hands them to the engine's one TweenList, which
 * the Tweens phase steps. A track's begin reads the starting value, apply writes the value for a
 * fraction, and alive tells whether the object still exists. The public functions differ mainly in
 * what begin and apply touch. Adding and stepping both use engine time, so delays and durations
 * share one clock.
 */
#include "engine/core/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/render/RenderComponents.h"
#include "engine/core/tween/CoreSystems.h"

namespace ll::tween {

TweenService::TweenService(Engine& engine) {
    // The pass captures this, so the service must stay at its address for as long as the engine
    // runs the pass.
    engine.AddSystem(SystemPhase::Tweens, [this](Engine& e, float) { list_.Step(e.time()); });
}

namespace {

TweenList& ListOf(Engine& engine) {
    InstallCoreSystems(engine);
    return engine.Service<TweenService>().list();
}

// The object is resolved by id on every step, so a removed object ends its tween without a call.
Track MakeTrack(GameObject& object, float duration, const Options& o) {
    Track t;
    t.delay = o.delay;
    t.duration = duration;
    t.ease = o.ease;
    t.owner = object.id();
    Engine* engine = &object.engine();
    const uint64_t id = object.id();
    // Captures the id, not the object, because the object may be gone when this runs. begin and
    // apply hold a raw pointer, so they may run only while this returns true.
    t.alive = [engine, id] { return engine->ResolveObject(id) != nullptr; };
    return t;
}

template <class Get, class Set>
TweenId AddValueTween(GameObject& object, float duration, const Options& o, Get get, Set set, Vec3 target) {
    Track t = MakeTrack(object, duration, o);
    // begin and apply are separate closures, so the start value lives in shared storage that both
    // can reach. From 2 to 10, a fraction of 0.25 gives 4.
    auto start = std::make_shared<Vec3>(0);
    GameObject* obj = &object;
    t.begin = [obj, start, get] { *start = get(*obj); };
    t.apply = [obj, start, set, target](float f) { set(*obj, glm::mix(*start, target, f)); };
    return ListOf(object.engine()).Add(std::move(t), object.engine().time());
}

template <class F>
void ForEachColor(GameObject& object, F&& f) {
    if (auto* r = object.GetComponent<MeshRenderer>())
        for (size_t i = 0; i < r->sharedMaterials.size(); ++i) {
            // material() gives this renderer its own copy of the first material; the others are
            // faded on the shared asset only when they are instances already.
            if (i == 0) {
                // material() may replace slot 0 but leaves the slot count alone, so the loop stays
                // valid. Reading a colour through here creates the private copy too, which means
                // GetAlpha does so as well as SetAlpha.
                if (Material* m = r->material()) f(m->color);
            } else if (r->sharedMaterials[i]) {
                f(r->sharedMaterials[i]->color);
            }
        }
    if (auto* g = object.GetComponent<GUITexture>()) f(g->color);
    if (auto* g = object.GetComponent<GUIText>()) f(g->color);
    // Children come after the object's own colours, and this order decides which alpha GetAlpha
    // reports.
    for (Transform* child : object.transform().children()) ForEachColor(child->gameObject(), f);
}

}  // namespace

TweenId MoveLocal(GameObject& object, Vec3 target, float duration, Options o) {
    return AddValueTween(
        object, duration, o, [](GameObject& g) { return g.transform().localPosition; },
        [](GameObject& g, Vec3 v) { g.transform().localPosition = v; }, target);
}

TweenId MoveLocalY(GameObject& object, float y, float duration, Options o) {
    Track t = MakeTrack(object, duration, o);
    auto start = std::make_shared<float>(0);
    GameObject* obj = &object;
    t.begin = [obj, start] { *start = obj->transform().localPosition.y; };
    // Writes y alone, leaving x and z to other code that moves the object.
    t.apply = [obj, start, y](float f) { obj->transform().localPosition.y = *start + (y - *start) * f; };
    return ListOf(object.engine()).Add(std::move(t), object.engine().time());
}

TweenId Move(GameObject& object, Vec3 target, float duration, Options o) {
    return AddValueTween(
        object, duration, o, [](GameObject& g) { return g.transform().position(); },
        [](GameObject& g, Vec3 v) { g.transform().SetPosition(v); }, target);
}

TweenId ScaleLocal(GameObject& object, Vec3 target, float duration, Options o) {
    return AddValueTween(
        object, duration, o, [](GameObject& g) { return g.transform().localScale; },
        [](GameObject& g, Vec3 v) { g.transform().localScale = v; }, target);
}

TweenId RotateBy(GameObject& object, Vec3 axis, float degrees, float duration, Options o) {
    Track t = MakeTrack(object, duration, o);
    auto applied = std::make_shared<float>(0);
    GameObject* obj = &object;
    // Turns by the difference from the last step, so other rotation made meanwhile is kept and
    // angles beyond a full turn work. For 90 degrees, fractions 0.5 and 1 each add 45.
    t.apply = [obj, applied, axis, degrees](float f) {
        const float total = degrees * f;
        obj->transform().Rotate(axis, total - *applied, Transform::Space::Self);
        *applied = total;
    };
    return ListOf(object.engine()).Add(std::move(t), object.engine().time());
}

void SetAlpha(GameObject& object, float alpha) {
    ForEachColor(object, [alpha](Color& c) { c.a = alpha; });
}

float GetAlpha(GameObject& object) {
    // An object with no colours at all reports 1, fully opaque.
    float alpha = 1;
    bool found = false;
    ForEachColor(object, [&](Color& c) {
        if (!found) alpha = c.a;
        found = true;
    });
    return alpha;
}

TweenId Alpha(GameObject& object, float alpha, float duration, Options o) {
    Track t = MakeTrack(object, duration, o);
    auto start = std::make_shared<float>(1);
    GameObject* obj = &object;
    t.begin = [obj, start] { *start = GetAlpha(*obj); };
    // One alpha is written to all colours, starting from the first one found: a child at 0.5 under
    // a parent at 1 joins the parent's fade, and halfway to 0 both are at 0.5.
    t.apply = [obj, start, alpha](float f) { SetAlpha(*obj, *start + (alpha - *start) * f); };
    return ListOf(object.engine()).Add(std::move(t), object.engine().time());
}

// These calls also go through ListOf, so even a query installs the core systems on a new engine.
void Cancel(Engine& engine, TweenId id) { ListOf(engine).Cancel(id); }
void CancelAll(GameObject& object) { ListOf(object.engine()).CancelOwner(object.id()); }
bool IsTweening(GameObject& object) { return ListOf(object.engine()).IsTweening(object.id()); }
size_t Count(Engine& engine) { return ListOf(engine).size(); }

}  // namespace ll::tween
