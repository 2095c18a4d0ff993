package vantor.bridgehelper;

import java.util.HashMap;
import java.util.Map;

import vantor.bridge.DetectEnvarsCargoChangeCallbackProxy;
import vantor.bridge.appevent.ReportAppEventCallbackProxy;
import vantor.bridge.takeover.TakeoverCallbackProxy;
import vantor.emulator.Emulator;

/**
 * The managed side's callback proxies, one per proxy class, and how many global callbacks want
 * each of them. One addUnityProxy overload per proxy interface: the managed side looks the method
 * up by the interface its proxy implements.
 */
public final class CallbackManager {
    private static final Map<String, Object> proxies = new HashMap<>();
    private static final Map<String, Integer> retains = new HashMap<>();

    private CallbackManager() {}

    public static void addUnityProxy(String nativeClassName, TakeoverCallbackProxy.UnityProxy proxy) {
        add(nativeClassName, proxy);
    }

    public static void addUnityProxy(String nativeClassName, DetectEnvarsCargoChangeCallbackProxy.UnityProxy proxy) {
        add(nativeClassName, proxy);
    }

    public static void addUnityProxy(String nativeClassName, ReportAppEventCallbackProxy.UnityProxy proxy) {
        add(nativeClassName, proxy);
    }

    private static void add(String nativeClassName, Object proxy) {
        if (proxy == null) throw new IllegalArgumentException("addUnityProxy: null proxy for " + nativeClassName);
        synchronized (CallbackManager.class) {
            proxies.put(nativeClassName, proxy);
        }
    }

    public static void retainCallback(String nativeClassName) {
        int count;
        synchronized (CallbackManager.class) {
            count = retains.merge(nativeClassName, 1, Integer::sum);
        }
        if (count == 1) Emulator.get().onFirstRetain(nativeClassName);
    }

    public static void releaseCallback(String nativeClassName) {
        synchronized (CallbackManager.class) {
            Integer c = retains.get(nativeClassName);
            if (c == null || c <= 1) retains.remove(nativeClassName);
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
