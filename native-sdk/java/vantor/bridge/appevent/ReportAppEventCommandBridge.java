package vantor.bridge.appevent;

import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

import vantor.android.appevent.ReportAppEventCommand;
import vantor.bridgehelper.ObjectManager;
import vantor.emulator.Emulator;
import vantor.emulator.Json;

public final class ReportAppEventCommandBridge {
    private ReportAppEventCommandBridge() {}

    private static ReportAppEventCommand of(long id) {
        return ObjectManager.get(id, ReportAppEventCommand.class);
    }

    public static String getEventName___String(long id) { return of(id).getEventName(); }

    public static String addParameter___ReportAppEventCommand_String_String(long id, String name, String value) {
        ReportAppEventCommand c = of(id);
        c.addParameter(name, value);
        return ObjectManager.valueJson(c);
    }

    /** Parameters arrive as {"value0":[{"key":..,"value":..},...]}. */
    public static String setParameters___ReportAppEventCommand_HashMap(long id, String json) {
        ReportAppEventCommand c = of(id);
        c.setParameters(pairs(json));
        return ObjectManager.valueJson(c);
    }

    public static String getParameters___Map(long id) {
        return Json.pairsEnvelope(of(id).getParameters());
    }

    public static String setCallback___ReportAppEventCommand_ReportAppEventCallback(long id, int callbackId) {
        ReportAppEventCommand c = of(id);
        c.setCallbackId(callbackId);
        return ObjectManager.valueJson(c);
    }

    public static int getCallback___ReportAppEventCallback(long id) { return of(id).getCallbackId(); }

    public static String setCallbackContext___ReportAppEventCommand_CallbackContext(long id, String json) {
        ReportAppEventCommand c = of(id);
        c.setCallbackContextJson(json);
        return ObjectManager.valueJson(c);
    }

    /** A valid command: an empty envelope; else the exception member. */
    public static String validate___void(long id) {
        ReportAppEventCommand c = of(id);
        if (c.getEventName().isEmpty())
            return "{\"exception\":{\"class\":\"vantor.android.InvalidArgumentException\",\"msg\":\"the event name is empty\"}}";
        return "{\"value0\":null}";
    }

    public static void execute___Void(long id) {
        Emulator.get().reportEvent(of(id));
    }

    @SuppressWarnings("unchecked")
    private static Map<String, String> pairs(String json) {
        Map<String, String> out = new LinkedHashMap<>();
        try {
            Object parsed = Json.parse(json);
            Object v = parsed instanceof Map ? ((Map<String, Object>) parsed).get("value0") : parsed;
            if (v == null) return out;
            if (!(v instanceof List)) throw new IllegalArgumentException("expected a list of pairs in " + json);
            for (Object e : (List<Object>) v) {
                Map<String, Object> pair = (Map<String, Object>) e;
                out.put(String.valueOf(pair.get("key")), String.valueOf(pair.get("value")));
            }
        } catch (Json.ParseException | ClassCastException e) {
            throw new IllegalArgumentException("bad parameters " + json + ": " + e.getMessage());
        }
        return out;
    }
}
