#include "sdk/bridge/callback/CallbackCenter.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

#include "sdk/bridge/base/JniHelper.h"
#include "sdk/bridge/base/ProcessLifetime.h"
#include "sdk/bridge/callback/Callbacks.h"
#include "sdk/bridge/object/TypeRegistry.h"

namespace vantor::bridge {

namespace {
// Entries are only ever appended, and a deque keeps their addresses, so Find may hand out pointers.
struct InterfaceTable {
    std::mutex mutex;
    std::deque<CallbackInterfaceInfo> items;
};
// Proxies may be called by Java until the process ends.
InterfaceTable& Table() { return ProcessLifetime<InterfaceTable>(); }
}  // namespace

void CallbackInterfaces::Register(CallbackInterfaceInfo info) {
    InterfaceTable& t = Table();
    std::lock_guard lock(t.mutex);
    // The check and the append share one lock, so two threads cannot both register a type. A throw
    // during static initialization ends the program.
    for (const CallbackInterfaceInfo& i : t.items)
        if (i.type == info.type) throw std::logic_error("a second proxy for callback interface " + info.name);
    t.items.push_back(std::move(info));
}

const CallbackInterfaceInfo* CallbackInterfaces::Find(std::type_index type) {
    InterfaceTable& t = Table();
    std::lock_guard lock(t.mutex);
    for (const CallbackInterfaceInfo& i : t.items)
        if (i.type == type) return &i;
    return nullptr;
}

std::vector<CallbackInterfaceInfo> CallbackInterfaces::All() {
    InterfaceTable& t = Table();
    std::lock_guard lock(t.mutex);
    // A copy, so callers can run the implements tests without the lock and move entries out, as
    // GetCallbackInterfaces does.
    return {t.items.begin(), t.items.end()};
}
CallbackCenter::CallbackCenter() {
    DebugUtil::Log("Initializing Vantor.Bridge.CallbackCenter");
    TaskDispatcher::Init();
}

void CallbackCenter::AddCallback(std::shared_ptr<ICallback> callback) {
    if (!callback) return;
    {
        // Stored before the retain, so an event Java sends in answer to it finds the callback. An
        // object added twice is listed twice, receives each event twice and needs two removals.
        std::lock_guard lock(mGlobalCallbacksLock);
        mGlobalCallbacks.push_back(callback);
    }
    AddRemoveNativeCallback(*callback, true);
}

void CallbackCenter::RemoveCallback(const std::shared_ptr<ICallback>& callback) {
    if (!callback) return;
    {
        std::lock_guard lock(mGlobalCallbacksLock);
        auto it = std::find(mGlobalCallbacks.begin(), mGlobalCallbacks.end(), callback);
        // A release for a callback that was never added would drop the Java count below the
        // callbacks still registered.
        if (it == mGlobalCallbacks.end()) return;
        mGlobalCallbacks.erase(it);
    }
    AddRemoveNativeCallback(*callback, false);
}

// An object leaves the list whole, even if it also implements other interfaces, and those are
// released too. One added twice appears twice in the snapshot, so both registrations go.
void CallbackCenter::RemoveCallbacks(std::type_index callbackType) {
    const CallbackInterfaceInfo* info = CallbackInterfaces::Find(callbackType);
    if (!info) return;
    // Work on a snapshot; each removal takes the lock itself and announces its release.
    for (const std::shared_ptr<ICallback>& cb : GetCallbacks())
        if (info->implements(*cb)) RemoveCallback(cb);
}

std::vector<std::shared_ptr<ICallback>> CallbackCenter::GetCallbacks() const {
    std::lock_guard lock(mGlobalCallbacksLock);
    // The copied pointers keep callbacks alive during delivery and let a callback add or remove
    // others without disturbing the caller's loop.
    return mGlobalCallbacks;
}

std::vector<CallbackInterfaceInfo> CallbackCenter::GetCallbackInterfaces(const ICallback& callback) {
    std::vector<CallbackInterfaceInfo> out;
    for (CallbackInterfaceInfo& info : CallbackInterfaces::All())
        if (info.implements(callback)) out.push_back(std::move(info));
    return out;
}

std::shared_ptr<ICallbackProxy> CallbackCenter::GetCallbackProxy(std::type_index type) {
    TypeRegistry::Start();
    ProxyEntry entry;
    {
        std::lock_guard lock(mCallbackProxiesLock);
        auto it = mCallbackProxies.find(type);
        if (it == mCallbackProxies.end()) {
            // Find takes the table's lock inside the map's; the table's methods must never take
            // them in the reverse order. A throw here stores nothing, so a later request looks the
            // type up again.
            const CallbackInterfaceInfo* info = CallbackInterfaces::Find(type);
            if (!info || !info->makeProxy)
                throw std::runtime_error(std::string("No callback proxy type registered for ") +
                                         (info ? info->name : std::string(type.name())));
            it = mCallbackProxies.emplace(type, ProxyEntry{info->makeProxy(), std::make_shared<Announcement>()}).first;
        }
        entry = it->second;
    }
    // Outside the map's lock (the Java side may call the proxy at once), under the proxy's latch.
    std::lock_guard latch(entry.announcement->lock);
    if (!entry.announcement->done)
        entry.announcement->done = JniHelper::TryCallStatic(
            kCallbackManagerClass, "addUnityProxy",
            {BridgeArg(entry.proxy->NativeClassName()), BridgeArg(entry.proxy->JavaProxy())});
    // Returned even when the announcement failed, so the caller's retain or release is still
    // attempted.
    return entry.proxy;
}

// Java counts per interface: an object implementing two interfaces and added twice makes four
// retains, two for each proxy, and one RemoveCallback releases one of each.
void CallbackCenter::AddRemoveNativeCallback(const ICallback& callback, bool add) {
    for (const CallbackInterfaceInfo& info : GetCallbackInterfaces(callback)) {
        std::shared_ptr<ICallbackProxy> proxy = GetCallbackProxy(info.type);
        DebugUtil::Log("{0} retain count of native callback proxy {1}",
                       {add ? "Increment" : "Decrement", proxy->NativeClassName()});
        JniHelper::CallStatic(kCallbackManagerClass, add ? "retainCallback" : "releaseCallback",
                              {BridgeArg(proxy->NativeClassName())});
    }
}

void CallbackCenter::Test() const { DebugUtil::Log("callbacks size " + std::to_string(GetCallbacks().size())); }

}  // namespace vantor::bridge

namespace vantor {

using bridge::CallbackCenter;

void Callbacks::add(std::initializer_list<Ptr> callbacks) {
    for (const Ptr& cb : callbacks) CallbackCenter::Instance().AddCallback(cb);
}

void Callbacks::remove(std::initializer_list<Ptr> callbacks) {
    for (const Ptr& cb : callbacks) CallbackCenter::Instance().RemoveCallback(cb);
}

void Callbacks::remove(std::initializer_list<std::type_index> callbackTypes) {
    for (std::type_index t : callbackTypes) CallbackCenter::Instance().RemoveCallbacks(t);
}

// All removals come before the first add. With two new callbacks for the same interface, removing
// and adding in one loop would drop the first when the second's turn came.
void Callbacks::set(std::initializer_list<Ptr> callbacks) {
    for (const Ptr& cb : callbacks) {
        if (!cb) continue;
        for (const bridge::CallbackInterfaceInfo& info : CallbackCenter::GetCallbackInterfaces(*cb))
            CallbackCenter::Instance().RemoveCallbacks(info.type);
    }
    add(callbacks);
}

}  // namespace vantor
