#pragma once
// One instance per process, created on first access through T's parameterless constructor (which
// T may keep private and befriend Singleton<T>). The lock is taken only while no instance exists;
// the test is repeated under it. The instance is never destroyed: callbacks may arrive from Java
// threads until the process ends.
#include <atomic>
#include <mutex>

namespace vantor::bridge {

template <typename T>
class Singleton {
public:
    static T& Instance() {
        T* p = sInstance.load(std::memory_order_acquire);
        if (!p) {
            std::lock_guard lock(sLock);
            p = sInstance.load(std::memory_order_relaxed);
            if (!p) {
                p = new T();
                sInstance.store(p, std::memory_order_release);
            }
        }
        return *p;
    }

private:
    static inline std::atomic<T*> sInstance{nullptr};
    static inline std::mutex sLock;
};

}  // namespace vantor::bridge
