/*
 * Runs the game one frame at a time, over the objects, components, timers, routines and systems
 * the engine owns. Step sets the clock, takes input, then runs starts, updates, timers, routines,
 * delayed destroys, systems and GUI, and draws. Destroying something only marks it;
 * RemoveDestroyed frees it after drawing, so the raw pointers in a pass's snapshot stay valid
 * while the pass runs. Timers, routines and delayed destroys hold ids instead, looked up in alive_
 * when they come due. Component callbacks go through CallSafely, which logs a standard exception
 * and lets the frame go on.
 */
#include "engine/core/Engine.h"
#include "engine/core/render/GuiRecorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/core/InstallLayout.h"
#include "engine/core/ScriptedInput.h"

namespace ll {

namespace {
// One per thread; the static facades at the end find their engine through it.
thread_local Engine* g_current = nullptr;
// Game time is accumulated in float steps; due times within this margin count as reached.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

// A pending Invoke. The serial identifies it while the list changes, and the target is an id that
// is resolved when the call is due.
struct Engine::Timer {
    uint64_t component;
    std::string method;
    double due;
    float rate;  // < 0: once
    uint64_t serial;
};

// A suspended routine and its owner. suspendedFrame is the frame in which it was started or last
// resumed, and decides when a wait for the next frame is over.
struct Engine::RoutineSlot {
    uint64_t component;
    Routine routine;
    int64_t suspendedFrame;
};

// isObject tells which kind of target the id names, and so which resolve function applies.
struct Engine::DelayedDestroy {
    uint64_t id;
    bool isObject;
    double due;
};

// Turns a relative wait into an absolute wake time on the game clock, which RunRoutines compares:
// waiting 2 seconds at time 3 wakes at time 5. Clearing nextFrame selects that comparison over the
// frame count.
compat::suspend_always Routine::promise_type::await_transform(WaitForSeconds wait) {
    nextFrame = false;
    wakeTime = Engine::Current().time() + wait.seconds;
    return {};
}

// A backend left null in the config gets a default one, and a fixed step of zero or less becomes
// 1/60 second.
Engine::Engine(EngineConfig config)
    : assetDir_(config.assetDir.empty() ? DefaultAssetDir() : config.assetDir),
      realClock_(config.realClock),
      fixedStep_(config.fixedStep > 0 ? config.fixedStep : 1.0f / 60),
      maxDeltaTime_(config.maxDeltaTime),
      rng_(config.seed),
      screen_(config.screen),
      app_(config.application),
      prefs_(config.prefs ? std::move(config.prefs) : std::make_unique<MemoryPrefsStore>()),
      audio_(config.audio ? std::move(config.audio) : std::make_unique<RecordingAudioBackend>()),
      video_(config.video ? std::move(config.video) : std::make_unique<HeadlessVideoBackend>()),
      platform_(config.platform ? std::move(config.platform) : std::make_unique<PlatformBackend>()),
      resources_(*this, assetDir_) {
    // The engine that was current is remembered so that the destructor can bring it back, which
    // lets one engine be created while another exists.
    previousCurrent_ = g_current;
    g_current = this;
    startReal_ = lastReal_ = platform_->Now();
    audioSync_ = &Service<AudioService>();
}

Engine::~Engine() {
    Engine* saved = g_current;
    // The callbacks below may use the static facades, which must reach this engine and not another
    // one on the thread.
    g_current = this;
    // Every object gets OnDisable/OnDestroy, as at the end of a program.
    for (auto& o : objects_) MarkDestroyed(*o);
    // Runs while the services still exist, because OnDisable and OnDestroy may use them.
    RemoveDestroyed();
    routines_.clear();
    objects_.clear();
    services_.clear();
    // If a different engine was current when destruction began, it stays current; otherwise the
    // one from before this engine returns.
    g_current = (saved == this) ? previousCurrent_ : saved;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running on this thread");
    return *g_current;
}
Engine* Engine::CurrentOrNull() { return g_current; }
void Engine::MakeCurrent() { g_current = this; }

double Engine::realtimeSinceStartup() const { return platform_->Now() - startReal_; }

// ---- the frame -------------------------------------------------------------------------------

void Engine::Step() {
    // Lets several engines on one thread be stepped in turn, each seeing itself as current.
    g_current = this;
    if (realClock_) {
        const double now = platform_->Now();
        // A long stall is cut short: with maxDeltaTime_ at 0.1, a 3 second gap moves the game by
        // 0.1. lastReal_ takes the uncut time, so the rest is dropped and not caught up later.
        deltaTime_ = static_cast<float>(std::min<double>(now - lastReal_, maxDeltaTime_));
        lastReal_ = now;
        // The first frame stays at time 0, as it does on the virtual clock.
        if (frameCount_ > 0) time_ += deltaTime_;
    } else {
        deltaTime_ = fixedStep_;
        // Multiplying instead of adding keeps rounding errors from piling up over frames; at a
        // step of 1/60, frame 600 is at about 10 seconds.
        time_ = static_cast<double>(frameCount_) * static_cast<double>(fixedStep_);
    }

    platform_->PumpEvents(*this);
    if (script_) script_->Feed(*this, time_);
    input_.BeginFrame(deltaTime_);

    // Tested after the events are pumped, so a pause or focus change found there is delivered in
    // the same frame. Just the last value is kept: pausing and resuming between two frames gives
    // one call, with false.
    if (pendingPause_ >= 0 || pendingFocus_ >= 0) {
        // Both values are cleared before the callbacks run, so a change made inside one is kept
        // for the next frame.
        const int pause = std::exchange(pendingPause_, -1);
        const int focus = std::exchange(pendingFocus_, -1);
        // A copy is walked because a callback may attach components, and growing components_ would
        // invalidate the iteration.
        const std::vector<Component*> snapshot = components_;
        for (Component* c : snapshot) {
            if (c->destroyed_ || !c->isActiveAndEnabled()) continue;
            if (pause >= 0) CallSafely(*c, "OnApplicationPause", [&] { c->OnApplicationPause(pause == 1); });
            if (focus >= 0) CallSafely(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focus == 1); });
        }
    }

    // Starts come before updates, and the update passes skip components that have not started, so
    // no Update precedes its Start. A component enabled later in the frame starts in the next one.
    RunStarts();
    RunUpdates();
    RunTimers();
    RunRoutines();
    RunDelayedDestroys();

    // Systems added while the passes run (a contact that starts the first tween) wait for the
    // next frame; each pass is held by a shared_ptr so growing the list cannot move it mid-call.
    if (systemsUnsorted_) {
        // A stable sort keeps systems of the same phase in the order they were added.
        std::stable_sort(systems_.begin(), systems_.end(), [](const auto& a, const auto& b) {
            return static_cast<int>(a.first) < static_cast<int>(b.first);
        });
        systemsUnsorted_ = false;
    }
    const size_t systemCount = systems_.size();
    RunSystems(false, systemCount);
    RunGui();
    RunSystems(true, systemCount);
    video_->Render(*this);
    // Removal waits until the systems and the renderer are done with this frame's objects. The
    // pending scene is applied after it, so the old frame's destroyed objects are dealt with
    // first.
    RemoveDestroyed();
    ApplyPendingScene();
    ++frameCount_;
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !app_.quitRequested; ++i) Step();
}

void Engine::RunFor(double seconds) { Run(seconds); }

// Runs until quit or a limit is reached, and returns the number of frames done. A negative limit
// means none. On the virtual clock the smaller limit wins: 2 seconds at 1/60 are 120 frames, so a
// maxFrames of 100 stops the run at 100.
int64_t Engine::Run(double maxSeconds, int64_t maxFrames, const std::function<void()>& afterFrame) {
    // On the virtual clock a time limit is a whole number of frames, so the count never depends
    // on how the float steps add up.
    if (maxSeconds >= 0 && !realClock_) {
        // A limit past what a frame count can hold is no limit (llround would overflow).
        const double steps = maxSeconds / fixedStep_;
        const int64_t byTime = steps < 9.0e18 ? std::llround(steps) : std::numeric_limits<int64_t>::max();
        maxFrames = maxFrames >= 0 ? std::min(maxFrames, byTime) : byTime;
    }
    const double start = time_;
    int64_t frames = 0;
    while (!app_.quitRequested && (maxFrames < 0 || frames < maxFrames)) {
        // On the real clock the limit is measured in game time, whose steps are capped, so stalls
        // can make the run last longer than maxSeconds. The test on frames lets one frame run even
        // for a limit of 0 seconds.
        if (realClock_ && maxSeconds >= 0 && frames > 0 && time_ - start >= maxSeconds) break;
        Step();
        ++frames;
        if (afterFrame) afterFrame();
    }
    return frames;
}

// Catches what derives from std::exception; anything else passes through to the caller of Step.
void Engine::CallSafely(Component& c, const char* what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("exception in ") + c.Type().name + "." + what + " on '" + c.name() +
                        "': " + e.what());
    }
}

void Engine::RunStarts() {
    std::vector<Component*> batch;
    // Swapping empties the queue first, so components enabled by a Start in this batch queue up
    // for the next frame.
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        if (c->destroyed_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            pendingStart_.push_back(c);  // starts when it is next enabled
            continue;
        }
        // Set before the call, so a Start that throws is not tried again.
        c->started_ = true;
        CallSafely(*c, "Start", [c] { c->Start(); });
    }
}

void Engine::RunUpdates() {
    // Both loops walk the same snapshot, so the first LateUpdate comes after the last Update, and
    // a component attached meanwhile waits for a later frame.
    const std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot)
        if (c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) CallSafely(*c, "Update", [c] { c->Update(); });
    // The flags are tested again for each call, since an earlier callback may have disabled or
    // destroyed this component.
    for (Component* c : snapshot)
        if (c->started_ && !c->destroyed_ && c->isActiveAndEnabled())
            CallSafely(*c, "LateUpdate", [c] { c->LateUpdate(); });
}

void Engine::RunTimers() {
    // Due timers fire in due order; ones added or made due while firing wait for the next frame.
    // Timers are found again by serial before each call: an earlier call may have cancelled them.
    std::vector<std::pair<double, uint64_t>> due;
    for (auto& t : timers_)
        if (t->due <= time_ + kTimeEpsilon) due.emplace_back(t->due, t->serial);
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : due) {
        const uint64_t serial = entry.second;
        auto it = std::find_if(timers_.begin(), timers_.end(), [&](const auto& x) { return x->serial == serial; });
        if (it == timers_.end()) continue;
        Timer& t = **it;
        Component* c = ResolveComponent(t.component);
        // Copied because the timer may be freed before the call, by the erase below, or during it,
        // by a cancel in the callback.
        const std::string method = t.method;
        // The next due time counts from the last one, not from now, so late frames do not shift
        // the rhythm: due at 1.0 with rate 0.5 and fired at 1.01, it is next due at 1.5. The floor
        // keeps a rate of 0 moving forward. Rescheduling before the call lets the callback cancel
        // the repeat.
        if (t.rate >= 0) t.due += std::max(t.rate, fixedStep_ * 0.5f);
        else timers_.erase(it);
        if (!c || c->destroyed_) continue;
        CallSafely(*c, method.c_str(), [&] { c->CallMethod(method); });
    }
}

void Engine::RunRoutines() {
    // Routines started by the ones resumed here lie beyond this count and wait for the next frame.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        // The reference survives growth of the vector because each slot is allocated on its own.
        RoutineSlot& slot = *routines_[i];
        if (slot.routine.done()) continue;
        Component* c = ResolveComponent(slot.component);
        if (!c || c->destroyed_) {
            slot.routine.Reset();
            continue;
        }
        auto& promise = slot.routine.handle().promise();
        // A routine that waits for the next frame and was suspended in frame 10 resumes in frame
        // 11.
        const bool ready = promise.nextFrame ? frameCount_ > slot.suspendedFrame
                                             : promise.wakeTime <= time_ + kTimeEpsilon;
        if (!ready) continue;
        // Set before resuming, because the routine may suspend again at once and that wait must
        // count from this frame.
        slot.suspendedFrame = frameCount_;
        slot.routine.handle().resume();
        // An exception that left the routine is held in its promise; it is rethrown here to log
        // its text, and the frame goes on.
        if (promise.error) {
            try {
                std::rethrow_exception(std::exchange(promise.error, nullptr));
            } catch (const std::exception& e) {
                Debug::LogError(std::string("exception in a routine of ") + c->Type().name + ": " + e.what());
            }
        }
    }
    std::erase_if(routines_, [](const auto& s) { return s->routine.done(); });
}

void Engine::RunDelayedDestroys() {
    std::vector<DelayedDestroy> due;
    // Due entries are moved to a list of their own before any is acted on. One whose target has
    // already been removed resolves to null and is passed over.
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
        if (d.due > time_ + kTimeEpsilon) return false;
        due.push_back(d);
        return true;
    });
    for (const auto& d : due) {
        if (d.isObject) {
            if (GameObject* o = ResolveObject(d.id)) MarkDestroyed(*o);
        } else if (Component* c = ResolveComponent(d.id)) {
            c->destroyed_ = true;
            anyDestroyed_ = true;
        }
    }
}

// The first `count` systems (those there when the frame's passes began) of one side of the GUI pass.
void Engine::RunSystems(bool afterGui, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // Phases before Audio run ahead of the GUI pass; Audio and later ones follow it.
        if ((systems_[i].first >= SystemPhase::Audio) != afterGui) continue;
        const auto pass = systems_[i].second;
        (*pass)(*this, deltaTime_);
    }
}

void Engine::RunGui() {
    if (!video_->HasGui()) return;
    video_->BeginGui(*this);
    // The GUI pass has a snapshot of its own, so it sees components attached since the updates,
    // though it still skips those not started.
    const std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot)
        if (c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) CallSafely(*c, "OnGUI", [c] { c->OnGUI(); });
    video_->EndGui(*this);
}

// The flag changes at once, but components hear of it in Step, so no callback runs inside this
// call.
void Engine::SetPaused(bool paused) {
    app_.paused = paused;
    pendingPause_ = paused ? 1 : 0;
}

void Engine::SetFocused(bool focused) {
    app_.focused = focused;
    pendingFocus_ = focused ? 1 : 0;
}

// ---- objects ---------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, NextId(), std::move(name)));
    GameObject* raw = object.get();
    alive_[raw->id()] = {raw, nullptr};
    objects_.push_back(std::move(object));
    if (parent) raw->transform().SetParent(&parent->transform(), false);
    return raw;
}

// The owner, id and list entries are all set before RefreshComponent, since that may run Awake at
// once and Awake may use them. Components of a staged object get no callbacks here.
void Engine::AttachComponent(GameObject& object, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = &object;
    c->id_ = NextId();
    alive_[c->id_] = {nullptr, c};
    object.components_.push_back(std::move(component));
    components_.push_back(c);
    if (!object.staged_) RefreshComponent(*c);
}

// Brings a component's callbacks in line with its state: Awake once, then OnEnable and OnDisable
// as live_ changes. Each flag is set before its callback, so a refresh triggered from inside that
// callback does not deliver it twice.
void Engine::RefreshComponent(Component& c) {
    if (c.destroyed_) return;
    GameObject& o = *c.owner_;
    if (o.staged_) return;
    if (!c.awoken_ && o.activeInHierarchy()) {
        c.awoken_ = true;
        CallSafely(c, "Awake", [&] { c.Awake(); });
    }
    // Worked out after Awake, which may itself have disabled or destroyed the component or
    // deactivated its object.
    const bool want = c.enabled_ && !c.destroyed_ && o.activeInHierarchy();
    if (want && !c.live_) {
        c.live_ = true;
        CallSafely(c, "OnEnable", [&] { c.OnEnable(); });
        // A component disabled and enabled again before its first Start is still queued, so the
        // search keeps it from being queued twice.
        if (!c.started_ && std::find(pendingStart_.begin(), pendingStart_.end(), &c) == pendingStart_.end())
            pendingStart_.push_back(&c);
    } else if (!want && c.live_) {
        c.live_ = false;
        CallSafely(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Engine::RefreshTree(GameObject& object) {
    // Index loops: callbacks may add components or children while we walk.
    for (size_t i = 0; i < object.components_.size(); ++i) RefreshComponent(*object.components_[i]);
    // The children are copied because a callback may change the parent of one of them during the
    // walk.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children)
        if (!child->gameObject().destroyed_) RefreshTree(child->gameObject());
}

void Engine::OnActivationChanged(GameObject& object) {
    if (object.staged_) return;
    RefreshTree(object);
}

// Marks the whole subtree without running callbacks, so it may be called in the middle of a pass;
// the passes skip what is marked.
void Engine::MarkDestroyed(GameObject& object) {
    object.destroyed_ = true;
    for (auto& c : object.components_) c->destroyed_ = true;
    for (Transform* child : object.transform().children()) MarkDestroyed(child->gameObject());
    anyDestroyed_ = true;
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        // The id is stored and not the pointer, because the object may be gone by the time the
        // delay ends.
        delayedDestroys_.push_back({object->id(), true, time_ + delay});
        return;
    }
    MarkDestroyed(*object);
}

void Engine::Destroy(Component* component, float delay) {
    if (!component) return;
    if (delay > 0) {
        delayedDestroys_.push_back({component->id(), false, time_ + delay});
        return;
    }
    component->destroyed_ = true;
    anyDestroyed_ = true;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only whole trees persist: a child is lifted to the root, as it would otherwise die with its parent.
    if (object->transform().parent()) object->transform().SetParent(nullptr, true);
    object->persistent_ = true;
}

void Engine::RemoveDestroyed() {
    // OnDestroy may destroy more; repeat until nothing is left marked.
    for (int round = 0; anyDestroyed_ && round < 64; ++round) {
        anyDestroyed_ = false;
        std::vector<Component*> dying;
        for (Component* c : components_)
            if (c->destroyed_) dying.push_back(c);
        // The components gathered in dying get OnDisable before the first of them gets OnDestroy.
        // One that was not live gets no OnDisable, and one that never woke gets no OnDestroy.
        for (Component* c : dying) {
            if (c->live_) {
                c->live_ = false;
                CallSafely(*c, "OnDisable", [c] { c->OnDisable(); });
            }
        }
        for (Component* c : dying)
            if (c->awoken_) CallSafely(*c, "OnDestroy", [c] { c->OnDestroy(); });

        std::erase_if(components_, [](Component* c) { return c->destroyed_; });
        std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
        // Timers and routines are dropped before the components are freed below, since the test
        // reads destroyed_ through the resolved pointer.
        std::erase_if(timers_, [&](const auto& t) {
            const Component* c = ResolveComponent(t->component);
            return !c || c->destroyed_;
        });
        for (auto& slot : routines_) {
            const Component* c = ResolveComponent(slot->component);
            if (!c || c->destroyed_) slot->routine.Reset();
        }
        std::erase_if(routines_, [](const auto& s) { return s->routine.done(); });
        for (Component* c : dying) alive_.erase(c->id_);

        // Components destroyed on their own (the object lives on).
        for (auto& o : objects_) {
            if (o->destroyed_) continue;
            std::erase_if(o->components_, [](const auto& c) { return c->destroyed_; });
        }
        // Whole objects: detach each dying subtree from a living parent, then free.
        std::vector<GameObject*> dead;
        for (auto& o : objects_)
            if (o->destroyed_) dead.push_back(o.get());
        for (GameObject* o : dead) {
            Transform* parent = o->transform().parent_;
            // A parent that is dying too needs no detaching, as its own child list is cleared in
            // its turn.
            if (parent && !parent->gameObject().destroyed_) parent->DetachChild(&o->transform());
            // Links are cut for all dead objects before the erase frees them, so the order of
            // freeing does not matter.
            o->transform().parent_ = nullptr;
            o->transform().children_.clear();
            alive_.erase(o->id());
        }
        std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
    }
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    if (isPath) {
        std::string_view path = nameOrPath;
        // A leading slash limits the search to roots: "/Door" finds a root named Door, while
        // "Door" without a slash matches at any depth.
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        // "/Name" names a root object; "A/B" a path below the root A.
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        const std::string_view below = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (const auto& o : objects_) {
            if (o->staged_ || o->destroyed_ || o->transform().parent() || o->name() != rootName) continue;
            // Several roots may share a name, so when the path is not found or not active below
            // one, the search goes on to the next.
            if (Transform* t = o->transform().Find(below); t && t->gameObject().activeInHierarchy())
                return &t->gameObject();
        }
        return nullptr;
    }
    for (const auto& o : objects_)
        if (!o->staged_ && !o->destroyed_ && o->name() == nameOrPath && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// Leaves out staged objects only; those marked destroyed are still listed until they are removed
// at the end of the frame.
std::vector<GameObject*> Engine::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_)
        if (!o->staged_) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->staged_ && !o->transform().parent()) out.push_back(o.get());
    return out;
}

// An entry holds either an object or a component, so the id of a component gives null here.
// Something marked destroyed still resolves until it is removed, which is why callers test
// destroyed_ as well.
GameObject* Engine::ResolveObject(uint64_t id) const {
    auto it = alive_.find(id);
    return it == alive_.end() ? nullptr : it->second.object;
}

Component* Engine::ResolveComponent(uint64_t id) const {
    auto it = alive_.find(id);
    return it == alive_.end() ? nullptr : it->second.component;
}

// ---- delayed calls and routines ----------------------------------------------------------------

void Engine::Invoke(Component& target, std::string_view method, float delay, float repeatRate) {
    // A negative delay counts as 0, and a negative repeatRate makes a timer that fires once.
    timers_.push_back(std::make_unique<Timer>(
        Timer{target.id(), std::string(method), time_ + std::max(0.0f, delay), repeatRate, ++timerSerial_}));
}

// An empty method name matches all timers of the component.
void Engine::CancelInvoke(const Component& target, std::string_view method) {
    std::erase_if(timers_,
                  [&](const auto& t) { return t->component == target.id() && (method.empty() || t->method == method); });
}

bool Engine::IsInvoking(const Component& target, std::string_view method) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) {
        return t->component == target.id() && (method.empty() || t->method == method);
    });
}

void Engine::StartRoutine(Component& owner, Routine routine) {
    if (routine.done()) return;  // ran to completion without waiting
    // The slot starts with the current frame, so a routine that waits for the next frame is not
    // resumed later in this one.
    routines_.push_back(std::make_unique<RoutineSlot>(RoutineSlot{owner.id(), std::move(routine), frameCount_}));
}

void Engine::StopRoutines(const Component& owner) {
    // The slots stay in the list because RunRoutines may be walking it by index; they are dropped
    // in a later sweep.
    for (auto& slot : routines_)
        if (slot->component == owner.id()) slot->routine.Reset();
}

void Engine::AddSystem(SystemPhase phase, std::function<void(Engine&, float)> pass) {
    systems_.emplace_back(phase, std::make_shared<std::function<void(Engine&, float)>>(std::move(pass)));
    // Sorting is left to Step, since a running pass may add a system while the list is being
    // walked.
    systemsUnsorted_ = true;
}

// ---- facades ---------------------------------------------------------------------------------

float Time::time() { return static_cast<float>(Engine::Current().time()); }
// Prefer this for long sessions: past 131072 seconds, about 36 hours, neighbouring float values
// are 1/64 second apart, nearly a whole frame at 60 Hz.
double Time::timeAsDouble() { return Engine::Current().time(); }
float Time::deltaTime() { return Engine::Current().deltaTime(); }
int64_t Time::frameCount() { return Engine::Current().frameCount(); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().realtimeSinceStartup()); }

float Random::Range(float min, float max) {
    // An empty or reversed range gives min and draws no random number, so the sequence is not
    // advanced.
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return std::min(d(Engine::Current().rng()), max);
}
int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The upper bound is excluded: Range(0, 3) gives 0, 1 or 2. Range(0, 0) gives 0, so a caller
    // choosing an index must check for an empty list itself.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Engine::Current().rng());
}
float Random::value() { return Range(0.0f, 1.0f); }
void Random::InitState(uint64_t seed) { Engine::Current().Seed(seed); }

void SceneManager::LoadScene(std::string_view name) { Engine::Current().LoadScene(name); }
const std::string& SceneManager::activeSceneName() { return Engine::Current().sceneName(); }

GameObject* Instantiate(const Prefab* prefab, Vec3 position, Quat rotation, GameObject* parent) {
    // A null prefab gives null before the engine is looked up, so that case works even when no
    // engine is running.
    return prefab ? Engine::Current().Instantiate(*prefab, position, rotation, parent) : nullptr;
}
GameObject* Instantiate(const Prefab* prefab) { return prefab ? Engine::Current().Instantiate(*prefab) : nullptr; }
GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation, GameObject* parent) {
    return original ? Engine::Current().Instantiate(*original, position, rotation, parent) : nullptr;
}
GameObject* Instantiate(const GameObject* original) {
    return original ? Engine::Current().Instantiate(*original) : nullptr;
}
// A null object is ignored by the engine, but the engine is looked up first, so the call throws
// when none is running.
void Destroy(GameObject* object, float delay) { Engine::Current().Destroy(object, delay); }
void Destroy(Component* component, float delay) { Engine::Current().Destroy(component, delay); }
void DontDestroyOnLoad(GameObject* object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace ll
