package vantor.emulator;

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
 * A local emulator of the service, driven by a JSON configuration (read by {@link ConfigurationReader};
 * native-sdk/README.md gives every field with an example): the cargo, the takeovers of app events, the client's readiness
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
    private volatile Configuration config;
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
        Configuration c;
        try {
            c = ConfigurationReader.parse("built-in configuration", Configuration.BUILT_IN);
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
            INSTANCE.apply(ConfigurationReader.parse(name, text));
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
        try {
            apply(ConfigurationReader.read(path));
            return "";
        } catch (IllegalArgumentException e) {
            return e.getMessage();
        }
    }

    private void apply(Configuration c) {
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
        for (Configuration.Notification n : c.notifications) submit(n.at, () -> raise(n));
        if (CallbackRegistry.getRetainCount(DetectEnvarsCargoChangeCallbackProxy.NATIVE_CLASS_NAME) > 0) deliverCargo();
    }

    // ------------------------------------------------------------------ service

    @Override
    public TakeoverAvailability checkAvailability(String event) {
        Configuration.Event e = event == null ? null : config.events.get(event);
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
    private void raise(Configuration.Notification n) {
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
        Configuration.Api a = config.customApis.get(method);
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
        Configuration.Event e = config.events.get(name);
        if (e != null && e.availableCount > 0) {
            Map<String, Object> cargo = config.cargo;
            submit(0, () -> runTakeover(name, e, cargo));
        }
    }

    private static TakeoverCallbackProxy.UnityProxy takeoverProxy() {
        return proxy(TakeoverCallbackProxy.NATIVE_CLASS_NAME, TakeoverCallbackProxy.UnityProxy.class);
    }

    private void runTakeover(String name, Configuration.Event e, Map<String, Object> cargo) {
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

    private void runStages(TakeoverCallbackProxy.UnityProxy p, String name, Configuration.Event e, TakeoverEvent event) {
        p.onStartTakeoverRequest(0, 0, ObjectManager.valueJson(event));
        switch (e.outcome) {
            case "ended":
                end(p, event);
                break;
            case "failed":
                fail(p, event, Configuration.makeException(e.exception, "takeover for \"" + name + "\" failed"));
                break;
            default:
                // Loading takes its time, and the application handles the start before the load
                // (on the game clock at least a frame later), so what it set there counts.
                submit(e.loadSeconds, () -> load(p, name, e, event), true);
        }
    }

    private void load(TakeoverCallbackProxy.UnityProxy p, String name, Configuration.Event e, TakeoverEvent event) {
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
