package vantor.android;

import java.util.LinkedHashMap;
import java.util.Map;

/** A string-to-string context that travels with a command and comes back with its callback. */
public final class CallbackContext {
    private final Map<String, String> map = new LinkedHashMap<>();

    public synchronized Map<String, String> snapshot() { return new LinkedHashMap<>(map); }
    public synchronized void clear() { map.clear(); }
    public synchronized String remove(String key) { return map.remove(key); }
    public synchronized String put(String key, String value) { return map.put(key, value); }
    public synchronized String get(String key) { return map.get(key); }
    public synchronized boolean containsKey(String key) { return map.containsKey(key); }
    public synchronized boolean containsValue(String value) { return map.containsValue(value); }
    public synchronized int size() { return map.size(); }

    @Override
    public synchronized String toString() {
        return "CallbackContext" + map;
    }
}
