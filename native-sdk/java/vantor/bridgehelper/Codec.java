package vantor.bridgehelper;

import java.util.ArrayList;
import java.util.Collection;
import java.util.Date;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The bridge's encodings on the Java side, used by the generated bridge classes: JSON texts in and
 * out, the "value0" envelope, bridge objects as {"id","class"}, string maps as lists of
 * {"key","value"} pairs, dates as 100-nanosecond ticks since 1 January of year 1.
 */
public final class Codec {
    private Codec() {}

    private static Object parse(String json) {
        if (json == null || json.isEmpty()) return null;
        try {
            return Json.parse(json);
        } catch (Json.ParseException e) {
            throw new IllegalArgumentException("bad JSON argument " + json + ": " + e.getMessage());
        }
    }

    /** The "value0" member of an envelope, or the bare value. */
    public static Object value(String json) {
        Object parsed = parse(json);
        if (parsed instanceof Map && ((Map<?, ?>) parsed).containsKey("value0")) return ((Map<?, ?>) parsed).get("value0");
        return parsed;
    }

    @SuppressWarnings("unchecked")
    public static Map<String, Object> object(String json) {
        Object v = parse(json);
        if (v == null) return null;
        if (!(v instanceof Map)) throw new IllegalArgumentException("expected a JSON object, got " + json);
        return (Map<String, Object>) v;
    }

    @SuppressWarnings("unchecked")
    public static List<Object> array(String json) {
        Object v = parse(json);
        if (v == null) return null;
        if (!(v instanceof List)) throw new IllegalArgumentException("expected a JSON array, got " + json);
        return (List<Object>) v;
    }

    /** A list in the envelope; bridge-object elements are resolved to their objects. */
    @SuppressWarnings("unchecked")
    public static List<Object> list(String json) {
        Object v = value(json);
        List<Object> out = new ArrayList<>();
        if (v == null) return out;
        if (!(v instanceof List)) throw new IllegalArgumentException("expected a list in " + json);
        for (Object e : (List<Object>) v) out.add(e instanceof Map ? resolve((Map<String, Object>) e) : e);
        return out;
    }

    public static List<String> strings(String json) {
        List<String> out = new ArrayList<>();
        for (Object o : list(json)) out.add(o == null ? null : String.valueOf(o));
        return out;
    }

    /** A string map from its list of {"key","value"} pairs in the envelope. */
    @SuppressWarnings("unchecked")
    public static Map<String, String> pairs(String json) {
        Object v = value(json);
        Map<String, String> out = new LinkedHashMap<>();
        if (v == null) return out;
        if (!(v instanceof List)) throw new IllegalArgumentException("expected a list of pairs in " + json);
        for (Object e : (List<Object>) v) {
            if (!(e instanceof Map)) throw new IllegalArgumentException("expected a {key, value} pair in " + json);
            Map<String, Object> pair = (Map<String, Object>) e;
            out.put(String.valueOf(pair.get("key")), pair.get("value") == null ? null : String.valueOf(pair.get("value")));
        }
        return out;
    }

    /** The object a bridge-object argument names, checked against the declared type. */
    @SuppressWarnings("unchecked")
    public static <T> T ref(String json, Class<T> type) {
        Object v = value(json);
        if (v == null) return null;
        if (!(v instanceof Map)) throw new IllegalArgumentException("expected a bridge object in " + json);
        Object o = resolve((Map<String, Object>) v);
        if (!type.isInstance(o)) throw new IllegalArgumentException("expected a " + type.getName() + " in " + json);
        return type.cast(o);
    }

    private static Object resolve(Map<String, Object> ref) {
        Object id = ref.get("id");
        if (id instanceof Long && ref.containsKey("class")) return ObjectManager.get((Long) id);
        return ref;
    }

    /** A date with every tick of {@code ticks}: handed back unchanged it has the same count. */
    public static Date date(long ticks) {
        return new TickDate(ticks);
    }

    public static long ticks(Date date) {
        return date == null ? 0 : TickDate.ticksOf(date);
    }

    public static String uri(String text) {
        return text == null ? "" : text;
    }

    public static String write(Object jsonValue) {
        return jsonValue == null ? null : Json.write(jsonValue);
    }

    /** {"value0": value}: text, numbers and bools as themselves, JSON maps and lists as such, other objects as bridge objects. */
    public static String valueJson(Object value) {
        return valueRaw(encode(value));
    }

    public static String valueRaw(String rawJson) {
        return "{\"value0\":" + rawJson + "}";
    }

    public static String pairsValue(Map<String, String> map) {
        return map == null ? valueRaw("null") : Json.pairsEnvelope(map);
    }

    /**
     * The failure envelope of a wrapped call. Any throwable: an SDK exception by its own class, any
     * other failure (a foreign id, a null, a bug) by its Java class, which the managed side does not
     * know and so reads as a plain VantorException. A failure without a message of its own says what
     * it is, so the managed exception is never left without text.
     */
    public static String exception(Throwable e) {
        String msg = e.getMessage();
        if (msg == null && !(e instanceof vantor.android.VantorException)) msg = e.toString();
        return "{\"exception\":{\"class\":" + Json.quote(e.getClass().getName()) + ",\"msg\":"
                + (msg == null ? "null" : Json.quote(msg)) + "}}";
    }

    @SuppressWarnings("unchecked")
    private static String encode(Object v) {
        if (v == null || v instanceof String || v instanceof Boolean || v instanceof Number) return Json.write(v);
        if (v instanceof Map) {
            StringBuilder sb = new StringBuilder("{");
            boolean first = true;
            for (Map.Entry<String, Object> e : ((Map<String, Object>) v).entrySet()) {
                if (!first) sb.append(',');
                first = false;
                sb.append(Json.quote(e.getKey())).append(':').append(encode(e.getValue()));
            }
            return sb.append('}').toString();
        }
        if (v instanceof Collection) {
            StringBuilder sb = new StringBuilder("[");
            boolean first = true;
            for (Object o : (Collection<Object>) v) {
                if (!first) sb.append(',');
                first = false;
                sb.append(encode(o));
            }
            return sb.append(']').toString();
        }
        return ObjectManager.objectJson(v);
    }
}
