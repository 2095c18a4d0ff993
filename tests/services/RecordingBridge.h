#pragma once
// A Java bridge that forwards to another one and records, in order, every static call the program
// makes and every call Java makes into a proxy (made while it is installed), each static call with
// the game time and scene of the moment.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/java/JavaBridge.h"

namespace letterlanes::testing {

struct RecordedCall {
    bool fromJava = false;  // a call of Java into a proxy (a callback), else a static call to Java
    std::string className;  // the Java class, or the proxy's interface
    std::string method;
    std::string firstText;  // the first text argument, if any
    double time = 0;        // static calls only: the game time
    std::string scene;      // static calls only: the scene running
};

class RecordingBridge final : public ll::java::JavaBridge {
public:
    RecordingBridge(std::shared_ptr<ll::java::JavaBridge> inner, ll::Engine& engine)
        : inner_(std::move(inner)), engine_(engine) {}

    std::vector<RecordedCall> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    int AttachCurrentThread() override { return inner_->AttachCurrentThread(); }
    bool RunOnUiThread(std::function<void()> task) override { return inner_->RunOnUiThread(std::move(task)); }
    ll::java::JavaClassPtr OpenClass(std::string_view className) override {
        return std::make_shared<Class>(*this, inner_->OpenClass(className));
    }
    ll::java::JavaObjectPtr CreateProxy(std::string_view interfaceName,
                                        ll::java::JavaInterfaceHandlerPtr handler) override {
        auto recorded = ll::java::MakeHandler(
            [this, name = std::string(interfaceName), handler](std::string_view method, ll::java::JavaArgs args) {
                Record(true, name, method, args);
                return handler->Invoke(method, args);
            });
        return inner_->CreateProxy(interfaceName, recorded);
    }

private:
    struct Class final : ll::java::JavaClass {
        Class(RecordingBridge& owner, ll::java::JavaClassPtr inner) : owner(owner), inner(std::move(inner)) {}
        const std::string& Name() const override { return inner->Name(); }
        ll::java::JavaValue CallStatic(std::string_view method, ll::java::JavaType result,
                                       ll::java::JavaArgs args) override {
            owner.Record(false, inner->Name(), method, args);
            return inner->CallStatic(method, result, args);
        }
        ll::java::JavaValue GetStaticField(std::string_view field, ll::java::JavaType type) override {
            return inner->GetStaticField(field, type);
        }
        RecordingBridge& owner;
        ll::java::JavaClassPtr inner;
    };

    // Proxy calls come on Java threads, which must not read the engine.
    void Record(bool fromJava, const std::string& cls, std::string_view method, ll::java::JavaArgs args) {
        RecordedCall c{fromJava, cls, std::string(method), {}, 0, {}};
        if (!fromJava) c.time = engine_.time(), c.scene = engine_.sceneName();
        for (const ll::java::JavaValue& a : args)
            if (a.AsString()) {
                c.firstText = *a.AsString();
                break;
            }
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(c));
    }

    std::shared_ptr<ll::java::JavaBridge> inner_;
    ll::Engine& engine_;
    mutable std::mutex mutex_;
    std::vector<RecordedCall> calls_;
};

}  // namespace letterlanes::testing
