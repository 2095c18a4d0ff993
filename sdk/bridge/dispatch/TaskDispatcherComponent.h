#pragma once
// The engine component that drains TaskDispatcher once per frame. TaskDispatcher::Init() puts one
// on a persistent object named "TaskDispatcher" that survives scene loads. (The engine has no
// hide-in-hierarchy flag; the object is an ordinary persistent root.)
#include "engine/core/Component.h"

namespace vantor::bridge {

class TaskDispatcherComponent : public ll::Component {
public:
    LL_COMPONENT(TaskDispatcherComponent)
    static void Describe(ll::Describer<TaskDispatcherComponent>&) {}

    // Marks its object to survive scene changes.
    void Awake() override;
    // Main thread, every frame: runs the tasks queued so far.
    void Update() override;
};

}  // namespace vantor::bridge
