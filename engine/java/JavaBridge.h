#pragma once
// The engine's bridge to Java: attach the calling thread, call static and instance methods and read
// static fields of Java classes named by string, build Java objects that C++ implements for a named
// Java interface, and run work on the UI thread where the platform has one.
//
// Two implementations stand behind this interface: the JNI one over a real virtual machine
// (JniJavaBridge.h) and an in-process double for tests and fault injection (FakeJavaBridge.h).
//
// Method lookup follows JNI: a method is found by its name and by the descriptor built from the
// argument values and the requested result type (see MethodDescriptor). Every failure on the Java
// side (missing class, missing method, a thrown exception) reaches C++ as a JavaException carrying
// the Java text.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace ll::java {

// The Java types that cross the bridge. Object stands for any reference other than String: as a
// result or field type it is looked up as java.lang.Object; as an argument it is described by the
// object's own type name (for a proxy, the interface it implements).
enum class JavaType { Void, Bool, Int, Long, Double, String, Object };

std::string_view ToString(JavaType type);

class JavaObject;
using JavaObjectPtr = std::shared_ptr<JavaObject>;

// A boxed value crossing the bridge. A Java String may be null, hence the optional text.
// Text is UTF-8 on the C++ side; it crosses as UTF-16 so every code point survives.
class JavaValue {
public:
    using Storage =
        std::variant<std::monostate, bool, int32_t, int64_t, double, std::optional<std::string>, JavaObjectPtr>;

    JavaValue() = default;  // void / no value
    JavaValue(bool v) : v_(v) {}
    JavaValue(int32_t v) : v_(v) {}
    JavaValue(int64_t v) : v_(v) {}
    JavaValue(double v) : v_(v) {}
    JavaValue(std::string v) : v_(std::optional<std::string>(std::move(v))) {}
    JavaValue(std::string_view v) : v_(std::optional<std::string>(std::string(v))) {}
    JavaValue(const char* v) : v_(std::optional<std::string>(std::string(v))) {}
    JavaValue(std::optional<std::string> v) : v_(std::move(v)) {}
    JavaValue(JavaObjectPtr v) : v_(std::move(v)) {}
    // Any other integer type would be ambiguous; name the width explicitly.
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int32_t> &&
                 !std::is_same_v<T, int64_t>)
    JavaValue(T)
    = delete;

    static JavaValue NullString() { return JavaValue(std::optional<std::string>()); }

    // The Java type this value has as an argument; Void for an empty value.
    JavaType Type() const;

    bool IsVoid() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsNull() const;  // void, a null String or a null object

    // Typed reads; each returns the type's default (false, 0, 0.0, null) when the value holds another type.
    bool AsBool() const;
    int32_t AsInt() const;
    int64_t AsLong() const;
    double AsDouble() const;
    const std::optional<std::string>& AsString() const;
    const JavaObjectPtr& AsObject() const;

    // Short text for logs: numbers as written, strings quoted, "null", objects by type name.
    std::string Describe() const;

    const Storage& storage() const { return v_; }
    friend bool operator==(const JavaValue& a, const JavaValue& b) { return a.v_ == b.v_; }

private:
    Storage v_;
};

using JavaArgs = std::span<const JavaValue>;

// A Java exception, or a failure to reach Java at all, carried into C++. what() is the Java text
// ("java.lang.IllegalStateException: boom"); javaClass() is the exception's class name when one was thrown.
class JavaException : public std::runtime_error {
public:
    explicit JavaException(const std::string& text, std::string javaClass = {})
        : std::runtime_error(text), javaClass_(std::move(javaClass)) {}
    const std::string& javaClass() const { return javaClass_; }

private:
    std::string javaClass_;
};

// JNI descriptors built from types: "(JI)Ljava/lang/String;". Class names may use dots or slashes.
std::string TypeDescriptor(JavaType type, std::string_view objectClass = {});
std::string MethodDescriptor(JavaType result, JavaArgs args);
// The same, appended to `out` (no allocation once `out` has grown).
void AppendTypeDescriptor(std::string& out, JavaType type, std::string_view objectClass = {});
void AppendMethodDescriptor(std::string& out, JavaType result, JavaArgs args);

// A reference to a live Java object held by C++. Releasing the last C++ handle lets Java collect it.
class JavaObject {
public:
    virtual ~JavaObject() = default;
    // The Java type used when this object is passed as an argument (dotted name, "vantor.x.FooCallback").
    virtual const std::string& TypeName() const = 0;
    virtual JavaValue Call(std::string_view method, JavaType result, JavaArgs args) = 0;
};

// A Java class opened by name. Cheap to keep; the JNI implementation caches its class and method ids.
class JavaClass {
public:
    virtual ~JavaClass() = default;
    virtual const std::string& Name() const = 0;
    virtual JavaValue CallStatic(std::string_view method, JavaType result, JavaArgs args) = 0;
    virtual JavaValue GetStaticField(std::string_view field, JavaType type) = 0;
};
using JavaClassPtr = std::shared_ptr<JavaClass>;

// C++ side of a Java interface implemented by C++. Invoke runs on the Java thread that called the
// interface method, attached and inside its own local-reference scope. Primitive arguments arrive
// unboxed (Integer as Int, Long as Long, ...); other references as JavaObject. The returned value is
// boxed for Java; a JavaException thrown here is rethrown in Java as a RuntimeException with its text.
class JavaInterfaceHandler {
public:
    virtual ~JavaInterfaceHandler() = default;
    virtual JavaValue Invoke(std::string_view method, JavaArgs args) = 0;
};
using JavaInterfaceHandlerPtr = std::shared_ptr<JavaInterfaceHandler>;

// Wraps a callable as a handler.
JavaInterfaceHandlerPtr MakeHandler(std::function<JavaValue(std::string_view method, JavaArgs args)> fn);

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // Attaches the calling thread to the virtual machine (a no-op when already attached); the thread
    // is detached when it ends. Returns 0 on success or the JNI status (negative) on failure.
    virtual int AttachCurrentThread() = 0;

    // Opens the class named `className` (dotted, "android.os.Build", or with '$' for nested classes).
    // Throws JavaException when the class does not exist.
    virtual JavaClassPtr OpenClass(std::string_view className) = 0;

    // Creates a Java object implementing the interface `interfaceName` whose methods call `handler`.
    virtual JavaObjectPtr CreateProxy(std::string_view interfaceName, JavaInterfaceHandlerPtr handler) = 0;

    // Runs `task` on the platform's UI thread. Returns false, without running it, where there is no
    // UI thread (desktop).
    virtual bool RunOnUiThread(std::function<void()> task) = 0;

    // Shorthands over OpenClass.
    JavaValue CallStatic(std::string_view className, std::string_view method, JavaType result, JavaArgs args);
    JavaValue GetStaticField(std::string_view className, std::string_view field, JavaType type);
};

// The process's bridge: none on desktop builds that do not start a virtual machine. The game and the
// SDK read it; the program's start-up (or a test) installs it.
JavaBridge* CurrentBridge();
void SetCurrentBridge(std::shared_ptr<JavaBridge> bridge);
std::shared_ptr<JavaBridge> CurrentBridgeShared();

}  // namespace ll::java
