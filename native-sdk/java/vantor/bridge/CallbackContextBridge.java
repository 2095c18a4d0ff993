package vantor.bridge;

import java.util.ArrayList;
import java.util.Map;

import vantor.android.CallbackContext;
import vantor.bridgehelper.ObjectManager;
import vantor.bridgehelper.Json;

public final class CallbackContextBridge {
    private CallbackContextBridge() {}

    private static CallbackContext of(long id) {
        return ObjectManager.get(id, CallbackContext.class);
    }

    public static long CallbackContext___void() {
        return ObjectManager.export(new CallbackContext());
    }

    /** The bare JSON text of an object; every member's value is kept as text. */
    public static long CallbackContext____JSONObject(String json) {
        CallbackContext c = new CallbackContext();
        putAll(c, json);
        return ObjectManager.export(c);
    }

    /** Copies the cargo's members into the context: a wrapped call, answering the envelope. */
    @SuppressWarnings("unchecked")
    public static String bindToCargo___void_JSONObject_CallbackContext(String cargoJson, String contextJson) {
        try {
            Map<String, Object> ref = (Map<String, Object>) object(contextJson).get("value0");
            Object id = ref == null ? null : ref.get("id");
            if (!(id instanceof Long)) throw new IllegalArgumentException("no callback context in " + contextJson);
            putAll(of((Long) id), cargoJson);
            return "{\"value0\":null}";
        } catch (RuntimeException e) {
            return "{\"exception\":{\"class\":\"vantor.android.InvalidArgumentException\",\"msg\":" + Json.quote(String.valueOf(e.getMessage())) + "}}";
        }
    }

    public static String entrySet___Set(long id) { return Json.pairsEnvelope(of(id).snapshot()); }

    public static String values___Collection(long id) {
        return "{\"value0\":" + Json.write(new ArrayList<Object>(of(id).snapshot().values())) + "}";
    }

    public static String keySet___Set(long id) {
        return "{\"value0\":" + Json.write(new ArrayList<Object>(of(id).snapshot().keySet())) + "}";
    }

    public static void clear___void(long id) { of(id).clear(); }
    public static String remove___String_String(long id, String key) { return of(id).remove(key); }
    public static String put___String_String_String(long id, String key, String value) { return of(id).put(key, value); }
    public static boolean containsValue___boolean_String(long id, String value) { return of(id).containsValue(value); }
    public static boolean containsKey___boolean_String(long id, String key) { return of(id).containsKey(key); }
    public static String get___String_String(long id, String key) { return of(id).get(key); }
    public static int size___int(long id) { return of(id).size(); }
    public static boolean isEmpty___boolean(long id) { return of(id).size() == 0; }

    public static String toJson___JSONObject(long id) {
        return Json.write(new java.util.LinkedHashMap<String, Object>(of(id).snapshot()));
    }

    /** Every member of the JSON object, its value kept as text. */
    private static void putAll(CallbackContext c, String json) {
        for (Map.Entry<String, Object> e : object(json).entrySet())
            c.put(e.getKey(), e.getValue() instanceof String ? (String) e.getValue() : Json.write(e.getValue()));
    }

    @SuppressWarnings("unchecked")
    private static Map<String, Object> object(String json) {
        try {
            Object parsed = Json.parse(json == null ? "{}" : json);
            if (!(parsed instanceof Map)) throw new IllegalArgumentException("expected a JSON object: " + json);
            return (Map<String, Object>) parsed;
        } catch (Json.ParseException e) {
            throw new IllegalArgumentException("bad JSON " + json + ": " + e.getMessage());
        }
    }
}
