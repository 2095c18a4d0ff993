/*
 * Answers Java calls from tables of C++ handlers, without a Java VM, and logs them for tests.
 * Class and object handles forward to the Do... methods, which build a JNI descriptor, record the
 * call, look the handler up by class and by name plus descriptor, run it and check the type of its
 * result. mutex_ guards the tables, settings and log, but is released before a handler or task
 * runs, so these may call the bridge again. Handles keep a plain reference to the bridge, which
 * must outlive them.
 */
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

// Holds no data beyond its type name. Handlers receive the object itself, so they can tell
// instances of one type apart by address.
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

// Its type name is the interface's. Calls go straight to the handler, so they are neither looked
// up in the tables nor logged, and the requested result type is not checked.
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

// Makes a class known to OpenClass even when it has no static methods. Handlers already registered
// for it are kept.
void FakeJavaBridge::AddClass(std::string_view className) {
    std::lock_guard lock(mutex_);
    statics_.try_emplace(std::string(className));
}

namespace {
// A descriptor as JNI reads it: argument types in parentheses, then one result type.
bool IsMethodDescriptor(std::string_view d) {
    // Only the outline is checked: "()V" passes, while "V", "()" and "(I)" fail. The type letters
    // themselves are not looked at.
    return d.size() >= 3 && d.front() == '(' && d.find(')') != std::string_view::npos && d.back() != ')';
}
// Joins name and descriptor, so "add" and "(II)I" give "add(II)I" and overloads get separate
// entries. A malformed descriptor throws when the handler is registered, not later as a method
// that cannot be found.
std::string MethodKey(std::string_view method, std::string_view descriptor) {
    if (!IsMethodDescriptor(descriptor))
        throw std::invalid_argument("FakeJavaBridge: '" + std::string(descriptor) + "' of " + std::string(method) +
                                    " is not a JNI method descriptor");
    return std::string(method) + std::string(descriptor);
}
}  // namespace

void FakeJavaBridge::OnStatic(std::string_view className, std::string_view method, std::string_view descriptor,
                              StaticHandler handler) {
    std::string key = MethodKey(method, descriptor);
    std::lock_guard lock(mutex_);
    // Also makes the class known to OpenClass. Registering the same name and descriptor again
    // replaces the handler.
    statics_[std::string(className)][std::move(key)] = std::move(handler);
}

void FakeJavaBridge::OnInstance(std::string_view typeName, std::string_view method, std::string_view descriptor,
                                InstanceHandler handler) {
    std::string key = MethodKey(method, descriptor);
    std::lock_guard lock(mutex_);
    // Instance handlers live in a table of their own and do not make the type known to OpenClass.
    instances_[std::string(typeName)][std::move(key)] = std::move(handler);
}

void FakeJavaBridge::SetStaticField(std::string_view className, std::string_view field, JavaValue value) {
    std::lock_guard lock(mutex_);
    // A class that has only fields must be open to OpenClass too, and that looks in statics_
    // alone.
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

// Plays the part of Java calling back into C++. The handler runs on the calling thread, and the
// call is not logged; a null or ordinary object throws ClassCastException.
JavaValue FakeJavaBridge::InvokeProxy(const JavaObjectPtr& proxy, std::string_view method, JavaArgs args) {
    auto handler = ProxyHandler(proxy);
    if (!handler) throw JavaException("java.lang.ClassCastException: not a proxy", "java.lang.ClassCastException");
    return handler->Invoke(method, args);
}

JavaInterfaceHandlerPtr FakeJavaBridge::ProxyHandler(const JavaObjectPtr& proxy) {
    auto* p = dynamic_cast<FakeProxy*>(proxy.get());
    return p ? p->handler() : nullptr;
}

// Returns a copy, so the caller can go through it while other threads go on recording.
std::vector<FakeCall> FakeJavaBridge::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// An empty `member` counts the calls to every member of the class.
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

// Takes mutex_ itself, so the methods here call it before locking. Arguments are copied into the
// log, together with the calling thread's id.
void FakeJavaBridge::Record(FakeCall::Kind kind, std::string_view cls, std::string_view member, std::string descriptor,
                            JavaArgs args) {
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
    // Recorded before the check, so a failed attempt to open a class shows in the log as well.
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

// Runs the task at once on the calling thread and returns when it is done. When there is no UI
// thread, the task is dropped and the result is false.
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

// A handler that returns a value of another type than its descriptor says, or a field read as another
// type than its value has, stands for a member JNI would not find.
JavaValue FakeJavaBridge::CheckResult(const std::string& where, JavaType result, JavaValue value,
                                      const char* errorClass) {
    // The caller asked for no value, so whatever the handler returned is discarded.
    if (result == JavaType::Void) return {};
    JavaType got = value.Type();
    // Besides an exact match, an empty value is accepted as null for a String or Object, and a
    // String is accepted where an Object is asked for, as in Java.
    bool ok = got == result || (got == JavaType::Void && (result == JavaType::String || result == JavaType::Object)) ||
              (result == JavaType::Object && got == JavaType::String);
    if (!ok)
        throw JavaException(std::string(errorClass) + ": " + where + " gives " + std::string(ToString(got)) + ", not " +
                                std::string(ToString(result)),
                            errorClass);
    // An empty value becomes a null of the requested type, so the caller never sees Void where it
    // asked for a String or Object.
    if (got == JavaType::Void) return result == JavaType::String ? JavaValue::NullString() : JavaValue(JavaObjectPtr());
    return value;
}

// The handler of `method` with `descriptor`; when there is none, throws NoSuchMethodError naming
// the descriptors the method does have, so a test shows which argument type differs.
template <class Handler>
Handler FakeJavaBridge::Find(const MethodTable<Handler>& table, const std::string& className, std::string_view method,
                             const std::string& descriptor) const {
    std::string declared;
    {
        std::lock_guard lock(mutex_);
        auto cls = table.find(className);
        if (cls != table.end()) {
            const std::string key = std::string(method) + descriptor;
            auto m = cls->second.find(key);
            // Returns a copy of the handler, which can then run without the lock and is not
            // affected if it is replaced meanwhile.
            if (m != cls->second.end()) return m->second;
            // Keys are sorted, so those starting with the method's name lie together from here on,
            // and the first that does not ends the search.
            for (auto it = cls->second.lower_bound(method); it != cls->second.end(); ++it) {
                const std::string& k = it->first;
                if (k.compare(0, method.size(), method) != 0) break;
                // Requires the parenthesis right after the name: a search for "get" lists
                // "get(I)V" but not "getName()V".
                if (k.size() > method.size() && k[method.size()] == '(')
                    declared += (declared.empty() ? "" : ", ") + k.substr(method.size());
            }
        }
    }
    std::string text = "java.lang.NoSuchMethodError: " + className + "." + std::string(method) + descriptor;
    if (!declared.empty()) text += " (declared: " + declared + ")";
    throw JavaException(text, "java.lang.NoSuchMethodError");
}

JavaValue FakeJavaBridge::DoCallStatic(const std::string& className, std::string_view method, JavaType result,
                                       JavaArgs args) {
    // The descriptor includes the result type, so a handler registered with the same arguments but
    // another result is not found.
    std::string descriptor = MethodDescriptor(result, args);
    // Logged before the lookup, so calls that end in NoSuchMethodError are recorded too.
    Record(FakeCall::Kind::CallStatic, className, method, descriptor, args);
    StaticHandler handler = Find(statics_, className, method, descriptor);
    return CheckResult(className + "." + std::string(method) + descriptor, result, handler(args),
                       "java.lang.NoSuchMethodError");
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
                // Copied while the lock is held, as SetStaticField may replace the value from
                // another thread.
                value = f->second;
                found = true;
            }
        }
    }
    std::string where = className + "." + std::string(field);
    if (!found) throw JavaException("java.lang.NoSuchFieldError: " + where, "java.lang.NoSuchFieldError");
    // No field can be void, and CheckResult would let the type through, since it accepts anything
    // for a Void result.
    if (type == JavaType::Void) throw JavaException("java.lang.NoSuchFieldError: " + where + " of type void");
    return CheckResult(where, type, std::move(value), "java.lang.NoSuchFieldError");
}

JavaValue FakeJavaBridge::DoCallInstance(JavaObject& self, std::string_view method, JavaType result, JavaArgs args) {
    std::string descriptor = MethodDescriptor(result, args);
    Record(FakeCall::Kind::CallInstance, self.TypeName(), method, descriptor, args);
    // Looks only under the object's own type name: handlers registered for a base class or
    // interface are not considered.
    InstanceHandler handler = Find(instances_, self.TypeName(), method, descriptor);
    return CheckResult(self.TypeName() + "." + std::string(method) + descriptor, result, handler(self, args),
                       "java.lang.NoSuchMethodError");
}

}  // namespace ll::java
