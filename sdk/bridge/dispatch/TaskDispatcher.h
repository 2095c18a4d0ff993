#pragma once
// The process-wide queue of tasks that must run on the engine's main thread: callback deliveries
// decoded on Java threads, and native releases of destroyed wrappers.
//
// Any thread posts with RunOnMainThread(); the main thread drains once per frame (the engine
// component TaskDispatcherComponent calls Drain() from its Update). A drain runs every task queued
// before it started, in queue order; tasks queued while it runs (also by the tasks themselves) wait
// for the next drain. A task that throws is logged and the next task runs. The lock is never held
// while a task runs, and an idle drain costs one atomic load.
#include <cstddef>
#include <functional>
#include <vector>

namespace vantor::bridge {

class TaskDispatcher {
public:
    using Task = std::function<void()>;

    // Creates the hidden, persistent scene object that drains the queue each frame. Idempotent;
    // tasks posted before it exist stay queued and run on its first frame.
    static void Init();

    // Any thread: appends the task to the queue.
    static void RunOnMainThread(Task task);
    // Any thread: appends the tasks in their order, under one hold of the lock (a burst of deliveries).
    static void RunOnMainThread(std::vector<Task> tasks);

    // Main thread: runs the tasks queued so far. Returns how many ran.
    static size_t Drain();

    // Tasks waiting for the next drain (for diagnostics and tests).
    static size_t PendingCount() noexcept;
};

}  // namespace vantor::bridge
