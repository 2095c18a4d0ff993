package vantor.bridgehelper;

import java.util.HashMap;
import java.util.Map;

import vantor.android.service.RetainListener;

/** The managed side's callback proxies by class name, and how many global callbacks want each. */
public final class CallbackRegistry {
    private static final Map<String, Object> proxies = new HashMap<>();
    private static final Map<String, Integer> retains = new HashMap<>();

    private CallbackRegistry() {}

    static void add(String nativeClassName, Object proxy) {
        if (proxy == null) throw new IllegalArgumentException("addUnityProxy: null proxy for " + nativeClassName);
        synchronized (CallbackRegistry.class) {
            proxies.put(nativeClassName, proxy);
        }
    }

    static void retain(String nativeClassName) {
        int count;
        synchronized (CallbackRegistry.class) {
            if (!proxies.containsKey(nativeClassName))
                throw new IllegalStateException("retainCallback: no proxy announced for " + nativeClassName);
            count = retains.merge(nativeClassName, 1, Integer::sum);
        }
        if (count == 1) RetainListener.get().onFirstRetain(nativeClassName);
    }

    static void release(String nativeClassName) {
        synchronized (CallbackRegistry.class) {
            Integer c = retains.get(nativeClassName);
            if (c == null) throw new IllegalStateException("releaseCallback: " + nativeClassName + " is not retained");
            if (c <= 1) retains.remove(nativeClassName);
            else retains.put(nativeClassName, c - 1);
        }
    }

    public static synchronized int getRetainCount(String nativeClassName) {
        return retains.getOrDefault(nativeClassName, 0);
    }

    /** The proxy announced for {@code nativeClassName}, or null. */
    public static synchronized <T> T proxy(String nativeClassName, Class<T> type) {
        Object p = proxies.get(nativeClassName);
        return type.isInstance(p) ? type.cast(p) : null;
    }
}
