package vantor.bridgehelper;

import java.util.HashMap;
import java.util.IdentityHashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The table of native objects known to the managed side. Every time an object crosses to the
 * managed side it is exported: it keeps one id for as long as it is in the table, and each export
 * counts one hold. Each managed wrapper releases its id once, so an object leaves the table when
 * every wrapper made for it has been released.
 */
public final class ObjectManager {
    private static final class Entry {
        final Object object;
        int holds;

        Entry(Object object) {
            this.object = object;
        }
    }

    private static final Map<Long, Entry> byId = new LinkedHashMap<>();
    private static final Map<Object, Long> idOf = new IdentityHashMap<>();
    private static long nextId = 1;

    private ObjectManager() {}

    /** Exports {@code object}: its id, with one more hold. */
    public static synchronized long export(Object object) {
        Long id = idOf.get(object);
        if (id == null) {
            id = nextId++;
            idOf.put(object, id);
            byId.put(id, new Entry(object));
        }
        byId.get(id).holds++;
        return id;
    }

    /** The object with {@code id}; throws when there is none. */
    public static synchronized Object get(long id) {
        Entry e = byId.get(id);
        if (e == null) throw new IllegalArgumentException("no native object with id " + id);
        return e.object;
    }

    public static <T> T get(long id, Class<T> type) {
        Object o = get(id);
        if (!type.isInstance(o))
            throw new IllegalArgumentException("native object " + id + " is a " + o.getClass().getName() + ", not a " + type.getName());
        return type.cast(o);
    }

    /** Drops one hold on {@code id}; true when the id was held. */
    public static synchronized boolean releaseObject(long id) {
        Entry e = byId.get(id);
        if (e == null) return false;
        if (--e.holds <= 0) {
            byId.remove(id);
            idOf.remove(e.object);
        }
        return true;
    }

    /** How many objects the table holds. */
    public static synchronized int getObjectCount() {
        return byId.size();
    }

    /** The bridge-object form {"id":..,"class":..} of {@code object}, exporting it. */
    public static String objectJson(Object object) {
        if (object == null) return "null";
        long id = export(object);
        return "{\"id\":" + id + ",\"class\":" + Json.quote(object.getClass().getName()) + "}";
    }

    /**
     * {"value0": [the bridge-object form of each of {@code objects}]} (null elements stay null),
     * exporting each: a batch of objects written in one pass under one lock, each class's name
     * quoted once.
     */
    public static synchronized String valueListJson(List<?> objects) {
        StringBuilder sb = new StringBuilder(16 + 64 * objects.size()).append("{\"value0\":[");
        Map<Class<?>, String> quoted = new HashMap<>();
        for (int i = 0; i < objects.size(); i++) {
            Object o = objects.get(i);
            if (i > 0) sb.append(',');
            if (o == null) {
                sb.append("null");
                continue;
            }
            sb.append("{\"id\":").append(export(o)).append(",\"class\":")
                    .append(quoted.computeIfAbsent(o.getClass(), c -> Json.quote(c.getName()))).append('}');
        }
        return sb.append("]}").toString();
    }

    /** {"value0": the bridge-object form of {@code object}}. */
    public static String valueJson(Object object) {
        return "{\"value0\":" + objectJson(object) + "}";
    }
}
