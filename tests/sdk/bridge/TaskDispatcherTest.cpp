/*
 * Exercises a process-wide task queue that other threads post to and that a drain runs on the
 * calling thread. The tests post closures that append numbers to a mutex-guarded list, drain, then
 * compare the list and the count the drain returned. The queue is static and outlives each test,
 * so the fixture empties it before and after. The last case lets an engine's frame step do the
 * draining.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/bridge/dispatch/TaskDispatcher.h"

namespace {

using vantor::bridge::TaskDispatcher;

class TaskDispatcherTest : public testing::Test {
protected:
    void SetUp() override { TaskDispatcher::Drain(); }  // nothing left over from another test
    // Leftover closures hold a pointer to this fixture, so they have to run while it still exists.
    void TearDown() override { TaskDispatcher::Drain(); }

    void Record(int v) {
        std::lock_guard guard(lock_);
        ran_.push_back(v);
    }
    std::vector<int> Ran() {
        std::lock_guard guard(lock_);
        return ran_;
    }

    std::mutex lock_;
    std::vector<int> ran_;
};

TEST_F(TaskDispatcherTest, TasksFromSeveralThreadsRunInOneDrainInQueueOrder) {
    // One thread after the other, so that the queue order is known.
    for (int t = 0; t < 3; ++t) std::thread([&, t] { TaskDispatcher::RunOnMainThread([&, t] { Record(t); }); }).join();
    EXPECT_TRUE(Ran().empty());
    EXPECT_EQ(TaskDispatcher::Drain(), 3u);
    EXPECT_EQ(Ran(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(TaskDispatcher::PendingCount(), 0u);
}

TEST_F(TaskDispatcherTest, ConcurrentProducersLoseNothingAndKeepEachThreadsOrder) {
    // A value holds its thread and its place in that thread's sequence: 4005 is thread 2, item 5,
    // since 4005 / 2000 is 2 with remainder 5.
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) TaskDispatcher::RunOnMainThread([&, t, i] { Record(t * kEach + i); });
        });
    // Drain while they post, as the main thread would frame after frame.
    size_t ran = 0;
    while (ran < kThreads * kEach) {
        ran += TaskDispatcher::Drain();
        std::this_thread::yield();
    }
    for (auto& p : producers) p.join();
    // With the producers joined nothing more can arrive; a task run twice would lift the sum above
    // 8000.
    ran += TaskDispatcher::Drain();
    EXPECT_EQ(ran, static_cast<size_t>(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    // Values of different threads may interleave freely; next[t] is the item expected next from
    // thread t, so a gap, a repeat or a swap within one thread fails.
    for (int v : Ran()) {
        int t = v / kEach;
        ASSERT_EQ(v % kEach, next[t]) << "thread " << t << " out of order";
        ++next[t];
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kEach);
}

TEST_F(TaskDispatcherTest, ThrowingTaskIsLoggedAndTheRestStillRun) {
    ll::ScopedLogCapture log;
    TaskDispatcher::RunOnMainThread([&] { Record(1); });
    TaskDispatcher::RunOnMainThread([] { throw std::runtime_error("task went wrong"); });
    // An int has no what(), so it needs a handler of its own and a fixed log text.
    TaskDispatcher::RunOnMainThread([] { throw 42; });
    TaskDispatcher::RunOnMainThread([&] { Record(2); });
    EXPECT_EQ(TaskDispatcher::Drain(), 4u);
    EXPECT_EQ(Ran(), (std::vector<int>{1, 2}));
    EXPECT_EQ(log.Count("runtime_error: task went wrong"), 1u);
    EXPECT_EQ(log.Count("Unknown exception thrown by a main thread task"), 1u);
}

TEST_F(TaskDispatcherTest, TaskQueuedByATaskRunsInTheNextDrain) {
    TaskDispatcher::RunOnMainThread([&] {
        Record(1);
        TaskDispatcher::RunOnMainThread([&] { Record(2); });
        TaskDispatcher::Drain();  // a nested drain must not run the list it is part of
    });
    // Counts only the outer task: the one it posted arrived after this drain had taken its list.
    EXPECT_EQ(TaskDispatcher::Drain(), 1u);
    EXPECT_EQ(Ran(), (std::vector<int>{1}));
    EXPECT_EQ(TaskDispatcher::PendingCount(), 1u);
    EXPECT_EQ(TaskDispatcher::Drain(), 1u);
    EXPECT_EQ(Ran(), (std::vector<int>{1, 2}));
}

TEST_F(TaskDispatcherTest, LogsEachPostAndEachNonEmptyDrainOnly) {
    ll::ScopedLogCapture log;
    EXPECT_EQ(TaskDispatcher::Drain(), 0u);
    EXPECT_TRUE(log.Lines().empty());
    TaskDispatcher::RunOnMainThread([] {});
    TaskDispatcher::Drain();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"VANTOR_UNITY_BRIDGE: Adding task to main thread queue",
                                                     "VANTOR_UNITY_BRIDGE: Running tasks on main thread"}));
}

TEST_F(TaskDispatcherTest, ABurstQueuedAtOnceKeepsItsOrderAfterWhatCameBeforeAndLogsEachTask) {
    // Posted before the capture begins, so the count of log lines below is 3 while 4 tasks are
    // pending.
    TaskDispatcher::RunOnMainThread([&] { Record(0); });
    ll::ScopedLogCapture log;
    std::vector<TaskDispatcher::Task> burst;
    for (int v = 1; v <= 3; ++v) burst.emplace_back([&, v] { Record(v); });
    TaskDispatcher::RunOnMainThread(std::move(burst));
    EXPECT_EQ(TaskDispatcher::PendingCount(), 4u);
    EXPECT_EQ(log.Count("Adding task to main thread queue"), 3u);
    EXPECT_EQ(TaskDispatcher::Drain(), 4u);
    EXPECT_EQ(Ran(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TaskDispatcherTest, EngineComponentDrainsEachFrameFromAPersistentObject) {
    ll::Engine engine;
    TaskDispatcher::RunOnMainThread([&] { Record(1); });  // queued before the dispatcher exists
    TaskDispatcher::Init();
    TaskDispatcher::Init();  // once per engine
    ll::GameObject* object = engine.Find("TaskDispatcher");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->isPersistent());
    EXPECT_EQ(engine.Objects().size(), 1u);
    engine.Step();
    EXPECT_EQ(Ran(), (std::vector<int>{1}));
    // Posted from another thread between two frames: the next step has to pick it up, which shows
    // that the component drains in both steps and not just in the first.
    std::thread([&] { TaskDispatcher::RunOnMainThread([&] { Record(2); }); }).join();
    engine.Step();
    EXPECT_EQ(Ran(), (std::vector<int>{1, 2}));
}

}  // namespace
