#include "sdk/bridge/dispatch/TaskDispatcher.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/bridge/base/DebugUtil.h"
#include "sdk/bridge/base/ProcessLifetime.h"

namespace vantor::bridge {

namespace {

constexpr std::string_view kAddingLine = "VANTOR_UNITY_BRIDGE: Adding task to main thread queue";
constexpr std::string_view kRunningLine = "VANTOR_UNITY_BRIDGE: Running tasks on main thread";

struct Queue {
    std::mutex lock;
    std::vector<TaskDispatcher::Task> tasks;
    // Mirrors tasks.size() so that an idle frame tests it without the lock.
    std::atomic<size_t> count{0};
    // Main thread only: the list being run, kept between frames to reuse its storage.
    std::vector<TaskDispatcher::Task> running;
    bool draining = false;
};

// Posts may come until the process ends (Java threads, wrappers destroyed at exit).
Queue& TheQueue() { return ProcessLifetime<Queue>(); }

}  // namespace

void TaskDispatcher::RunOnMainThread(Task task) {
    Queue& q = TheQueue();
    std::lock_guard guard(q.lock);
    ll::Debug::Log(kAddingLine);
    q.tasks.push_back(std::move(task));
    q.count.store(q.tasks.size(), std::memory_order_release);
}

void TaskDispatcher::RunOnMainThread(std::vector<Task> tasks) {
    Queue& q = TheQueue();
    std::lock_guard guard(q.lock);
    for (Task& task : tasks) {
        ll::Debug::Log(kAddingLine);
        q.tasks.push_back(std::move(task));
    }
    q.count.store(q.tasks.size(), std::memory_order_release);
}

size_t TaskDispatcher::Drain() {
    Queue& q = TheQueue();
    if (q.count.load(std::memory_order_acquire) == 0) return 0;
    // A task that drains (directly or through a nested frame) must not run the list it is part of.
    if (q.draining) return 0;
    {
        std::lock_guard guard(q.lock);
        q.running.swap(q.tasks);
        q.count.store(0, std::memory_order_release);
    }
    q.draining = true;
    ll::Debug::Log(kRunningLine);
    size_t ran = q.running.size();
    for (auto& task : q.running) {
        try {
            if (task) task();
        } catch (const std::exception& e) {
            DebugUtil::LogException(e);
        } catch (...) {
            DebugUtil::LogError("Unknown exception thrown by a main thread task");
        }
    }
    // Destroy the tasks (and what they captured) before the next drain; keep the storage.
    q.running.clear();
    q.draining = false;
    return ran;
}

size_t TaskDispatcher::PendingCount() noexcept { return TheQueue().count.load(std::memory_order_acquire); }

}  // namespace vantor::bridge
