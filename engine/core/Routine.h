#pragma once
// Routines: functions that pause on timed waits and resume in a later frame.
//
//   ll::Routine Blink() { while (true) { Toggle(); co_await ll::WaitForSeconds{0.5f}; } }
//   StartRoutine(Blink());
//
// The engine resumes a waiting routine in the frame in which its wait has elapsed (after Update,
// with the delayed calls), on the main thread. Destroying the owner destroys the routine.
#include <exception>
#include <utility>
#include "engine/core/StdCompat.h"

namespace ll {

struct WaitForSeconds {
    float seconds = 0;
};
// Resumes in the next frame.
struct WaitForNextFrame {};

class Routine {
public:
    struct promise_type {
        double wakeTime = 0;  // game time at which to resume; <0 means next frame
        bool nextFrame = false;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(compat::coroutine_handle<promise_type>::from_promise(*this)); }
        compat::suspend_never initial_suspend() noexcept { return {}; }
        compat::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        compat::suspend_always await_transform(WaitForSeconds wait);
        compat::suspend_always await_transform(WaitForNextFrame) {
            nextFrame = true;
            return {};
        }
    };
    using Handle = compat::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_;
};

}  // namespace ll
