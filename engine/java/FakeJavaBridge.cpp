#include "engine/java/FakeJavaBridge.h"

namespace ll::java {

namespace {

class FakeClass final : public JavaClass {
public:
    FakeClass(FakeJavaBridge& bridge, std::string name) : bridge_(bridge), name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    JavaValue CallStatic(std::string_view method, JavaType result, JavaArgs args) override {
        return bridge_.DoCallStatic(name_, method, result, args);
    }
    JavaValue GetStaticField(std::string_view field, JavaType type) override {
        return bridge_.DoGetStaticField(name_, field, type);
    }

private:
    FakeJavaBridge& bridge_;
    std::string name_;
};

class FakeObject : public JavaObject {
public:
    FakeObject(FakeJavaBridge& bridge, std::string type) : bridge_(bridge), type_(std::move(type)) {}
    const std::string& TypeName() const override { return type_; }
    JavaValue Call(std::string_view method, JavaType result, JavaArgs args) override {
        return bridge_.DoCallInstance(*this, method, result, args);
    }

protected:
    FakeJavaBridge& bridge_;
    std::string type_;
};

class FakeProxy final : public FakeObject {
public:
    FakeProxy(FakeJavaBridge& bridge, std::string iface, JavaInterfaceHandlerPtr handler)
        : FakeObject(bridge, std::move(iface)), handler_(std::move(handler)) {}
    // Calling a proxy's method from C++ goes to its handler, as it would through Java.
    JavaValue Call(std::string_view method, JavaType, JavaArgs args) override { return handler_->Invoke(method, args); }
    const JavaInterfaceHandlerPtr& handler() const { return handler_; }

private:
    JavaInterfaceHandlerPtr handler_;
};

}  // namespace

void FakeJavaBridge::AddClass(std::string_view className) {
    std::lock_guard lock(mutex_);
    statics_.try_emplace(std::string(className));
}

void FakeJavaBridge::OnStatic(std::string_view className, std::string_view method, StaticHandler handler) {
    std::lock_guard lock(mutex_);
    statics_[std::string(className)][std::string(method)] = std::move(handler);
}

void FakeJavaBridge::OnInstance(std::string_view typeName, std::string_view method, InstanceHandler handler) {
    std::lock_guard lock(mutex_);
    instances_[std::string(typeName)][std::string(method)] = std::move(handler);
}

void FakeJavaBridge::SetStaticField(std::string_view className, std::string_view field, JavaValue value) {
    std::lock_guard lock(mutex_);
    statics_.try_emplace(std::string(className));
    fields_[std::string(className)][std::string(field)] = std::move(value);
}

void FakeJavaBridge::SetAttachStatus(int status) {
    std::lock_guard lock(mutex_);
    attachStatus_ = status;
}

void FakeJavaBridge::SetHasUiThread(bool has) {
    std::lock_guard lock(mutex_);
    hasUiThread_ = has;
}

void FakeJavaBridge::SetLogging(bool on) {
    std::lock_guard lock(mutex_);
    logging_ = on;
}

JavaObjectPtr FakeJavaBridge::MakeObject(std::string_view typeName) {
    return std::make_shared<FakeObject>(*this, std::string(typeName));
}

JavaValue FakeJavaBridge::InvokeProxy(const JavaObjectPtr& proxy, std::string_view method, JavaArgs args) {
    auto handler = ProxyHandler(proxy);
    if (!handler) throw JavaException("java.lang.ClassCastException: not a proxy", "java.lang.ClassCastException");
    return handler->Invoke(method, args);
}

JavaInterfaceHandlerPtr FakeJavaBridge::ProxyHandler(const JavaObjectPtr& proxy) {
    auto* p = dynamic_cast<FakeProxy*>(proxy.get());
    return p ? p->handler() : nullptr;
}

std::vector<FakeCall> FakeJavaBridge::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

size_t FakeJavaBridge::CountCalls(FakeCall::Kind kind, std::string_view className, std::string_view member) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const FakeCall& c : calls_)
        if (c.kind == kind && c.className == className && (member.empty() || c.member == member)) ++n;
    return n;
}

void FakeJavaBridge::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void FakeJavaBridge::Record(FakeCall::Kind kind, std::string_view cls, std::string_view member,
                            std::string descriptor, JavaArgs args) {
    std::lock_guard lock(mutex_);
    if (!logging_) return;
    calls_.push_back(FakeCall{kind, std::string(cls), std::string(member), std::move(descriptor),
                              std::vector<JavaValue>(args.begin(), args.end()), std::this_thread::get_id()});
}

int FakeJavaBridge::AttachCurrentThread() {
    Record(FakeCall::Kind::Attach, {}, {}, {}, {});
    std::lock_guard lock(mutex_);
    return attachStatus_;
}

JavaClassPtr FakeJavaBridge::OpenClass(std::string_view className) {
    Record(FakeCall::Kind::OpenClass, className, {}, {}, {});
    {
        std::lock_guard lock(mutex_);
        if (statics_.find(className) == statics_.end())
            throw JavaException("java.lang.NoClassDefFoundError: " + std::string(className),
                                "java.lang.NoClassDefFoundError");
    }
    return std::make_shared<FakeClass>(*this, std::string(className));
}

JavaObjectPtr FakeJavaBridge::CreateProxy(std::string_view interfaceName, JavaInterfaceHandlerPtr handler) {
    Record(FakeCall::Kind::CreateProxy, interfaceName, {}, {}, {});
    return std::make_shared<FakeProxy>(*this, std::string(interfaceName), std::move(handler));
}

bool FakeJavaBridge::RunOnUiThread(std::function<void()> task) {
    Record(FakeCall::Kind::RunOnUiThread, {}, {}, {}, {});
    bool has;
    {
        std::lock_guard lock(mutex_);
        has = hasUiThread_;
    }
    if (has) task();
    return has;
}

// A handler that returns a value of another type than the one asked for stands for a method whose
// descriptor does not match: JNI would not find it.
JavaValue FakeJavaBridge::CheckResult(const std::string& where, JavaType result, JavaValue value) {
    if (result == JavaType::Void) return {};
    JavaType got = value.Type();
    bool ok = got == result || (got == JavaType::Void && (result == JavaType::String || result == JavaType::Object)) ||
              (result == JavaType::Object && got == JavaType::String);
    if (!ok)
        throw JavaException("java.lang.NoSuchMethodError: " + where + " returns " + std::string(ToString(got)) +
                                ", not " + std::string(ToString(result)),
                            "java.lang.NoSuchMethodError");
    if (got == JavaType::Void) return result == JavaType::String ? JavaValue::NullString() : JavaValue(JavaObjectPtr());
    return value;
}

JavaValue FakeJavaBridge::DoCallStatic(const std::string& className, std::string_view method, JavaType result,
                                       JavaArgs args) {
    std::string descriptor = MethodDescriptor(result, args);
    Record(FakeCall::Kind::CallStatic, className, method, descriptor, args);
    StaticHandler handler;
    {
        std::lock_guard lock(mutex_);
        auto cls = statics_.find(className);
        if (cls != statics_.end()) {
            auto m = cls->second.find(method);
            if (m != cls->second.end()) handler = m->second;
        }
    }
    std::string where = className + "." + std::string(method) + descriptor;
    if (!handler) throw JavaException("java.lang.NoSuchMethodError: " + where, "java.lang.NoSuchMethodError");
    return CheckResult(where, result, handler(args));
}

JavaValue FakeJavaBridge::DoGetStaticField(const std::string& className, std::string_view field, JavaType type) {
    Record(FakeCall::Kind::GetStaticField, className, field, TypeDescriptor(type), {});
    JavaValue value;
    bool found = false;
    {
        std::lock_guard lock(mutex_);
        auto cls = fields_.find(className);
        if (cls != fields_.end()) {
            auto f = cls->second.find(field);
            if (f != cls->second.end()) {
                value = f->second;
                found = true;
            }
        }
    }
    std::string where = className + "." + std::string(field);
    if (!found) throw JavaException("java.lang.NoSuchFieldError: " + where, "java.lang.NoSuchFieldError");
    if (type == JavaType::Void) throw JavaException("java.lang.NoSuchFieldError: " + where + " of type void");
    return CheckResult(where, type, std::move(value));
}

JavaValue FakeJavaBridge::DoCallInstance(JavaObject& self, std::string_view method, JavaType result, JavaArgs args) {
    std::string descriptor = MethodDescriptor(result, args);
    Record(FakeCall::Kind::CallInstance, self.TypeName(), method, descriptor, args);
    InstanceHandler handler;
    {
        std::lock_guard lock(mutex_);
        auto cls = instances_.find(self.TypeName());
        if (cls != instances_.end()) {
            auto m = cls->second.find(method);
            if (m != cls->second.end()) handler = m->second;
        }
    }
    std::string where = self.TypeName() + "." + std::string(method) + descriptor;
    if (!handler) throw JavaException("java.lang.NoSuchMethodError: " + where, "java.lang.NoSuchMethodError");
    return CheckResult(where, result, handler(self, args));
}

}  // namespace ll::java
