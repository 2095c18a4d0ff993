/*
 * Gives the bridge interface its common ground: typed values, JNI descriptors, handlers built from
 * callables and the slot that holds the process's bridge. A call's result type and argument values
 * are turned into a descriptor here, and implementations look a method up by that text, so a
 * value's exact type decides which Java overload is found. The by-name shorthands go through
 * OpenClass and then through the class handle. The current bridge is kept twice, as an owning
 * pointer under a mutex and as a raw pointer for lock-free reads, and both change together.
 */
#include "engine/java/JavaBridge.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace ll::java {

std::string_view ToString(JavaType type) {
    switch (type) {
        case JavaType::Void: return "void";
        case JavaType::Bool: return "boolean";
        case JavaType::Int: return "int";
        case JavaType::Long: return "long";
        case JavaType::Double: return "double";
        case JavaType::String: return "String";
        case JavaType::Object: return "Object";
    }
    return "?";
}

JavaType JavaValue::Type() const {
    // The cases follow the order of the alternatives in Storage, counting from 0 for the empty
    // value. Describe and the JNI conversions switch on the same numbers, so reordering the
    // variant means changing them all.
    switch (v_.index()) {
        case 1: return JavaType::Bool;
        case 2: return JavaType::Int;
        case 3: return JavaType::Long;
        case 4: return JavaType::Double;
        case 5: return JavaType::String;
        case 6: return JavaType::Object;
        default: return JavaType::Void;
    }
}

bool JavaValue::IsNull() const {
    if (IsVoid()) return true;
    if (auto* s = std::get_if<std::optional<std::string>>(&v_)) return !s->has_value();
    if (auto* o = std::get_if<JavaObjectPtr>(&v_)) return *o == nullptr;
    return false;
}

bool JavaValue::AsBool() const {
    auto* p = std::get_if<bool>(&v_);
    return p ? *p : false;
}
int32_t JavaValue::AsInt() const {
    auto* p = std::get_if<int32_t>(&v_);
    return p ? *p : 0;
}
int64_t JavaValue::AsLong() const {
    auto* p = std::get_if<int64_t>(&v_);
    return p ? *p : 0;
}
double JavaValue::AsDouble() const {
    auto* p = std::get_if<double>(&v_);
    return p ? *p : 0.0;
}
const std::optional<std::string>& JavaValue::AsString() const {
    // The accessor returns a reference, so the fallback for a value of another type has to outlive
    // the call; a function static does.
    static const std::optional<std::string> none;
    auto* p = std::get_if<std::optional<std::string>>(&v_);
    return p ? *p : none;
}
const JavaObjectPtr& JavaValue::AsObject() const {
    static const JavaObjectPtr none;
    auto* p = std::get_if<JavaObjectPtr>(&v_);
    return p ? *p : none;
}

std::string JavaValue::Describe() const {
    switch (v_.index()) {
        case 1: return AsBool() ? "true" : "false";
        case 2: return std::to_string(AsInt());
        case 3: return std::to_string(AsLong());
        case 4: {
            char buf[32];
            // 17 significant digits are enough to tell any two doubles apart, at the price of
            // texts like 0.10000000000000001 for 0.1.
            std::snprintf(buf, sizeof buf, "%.17g", AsDouble());
            return buf;
        }
        case 5: return AsString() ? "\"" + *AsString() + "\"" : "null";
        case 6: return AsObject() ? AsObject()->TypeName() : "null";
        default: return "void";
    }
}

void AppendTypeDescriptor(std::string& out, JavaType type, std::string_view objectClass) {
    switch (type) {
        case JavaType::Void: out += 'V'; return;
        case JavaType::Bool: out += 'Z'; return;
        case JavaType::Int: out += 'I'; return;
        case JavaType::Long: out += 'J'; return;
        case JavaType::Double: out += 'D'; return;
        case JavaType::String: out += "Ljava/lang/String;"; return;
        case JavaType::Object: break;
    }
    if (objectClass.empty()) {
        out += "Ljava/lang/Object;";
        return;
    }
    // Reached for Object with a known class: "a.b.C" and "a/b/C" both become "La/b/C;".
    out += 'L';
    for (char c : objectClass) out += c == '.' ? '/' : c;
    out += ';';
}

void AppendMethodDescriptor(std::string& out, JavaType result, JavaArgs args) {
    out += '(';
    for (const JavaValue& a : args) {
        // AsObject gives a null object for values of other types, so only a real object supplies a
        // class name. A null object argument is therefore described as java.lang.Object, which
        // does not match a parameter declared with a narrower type.
        const JavaObjectPtr& obj = a.AsObject();
        AppendTypeDescriptor(out, a.Type(), obj ? std::string_view(obj->TypeName()) : std::string_view());
    }
    out += ')';
    AppendTypeDescriptor(out, result, {});
}

std::string TypeDescriptor(JavaType type, std::string_view objectClass) {
    std::string out;
    AppendTypeDescriptor(out, type, objectClass);
    return out;
}

std::string MethodDescriptor(JavaType result, JavaArgs args) {
    std::string out;
    AppendMethodDescriptor(out, result, args);
    return out;
}

namespace {
class FunctionHandler final : public JavaInterfaceHandler {
public:
    explicit FunctionHandler(std::function<JavaValue(std::string_view, JavaArgs)> fn) : fn_(std::move(fn)) {}
    JavaValue Invoke(std::string_view method, JavaArgs args) override { return fn_(method, args); }

private:
    std::function<JavaValue(std::string_view, JavaArgs)> fn_;
};

// The current bridge lives for the whole process and is never destroyed: code that runs while statics
// are torn down at exit (a callback on the machine's threads, an atexit handler) still finds the bridge
// it was given instead of a pointer into a destroyed shared_ptr.
struct CurrentSlot {
    std::mutex mutex;
    std::shared_ptr<JavaBridge> bridge;
    std::atomic<JavaBridge*> raw{nullptr};
};
CurrentSlot& Current() {
    static auto* slot = new CurrentSlot;
    return *slot;
}
}  // namespace

JavaInterfaceHandlerPtr MakeHandler(std::function<JavaValue(std::string_view, JavaArgs)> fn) {
    return std::make_shared<FunctionHandler>(std::move(fn));
}

JavaValue JavaBridge::CallStatic(std::string_view className, std::string_view method, JavaType result, JavaArgs args) {
    // The temporary class handle lives until the end of the full expression, so it outlasts the
    // call made through it.
    return OpenClass(className)->CallStatic(method, result, args);
}

JavaValue JavaBridge::GetStaticField(std::string_view className, std::string_view field, JavaType type) {
    return OpenClass(className)->GetStaticField(field, type);
}

// Takes no lock and shares no ownership: the pointer is good only while somebody keeps the bridge
// installed or holds it. CurrentBridgeShared is for callers that must keep it alive themselves.
JavaBridge* CurrentBridge() { return Current().raw.load(std::memory_order_acquire); }

std::shared_ptr<JavaBridge> CurrentBridgeShared() {
    auto& slot = Current();
    std::lock_guard lock(slot.mutex);
    return slot.bridge;
}

void SetCurrentBridge(std::shared_ptr<JavaBridge> bridge) {
    auto& slot = Current();
    std::shared_ptr<JavaBridge> old;  // released after the lock, in case its destructor calls back in
    {
        std::lock_guard lock(slot.mutex);
        old = std::move(slot.bridge);
        slot.bridge = std::move(bridge);
        // Stored while the lock is still held, so two concurrent installs cannot leave the raw
        // pointer naming one bridge and the owning pointer another.
        slot.raw.store(slot.bridge.get(), std::memory_order_release);
    }
}

}  // namespace ll::java
