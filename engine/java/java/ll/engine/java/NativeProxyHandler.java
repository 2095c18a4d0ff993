package ll.engine.java;

import java.lang.ref.Cleaner;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * Handler of the Java objects that C++ implements for a Java interface. Each interface call enters
 * C++ through {@link #invoke0} on the calling thread. The C++ handler is held by a native pointer
 * that is given back (release) once the proxy is unreachable from both Java and C++.
 */
public final class NativeProxyHandler implements InvocationHandler {
    private static final Cleaner CLEANER = Cleaner.create();

    private final long nativeHandler;
    private final String interfaceName;

    private NativeProxyHandler(long nativeHandler, String interfaceName) {
        this.nativeHandler = nativeHandler;
        this.interfaceName = interfaceName;
    }

    private static native Object invoke0(long nativeHandler, String method, Object[] args);

    private static native void release0(long nativeHandler);

    /** Creates a proxy of {@code iface} (loaded through {@code loader}) whose calls go to C++. */
    public static Object create(Class<?> iface, long nativeHandler, ClassLoader loader) {
        NativeProxyHandler handler = new NativeProxyHandler(nativeHandler, iface.getName());
        Object proxy = Proxy.newProxyInstance(loader, new Class<?>[] {iface}, handler);
        CLEANER.register(proxy, () -> release0(nativeHandler));
        return proxy;
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        // Identity stays in Java: these three are called by collections and logs on any thread.
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "equals":
                    return proxy == args[0];
                case "hashCode":
                    return System.identityHashCode(proxy);
                case "toString":
                    return interfaceName + "@native";
                default:
                    break;
            }
        }
        return invoke0(nativeHandler, method.getName(), args == null ? new Object[0] : args);
    }
}
