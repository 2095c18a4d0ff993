#pragma once
// An in-process stand-in for the Java side, for unit tests and fault injection. Classes, static
// methods, instance methods and static fields are declared with handlers; every call is logged with
// its class, member, JNI descriptor, arguments and thread. A method is declared with its JNI
// descriptor, as the Java class declares it ("(JI)Ljava/lang/String;"), and is found as JNI finds
// it: by name and the descriptor the call's arguments and result type make, so a call passing an
// int where Java takes a long fails here as it does on the JVM. Unknown classes, methods and fields
// fail as the JNI implementation does (a JavaException naming NoClassDefFoundError,
// NoSuchMethodError or NoSuchFieldError), and a handler may throw JavaException to stand for a Java
// exception. Thread-safe; handlers run without
// the double's lock held, so they may call back into it.
#include <map>
#include <mutex>
#include <thread>

#include "engine/java/JavaBridge.h"

namespace ll::java {

struct FakeCall {
    enum class Kind { Attach, OpenClass, CallStatic, CallInstance, GetStaticField, CreateProxy, RunOnUiThread };
    Kind kind;
    std::string className;   // the class, the object's type, or the proxy's interface
    std::string member;      // method or field name; empty for OpenClass and Attach
    std::string descriptor;  // JNI descriptor of calls ("(JI)Ljava/lang/String;"), field type for fields
    std::vector<JavaValue> args;
    std::thread::id thread;
};

// Class and object handles keep a plain pointer to the double: it must outlive them.
class FakeJavaBridge final : public JavaBridge {
public:
    using StaticHandler = std::function<JavaValue(JavaArgs args)>;
    using InstanceHandler = std::function<JavaValue(JavaObject& self, JavaArgs args)>;

    // Declares a class so that OpenClass finds it (handlers and fields declare their class too).
    void AddClass(std::string_view className);
    // Overloads are separate methods: declare each descriptor that Java has.
    void OnStatic(std::string_view className, std::string_view method, std::string_view descriptor,
                  StaticHandler handler);
    void OnInstance(std::string_view typeName, std::string_view method, std::string_view descriptor,
                    InstanceHandler handler);
    void SetStaticField(std::string_view className, std::string_view field, JavaValue value);
    // Status returned by AttachCurrentThread (0 by default).
    void SetAttachStatus(int status);
    // With a UI thread, RunOnUiThread runs the task at once on the calling thread.
    void SetHasUiThread(bool has);
    // Off: calls are not logged (long concurrency runs).
    void SetLogging(bool on);

    // A plain Java object of `typeName` whose instance methods are the OnInstance handlers.
    JavaObjectPtr MakeObject(std::string_view typeName);
    // What Java does when it calls a method of a proxy made by CreateProxy: runs its handler.
    static JavaValue InvokeProxy(const JavaObjectPtr& proxy, std::string_view method, JavaArgs args);
    // The handler behind a proxy made by CreateProxy; null for other objects.
    static JavaInterfaceHandlerPtr ProxyHandler(const JavaObjectPtr& proxy);

    std::vector<FakeCall> Calls() const;
    // Calls of `kind` on `className` (and `member`, when not empty).
    size_t CountCalls(FakeCall::Kind kind, std::string_view className, std::string_view member = {}) const;
    void ClearCalls();

    int AttachCurrentThread() override;
    JavaClassPtr OpenClass(std::string_view className) override;
    JavaObjectPtr CreateProxy(std::string_view interfaceName, JavaInterfaceHandlerPtr handler) override;
    bool RunOnUiThread(std::function<void()> task) override;

    // Used by the double's own class and object handles.
    JavaValue DoCallStatic(const std::string& className, std::string_view method, JavaType result, JavaArgs args);
    JavaValue DoGetStaticField(const std::string& className, std::string_view field, JavaType type);
    JavaValue DoCallInstance(JavaObject& self, std::string_view method, JavaType result, JavaArgs args);

private:
    void Record(FakeCall::Kind kind, std::string_view cls, std::string_view member, std::string descriptor,
                JavaArgs args);
    static JavaValue CheckResult(const std::string& where, JavaType result, JavaValue value, const char* errorClass);
    // Per class: handlers keyed by method name followed by descriptor ("count()I").
    template <class Handler>
    using MethodTable = std::map<std::string, std::map<std::string, Handler, std::less<>>, std::less<>>;
    template <class Handler>
    Handler Find(const MethodTable<Handler>& table, const std::string& className, std::string_view method,
                 const std::string& descriptor) const;

    mutable std::mutex mutex_;
    MethodTable<StaticHandler> statics_;
    MethodTable<InstanceHandler> instances_;
    std::map<std::string, std::map<std::string, JavaValue, std::less<>>, std::less<>> fields_;
    std::vector<FakeCall> calls_;
    int attachStatus_ = 0;
    bool hasUiThread_ = false;
    bool logging_ = true;
};

}  // namespace ll::java
