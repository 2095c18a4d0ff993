#pragma once
// Owning JNI references: a LocalRef deletes its local reference when it goes, a GlobalRef its global
// one. Both move and never copy, so each reference is deleted exactly once, whichever way the scope
// that holds it ends (a return, an exception, a move into a longer-lived owner).
//
// A local reference is valid only on the thread and in the local frame that made it, so a LocalRef
// keeps the environment it came from. A global one may be dropped on any thread; it asks its
// JniEnvSource for that thread's environment then (none when the machine is gone: nothing is deleted).
#include <jni.h>

#include <type_traits>
#include <utility>

namespace ll::java {

class JniEnvSource {
public:
    // The calling thread's environment, or null.
    virtual JNIEnv* Env() = 0;

protected:
    ~JniEnvSource() = default;
};

template <typename T = jobject>
class GlobalRef {
public:
    GlobalRef() = default;
    // Takes over `ref`, a global reference.
    GlobalRef(JniEnvSource* source, T ref) : source_(source), ref_(ref) {}
    GlobalRef(GlobalRef&& other) noexcept : source_(other.source_), ref_(std::exchange(other.ref_, nullptr)) {}
    GlobalRef& operator=(GlobalRef&& other) noexcept {
        if (this != &other) {
            reset();
            source_ = other.source_;
            ref_ = std::exchange(other.ref_, nullptr);
        }
        return *this;
    }
    GlobalRef(const GlobalRef&) = delete;
    GlobalRef& operator=(const GlobalRef&) = delete;
    ~GlobalRef() { reset(); }

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

    // Gives the reference up without deleting it (one kept for the life of the process).
    T release() { return std::exchange(ref_, nullptr); }
    void reset() {
        if (!ref_) return;
        if (JNIEnv* env = source_->Env()) env->DeleteGlobalRef(ref_);
        ref_ = nullptr;
    }

private:
    JniEnvSource* source_ = nullptr;
    T ref_ = nullptr;
};

template <typename T = jobject>
class LocalRef {
public:
    LocalRef() = default;
    // Takes over `ref`, a local reference of `env` (null is allowed and owns nothing).
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    // A jstring's or jclass's reference moves into a plain object one.
    template <typename U, typename = std::enable_if_t<!std::is_same_v<U, T> && std::is_convertible_v<U, T>>>
    LocalRef(LocalRef<U>&& other) noexcept : env_(other.env()), ref_(other.release()) {}
    LocalRef& operator=(LocalRef&& other) noexcept {
        if (this != &other) {
            reset();
            env_ = other.env_;
            ref_ = std::exchange(other.ref_, nullptr);
        }
        return *this;
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() { reset(); }

    T get() const { return ref_; }
    JNIEnv* env() const { return env_; }
    explicit operator bool() const { return ref_ != nullptr; }

    // Gives the reference up without deleting it (to hand it to Java, e.g. out of a local frame).
    T release() { return std::exchange(ref_, nullptr); }
    void reset() {
        if (ref_) env_->DeleteLocalRef(ref_);
        ref_ = nullptr;
    }

    // A global reference to the same object; this local one stays owned here.
    GlobalRef<T> ToGlobal(JniEnvSource* source) const {
        return GlobalRef<T>(source, ref_ ? static_cast<T>(env_->NewGlobalRef(ref_)) : nullptr);
    }

private:
    JNIEnv* env_ = nullptr;
    T ref_ = nullptr;
};

}  // namespace ll::java
