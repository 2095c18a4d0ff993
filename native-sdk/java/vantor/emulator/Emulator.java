package vantor.emulator;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.PriorityQueue;
import java.util.concurrent.ScheduledThreadPoolExecutor;
import java.util.concurrent.TimeUnit;

import vantor.android.App;
import vantor.android.AppNotFoundException;
import vantor.android.CallbackContext;
import vantor.android.CustomApiException;
import vantor.android.DeviceIdentifier;
import vantor.android.FindAppsCommand;
import vantor.android.GeoIpLocation;
import vantor.android.InvokeCustomApiCommand;
import vantor.android.VantorException;
import vantor.android.appevent.ReportAppEventCommand;
import vantor.android.appupgradenotification.AppUpgradeNotification;
import vantor.android.service.AppStoreState;
import vantor.android.service.ClientService;
import vantor.android.service.ClientState;
import vantor.android.service.RetainListener;
import vantor.android.service.Services;
import vantor.android.takeover.TakeoverAvailability;
import vantor.android.takeover.TakeoverEvent;
import vantor.android.takeover.TakeoverException;
import vantor.android.takeover.TakeoverResponse;
import vantor.android.takeover.TakeoverShowNotCalledException;
import vantor.bridge.DenyAccessCallbackProxy;
import vantor.bridge.DetectEnvarsCargoChangeCallbackProxy;
import vantor.bridge.DetectGeoIpLocationChangeCallbackProxy;
import vantor.bridge.DetectNetworkConnectivityChangeCallbackProxy;
import vantor.bridge.FindAppsCallbackProxy;
import vantor.bridge.InvokeCustomApiCallbackProxy;
import vantor.bridge.ReceiveDeepLinkDataCallbackProxy;
import vantor.bridge.appevent.ReportAppEventCallbackProxy;
import vantor.bridge.appupgradenotification.ReceiveAppUpgradeNotificationCallbackProxy;
import vantor.bridge.takeover.TakeoverCallbackProxy;
import vantor.bridgehelper.CallbackRegistry;
import vantor.bridgehelper.Codec;
import vantor.bridgehelper.Json;
import vantor.bridgehelper.ObjectManager;

/**
 * A local emulator of the service, driven by a JSON configuration (native-sdk/README.md gives
 * every field with an example): the cargo, the takeovers of app events, the client's readiness
 * and age rating, privacy preferences, device identifiers, the maker's apps and app store, custom
 * APIs, and notifications (network, location, deep link, upgrade, denied access) raised on a
 * schedule, and the member service ({@link MemberService}, seeded from "membership").
 *
 * An event with a takeover runs start, then: "shown" loads for loadSeconds (the application handles
 * the start first, and may set there where the takeover shows and whether a spinner runs while it
 * loads), then asks the application (dismiss() dismisses it at once; without showBuiltInView it fails
 * with TakeoverShowNotCalledException), is dismissed after dismissAfterSeconds and ends; "ended" ends
 * at once; "failed" fails with the named takeover exception and ends. Callbacks are made on the
 * emulator's own service thread, in order; {@link #takeovers} tells how each shown one was presented.
 *
 * Delays run on the wall clock, or, once {@link #useGameClock} was called, on the game's clock:
 * the game reports its time each frame with {@link #advanceClock}, which delivers everything due
 * by then (what a frame asked for included) and returns when it is done, so a scripted run sees
 * the same stages at the same game times.
 */
public final class Emulator implements ClientService, RetainListener {
    private static final String[] OUTCOMES = {"shown", "ended", "failed"};
    private static final String[] AGE_RATINGS = {"NotApplicable", "Child", "Adult", "Mixed"};
    private static final String[] ID_TYPES = {"InstallId", "TelephonyDeviceId", "Odin1", "OpenUdid", "AndroidId",
        "AdvertisingId", "MacAddress", "SerialNo", "VendorId"};
    private static final String[] NOTIFICATIONS = {"network", "location", "deepLink", "upgrade", "denyAccess"};

    /** How long a takeover's content takes to load when its configuration does not say. */
    static final double DEFAULT_LOAD_SECONDS = 0.5;

    /** Children's apps: a shown takeover offers a close, or is gone, within this many seconds. */
    static final double MAX_SECONDS_WITHOUT_CLOSE = 5.0;

    static final class EventConfig {
        int availableCount = 1;
        boolean precise = true;
        String outcome;
        double dismissAfterSeconds = 1.0;
        double loadSeconds = DEFAULT_LOAD_SECONDS;
        boolean closeButton;
        String exception;
    }

    static final class ApiConfig {
        Map<String, Object> result;
        String errorMessage, errorType = "", errorSubtype = "";
    }

    static final class Notification {
        double at;
        String kind;
        Object value;
    }

    static final class Config {
        Map<String, Object> cargo = new LinkedHashMap<>();
        Map<String, EventConfig> events = new LinkedHashMap<>();
        Boolean ready;
        Integer ageRating;
        Map<String, Boolean> privacy = new LinkedHashMap<>();
        String[] deviceIds = new String[ID_TYPES.length];
        List<EmulatedApp> apps = new ArrayList<>();
        Map<String, Object> appStore;
        Map<String, ApiConfig> customApis = new LinkedHashMap<>();
        List<Notification> notifications = new ArrayList<>();
        MemberService.State membership;
        MessageService.State messaging;
    }

    private static final class Timed implements Comparable<Timed> {
        final double due;
        final long seq;
        final Runnable task;

        Timed(double due, long seq, Runnable task) {
            this.due = due;
            this.seq = seq;
            this.task = task;
        }

        @Override
        public int compareTo(Timed o) {
            return due != o.due ? Double.compare(due, o.due) : Long.compare(seq, o.seq);
        }
    }

    private static final Emulator INSTANCE = new Emulator();

    private final ScheduledThreadPoolExecutor service;
    private final Object idleLock = new Object();
    private int pending;
    private volatile Config config;
    private final ClientState client = new ClientState();
    // The takeover running on the service thread, or null (a new configuration starts with none);
    // and what was refused.
    private volatile TakeoverEvent running;
    private final List<String> refused = new ArrayList<>();
    // How each loaded takeover was presented, as JSON objects (for tests and tools).
    private final List<Map<String, Object>> presented = new ArrayList<>();
    private final AppStoreState store = new AppStoreState();

    // Lines for the host's log (a refused configuration or takeover, a failed callback): the game
    // drains them once a frame into its own log, beside its own lines. A host that never drains
    // keeps at most MAX_PENDING_LOG of them; the rest go to standard error so nothing is lost.
    static final int MAX_PENDING_LOG = 256;
    private final ArrayDeque<String> pendingLog = new ArrayDeque<>();

    // The game clock: tasks wait in `timed` until advanceClock reaches their time.
    private final Object clockLock = new Object();
    private boolean gameClock;
    private double now;
    // While advanceClock delivers: the time it delivers up to.
    private double advancingTo = Double.NaN;
    private long seq;
    private final PriorityQueue<Timed> timed = new PriorityQueue<>();

    private Emulator() {
        service = new ScheduledThreadPoolExecutor(1, r -> {
            Thread t = new Thread(r, "vantor-service");
            t.setDaemon(true);
            return t;
        });
        Config c;
        try {
            c = parseConfig("built-in configuration",
                    "{\"cargo\":{\"StageSelectRate\":3},\"events\":{"
                            + "\"mainmenu\":{\"availableCount\":1,\"precise\":true,\"outcome\":\"shown\",\"dismissAfterSeconds\":2},"
                            + "\"stageselect\":{\"availableCount\":1,\"precise\":true,\"outcome\":\"shown\",\"dismissAfterSeconds\":2}}}");
        } catch (IllegalArgumentException e) {
            throw new IllegalStateException(e);
        }
        config = c;
        register();
        String path = System.getProperty("vantor.emulator.config");
        if (path != null && !path.isEmpty()) {
            String error = load(path);
            if (!error.isEmpty()) log(error);
        }
    }

    /** Makes the emulator the service behind the native objects, with its member and message services. */
    private void register() {
        Services.register(ClientService.class, this);
        Services.register(RetainListener.class, this);
        Services.handle(FindAppsCommand.class, c -> {
            findApps(c);
            return null;
        });
        Services.handle(InvokeCustomApiCommand.class, c -> {
            invokeApi(c);
            return null;
        });
        Services.handle(ReportAppEventCommand.class, c -> {
            reportEvent(c);
            return null;
        });
        MemberService.get().register();
        MessageService.get().register();
    }

    public static Emulator get() {
        return INSTANCE;
    }

    /** Loads the configuration file at {@code path}: "" on success, else why it was refused (the file and the field). */
    public static String loadConfig(String path) {
        return INSTANCE.load(path);
    }

    /** Loads a configuration given as text; {@code name} stands for the file in messages. */
    public static String loadConfigText(String name, String text) {
        try {
            INSTANCE.apply(parseConfig(name, text));
            return "";
        } catch (IllegalArgumentException e) {
            return e.getMessage();
        }
    }

    /** Waits until every queued and scheduled callback has been made; false on time-out. */
    public static boolean awaitIdle(long timeoutMillis) {
        return INSTANCE.waitIdle(timeoutMillis);
    }

    /** The takeovers refused since the process started, one line each (for tests and logs). */
    public static String refusals() {
        synchronized (INSTANCE.refused) {
            return String.join("\n", INSTANCE.refused);
        }
    }

    /**
     * How the takeovers loaded since the process started were presented, oldest first, as a JSON list
     * of {"event", "spinner" (a spinner ran while it loaded), "rootView" (shown in the application's
     * root view, else in an activity of its own), "outcome" ("shown", "dismissed" or "not shown")}.
     */
    public static String takeovers() {
        synchronized (INSTANCE.presented) {
            return Json.write(new ArrayList<>(INSTANCE.presented));
        }
    }

    /** The log lines written since the last call, one per line ("" when none), and forgets them. */
    public static String drainLog() {
        synchronized (INSTANCE.pendingLog) {
            String lines = String.join("\n", INSTANCE.pendingLog);
            INSTANCE.pendingLog.clear();
            return lines;
        }
    }

    private void log(String line) {
        synchronized (pendingLog) {
            if (pendingLog.size() < MAX_PENDING_LOG) {
                pendingLog.add(line);
                return;
            }
        }
        System.err.println("vantor-emulator: " + line);
    }

    /** From now on delays are counted on the game's clock, which starts at {@code seconds}. */

    public static void useGameClock(double seconds) {
        synchronized (INSTANCE.clockLock) {
            INSTANCE.gameClock = true;
            INSTANCE.now = seconds;
        }
    }

    /**
     * The game's clock reads {@code seconds}: delivers, in time order, everything due by then
     * (and what those deliveries start that is due by then too), and returns when it is done.
     */
    public static boolean advanceClock(double seconds) {
        return INSTANCE.advance(seconds);
    }

    @Override
    public ClientState client() {
        return client;
    }

    @Override
    public AppStoreState appStore() {
        return store;
    }

    private String load(String path) {
        String text;
        try {
            text = new String(Files.readAllBytes(Paths.get(path)), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return path + ": cannot read the file (" + e + ")";
        }
        try {
            apply(parseConfig(path, text));
            return "";
        } catch (IllegalArgumentException e) {
            return e.getMessage();
        }
    }

    private void apply(Config c) {
        config = c;
        running = null;
        if (c.ready != null) client.ready = c.ready;
        if (c.ageRating != null) client.ageRating = c.ageRating;
        ClientState.Privacy p = client.privacy;
        p.limitDataUsage = c.privacy.getOrDefault("limitDataUsage", p.limitDataUsage);
        p.optOutTargetedAds = c.privacy.getOrDefault("optOutTargetedAds", p.optOutTargetedAds);
        p.optOutLocationTracking = c.privacy.getOrDefault("optOutLocationTracking", p.optOutLocationTracking);
        p.optOutPersonalIdentification = c.privacy.getOrDefault("optOutPersonalIdentification", p.optOutPersonalIdentification);
        if (c.appStore != null) {
            store.id = String.valueOf(c.appStore.getOrDefault("id", ""));
            store.name = String.valueOf(c.appStore.getOrDefault("name", ""));
            store.supportsLoginLogout = Boolean.TRUE.equals(c.appStore.get("supportsLoginLogout"));
        }
        MemberService.get().reset(c.membership);
        MessageService.get().reset(c.messaging);
        for (Notification n : c.notifications) submit(n.at, () -> raise(n));
        if (CallbackRegistry.getRetainCount(DetectEnvarsCargoChangeCallbackProxy.NATIVE_CLASS_NAME) > 0) deliverCargo();
    }

    // ------------------------------------------------------------------ configuration

    private static IllegalArgumentException refuse(String file, String field, String what) {
        return new IllegalArgumentException(file + ": " + field + ": " + what);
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
    static Config parseConfig(String file, String text) {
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
        Config c = new Config();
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
            only(file, "deviceIds", m, ID_TYPES);
            for (Map.Entry<String, Object> e : m.entrySet())
                c.deviceIds[indexOf(ID_TYPES, e.getKey())] = text(file, "deviceIds." + e.getKey(), e.getValue());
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
                ApiConfig a = new ApiConfig();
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

    private static Notification parseNotification(String file, String f, Object value) {
        Map<String, Object> m = object(file, f, value);
        Notification n = new Notification();
        Object at = m.get("at");
        if (!(at instanceof Number) || ((Number) at).doubleValue() < 0) throw refuse(file, f + ".at", "expected a number of seconds from 0");
        n.at = ((Number) at).doubleValue();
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
    private static EventConfig parseEvent(String file, String field, Object value) {
        if (!(value instanceof Map)) throw refuse(file, field, "expected an object");
        EventConfig e = new EventConfig();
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
                    if (!(v instanceof Number) || ((Number) v).doubleValue() < 0)
                        throw refuse(file, f, "expected a number of seconds from 0");
                    e.dismissAfterSeconds = ((Number) v).doubleValue();
                    break;
                case "loadSeconds":
                    if (!(v instanceof Number) || ((Number) v).doubleValue() < 0)
                        throw refuse(file, f, "expected a number of seconds from 0");
                    e.loadSeconds = ((Number) v).doubleValue();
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
                    if (!(v instanceof String) || exceptionClass((String) v) == null)
                        throw refuse(file, f, "unknown takeover exception " + Json.write(v));
                    e.exception = (String) v;
                    break;
                default:
                    throw refuse(file, f, "unknown field");
            }
        }
        if (e.outcome == null) throw refuse(file, field + ".outcome", "missing");
        if (e.outcome.equals("shown") && !e.closeButton && e.dismissAfterSeconds > MAX_SECONDS_WITHOUT_CLOSE)
            throw refuse(file, field + ".dismissAfterSeconds", Json.write(e.dismissAfterSeconds)
                    + " seconds without a close button: a takeover must offer a close within "
                    + Json.write(MAX_SECONDS_WITHOUT_CLOSE) + " seconds (set \"closeButton\": true)");
        if (e.outcome.equals("failed") && e.exception == null) throw refuse(file, field + ".exception", "missing for outcome \"failed\"");
        return e;
    }

    private static Class<? extends TakeoverException> exceptionClass(String simpleName) {
        if (!simpleName.matches("[A-Za-z]+")) return null;
        try {
            Class<?> c = Class.forName("vantor.android.takeover." + simpleName);
            return TakeoverException.class.isAssignableFrom(c) ? c.asSubclass(TakeoverException.class) : null;
        } catch (ClassNotFoundException ex) {
            return null;
        }
    }

    private static TakeoverException makeException(String simpleName, String message) {
        try {
            return exceptionClass(simpleName).getConstructor(String.class).newInstance(message);
        } catch (ReflectiveOperationException ex) {
            return new TakeoverException(message);
        }
    }

    // ------------------------------------------------------------------ service

    @Override
    public TakeoverAvailability checkAvailability(String event) {
        EventConfig e = event == null ? null : config.events.get(event);
        return new TakeoverAvailability(event, e == null ? 0 : e.availableCount, e == null || e.precise);
    }

    @Override
    public DeviceIdentifier deviceId(int type) {
        String id = config.deviceIds[type];
        return new DeviceIdentifier(type, id == null ? "" : id);
    }

    /** The configured app with {@code appId}, or an app that has only that id. */
    App app(String appId) {
        for (EmulatedApp a : config.apps) if (a.appId.equals(appId)) return a;
        return new EmulatedApp(appId, "", "", "", "", "");
    }

    /** Runs {@code r} on the service thread, counted by awaitIdle and, on the game clock, delivered with the frame. */
    void post(Runnable r) {
        submit(0, r);
    }

    @Override
    public void openAppStore() {
        store.launches++;
    }

    @Override
    public void onFirstRetain(String proxyClassName) {
        if (proxyClassName.equals(DetectEnvarsCargoChangeCallbackProxy.NATIVE_CLASS_NAME)) deliverCargo();
    }

    private static <T> T proxy(String nativeClassName, Class<T> type) {
        return CallbackRegistry.proxy(nativeClassName, type);
    }

    private static boolean wanted(String nativeClassName) {
        return CallbackRegistry.getRetainCount(nativeClassName) > 0;
    }

    private void deliverCargo() {
        String cargo = Json.write(config.cargo);
        submit(0, () -> {
            DetectEnvarsCargoChangeCallbackProxy.UnityProxy p = proxy(
                    DetectEnvarsCargoChangeCallbackProxy.NATIVE_CLASS_NAME, DetectEnvarsCargoChangeCallbackProxy.UnityProxy.class);
            if (p != null) p.onDetectEnvarsCargoChange(0, 0, cargo);
        });
    }

    /** A scheduled notification, to the global callbacks of its interface (none registered: dropped). */
    private void raise(Notification n) {
        switch (n.kind) {
            case "network": {
                String name = DetectNetworkConnectivityChangeCallbackProxy.NATIVE_CLASS_NAME;
                DetectNetworkConnectivityChangeCallbackProxy.UnityProxy p = proxy(name, DetectNetworkConnectivityChangeCallbackProxy.UnityProxy.class);
                if (p != null && wanted(name)) p.onDetectNetworkConnectivityChange(0, 0, (Boolean) n.value);
                break;
            }
            case "location": {
                String name = DetectGeoIpLocationChangeCallbackProxy.NATIVE_CLASS_NAME;
                DetectGeoIpLocationChangeCallbackProxy.UnityProxy p = proxy(name, DetectGeoIpLocationChangeCallbackProxy.UnityProxy.class);
                String[] l = (String[]) n.value;
                if (p != null && wanted(name)) p.onDetectGeoIpLocationChange(0, 0, Codec.valueJson(new GeoIpLocation(l[0], l[1], l[2])));
                break;
            }
            case "deepLink": {
                String name = ReceiveDeepLinkDataCallbackProxy.NATIVE_CLASS_NAME;
                ReceiveDeepLinkDataCallbackProxy.UnityProxy p = proxy(name, ReceiveDeepLinkDataCallbackProxy.UnityProxy.class);
                if (p != null && wanted(name)) p.onDeepLinkDataReceive(0, 0, Json.write(n.value));
                break;
            }
            case "upgrade": {
                String name = ReceiveAppUpgradeNotificationCallbackProxy.NATIVE_CLASS_NAME;
                ReceiveAppUpgradeNotificationCallbackProxy.UnityProxy p = proxy(name, ReceiveAppUpgradeNotificationCallbackProxy.UnityProxy.class);
                Object[] u = (Object[]) n.value;
                if (p != null && wanted(name))
                    p.onReceiveAppUpgradeNotification(0, 0, Codec.valueJson(new AppUpgradeNotification((String) u[0], (Boolean) u[1])));
                break;
            }
            default: {
                String name = DenyAccessCallbackProxy.NATIVE_CLASS_NAME;
                DenyAccessCallbackProxy.UnityProxy p = proxy(name, DenyAccessCallbackProxy.UnityProxy.class);
                if (p != null && wanted(name)) p.onDenyAccess(0, 0, Codec.valueJson(new VantorException((String) n.value)));
            }
        }
    }

    /** Callback type 1 with the command's inline id, else type 0 (global) when a global callback wants it. */
    private static int[] target(int inlineId, String nativeClassName) {
        if (inlineId != 0) return new int[] {1, inlineId};
        return wanted(nativeClassName) ? new int[] {0, 0} : null;
    }

    private static String contextJson(CallbackContext c) {
        return Codec.valueJson(c);
    }

    private void findApps(FindAppsCommand command) {
        int[] to = target(command.getCallback(), FindAppsCallbackProxy.NATIVE_CLASS_NAME);
        List<String> ids = command.getAppIds();
        String context = contextJson(command.getCallbackContext());
        List<Object> found = new ArrayList<>();
        List<String> missing = new ArrayList<>();
        for (EmulatedApp a : config.apps) if (ids.isEmpty() || ids.contains(a.appId)) found.add(a);
        for (String id : ids) if (config.apps.stream().noneMatch(a -> a.appId.equals(id))) missing.add(id);
        String apps = Codec.valueJson(found);
        String exception = missing.isEmpty() ? Codec.valueRaw("null") : Codec.valueJson(new AppNotFoundException("no app with id " + String.join(", ", missing)));
        submit(0, () -> {
            FindAppsCallbackProxy.UnityProxy p = proxy(FindAppsCallbackProxy.NATIVE_CLASS_NAME, FindAppsCallbackProxy.UnityProxy.class);
            if (p != null && to != null) p.onFindApps(to[0], to[1], apps, Codec.valueRaw("null"), context, exception);
        });
    }

    private void invokeApi(InvokeCustomApiCommand command) {
        int[] to = target(command.getCallback(), InvokeCustomApiCallbackProxy.NATIVE_CLASS_NAME);
        String method = command.getApiMethod();
        ApiConfig a = config.customApis.get(method);
        String context = contextJson(command.getCallbackContext());
        String result;
        String exception;
        if (a != null && a.result != null) {
            result = Json.write(a.result);
            exception = Codec.valueRaw("null");
        } else {
            result = "{}";
            CustomApiException e = a == null ? new CustomApiException("no custom API \"" + method + "\"", "unknown", "")
                    : new CustomApiException(a.errorMessage, a.errorType, a.errorSubtype);
            exception = Codec.valueJson(e);
        }
        submit(0, () -> {
            InvokeCustomApiCallbackProxy.UnityProxy p = proxy(InvokeCustomApiCallbackProxy.NATIVE_CLASS_NAME, InvokeCustomApiCallbackProxy.UnityProxy.class);
            if (p != null && to != null) p.onInvokeCustomApi(to[0], to[1], method, result, context, exception);
        });
    }

    private void reportEvent(ReportAppEventCommand command) {
        String name = command.getEventName();
        Map<String, String> parameters = command.getParameters();
        int[] to = target(command.getCallback(), ReportAppEventCallbackProxy.NATIVE_CLASS_NAME);
        String context = contextJson(command.getCallbackContext());
        submit(0, () -> {
            ReportAppEventCallbackProxy.UnityProxy p = proxy(ReportAppEventCallbackProxy.NATIVE_CLASS_NAME, ReportAppEventCallbackProxy.UnityProxy.class);
            if (p != null && to != null) p.onReportAppEvent(to[0], to[1], name, Json.pairsEnvelope(parameters), context);
        });
        EventConfig e = config.events.get(name);
        if (e != null && e.availableCount > 0) {
            Map<String, Object> cargo = config.cargo;
            submit(0, () -> runTakeover(name, e, cargo));
        }
    }

    private static TakeoverCallbackProxy.UnityProxy takeoverProxy() {
        return proxy(TakeoverCallbackProxy.NATIVE_CLASS_NAME, TakeoverCallbackProxy.UnityProxy.class);
    }

    private void runTakeover(String name, EventConfig e, Map<String, Object> cargo) {
        TakeoverCallbackProxy.UnityProxy p = takeoverProxy();
        if (p == null) return;
        // Children's apps: one takeover at a time; an event raised over a running one shows nothing.
        if (running != null) {
            String line = "takeover for \"" + name + "\" refused: the takeover for \"" + running.getEvent() + "\" is still running";
            log(line);
            synchronized (refused) {
                refused.add(line);
            }
            return;
        }
        TakeoverEvent event = new TakeoverEvent(name, cargo);
        running = event;
        runStages(p, name, e, event);
    }

    private void runStages(TakeoverCallbackProxy.UnityProxy p, String name, EventConfig e, TakeoverEvent event) {
        p.onStartTakeoverRequest(0, 0, ObjectManager.valueJson(event));
        switch (e.outcome) {
            case "ended":
                end(p, event);
                break;
            case "failed":
                fail(p, event, makeException(e.exception, "takeover for \"" + name + "\" failed"));
                break;
            default:
                // Loading takes its time, and the application handles the start before the load
                // (on the game clock at least a frame later), so what it set there counts.
                submit(e.loadSeconds, () -> load(p, name, e, event), true);
        }
    }

    private void load(TakeoverCallbackProxy.UnityProxy p, String name, EventConfig e, TakeoverEvent event) {
        Map<String, Object> record = new LinkedHashMap<>();
        record.put("event", name);
        record.put("spinner", event.getSpinnerEnabled());
        TakeoverResponse response = new TakeoverResponse();
        // Synchronous: the application decides before the proxy call returns.
        p.onLoadTakeover(0, 0, ObjectManager.valueJson(event), ObjectManager.valueJson(response));
        record.put("rootView", event.isUsingRootView());
        if (response.isDismissed()) {
            // The application turned it down: dismissed at once, nothing shown.
            present(record, "dismissed");
            p.onDismissTakeover(0, 0, ObjectManager.valueJson(event));
            end(p, event);
            return;
        }
        if (!response.isShowBuiltInView()) {
            present(record, "not shown");
            fail(p, event, new TakeoverShowNotCalledException("showBuiltInView was not called for \"" + name + "\""));
            return;
        }
        present(record, "shown");
        submit(e.dismissAfterSeconds, () -> {
            event.setCompleted(true);
            p.onDismissTakeover(0, 0, ObjectManager.valueJson(event));
            end(p, event);
        });
    }

    private void present(Map<String, Object> record, String outcome) {
        record.put("outcome", outcome);
        synchronized (presented) {
            presented.add(record);
        }
    }

    private void fail(TakeoverCallbackProxy.UnityProxy p, TakeoverEvent event, TakeoverException ex) {
        event.addException(ex);
        p.onFailTakeover(0, 0, ObjectManager.valueJson(event), ObjectManager.valueJson(ex));
        end(p, event);
    }

    private void end(TakeoverCallbackProxy.UnityProxy p, TakeoverEvent event) {
        if (running == event) running = null;
        p.onEndTakeoverRequest(0, 0, ObjectManager.valueJson(event));
    }

    // ------------------------------------------------------------------ scheduling

    /** Runs {@code r} on the service thread after {@code delaySeconds} of the wall or the game clock. */
    private void submit(double delaySeconds, Runnable r) {
        submit(delaySeconds, r, false);
    }

    /**
     * As above; with {@code afterFrame}, on the game clock, never in the advanceClock that is
     * delivering now: the application runs what that delivered (queued to its main thread) first.
     */
    private void submit(double delaySeconds, Runnable r, boolean afterFrame) {
        synchronized (idleLock) {
            pending++;
        }
        synchronized (clockLock) {
            // On the game clock even work due at once waits for the frame's advanceClock, so it
            // never races the frame that asked for it.
            if (gameClock) {
                double due = now + Math.max(0, delaySeconds);
                if (afterFrame && !Double.isNaN(advancingTo) && due <= advancingTo) due = Math.nextUp(advancingTo);
                timed.add(new Timed(due, seq++, r));
                return;
            }
        }
        service.schedule(() -> run(r), Math.round(delaySeconds * 1000.0), TimeUnit.MILLISECONDS);
    }

    private void run(Runnable r) {
        try {
            r.run();
        } catch (Throwable t) {
            log("a callback failed: " + t);
        } finally {
            synchronized (idleLock) {
                pending--;
                idleLock.notifyAll();
            }
        }
    }

    private boolean advance(double seconds) {
        synchronized (clockLock) {
            advancingTo = seconds;
        }
        try {
            return deliverUpTo(seconds);
        } finally {
            synchronized (clockLock) {
                advancingTo = Double.NaN;
            }
        }
    }

    private boolean deliverUpTo(double seconds) {
        while (true) {
            // What is running now (reports of this frame) finishes first; it may schedule more.
            if (!waitRunning(10000)) return false;
            Timed next;
            synchronized (clockLock) {
                next = timed.peek();
                if (next == null || next.due > seconds) {
                    now = Math.max(now, seconds);
                    return true;
                }
                timed.poll();
                // Work started by this task is timed from the moment it was due.
                now = next.due;
            }
            service.execute(() -> run(next.task));
        }
    }

    /** Waits until no task is queued on the service thread (tasks waiting on the game clock do not count). */
    private boolean waitRunning(long timeoutMillis) {
        long deadline = System.currentTimeMillis() + timeoutMillis;
        synchronized (idleLock) {
            while (true) {
                int waiting;
                synchronized (clockLock) {
                    waiting = timed.size();
                }
                if (pending - waiting <= 0) return true;
                long left = deadline - System.currentTimeMillis();
                if (left <= 0) return false;
                try {
                    idleLock.wait(left);
                } catch (InterruptedException ex) {
                    Thread.currentThread().interrupt();
                    return false;
                }
            }
        }
    }

    private boolean waitIdle(long timeoutMillis) {
        long deadline = System.currentTimeMillis() + timeoutMillis;
        synchronized (idleLock) {
            while (pending > 0) {
                long left = deadline - System.currentTimeMillis();
                if (left <= 0) return false;
                try {
                    idleLock.wait(left);
                } catch (InterruptedException ex) {
                    Thread.currentThread().interrupt();
                    return false;
                }
            }
        }
        return true;
    }
}
