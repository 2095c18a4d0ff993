#pragma once
// Delivery of native callbacks to C++ callbacks. Global callbacks (registered through Callbacks)
// receive every event of their interfaces; inline callbacks (registered by a command's setCallback)
// receive only that command's result. Asynchronous deliveries are queued to the main thread, one
// task per callback; synchronous ones run at once on the calling Java thread.
//
// Locks: one for the global list, one for the proxy map, one per inline registry. No lock is held
// while a callback runs or a Java call is made.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "sdk/bridge/base/DebugUtil.h"
#include "sdk/bridge/callback/CallbackProxy.h"
#include "sdk/bridge/callback/ICallback.h"
#include "sdk/bridge/callback/InlineCallbackRegistry.h"
#include "sdk/bridge/callback/Singleton.h"
#include "sdk/bridge/dispatch/TaskDispatcher.h"

namespace vantor::bridge {

// What the center knows of one callback interface: its name, how to test that an object implements
// it, and how to make its proxy. Each interface registers itself once (see CallbackTrio.h).
struct CallbackInterfaceInfo {
    std::type_index type;
    std::string name;  // "ITakeoverCallback"
    bool (*implements)(const ICallback&);
    std::shared_ptr<ICallbackProxy> (*makeProxy)();
};

class CallbackInterfaces {
public:
    static void Register(CallbackInterfaceInfo info);
    static const CallbackInterfaceInfo* Find(std::type_index type);
    static std::vector<CallbackInterfaceInfo> All();
};

template <typename T>
using InvokeCallbackDelegate = std::function<void(T&)>;

class CallbackCenter {
public:
    static constexpr int CALLBACK_TYPE_GLOBAL = 0;
    static constexpr int CALLBACK_TYPE_INLINE = 1;
    static constexpr std::string_view kCallbackManagerClass = "vantor.bridgehelper.CallbackManager";

    static CallbackCenter& Instance() { return Singleton<CallbackCenter>::Instance(); }

    void AddCallback(std::shared_ptr<ICallback> callback);
    // Removes the first registration of this object; announces a release only when one was removed.
    void RemoveCallback(const std::shared_ptr<ICallback>& callback);
    // Removes every global callback implementing `callbackType`.
    void RemoveCallbacks(std::type_index callbackType);
    std::vector<std::shared_ptr<ICallback>> GetCallbacks() const;
    // The registered callback interfaces that `callback` implements.
    static std::vector<CallbackInterfaceInfo> GetCallbackInterfaces(const ICallback& callback);

    // The interface's proxy, made on first need and announced to Java ("addUnityProxy") before it is
    // handed out, so that no retain or command can reach Java ahead of the announcement; a failed
    // announcement is tried again on the next need. Starts the type registry. Throws when the
    // interface has no registered proxy type.
    std::shared_ptr<ICallbackProxy> GetCallbackProxy(std::type_index type);
    void AddCallbackProxy(std::type_index type) { GetCallbackProxy(type); }

    template <typename C>
    static int32_t RegisterInlineCallback(std::shared_ptr<C> callback) {
        int32_t id = InlineCallbackRegistry<C>::Add(std::move(callback));
        Instance().AddCallbackProxy(typeid(C));
        return id;
    }
    template <typename C>
    static std::shared_ptr<C> GetInlineCallback(int32_t callbackId) {
        return InlineCallbackRegistry<C>::Get(callbackId);
    }

    template <typename T>
    static void InvokeCallback(int callbackType, int callbackId, InvokeCallbackDelegate<T> invoke, bool synchronous) {
        if (callbackType == CALLBACK_TYPE_GLOBAL) InvokeGlobalCallbacks<T>(std::move(invoke), synchronous);
        else InvokeInlineCallback<T>(callbackId, std::move(invoke), synchronous);
    }
    // Many asynchronous deliveries of one interface, in order, as that many InvokeCallback calls
    // would make them; the callbacks are looked up once for them all.
    template <typename T>
    static void InvokeCallbacks(int callbackType, int callbackId, std::vector<InvokeCallbackDelegate<T>> invokes) {
        std::vector<std::shared_ptr<T>> targets;
        if (callbackType == CALLBACK_TYPE_GLOBAL) {
            for (const std::shared_ptr<ICallback>& cb : Instance().GetCallbacks())
                if (auto typed = std::dynamic_pointer_cast<T>(cb)) targets.push_back(std::move(typed));
        } else if (std::shared_ptr<T> cb = GetInlineCallback<T>(callbackId)) {
            targets.push_back(std::move(cb));
        } else {
            for (size_t i = 0; i < invokes.size(); ++i) InvokeInlineCallback<T>(callbackId, {}, false);
            return;
        }
        std::vector<TaskDispatcher::Task> tasks;
        tasks.reserve(invokes.size() * targets.size());
        for (InvokeCallbackDelegate<T>& invoke : invokes) {
            if (targets.size() == 1) {
                tasks.emplace_back([invoke = std::move(invoke), typed = targets[0]] { invoke(*typed); });
                continue;
            }
            auto shared = std::make_shared<InvokeCallbackDelegate<T>>(std::move(invoke));
            for (const std::shared_ptr<T>& typed : targets) tasks.emplace_back([shared, typed] { (*shared)(*typed); });
        }
        TaskDispatcher::RunOnMainThread(std::move(tasks));
    }

    template <typename T>
    static void InvokeCallbackSync(int callbackType, int callbackId, InvokeCallbackDelegate<T> invoke) {
        InvokeCallback<T>(callbackType, callbackId, std::move(invoke), true);
    }

    // Logs "callbacks size N".
    void Test() const;

private:
    friend class Singleton<CallbackCenter>;
    CallbackCenter();

    void AddRemoveNativeCallback(const ICallback& callback, bool add);

    template <typename T>
    static void InvokeGlobalCallbacks(InvokeCallbackDelegate<T> invoke, bool synchronous) {
        auto shared = std::make_shared<InvokeCallbackDelegate<T>>(std::move(invoke));
        for (const std::shared_ptr<ICallback>& cb : Instance().GetCallbacks()) {
            auto typed = std::dynamic_pointer_cast<T>(cb);
            if (!typed) continue;
            if (synchronous) (*shared)(*typed);
            else TaskDispatcher::RunOnMainThread([shared, typed] { (*shared)(*typed); });
        }
    }

    template <typename T>
    static void InvokeInlineCallback(int callbackId, InvokeCallbackDelegate<T> invoke, bool synchronous) {
        std::shared_ptr<T> cb = GetInlineCallback<T>(callbackId);
        if (!cb) {
            const CallbackInterfaceInfo* info = CallbackInterfaces::Find(typeid(T));
            DebugUtil::LogError("Unable to retreive inline callback instance. Type : " +
                                (info ? info->name : std::string(typeid(T).name())) +
                                " id : " + std::to_string(callbackId));
            return;
        }
        if (synchronous) invoke(*cb);
        else TaskDispatcher::RunOnMainThread([invoke = std::move(invoke), cb] { invoke(*cb); });
    }

    mutable std::mutex mGlobalCallbacksLock;
    std::vector<std::shared_ptr<ICallback>> mGlobalCallbacks;
    // One latch per proxy: held while its announcement is made, so a second thread waits for it.
    struct Announcement {
        std::mutex lock;
        bool done = false;
    };
    struct ProxyEntry {
        std::shared_ptr<ICallbackProxy> proxy;
        std::shared_ptr<Announcement> announcement;
    };
    std::mutex mCallbackProxiesLock;
    std::unordered_map<std::type_index, ProxyEntry> mCallbackProxies;
};

}  // namespace vantor::bridge
