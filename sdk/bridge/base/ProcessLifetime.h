#pragma once
// State the bridge keeps until the process ends: created on first use and never destroyed.
//
// Java threads may call into the bridge until the very end, and static destruction at exit runs in
// no order the bridge can rely on. State destroyed there would leave a late callback, or a wrapper
// destroyed by another static's destructor (its release is queued), working on freed memory. Kept
// alive instead, such late work finds intact state; releases queued then never run, and the native
// objects end with the process.
namespace vantor::bridge {

// The one process-lifetime instance of T (thread-safe first use).
template <typename T>
T& ProcessLifetime() {
    static T* instance = new T();
    return *instance;
}

}  // namespace vantor::bridge
