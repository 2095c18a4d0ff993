package vantor.emulator;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ScheduledThreadPoolExecutor;
import java.util.concurrent.TimeUnit;

import vantor.android.appevent.ReportAppEventCommand;
import vantor.android.takeover.TakeoverAvailability;
import vantor.android.takeover.TakeoverEvent;
import vantor.android.takeover.TakeoverException;
import vantor.android.takeover.TakeoverResponse;
import vantor.android.takeover.TakeoverShowNotCalledException;
import vantor.bridge.DetectEnvarsCargoChangeCallbackProxy;
import vantor.bridge.appevent.ReportAppEventCallbackProxy;
import vantor.bridge.takeover.TakeoverCallbackProxy;
import vantor.bridgehelper.CallbackManager;
import vantor.bridgehelper.ObjectManager;

/**
 * A local emulator of the service, driven by a JSON configuration:
 *
 * <pre>
 * {
 *   "cargo": { "StageSelectRate": 3 },
 *   "events": {
 *     "mainmenu": { "availableCount": 1, "precise": true, "outcome": "shown", "dismissAfterSeconds": 2 },
 *     "stageselect": { "outcome": "ended" },
 *     "moreapps": { "outcome": "failed", "exception": "TakeoverWebviewApiFailedException" }
 *   }
 * }
 * </pre>
 *
 * An event with a takeover runs start, then: "shown" loads (waiting for the application's answer;
 * without showBuiltInView the takeover fails with TakeoverShowNotCalledException), is dismissed
 * after dismissAfterSeconds and ends; "ended" ends at once; "failed" fails with the named takeover
 * exception and ends. Callbacks are made on the emulator's own service thread, in order. The
 * configuration comes from the file named by the system property "vantor.emulator.config", or
 * from {@link #loadConfig}; without one, the built-in configuration above applies.
 */
public final class Emulator {
    private static final String[] OUTCOMES = {"shown", "ended", "failed"};

    static final class EventConfig {
        int availableCount = 1;
        boolean precise = true;
        String outcome;
        double dismissAfterSeconds = 1.0;
        String exception;
    }

    static final class Config {
        Map<String, Object> cargo = new LinkedHashMap<>();
        Map<String, EventConfig> events = new LinkedHashMap<>();
    }

    private static final Emulator INSTANCE = new Emulator();

    private final ScheduledThreadPoolExecutor service;
    private final Object idleLock = new Object();
    private int pending;
    private volatile Config config;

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
        String path = System.getProperty("vantor.emulator.config");
        if (path != null && !path.isEmpty()) {
            String error = load(path);
            if (!error.isEmpty()) System.err.println("vantor-emulator: " + error);
        }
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
        if (CallbackManager.getRetainCount(DetectEnvarsCargoChangeCallbackProxy.NATIVE_CLASS_NAME) > 0) deliverCargo();
    }

    // ------------------------------------------------------------------ configuration

    private static IllegalArgumentException refuse(String file, String field, String what) {
        return new IllegalArgumentException(file + ": " + field + ": " + what);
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
        Config c = new Config();
        for (Map.Entry<String, Object> top : ((Map<String, Object>) root).entrySet()) {
            switch (top.getKey()) {
                case "cargo":
                    if (!(top.getValue() instanceof Map)) throw refuse(file, "cargo", "expected an object");
                    c.cargo = (Map<String, Object>) top.getValue();
                    break;
                case "events":
                    if (!(top.getValue() instanceof Map)) throw refuse(file, "events", "expected an object");
                    for (Map.Entry<String, Object> ev : ((Map<String, Object>) top.getValue()).entrySet())
                        c.events.put(ev.getKey(), parseEvent(file, "events." + ev.getKey(), ev.getValue()));
                    break;
                default:
                    throw refuse(file, top.getKey(), "unknown field (expected \"cargo\" or \"events\")");
            }
        }
        return c;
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

    public TakeoverAvailability checkAvailability(String event) {
        EventConfig e = event == null ? null : config.events.get(event);
        return new TakeoverAvailability(event, e == null ? 0 : e.availableCount, e == null || e.precise);
    }

    public void onFirstRetain(String proxyClassName) {
        if (proxyClassName.equals(DetectEnvarsCargoChangeCallbackProxy.NATIVE_CLASS_NAME)) deliverCargo();
    }

    private void deliverCargo() {
        String cargo = Json.write(config.cargo);
        submit(0, () -> {
            DetectEnvarsCargoChangeCallbackProxy.UnityProxy p = CallbackManager.proxy(
                    DetectEnvarsCargoChangeCallbackProxy.NATIVE_CLASS_NAME, DetectEnvarsCargoChangeCallbackProxy.UnityProxy.class);
            if (p != null) p.onDetectEnvarsCargoChange(0, 0, cargo);
        });
    }

    public void reportEvent(ReportAppEventCommand command) {
        String name = command.getEventName();
        Map<String, String> parameters = command.getParameters();
        int callbackId = command.getCallbackId();
        String context = command.getCallbackContextJson();
        submit(0, () -> {
            ReportAppEventCallbackProxy.UnityProxy p = CallbackManager.proxy(
                    ReportAppEventCallbackProxy.NATIVE_CLASS_NAME, ReportAppEventCallbackProxy.UnityProxy.class);
            boolean wanted = callbackId != 0 || CallbackManager.getRetainCount(ReportAppEventCallbackProxy.NATIVE_CLASS_NAME) > 0;
            if (p == null || !wanted) return;
            p.onReportAppEvent(callbackId != 0 ? 1 : 0, callbackId, name, Json.pairsEnvelope(parameters), context);
        });
        EventConfig e = config.events.get(name);
        if (e != null && e.availableCount > 0) {
            String cargo = Json.write(config.cargo);
            submit(0, () -> runTakeover(name, e, cargo));
        }
    }

    private static TakeoverCallbackProxy.UnityProxy takeoverProxy() {
        return CallbackManager.proxy(TakeoverCallbackProxy.NATIVE_CLASS_NAME, TakeoverCallbackProxy.UnityProxy.class);
    }

    private void runTakeover(String name, EventConfig e, String cargo) {
        TakeoverCallbackProxy.UnityProxy p = takeoverProxy();
        if (p == null) return;
        TakeoverEvent event = new TakeoverEvent(name, cargo);
        p.onStartTakeoverRequest(0, 0, ObjectManager.valueJson(event));
        switch (e.outcome) {
            case "ended":
                end(p, event);
                break;
            case "failed":
                fail(p, event, makeException(e.exception, "takeover for \"" + name + "\" failed"));
                break;
            default: {
                TakeoverResponse response = new TakeoverResponse();
                // Synchronous: the application decides before the proxy call returns.
                p.onLoadTakeover(0, 0, ObjectManager.valueJson(event), ObjectManager.valueJson(response));
                if (!response.isShowBuiltInView()) {
                    fail(p, event, new TakeoverShowNotCalledException("showBuiltInView was not called for \"" + name + "\""));
                    break;
                }
                long delayMillis = Math.round(e.dismissAfterSeconds * 1000.0);
                submit(delayMillis, () -> {
                    event.setCompleted(true);
                    p.onDismissTakeover(0, 0, ObjectManager.valueJson(event));
                    end(p, event);
                });
            }
        }
    }

    private static void fail(TakeoverCallbackProxy.UnityProxy p, TakeoverEvent event, TakeoverException ex) {
        event.addException(ex);
        p.onFailTakeover(0, 0, ObjectManager.valueJson(event), ObjectManager.valueJson(ex));
        end(p, event);
    }

    private static void end(TakeoverCallbackProxy.UnityProxy p, TakeoverEvent event) {
        p.onEndTakeoverRequest(0, 0, ObjectManager.valueJson(event));
    }

    private void submit(long delayMillis, Runnable r) {
        synchronized (idleLock) {
            pending++;
        }
        service.schedule(() -> {
            try {
                r.run();
            } catch (Throwable t) {
                System.err.println("vantor-emulator: a callback failed: " + t);
            } finally {
                synchronized (idleLock) {
                    pending--;
                    idleLock.notifyAll();
                }
            }
        }, delayMillis, TimeUnit.MILLISECONDS);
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
