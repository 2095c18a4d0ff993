package vantor.emulator;

import static vantor.emulator.SeedFields.refuse;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.List;
import java.util.Map;

import vantor.bridgehelper.Json;

/**
 * Reads the emulator's configuration (native-sdk/README.md gives every field). Anything it cannot
 * take is refused with one message naming the file and the field's path and what is wrong
 * ("sdk.json: events.mainmenu.outcome: unknown outcome ..."); the member and message sections are
 * read by their services.
 */
final class ConfigurationReader {
    private static final String[] OUTCOMES = {"shown", "ended", "failed"};
    private static final String[] AGE_RATINGS = {"NotApplicable", "Child", "Adult", "Mixed"};
    private static final String[] NOTIFICATIONS = {"network", "location", "deepLink", "upgrade", "denyAccess"};

    private ConfigurationReader() {}

    /** The configuration in the file at {@code path}; throws why it cannot be read or is refused (the file and the field). */
    static Configuration read(String path) {
        String text;
        try {
            text = new String(Files.readAllBytes(Paths.get(path)), StandardCharsets.UTF_8);
        } catch (IOException e) {
            throw new IllegalArgumentException(path + ": cannot read the file (" + e + ")");
        }
        return parse(path, text);
    }

    @SuppressWarnings("unchecked")
    private static Map<String, Object> object(String file, String field, Object v) {
        if (!(v instanceof Map)) throw refuse(file, field, "expected an object");
        return (Map<String, Object>) v;
    }

    private static String text(String file, String field, Object v) {
        if (!(v instanceof String)) throw refuse(file, field, "expected a string");
        return (String) v;
    }

    private static double seconds(String file, String field, Object v) {
        if (!(v instanceof Number) || ((Number) v).doubleValue() < 0) throw refuse(file, field, "expected a number of seconds from 0");
        return ((Number) v).doubleValue();
    }

    private static boolean flag(String file, String field, Object v) {
        if (!(v instanceof Boolean)) throw refuse(file, field, "expected true or false");
        return (Boolean) v;
    }

    private static void only(String file, String field, Map<String, Object> m, String... names) {
        for (String k : m.keySet())
            if (!List.of(names).contains(k))
                throw refuse(file, field.isEmpty() ? k : field + "." + k, "unknown field (expected " + quoted(names) + ")");
    }

    private static String quoted(String[] names) {
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < names.length; i++) {
            if (i > 0) sb.append(i == names.length - 1 ? " or " : ", ");
            sb.append('"').append(names[i]).append('"');
        }
        return sb.toString();
    }

    private static int indexOf(String[] names, Object v) {
        for (int i = 0; i < names.length; i++)
            if (names[i].equals(v)) return i;
        return -1;
    }

    @SuppressWarnings("unchecked")
    static Configuration parse(String file, String text) {
        Object root;
        try {
            root = Json.parse(text);
        } catch (Json.ParseException e) {
            throw new IllegalArgumentException(file + ": not valid JSON: " + e.getMessage());
        }
        if (!(root instanceof Map)) throw refuse(file, "(document)", "expected an object");
        Map<String, Object> top = (Map<String, Object>) root;
        only(file, "", top, "cargo", "events", "client", "privacy", "deviceIds", "apps", "appStore", "customApis",
                "notifications", "membership", "messaging");
        Configuration c = new Configuration();
        if (top.containsKey("cargo")) c.cargo = object(file, "cargo", top.get("cargo"));
        if (top.containsKey("events"))
            for (Map.Entry<String, Object> ev : object(file, "events", top.get("events")).entrySet())
                c.events.put(ev.getKey(), parseEvent(file, "events." + ev.getKey(), ev.getValue()));
        if (top.containsKey("client")) {
            Map<String, Object> m = object(file, "client", top.get("client"));
            only(file, "client", m, "ready", "ageRating");
            if (m.containsKey("ready")) c.ready = flag(file, "client.ready", m.get("ready"));
            if (m.containsKey("ageRating")) {
                int r = indexOf(AGE_RATINGS, m.get("ageRating"));
                if (r < 0) throw refuse(file, "client.ageRating", "expected " + quoted(AGE_RATINGS));
                c.ageRating = r;
            }
        }
        if (top.containsKey("privacy")) {
            Map<String, Object> m = object(file, "privacy", top.get("privacy"));
            only(file, "privacy", m, "limitDataUsage", "optOutTargetedAds", "optOutLocationTracking",
                    "optOutPersonalIdentification");
            for (Map.Entry<String, Object> e : m.entrySet())
                c.privacy.put(e.getKey(), flag(file, "privacy." + e.getKey(), e.getValue()));
        }
        if (top.containsKey("deviceIds")) {
            Map<String, Object> m = object(file, "deviceIds", top.get("deviceIds"));
            only(file, "deviceIds", m, Configuration.ID_TYPES);
            for (Map.Entry<String, Object> e : m.entrySet())
                c.deviceIds[indexOf(Configuration.ID_TYPES, e.getKey())] = text(file, "deviceIds." + e.getKey(), e.getValue());
        }
        if (top.containsKey("apps")) {
            Object v = top.get("apps");
            if (!(v instanceof List)) throw refuse(file, "apps", "expected a list");
            List<Object> list = (List<Object>) v;
            for (int i = 0; i < list.size(); i++) {
                String f = "apps[" + i + "]";
                Map<String, Object> m = object(file, f, list.get(i));
                only(file, f, m, "appId", "name", "packageName", "appUrl", "imageUrl", "appStoreId");
                if (!m.containsKey("appId")) throw refuse(file, f + ".appId", "missing");
                String[] vals = new String[6];
                String[] keys = {"appId", "name", "packageName", "appUrl", "imageUrl", "appStoreId"};
                for (int k = 0; k < keys.length; k++)
                    vals[k] = m.containsKey(keys[k]) ? text(file, f + "." + keys[k], m.get(keys[k])) : "";
                c.apps.add(new EmulatedApp(vals[0], vals[1], vals[2], vals[3], vals[4], vals[5]));
            }
        }
        if (top.containsKey("appStore")) {
            Map<String, Object> m = object(file, "appStore", top.get("appStore"));
            only(file, "appStore", m, "id", "name", "supportsLoginLogout");
            if (m.containsKey("id")) text(file, "appStore.id", m.get("id"));
            if (m.containsKey("name")) text(file, "appStore.name", m.get("name"));
            if (m.containsKey("supportsLoginLogout")) flag(file, "appStore.supportsLoginLogout", m.get("supportsLoginLogout"));
            c.appStore = m;
        }
        if (top.containsKey("customApis"))
            for (Map.Entry<String, Object> e : object(file, "customApis", top.get("customApis")).entrySet()) {
                String f = "customApis." + e.getKey();
                Map<String, Object> m = object(file, f, e.getValue());
                only(file, f, m, "result", "error");
                Configuration.Api a = new Configuration.Api();
                if (m.containsKey("result") == m.containsKey("error"))
                    throw refuse(file, f, "expected one of \"result\" or \"error\"");
                if (m.containsKey("result")) {
                    a.result = object(file, f + ".result", m.get("result"));
                } else {
                    Map<String, Object> err = object(file, f + ".error", m.get("error"));
                    only(file, f + ".error", err, "message", "type", "subtype");
                    a.errorMessage = err.containsKey("message") ? text(file, f + ".error.message", err.get("message")) : "";
                    if (err.containsKey("type")) a.errorType = text(file, f + ".error.type", err.get("type"));
                    if (err.containsKey("subtype")) a.errorSubtype = text(file, f + ".error.subtype", err.get("subtype"));
                }
                c.customApis.put(e.getKey(), a);
            }
        if (top.containsKey("notifications")) {
            Object v = top.get("notifications");
            if (!(v instanceof List)) throw refuse(file, "notifications", "expected a list");
            List<Object> list = (List<Object>) v;
            for (int i = 0; i < list.size(); i++)
                c.notifications.add(parseNotification(file, "notifications[" + i + "]", list.get(i)));
        }
        if (top.containsKey("membership")) c.membership = MemberService.parse(file, "membership", top.get("membership"));
        if (top.containsKey("messaging")) c.messaging = MessageService.parse(file, "messaging", top.get("messaging"));
        return c;
    }

    private static Configuration.Notification parseNotification(String file, String f, Object value) {
        Map<String, Object> m = object(file, f, value);
        Configuration.Notification n = new Configuration.Notification();
        n.at = seconds(file, f + ".at", m.get("at"));
        for (String k : m.keySet()) {
            if (k.equals("at")) continue;
            if (indexOf(NOTIFICATIONS, k) < 0) throw refuse(file, f + "." + k, "unknown field (expected \"at\" and one of " + quoted(NOTIFICATIONS) + ")");
            if (n.kind != null) throw refuse(file, f + "." + k, "one notification per entry");
            n.kind = k;
        }
        if (n.kind == null) throw refuse(file, f, "expected one of " + quoted(NOTIFICATIONS));
        String g = f + "." + n.kind;
        Object v = m.get(n.kind);
        switch (n.kind) {
            case "network":
                n.value = flag(file, g, v);
                break;
            case "location": {
                Map<String, Object> loc = object(file, g, v);
                only(file, g, loc, "country", "city", "region");
                String[] parts = new String[3];
                String[] keys = {"country", "city", "region"};
                for (int k = 0; k < 3; k++) parts[k] = loc.containsKey(keys[k]) ? text(file, g + "." + keys[k], loc.get(keys[k])) : "";
                n.value = parts;
                break;
            }
            case "deepLink":
                n.value = object(file, g, v);
                break;
            case "upgrade": {
                Map<String, Object> up = object(file, g, v);
                only(file, g, up, "text", "critical");
                n.value = new Object[] {up.containsKey("text") ? text(file, g + ".text", up.get("text")) : "",
                    up.containsKey("critical") && flag(file, g + ".critical", up.get("critical"))};
                break;
            }
            default:
                n.value = text(file, g, v);
        }
        return n;
    }

    @SuppressWarnings("unchecked")
    private static Configuration.Event parseEvent(String file, String field, Object value) {
        if (!(value instanceof Map)) throw refuse(file, field, "expected an object");
        Configuration.Event e = new Configuration.Event();
        for (Map.Entry<String, Object> m : ((Map<String, Object>) value).entrySet()) {
            String f = field + "." + m.getKey();
            Object v = m.getValue();
            switch (m.getKey()) {
                case "availableCount":
                    if (!(v instanceof Long) || (Long) v < 0 || (Long) v > Integer.MAX_VALUE)
                        throw refuse(file, f, "expected a whole number from 0");
                    e.availableCount = (int) (long) (Long) v;
                    break;
                case "precise":
                    if (!(v instanceof Boolean)) throw refuse(file, f, "expected true or false");
                    e.precise = (Boolean) v;
                    break;
                case "outcome":
                    if (!(v instanceof String) || !List.of(OUTCOMES).contains(v))
                        throw refuse(file, f, "unknown outcome " + Json.write(v) + " (expected \"shown\", \"ended\" or \"failed\")");
                    e.outcome = (String) v;
                    break;
                case "dismissAfterSeconds":
                    e.dismissAfterSeconds = seconds(file, f, v);
                    break;
                case "loadSeconds":
                    e.loadSeconds = seconds(file, f, v);
                    break;
                case "closeButton":
                    if (!(v instanceof Boolean)) throw refuse(file, f, "expected true or false");
                    e.closeButton = (Boolean) v;
                    break;
                case "atLaunch":
                    // The service never raises a takeover on its own: one at launch cannot be modelled.
                    if (!Boolean.FALSE.equals(v))
                        throw refuse(file, f, "a takeover is never shown at launch, only in answer to an app event");
                    break;
                case "exception":
                    if (!(v instanceof String) || Configuration.takeoverException((String) v) == null)
                        throw refuse(file, f, "unknown takeover exception " + Json.write(v));
                    e.exception = (String) v;
                    break;
                default:
                    throw refuse(file, f, "unknown field");
            }
        }
        if (e.outcome == null) throw refuse(file, field + ".outcome", "missing");
        if (e.outcome.equals("shown") && !e.closeButton && e.dismissAfterSeconds > Configuration.MAX_SECONDS_WITHOUT_CLOSE)
            throw refuse(file, field + ".dismissAfterSeconds", Json.write(e.dismissAfterSeconds)
                    + " seconds without a close button: a takeover must offer a close within "
                    + Json.write(Configuration.MAX_SECONDS_WITHOUT_CLOSE) + " seconds (set \"closeButton\": true)");
        if (e.outcome.equals("failed") && e.exception == null) throw refuse(file, field + ".exception", "missing for outcome \"failed\"");
        return e;
    }
}
