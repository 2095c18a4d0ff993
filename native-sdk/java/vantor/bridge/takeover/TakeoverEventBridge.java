package vantor.bridge.takeover;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;

import vantor.android.takeover.TakeoverEvent;
import vantor.bridgehelper.ObjectManager;
import vantor.emulator.Json;

public final class TakeoverEventBridge {
    private TakeoverEventBridge() {}

    private static TakeoverEvent of(long id) {
        return ObjectManager.get(id, TakeoverEvent.class);
    }

    public static String getEvent___String(long id) { return of(id).getEvent(); }
    public static void setEvent___void_String(long id, String e) { of(id).setEvent(e); }
    public static String getCargo___JSONObject(long id) { return of(id).getCargo(); }
    public static void setCargo___void_JSONObject(long id, String json) { of(id).setCargo(json); }
    public static boolean isFirst___boolean(long id) { return of(id).isFirst(); }
    public static void setFirst___void_boolean(long id, boolean f) { of(id).setFirst(f); }
    public static boolean isLast___boolean(long id) { return of(id).isLast(); }
    public static void setLast___void_boolean(long id, boolean l) { of(id).setLast(l); }
    public static void useRootViewOrActivity___void(long id) { of(id).useRootViewOrActivity(); }
    public static void showSpinner___void_boolean(long id, boolean enabled) { of(id).showSpinner(enabled); }
    public static boolean getSpinnerEnabled___Boolean(long id) { return of(id).getSpinnerEnabled(); }
    public static boolean isCompleted___boolean(long id) { return of(id).isCompleted(); }
    public static void setCompleted___void_boolean(long id, boolean c) { of(id).setCompleted(c); }

    /** {"value0":[exceptions as bridge objects; texts from the managed side as strings]}. */
    public static String getExceptions___ArrayList(long id) {
        StringBuilder sb = new StringBuilder("{\"value0\":[");
        boolean first = true;
        for (Object e : of(id).getExceptions()) {
            if (!first) sb.append(',');
            first = false;
            sb.append(e instanceof Throwable ? ObjectManager.objectJson(e) : Json.quote(String.valueOf(e)));
        }
        return sb.append("]}").toString();
    }

    @SuppressWarnings("unchecked")
    public static void setExceptions___void_ArrayList(long id, String json) {
        TakeoverEvent event = of(id);
        event.clearExceptions();
        for (Object e : listOf(json)) event.addException(e instanceof Map ? resolve((Map<String, Object>) e) : e);
    }

    /** A managed exception crosses as its text inside "value0". */
    public static void addException___void_VantorException(long id, String json) {
        Object v = valueOf(json);
        of(id).addException(v instanceof Map ? resolve(castMap(v)) : String.valueOf(v));
    }

    @SuppressWarnings("unchecked")
    private static Map<String, Object> castMap(Object o) {
        return (Map<String, Object>) o;
    }

    private static Object resolve(Map<String, Object> ref) {
        Object id = ref.get("id");
        return id instanceof Long ? ObjectManager.get((Long) id) : Json.write(ref);
    }

    private static Object valueOf(String json) {
        try {
            Object parsed = Json.parse(json);
            if (parsed instanceof Map && ((Map<?, ?>) parsed).containsKey("value0")) return ((Map<?, ?>) parsed).get("value0");
            return parsed;
        } catch (Json.ParseException e) {
            throw new IllegalArgumentException("bad JSON argument: " + e.getMessage());
        }
    }

    @SuppressWarnings("unchecked")
    private static List<Object> listOf(String json) {
        Object v = valueOf(json);
        if (v == null) return new ArrayList<>();
        if (!(v instanceof List)) throw new IllegalArgumentException("expected a list in " + json);
        return (List<Object>) v;
    }
}
