#pragma once
// The C++ side of one callback interface: a handler of the engine's Java interface proxies. Java
// reaches it through the interface NativeClassName() + "$UnityProxy"; every call of that interface
// comes to Invoke(method, args) on the calling Java thread.
#include <memory>
#include <mutex>
#include <string>

#include "engine/java/JavaBridge.h"

namespace vantor::bridge {

class ICallbackProxy {
public:
    virtual ~ICallbackProxy() = default;
    virtual const std::string& NativeClassName() const = 0;
    // The Java object standing for this proxy, made on first need by the process's Java bridge;
    // null when there is no bridge.
    virtual ll::java::JavaObjectPtr JavaProxy() = 0;
};

template <typename T>
class CallbackProxy : public ICallbackProxy,
                      public ll::java::JavaInterfaceHandler,
                      public std::enable_shared_from_this<CallbackProxy<T>> {
public:
    explicit CallbackProxy(std::string className)
        : className_(std::move(className)), javaInterface_(className_ + "$UnityProxy") {}

    const std::string& NativeClassName() const override { return className_; }
    const std::string& JavaInterfaceName() const { return javaInterface_; }

    ll::java::JavaObjectPtr JavaProxy() override {
        std::lock_guard lock(mutex_);
        if (!javaProxy_) {
            if (ll::java::JavaBridge* bridge = ll::java::CurrentBridge())
                javaProxy_ = bridge->CreateProxy(javaInterface_, this->shared_from_this());
        }
        return javaProxy_;
    }

private:
    std::string className_;
    std::string javaInterface_;
    std::mutex mutex_;
    // The proxy lives for the process; the Java object keeps a reference to this handler.
    ll::java::JavaObjectPtr javaProxy_;
};

}  // namespace vantor::bridge
