#include "sdk/bridge/dispatch/TaskDispatcherComponent.h"

#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "sdk/bridge/base/DebugUtil.h"
#include "sdk/bridge/dispatch/TaskDispatcher.h"

namespace vantor::bridge {

void TaskDispatcherComponent::Awake() { engine().DontDestroyOnLoad(&gameObject()); }

void TaskDispatcherComponent::Update() { TaskDispatcher::Drain(); }

void TaskDispatcher::Init() {
    // The engine that owns the dispatcher object, and the object's id in it; a new engine (tests
    // build several in one process) gets its own object.
    static std::mutex lock;
    static ll::Engine* owner = nullptr;
    static uint64_t objectId = 0;
    std::lock_guard guard(lock);
    ll::Engine* engine = ll::Engine::CurrentOrNull();
    if (!engine) {
        // Tasks stay queued until a later Init() (with an engine) or a direct Drain() runs them.
        DebugUtil::LogWarning("TaskDispatcher: no engine yet, main thread tasks wait for the next Init()");
        return;
    }
    if (engine == owner && engine->IsAlive(objectId)) return;
    DebugUtil::Log("Initializing Vantor.Bridge.TaskDispatcher");
    ll::GameObject* object = engine->CreateObject("TaskDispatcher");
    object->AddComponent<TaskDispatcherComponent>();
    owner = engine;
    objectId = object->id();
}

}  // namespace vantor::bridge
