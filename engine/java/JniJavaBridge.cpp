/*
 * Calls Java from C++ and C++ from Java through JNI, turning Java exceptions into JavaException
 * one way and C++ exceptions into RuntimeException the other. InitOnThread must run first: it
 * fills the shared Impl with the loader, classes and ids that later calls read. A call then gets
 * its thread's environment, finds a member id in a cache or through JNI, converts the arguments to
 * jvalues and converts the result back. Proxies go the other way: CreateProxy hands Java a
 * heap-held handler pointer, ProxyInvoke calls through it, and ProxyRelease frees it.
 */
#include "engine/java/JniJavaBridge.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/text/Utf8.h"
#include "engine/java/JniNames.h"
#include "engine/java/JniRefs.h"

namespace ll::java {

namespace {

// Class.forName wants dots where JNI descriptors use slashes, so both spellings are accepted:
// "java/lang/Runnable" becomes "java.lang.Runnable", and a name already dotted comes back
// unchanged.
std::string DottedName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == '/') c = '.';
    return out;
}

// is_transparent here and in std::equal_to<> lets find() take a string_view directly, so a cache
// hit allocates no std::string key.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <typename V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

// The calling thread's environment. Threads this bridge attached are detached when they end;
// Java's own threads (upcalls) are only remembered.
struct ThreadEnv {
    // Null until the thread first gets an environment. It is valid on this thread only, which is
    // why it sits in thread-local storage and not in the bridge.
    JNIEnv* env = nullptr;
    JavaVM* vm = nullptr;
    // Set only by AttachRaw after it attached the thread itself. Detaching a thread that Java or
    // other code attached would pull the environment from under its owner.
    bool attachedHere = false;
    ~ThreadEnv() {
        if (attachedHere && vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadEnv t_env;


}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared state

class JniClass;

// The classes, members and loader below are global references kept for the life of the process.
struct JniJavaBridge::Impl final : JniEnvSource {
    // Set by the bridge's constructor straight after this object is made. Env() goes through it,
    // and so does every global reference that was given this Impl as its environment source.
    JniJavaBridge* owner = nullptr;
    jobject loader = nullptr;
    jclass classClass = nullptr;
    jmethodID classForName = nullptr;
    jmethodID classGetName = nullptr;
    jmethodID throwableToString = nullptr;
    jclass runtimeException = nullptr;
    // The box classes, with the value fields and valueOf ids below: Unbox tests an object against
    // the classes and reads the fields, Box calls the valueOf methods.
    jclass stringClass = nullptr, integerClass = nullptr, longClass = nullptr, booleanClass = nullptr,
           doubleClass = nullptr;
    jfieldID integerField = nullptr, longField = nullptr, booleanField = nullptr, doubleField = nullptr;
    jmethodID integerOf = nullptr, longOf = nullptr, booleanOf = nullptr, doubleOf = nullptr;
    jclass handlerClass = nullptr;
    jmethodID handlerCreate = nullptr;
    JavaObjectPtr uiRunner;  // the activity, where there is one

    // Guards the map below: shared for lookups, exclusive for inserts. It is not recursive, so no
    // Java code may run while it is held.
    std::shared_mutex classesMutex;
    // Keyed by the name as the caller spelled it. "java/lang/String" and "java.lang.String"
    // therefore get two entries, each with its own id caches.
    StringMap<std::shared_ptr<JniClass>> classes;

    JNIEnv* Env() override { return owner->Env(); }
    JNIEnv* EnvOrThrow() {
        JNIEnv* env = Env();
        if (!env) throw JavaException("Java virtual machine is not available: " + owner->StartError());
        return env;
    }

    // Turns a pending Java exception into a JavaException.
    void ThrowIfPending(JNIEnv* env) {
        // JNI allows very few calls while an exception is pending, so this runs after calls that
        // can throw and before their results are used.
        if (!env->ExceptionCheck()) return;
        // The throwable must be fetched before the clear, which would lose it, and the clear must
        // come before toString() and getName(), which may not be called with an exception pending.
        LocalRef t(env, env->ExceptionOccurred());
        env->ExceptionClear();
        std::string text = "unknown Java exception", cls;
        if (t) {
            LocalRef s(env, static_cast<jstring>(env->CallObjectMethod(t.get(), throwableToString)));
            // toString() is Java code and can throw in turn. That second exception is dropped and
            // the fallback text stays, so the caller still hears of the first failure.
            if (!env->ExceptionCheck()) text = FromJString(env, s.get());
            else env->ExceptionClear();
            LocalRef tc(env, env->GetObjectClass(t.get()));
            LocalRef n(env, static_cast<jstring>(env->CallObjectMethod(tc.get(), classGetName)));
            if (!env->ExceptionCheck()) cls = FromJString(env, n.get());
            else env->ExceptionClear();
        }
        throw JavaException(text, cls);
    }

    // Null and empty strings both come out as "". Callers that must tell them apart test the
    // reference first and use JavaValue::NullString().
    static std::string FromJString(JNIEnv* env, jstring s) {
        if (!s) return {};
        jsize len = env->GetStringLength(s);
        // Reused across calls on this thread, so its capacity is kept. The length counts UTF-16
        // units, not characters: one emoji outside the basic plane takes two.
        thread_local std::u16string buf;
        buf.resize(static_cast<size_t>(len));
        env->GetStringRegion(s, 0, len, reinterpret_cast<jchar*>(buf.data()));
        return text::Utf16ToUtf8(buf);
    }
    // Passing an explicit length keeps embedded zero characters. If NewString fails, the returned
    // reference is null and a Java exception is pending, which the caller has to check.
    static LocalRef<jstring> ToJString(JNIEnv* env, std::string_view s) {
        thread_local std::u16string buf;
        buf = text::Utf8ToUtf16(s);
        return {env, env->NewString(reinterpret_cast<const jchar*>(buf.data()), static_cast<jsize>(buf.size()))};
    }

    // Loads a class through the captured loader.
    GlobalRef<jclass> LoadClass(JNIEnv* env, std::string_view name) {
        LocalRef<jstring> jname = ToJString(env, DottedName(name));
        LocalRef cls(env, static_cast<jclass>(
                              env->CallStaticObjectMethod(classClass, classForName, jname.get(), JNI_TRUE, loader)));
        ThrowIfPending(env);
        if (!cls) throw JavaException("java.lang.ClassNotFoundException: " + std::string(name));
        return cls.ToGlobal(this);
    }

    std::shared_ptr<JniClass> Class(std::string_view name);
    std::shared_ptr<JniClass> LoadAndCache(std::string_view name);

    // `held` (one per argument) keeps the local references made for them.
    void ToJValues(JNIEnv* env, JavaArgs args, jvalue* out, LocalRef<jobject>* held);
    JavaValue Unbox(JNIEnv* env, jobject obj);
    LocalRef<jobject> Box(JNIEnv* env, const JavaValue& v);
    JavaObjectPtr WrapObject(JNIEnv* env, jobject local, std::string typeName);
};

namespace {
// A native callback receives only the handler pointer, not the bridge, so ProxyInvoke finds the
// shared state here. InitOnThread sets it as its last step.
JniJavaBridge::Impl* g_impl = nullptr;
}  // namespace

// A handle on one Java object. It owns a global reference, so the object stays alive and the
// handle can be used from any attached thread. Method ids are looked up on the object's runtime
// class and cached per handle.
class JniObject final : public JavaObject {
public:
    JniObject(JniJavaBridge::Impl& impl, GlobalRef<jobject> ref, std::string typeName)
        : impl_(impl), ref_(std::move(ref)), type_(std::move(typeName)) {}
    const std::string& TypeName() const override { return type_; }
    JavaValue Call(std::string_view method, JavaType result, JavaArgs args) override;
    // Borrowed: valid only while this handle lives.
    jobject ref() const { return ref_.get(); }

private:
    JniJavaBridge::Impl& impl_;
    GlobalRef<jobject> ref_;
    std::string type_;
    std::mutex mutex_;
    // Guarded by mutex_. The key is the method name followed directly by its JNI descriptor, such
    // as "run()V", so overloads get separate entries.
    StringMap<jmethodID> methods_;
};

// Shared tail of static and instance calls. With Static set, target is the jclass; otherwise it is
// the receiver. The id must match both the kind of call and the result type, as JNI does not check
// either.
template <bool Static>
JavaValue InvokeMethod(JniJavaBridge::Impl& impl, JNIEnv* env, jobject target, jmethodID mid, JavaType result,
                       JavaArgs args) {
    // Up to eight arguments stay on the stack. A ninth switches both arrays to the vectors, sized
    // once up front so the pointers taken from them remain valid.
    constexpr size_t kInline = 8;
    jvalue inlineValues[kInline];
    LocalRef<jobject> inlineHeld[kInline];
    std::vector<jvalue> heapValues;
    std::vector<LocalRef<jobject>> heapHeld;
    jvalue* values = inlineValues;
    LocalRef<jobject>* held = inlineHeld;
    if (args.size() > kInline) {
        heapValues.resize(args.size());
        heapHeld.resize(args.size());
        values = heapValues.data();
        held = heapHeld.data();
    }
    // The local references in held must outlive the Java call, since the jvalues only borrow them.
    // They are released when this function returns or throws.
    impl.ToJValues(env, args, values, held);
    auto cls = static_cast<jclass>(target);
    JavaValue out;
    switch (result) {
        case JavaType::Void:
            if constexpr (Static) env->CallStaticVoidMethodA(cls, mid, values);
            else env->CallVoidMethodA(target, mid, values);
            break;
        case JavaType::Bool: {
            jboolean r;
            if constexpr (Static) r = env->CallStaticBooleanMethodA(cls, mid, values);
            else r = env->CallBooleanMethodA(target, mid, values);
            out = JavaValue(r == JNI_TRUE);
            break;
        }
        case JavaType::Int: {
            jint r;
            if constexpr (Static) r = env->CallStaticIntMethodA(cls, mid, values);
            else r = env->CallIntMethodA(target, mid, values);
            out = JavaValue(static_cast<int32_t>(r));
            break;
        }
        case JavaType::Long: {
            jlong r;
            if constexpr (Static) r = env->CallStaticLongMethodA(cls, mid, values);
            else r = env->CallLongMethodA(target, mid, values);
            out = JavaValue(static_cast<int64_t>(r));
            break;
        }
        case JavaType::Double: {
            jdouble r;
            if constexpr (Static) r = env->CallStaticDoubleMethodA(cls, mid, values);
            else r = env->CallDoubleMethodA(target, mid, values);
            out = JavaValue(static_cast<double>(r));
            break;
        }
        case JavaType::String:
        case JavaType::Object: {
            LocalRef<jobject> r;
            if constexpr (Static) r = LocalRef(env, env->CallStaticObjectMethodA(cls, mid, values));
            else r = LocalRef(env, env->CallObjectMethodA(target, mid, values));
            // Checked before r is converted, because reading a string or wrapping an object makes
            // further JNI calls. A null result stays distinguishable: NullString for text, an
            // empty JavaObjectPtr for objects.
            impl.ThrowIfPending(env);
            if (result == JavaType::String)
                out = r ? JavaValue(JniJavaBridge::Impl::FromJString(env, static_cast<jstring>(r.get())))
                        : JavaValue::NullString();
            else out = r ? impl.WrapObject(env, r.get(), {}) : JavaValue(JavaObjectPtr());
            return out;
        }
    }
    // After a Java exception the primitive read above is meaningless. Throwing here keeps that
    // value from reaching the caller.
    impl.ThrowIfPending(env);
    return out;
}

// A handle on one loaded class, shared by all threads that open it under the same name. It
// resolves static members on first use and keeps their ids, which stay valid because ref_ prevents
// the class from being unloaded.
class JniClass final : public JavaClass {
public:
    JniClass(JniJavaBridge::Impl& impl, std::string name, GlobalRef<jclass> cls)
        : impl_(impl), name_(std::move(name)), ref_(std::move(cls)), cls_(ref_.get()) {}
    const std::string& Name() const override { return name_; }
    jclass cls() const { return cls_; }

    JavaValue CallStatic(std::string_view method, JavaType result, JavaArgs args) override {
        JNIEnv* env = impl_.EnvOrThrow();
        jmethodID mid = StaticMethod(env, method, result, args);
        return InvokeMethod<true>(impl_, env, cls_, mid, result, args);
    }

    JavaValue GetStaticField(std::string_view field, JavaType type) override {
        JNIEnv* env = impl_.EnvOrThrow();
        // The id is tied to the requested type through the descriptor, so the getter chosen in the
        // switch always matches the field it reads.
        jfieldID fid = StaticField(env, field, type);
        switch (type) {
            case JavaType::Bool: return JavaValue(env->GetStaticBooleanField(cls_, fid) == JNI_TRUE);
            case JavaType::Int: return JavaValue(static_cast<int32_t>(env->GetStaticIntField(cls_, fid)));
            case JavaType::Long: return JavaValue(static_cast<int64_t>(env->GetStaticLongField(cls_, fid)));
            case JavaType::Double: return JavaValue(static_cast<double>(env->GetStaticDoubleField(cls_, fid)));
            case JavaType::String:
            case JavaType::Object: {
                LocalRef r(env, env->GetStaticObjectField(cls_, fid));
                impl_.ThrowIfPending(env);
                if (type == JavaType::String)
                    return r ? JavaValue(JniJavaBridge::Impl::FromJString(env, static_cast<jstring>(r.get())))
                             : JavaValue::NullString();
                return r ? impl_.WrapObject(env, r.get(), {}) : JavaValue(JavaObjectPtr());
            }
            case JavaType::Void: break;
        }
        throw JavaException("java.lang.NoSuchFieldError: " + name_ + "." + std::string(field) + " of type void");
    }

    // Looks in three places, cheapest first: the thread's memo, then methods_ under a shared lock,
    // then the Java machine itself. Calls whose shape is 0 skip the memo and start at the map.
    jmethodID StaticMethod(JNIEnv* env, std::string_view method, JavaType result, JavaArgs args) {
        // Each thread keeps a small memo of ids by class, interned name and argument types: a
        // repeated call builds no descriptor and takes no lock.
        uint64_t shape = ShapeOf(result, args);
        // One memo per thread serves all JniClass objects, hence `this` as part of the lookup.
        thread_local NameCache<jmethodID, 64> memo;
        NameId nameId = 0;
        if (shape != 0) {
            nameId = InternName(method);
            if (const jmethodID* mid = memo.Find(this, nameId, shape)) return *mid;
        }
        thread_local std::string key;
        key.assign(method);
        // The name and descriptor share one buffer, and this offset splits them again. For "max"
        // with two ints and an int result the key is "max(II)I", the offset 3 and the descriptor
        // "(II)I".
        const size_t descriptorAt = key.size();
        AppendMethodDescriptor(key, result, args);
        jmethodID mid = nullptr;
        {
            std::shared_lock lock(mutex_);
            if (auto it = methods_.find(key); it != methods_.end()) mid = it->second;
        }
        if (!mid) {
            std::string name(method);
            std::string descriptor = key.substr(descriptorAt);
            // Resolved without holding the lock. Two threads may do this at once for the same
            // method; both get the same id, and emplace ignores the second insert.
            mid = env->GetStaticMethodID(cls_, name.c_str(), descriptor.c_str());
            // Throws before anything is stored, so a missing method is not cached and a later call
            // asks Java again.
            impl_.ThrowIfPending(env);
            std::unique_lock lock(mutex_);
            methods_.emplace(key, mid);
        }
        // nameId is still 0 if the shape was 0, which keeps calls with object arguments out of the
        // memo.
        if (nameId != 0) memo.Put(this, nameId, shape, mid);
        return mid;
    }

    // The result and argument types packed four bits each; 0 when they do not fit or an argument
    // is an object (whose type name would be part of the descriptor).
    static uint64_t ShapeOf(JavaType result, JavaArgs args) {
        // Fourteen arguments and the result take 15 × 4 = 60 bits, leaving the top four bits for
        // the count. A fifteenth argument would run into them.
        if (args.size() > 14) return 0;
        // Adding 1 keeps every code above zero, so a real shape can never equal the 0 that means
        // "do not memoize".
        uint64_t shape = static_cast<uint64_t>(result) + 1;
        for (const JavaValue& a : args) {
            JavaType t = a.Type();
            if (t == JavaType::Object || t == JavaType::Void) return 0;
            shape = (shape << 4) | (static_cast<uint64_t>(t) + 1);
        }
        // With two arguments the result code ends in bits 8–11, the first argument in bits 4–7,
        // the second in bits 0–3, and the count 2 in bits 60–63.
        return shape | (static_cast<uint64_t>(args.size()) << 60);
    }

private:
    jfieldID StaticField(JNIEnv* env, std::string_view field, JavaType type) {
        // The type is part of the key, as in "MAX_VALUE:I", so asking for the same field with
        // another type does not return an id resolved for the first one.
        std::string key(field);
        key += ':';
        key += TypeDescriptor(type);
        {
            std::shared_lock lock(mutex_);
            if (auto it = fields_.find(key); it != fields_.end()) return it->second;
        }
        // A string_view need not end in a zero character, which GetStaticFieldID requires, so the
        // name is copied.
        std::string name(field);
        std::string descriptor = TypeDescriptor(type);
        jfieldID fid = env->GetStaticFieldID(cls_, name.c_str(), descriptor.c_str());
        impl_.ThrowIfPending(env);
        std::unique_lock lock(mutex_);
        fields_.emplace(key, fid);
        return fid;
    }

    JniJavaBridge::Impl& impl_;
    std::string name_;
    GlobalRef<jclass> ref_;  // kept for the process, as the class is
    // A copy of ref_'s handle for quick use. It must stay declared after ref_, because members are
    // initialized in declaration order and this one reads ref_.
    jclass cls_;
    std::shared_mutex mutex_;
    StringMap<jmethodID> methods_;
    StringMap<jfieldID> fields_;
};

// Resolves the method on the object's actual class, whatever type_ says, so a method added by a
// subclass can be called too.
JavaValue JniObject::Call(std::string_view method, JavaType result, JavaArgs args) {
    JNIEnv* env = impl_.EnvOrThrow();
    std::string key(method);
    AppendMethodDescriptor(key, result, args);
    jmethodID mid = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (auto it = methods_.find(key); it != methods_.end()) mid = it->second;
    }
    if (!mid) {
        LocalRef cls(env, env->GetObjectClass(ref_.get()));
        std::string name(method);
        // The descriptor is the tail of the key, so no second string is built: for "run()V" the
        // pointer skips three characters and reads "()V".
        mid = env->GetMethodID(cls.get(), name.c_str(), key.c_str() + name.size());
        impl_.ThrowIfPending(env);
        std::lock_guard lock(mutex_);
        methods_.emplace(key, mid);
    }
    return InvokeMethod<false>(impl_, env, ref_.get(), mid, result, args);
}

namespace {

// C++ entry of every proxy call; runs on the Java thread that called the interface method.
jobject JNICALL ProxyInvoke(JNIEnv* env, jclass, jlong handlerPtr, jstring method, jobjectArray args) {
    // Remembering the environment lets handler code call back into Java without attaching.
    // attachedHere stays false, as this thread belongs to Java.
    if (!t_env.env) t_env.env = env;
    jsize n = args ? env->GetArrayLength(args) : 0;
    // Room for one reference per argument and 16 more for the call's own work. On failure an
    // OutOfMemoryError is already pending, so returning is enough for Java to see it.
    if (env->PushLocalFrame(n + 16) != 0) return nullptr;
    JniJavaBridge::Impl& impl = *g_impl;
    std::string error;
    // No C++ exception may unwind through Java frames, so everything the handler or the
    // conversions throw is caught here and rethrown as a Java RuntimeException.
    try {
        // The pointer CreateProxy allocated, only borrowed here. It has to stay undeleted until
        // the call is over.
        auto& handler = *reinterpret_cast<JavaInterfaceHandlerPtr*>(handlerPtr);
        std::string name = JniJavaBridge::Impl::FromJString(env, method);
        constexpr jsize kInline = 8;
        JavaValue inlineValues[kInline];
        std::vector<JavaValue> heapValues;
        JavaValue* values = inlineValues;
        if (n > kInline) {
            heapValues.resize(static_cast<size_t>(n));
            values = heapValues.data();
        }
        for (jsize i = 0; i < n; ++i) {
            LocalRef a(env, env->GetObjectArrayElement(args, i));
            values[i] = impl.Unbox(env, a.get());
        }
        JavaValue result = handler->Invoke(name, JavaArgs(values, static_cast<size_t>(n)));
        // The frame's pop deletes every local made in it but the result, which it hands to Java.
        return env->PopLocalFrame(impl.Box(env, result).release());
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown C++ exception";
    }
    // ThrowNew may not be called with another exception pending, so a leftover one is cleared
    // first.
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->ThrowNew(impl.runtimeException, error.c_str());
    // Balances PushLocalFrame on the error path. Popping is allowed with the new exception
    // pending, and Java ignores the null result and throws.
    env->PopLocalFrame(nullptr);
    return nullptr;
}

void JNICALL ProxyRelease(JNIEnv*, jclass, jlong handlerPtr) {
    // Ends the ownership that CreateProxy passed to Java. The Java side must call this once per
    // proxy, and make no invoke0 call with the same pointer afterwards.
    delete reinterpret_cast<JavaInterfaceHandlerPtr*>(handlerPtr);
}

}  // namespace

std::shared_ptr<JniClass> JniJavaBridge::Impl::Class(std::string_view name) {
    // A per-thread memo of opened classes by interned name avoids the shared lock.
    thread_local NameCache<std::shared_ptr<JniClass>, 32> memo;
    NameId id = InternName(name);
    if (const std::shared_ptr<JniClass>* cls = memo.Find(this, id, 0)) return *cls;
    std::shared_ptr<JniClass> found;
    {
        std::shared_lock lock(classesMutex);
        if (auto it = classes.find(name); it != classes.end()) found = it->second;
    }
    if (!found) found = LoadAndCache(name);
    memo.Put(this, id, 0, found);
    return found;
}

std::shared_ptr<JniClass> JniJavaBridge::Impl::LoadAndCache(std::string_view name) {
    {
        // Looks again because Class() gave up its lock before calling; another thread may have
        // added the class in between.
        std::shared_lock lock(classesMutex);
        if (auto it = classes.find(name); it != classes.end()) return it->second;
    }
    JNIEnv* env = EnvOrThrow();
    // Done without the lock, since loading can run static initializers and so arbitrary Java code.
    // Declared before the exclusive lock, a surplus reference is also deleted only after that lock
    // is released.
    GlobalRef<jclass> global = LoadClass(env, name);
    std::unique_lock lock(classesMutex);
    // Another thread may have loaded it meanwhile: then this reference goes and theirs stays.
    auto [it, inserted] = classes.try_emplace(std::string(name), nullptr);
    if (inserted) it->second = std::make_shared<JniClass>(*this, std::string(name), std::move(global));
    return it->second;
}

// Both out and held need room for args.size() entries. The case numbers are positions in
// JavaValue's storage variant, so reordering its alternatives means changing this switch and the
// one in Box.
void JniJavaBridge::Impl::ToJValues(JNIEnv* env, JavaArgs args, jvalue* out, LocalRef<jobject>* held) {
    for (size_t i = 0; i < args.size(); ++i) {
        const JavaValue::Storage& s = args[i].storage();
        jvalue& v = out[i];
        // Clears all 64 bits of the union, as the narrower writes below set only part of it.
        v.j = 0;
        switch (s.index()) {
            case 1: v.z = std::get<bool>(s) ? JNI_TRUE : JNI_FALSE; break;
            case 2: v.i = std::get<int32_t>(s); break;
            case 3: v.j = std::get<int64_t>(s); break;
            case 4: v.d = std::get<double>(s); break;
            case 5: {
                const auto& text = std::get<std::optional<std::string>>(s);
                // Null text leaves held[i] empty, so Java receives null, whereas "" becomes an
                // empty Java string.
                if (text) held[i] = ToJString(env, *text);
                v.l = held[i].get();
                if (text && !v.l) ThrowIfPending(env);
                break;
            }
            case 6: {
                // A null pointer is passed on as Java null. A JavaObject of another implementation
                // has no JNI reference to pass, so it is refused.
                auto* obj = dynamic_cast<JniObject*>(std::get<JavaObjectPtr>(s).get());
                if (!obj && std::get<JavaObjectPtr>(s))
                    throw JavaException("argument " + std::to_string(i) + " is not an object of this virtual machine");
                // Borrows the handle's global reference. The caller's argument list keeps that
                // handle alive during the call, so no entry in held is needed.
                v.l = obj ? obj->ref() : nullptr;
                break;
            }
            default: throw JavaException("argument " + std::to_string(i) + " has no value");
        }
    }
}

JavaValue JniJavaBridge::Impl::Unbox(JNIEnv* env, jobject a) {
    // A null carries no type, so it is always reported as a null string, even where the Java
    // parameter was declared as some other class.
    if (!a) return JavaValue::NullString();
    // Callbacks pass ints first (callback type and id), then texts. The boxes' own fields are read
    // directly: much cheaper than calling intValue() and the like.
    if (env->IsInstanceOf(a, integerClass)) return JavaValue(static_cast<int32_t>(env->GetIntField(a, integerField)));
    if (env->IsInstanceOf(a, stringClass)) return JavaValue(FromJString(env, static_cast<jstring>(a)));
    if (env->IsInstanceOf(a, booleanClass)) return JavaValue(env->GetBooleanField(a, booleanField) == JNI_TRUE);
    if (env->IsInstanceOf(a, longClass)) return JavaValue(static_cast<int64_t>(env->GetLongField(a, longField)));
    if (env->IsInstanceOf(a, doubleClass)) return JavaValue(static_cast<double>(env->GetDoubleField(a, doubleField)));
    // Anything else becomes an object handle, including boxes not tested above, such as Float or
    // Short.
    return WrapObject(env, a, {});
}

// Returns a local reference, or a null one for null text, a null object or an empty value, such as
// the result of a void handler.
LocalRef<jobject> JniJavaBridge::Impl::Box(JNIEnv* env, const JavaValue& v) {
    const JavaValue::Storage& s = v.storage();
    jobject r = nullptr;
    switch (s.index()) {
        case 1: r = env->CallStaticObjectMethod(booleanClass, booleanOf, std::get<bool>(s) ? JNI_TRUE : JNI_FALSE); break;
        case 2: r = env->CallStaticObjectMethod(integerClass, integerOf, static_cast<jint>(std::get<int32_t>(s))); break;
        case 3: r = env->CallStaticObjectMethod(longClass, longOf, static_cast<jlong>(std::get<int64_t>(s))); break;
        case 4: r = env->CallStaticObjectMethod(doubleClass, doubleOf, static_cast<jdouble>(std::get<double>(s))); break;
        case 5: {
            const auto& text = std::get<std::optional<std::string>>(s);
            if (text) r = ToJString(env, *text).release();
            break;
        }
        case 6:
            // A fresh local reference, because the result is released into PopLocalFrame and
            // deleted by its receiver; the handle's own global reference must not be given away.
            if (auto* obj = dynamic_cast<JniObject*>(std::get<JavaObjectPtr>(s).get())) r = env->NewLocalRef(obj->ref());
            break;
        default: break;
    }
    // Takes ownership before the check, so the reference is cleaned up if the next line throws.
    LocalRef<jobject> boxed(env, r);
    ThrowIfPending(env);
    return boxed;
}

// The caller keeps its local reference; the handle gets a global one of its own. Without a type
// name, the runtime class name is used, for example "java.util.ArrayList" for a value declared as
// List.
JavaObjectPtr JniJavaBridge::Impl::WrapObject(JNIEnv* env, jobject local, std::string typeName) {
    if (typeName.empty()) {
        LocalRef cls(env, env->GetObjectClass(local));
        LocalRef n(env, static_cast<jstring>(env->CallObjectMethod(cls.get(), classGetName)));
        ThrowIfPending(env);
        typeName = FromJString(env, n.get());
    }
    return std::make_shared<JniObject>(*this, GlobalRef<jobject>(this, env->NewGlobalRef(local)), std::move(typeName));
}

// ---------------------------------------------------------------------------------------------
// The bridge

JniJavaBridge::JniJavaBridge() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }

JniJavaBridge::~JniJavaBridge() {
    // The starting thread works on this object, and destroying a std::thread that is still
    // joinable would end the program.
    if (starter_.joinable()) starter_.join();
}

// The order matters: core classes through FindClass, then the loader, then the proxy handler class
// through that loader. Any missing piece throws a JavaException and ends the set-up.
void JniJavaBridge::InitOnThread(JNIEnv* env, jobject classLoader) {
    Impl& m = *impl_;
    // This thread's environment first: the references dropped below delete themselves through it
    // (asking the bridge for one here would wait for the start-up this thread is running).
    t_env.env = env;
    t_env.vm = vm_;
    // Reports failures with a fixed text of its own, because ThrowIfPending needs
    // throwableToString and classGetName, which are not resolved yet when the first lookups run.
    auto global = [&](const char* name) {
        LocalRef c(env, env->FindClass(name));
        if (!c) {
            env->ExceptionClear();
            throw JavaException(std::string("missing Java class ") + name);
        }
        return c.ToGlobal(&m);
    };
    auto method = [&](jclass c, const char* name, const char* sig, bool isStatic) {
        jmethodID id = isStatic ? env->GetStaticMethodID(c, name, sig) : env->GetMethodID(c, name, sig);
        if (!id) {
            env->ExceptionClear();
            throw JavaException(std::string("missing Java method ") + name + sig);
        }
        return id;
    };
    // release() drops the automatic deletion, so the raw handle kept in Impl remains valid for the
    // life of the process.
    m.classClass = global("java/lang/Class").release();
    m.classForName = method(m.classClass, "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;",
                            true);
    m.classGetName = method(m.classClass, "getName", "()Ljava/lang/String;", false);
    // Needed only to look up toString(), so this reference may go at the end of the function.
    // Throwable is a core class that is never unloaded, and its method id stays valid.
    GlobalRef<jclass> throwable = global("java/lang/Throwable");
    m.throwableToString = method(throwable.get(), "toString", "()Ljava/lang/String;", false);
    m.runtimeException = global("java/lang/RuntimeException").release();
    m.stringClass = global("java/lang/String").release();
    m.integerClass = global("java/lang/Integer").release();
    m.longClass = global("java/lang/Long").release();
    m.booleanClass = global("java/lang/Boolean").release();
    m.doubleClass = global("java/lang/Double").release();
    auto field = [&](jclass c, const char* name, const char* sig) {
        jfieldID id = env->GetFieldID(c, name, sig);
        if (!id) {
            env->ExceptionClear();
            throw JavaException(std::string("missing Java field ") + name);
        }
        return id;
    };
    // These are private fields inside Java's box classes. A runtime that names or types them
    // differently fails here, at start, and not later in a callback.
    m.integerField = field(m.integerClass, "value", "I");
    m.longField = field(m.longClass, "value", "J");
    m.booleanField = field(m.booleanClass, "value", "Z");
    m.doubleField = field(m.doubleClass, "value", "D");
    m.integerOf = method(m.integerClass, "valueOf", "(I)Ljava/lang/Integer;", true);
    m.longOf = method(m.longClass, "valueOf", "(J)Ljava/lang/Long;", true);
    m.booleanOf = method(m.booleanClass, "valueOf", "(Z)Ljava/lang/Boolean;", true);
    m.doubleOf = method(m.doubleClass, "valueOf", "(D)Ljava/lang/Double;", true);

    if (classLoader) {
        // A global reference, since the loader is used later from other threads and after this
        // call has returned.
        m.loader = env->NewGlobalRef(classLoader);
    } else {
        GlobalRef<jclass> loaderClass = global("java/lang/ClassLoader");
        jmethodID sys = method(loaderClass.get(), "getSystemClassLoader", "()Ljava/lang/ClassLoader;", true);
        LocalRef l(env, env->CallStaticObjectMethod(loaderClass.get(), sys));
        if (env->ExceptionCheck() || !l) {
            env->ExceptionClear();
            throw JavaException("no system class loader");
        }
        m.loader = l.ToGlobal(&m).release();
    }
    // The proxy handler is ours; load it through the loader that sees the application's classes.
    m.handlerClass = m.LoadClass(env, "ll.engine.java.NativeProxyHandler").release();
    m.handlerCreate = method(m.handlerClass, "create", "(Ljava/lang/Class;JLjava/lang/ClassLoader;)Ljava/lang/Object;",
                             true);
    JNINativeMethod natives[] = {
        {const_cast<char*>("invoke0"), const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
         reinterpret_cast<void*>(&ProxyInvoke)},
        {const_cast<char*>("release0"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&ProxyRelease)},
    };
    // Binds the two native methods by name and signature. Both must match the declarations in the
    // Java class exactly, or registration fails.
    if (env->RegisterNatives(m.handlerClass, natives, 2) != JNI_OK) {
        env->ExceptionClear();
        throw JavaException("cannot register the proxy handler's native methods");
    }
    g_impl = &m;
}

void JniJavaBridge::KeepUiRunner(JNIEnv* env, jobject activity) {
    impl_->uiRunner = impl_->WrapObject(env, activity, {});
}

void JniJavaBridge::DetachStartingThread() {
    vm_->DetachCurrentThread();
    // The environment is dead once detached. Resetting the record stops Env() from returning it on
    // this thread, and with attachedHere false nothing is detached a second time.
    t_env = ThreadEnv{};
}

int JniJavaBridge::AttachRaw(JNIEnv** out) {
    JNIEnv* env = nullptr;
    // Asks first whether the thread is already attached. If so, its environment is only
    // remembered, and detaching is left to whoever attached it.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) == JNI_OK) {
        t_env.env = env;
        *out = env;
        return JNI_OK;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_8, const_cast<char*>("ll-native"), nullptr};
    jint rc = vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) return rc;
    t_env.env = env;
    t_env.vm = vm_;
    // From here ~ThreadEnv detaches the thread when it ends, which is also why vm is stored
    // alongside.
    t_env.attachedHere = true;
    *out = env;
    return JNI_OK;
}

JNIEnv* JniJavaBridge::Env() {
    // Must come before WaitReady(): the starting thread itself lands here during set-up and would
    // otherwise wait for its own work to finish.
    if (t_env.env) return t_env.env;
    if (!WaitReady()) return nullptr;
    JNIEnv* env = nullptr;
    return AttachRaw(&env) == JNI_OK ? env : nullptr;
}

// Same path as Env(), but reports a JNI status: JNI_OK also for a thread already known, JNI_ERR
// when the machine did not come up, else the code from the attach.
int JniJavaBridge::AttachCurrentThread() {
    if (t_env.env) return JNI_OK;
    if (!WaitReady()) return JNI_ERR;
    JNIEnv* env = nullptr;
    return AttachRaw(&env);
}

JavaClassPtr JniJavaBridge::OpenClass(std::string_view className) { return impl_->Class(className); }

JavaObjectPtr JniJavaBridge::CreateProxy(std::string_view interfaceName, JavaInterfaceHandlerPtr handler) {
    if (!handler) throw JavaException("a proxy needs a handler");
    JNIEnv* env = impl_->EnvOrThrow();
    // Resolved before the handler is allocated, so a class that cannot be loaded throws with
    // nothing to free.
    auto iface = impl_->Class(interfaceName);
    // Java can hold only a number, so the shared pointer itself moves to the heap and its address
    // travels as a jlong. Once creation succeeds, the Java side owns it until ProxyRelease.
    auto* held = new JavaInterfaceHandlerPtr(std::move(handler));
    LocalRef proxy(env, env->CallStaticObjectMethod(impl_->handlerClass, impl_->handlerCreate, iface->cls(),
                                                    reinterpret_cast<jlong>(held), impl_->loader));
    if (env->ExceptionCheck() || !proxy) {
        // The Java side never took the handler: give it back here.
        delete held;
        impl_->ThrowIfPending(env);
        throw JavaException("proxy creation returned null for " + std::string(interfaceName));
    }
    // Named after the interface, not the generated proxy class, because an object argument's type
    // name goes into the method descriptor. That is how runOnUiThread is found with a
    // java.lang.Runnable parameter.
    return std::make_shared<JniObject>(*impl_, proxy.ToGlobal(impl_.get()), DottedName(interfaceName));
}

bool JniJavaBridge::RunOnUiThread(std::function<void()> task) {
    // Only an Android activity has a UI thread; a desktop machine has none.
    if (!impl_->uiRunner) return false;
    auto runnable = CreateProxy("java.lang.Runnable",
                                MakeHandler([task = std::move(task)](std::string_view method, JavaArgs) {
                                    // Other method names that reach this handler do nothing and
                                    // yield an empty value, which Box turns into Java null. An
                                    // exception from the task is caught by ProxyInvoke and appears
                                    // in Java as a RuntimeException.
                                    if (method == "run") task();
                                    return JavaValue();
                                }));
    JavaValue args[] = {JavaValue(runnable)};
    // On the UI thread Android runs the task before this returns; from any other thread it is
    // queued, so true means handed over, not finished. The Java proxy keeps the task alive after
    // the local handle is gone.
    impl_->uiRunner->Call("runOnUiThread", JavaType::Void, args);
    return true;
}

}  // namespace ll::java
